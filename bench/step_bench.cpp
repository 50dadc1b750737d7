// One interpreter step, in the program's own process: the step machine over blanks and
// comments, turning and painting a cube, painting the largest object a file holds, an
// expression statement; and the raw loop that only reads the macro's characters, as the floor
// a step is measured against.
#include "BenchObjects.h"
#include "macro/Animation.h"
#include "objects3d/WireObject.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <benchmark/benchmark.h>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr uint16_t desktopWidth = 640;
constexpr uint16_t desktopHeight = 480;
constexpr int linesInBench = 100;

// The bytes of the object's file.
std::string objectFile(WireObject& object) {
    char folder[] = "/tmp/zelmora-bench-XXXXXX";
    if (mkdtemp(folder) == nullptr) {
        std::abort();
    }
    object.name = std::string(folder) + "/object.3d2";
    object.save();
    std::ifstream in(object.name, std::ios::binary);
    std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    std::remove(object.name.c_str());
    std::remove(folder);
    return bytes;
}

// An animation on a macro given as lines, whose first line loads the object into slot 1, and a
// desktop to draw on.
class Interpreter {
  public:
    Interpreter(const std::vector<std::string>& lines, std::unique_ptr<WireObject> object) {
        files.add("/bench/object.3d2", objectFile(*object));
        MacroText text;
        for (const std::string& line : lines) {
            text.append(line);
        }
        animation =
            std::make_unique<Animation>(std::move(text), AnimationHost{nullptr, files},
                                        AnimationSetup{"/bench", desktopWidth, desktopHeight, 0});
    }
    Interpreter(const Interpreter&) = delete;
    Interpreter& operator=(const Interpreter&) = delete;

    // One canvas for all steps: what a step costs, without the shell's making of a canvas for
    // each tick (a few stores).
    void step() { animation->step(canvas); }

  private:
    MemoryFiles files;
    std::unique_ptr<Animation> animation;
    Surface desktop{desktopWidth, desktopHeight};
    Font font;
    Canvas canvas{desktop, font};
};

// Lines of a command repeated as often as a 150-character line holds it, after a line that
// selects the object (and loads it on the first pass), which the restart of every pass
// unselects.
std::vector<std::string> repeated(const std::string& command) {
    std::string line;
    while (line.size() + command.size() <= 150) {
        line += command;
    }
    std::vector<std::string> lines(linesInBench, line);
    lines.insert(lines.begin(), "E1 lobject");
    return lines;
}

std::vector<std::string> blanksAndComments() {
    std::vector<std::string> lines;
    for (int i = 0; i < linesInBench; ++i) {
        lines.push_back(i % 10 == 9 ? "\\ a comment line among blank ones" : std::string(150, ' '));
    }
    return lines;
}

void runSteps(benchmark::State& state, const std::vector<std::string>& lines,
              std::unique_ptr<WireObject> object = makeCube()) {
    Interpreter interpreter(lines, std::move(object));
    for (auto _ : state) {
        interpreter.step();
    }
    state.SetItemsProcessed(state.iterations());
}

void BlankStep(benchmark::State& state) { // goal: within 3 times ReadCharactersOnly
    runSteps(state, blanksAndComments());
}

void CommentLineStep(benchmark::State& state) {
    runSteps(state, std::vector<std::string>(linesInBench, "\\ only comments here"));
}

void RotateCubeStep(benchmark::State& state) { // goal: under 150 ns
    runSteps(state, repeated("rx 30 "));
}

void PaintCubeStep(benchmark::State& state) { // goal: under 2 us
    runSteps(state, repeated("P"));
}

void PaintLargestObjectStep(benchmark::State& state) { // goal: under 20 us
    runSteps(state, repeated("P"), makeHelix());
}

void StatementStep(benchmark::State& state) {
    runSteps(state, repeated("V1=V1+@SIN(V2)*3 "));
}

// The floor: walking the same blanks and comments character by character, as a step does,
// with nothing executed.
void ReadCharactersOnly(benchmark::State& state) {
    const std::vector<std::string> lines = blanksAndComments();
    std::size_t line = 0;
    std::size_t column = 0;
    for (auto _ : state) {
        const std::string& text = lines[line];
        const char character = text[column];
        benchmark::DoNotOptimize(character);
        ++column;
        if (character == '\\' || column >= text.size()) {
            column = 0;
            line = line + 1 == lines.size() ? 0 : line + 1;
        }
    }
    state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BlankStep);
BENCHMARK(CommentLineStep);
BENCHMARK(RotateCubeStep);
BENCHMARK(PaintCubeStep);
BENCHMARK(PaintLargestObjectStep);
BENCHMARK(StatementStep);
BENCHMARK(ReadCharactersOnly);

} // namespace

BENCHMARK_MAIN();
