// The interpreter over any macro bytes, three passes or a few thousand steps, with two small
// object files in the Windows directory. The animation runs from memory: no file is written per
// input.
#include "FuzzSupport.h"
#include "macro/Animation.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace {

// Three passes show what a pass leaves for the next (loaded objects, colour, projection); a macro
// whose loops keep it in its first pass still runs this many steps.
constexpr int passesPerInput = 3;
constexpr int stepsPerInput = 3000;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Surface desktop(160, 120);
    static Font font;
    static MemoryFiles files = [] {
        MemoryFiles objects;
        objects.add("/fuzz/cube.3d2", objectFileBytes("cube.3d2"));
        objects.add("/fuzz/pair.3ds", objectFileBytes("pair.3ds"));
        return objects;
    }();
    {
        Animation animation(
            MacroText::fromBytes(std::string_view(reinterpret_cast<const char*>(data), size)),
            AnimationHost{nullptr, files}, AnimationSetup{"/fuzz", 160, 120, 1});
        int passes = 0;
        for (int step = 0; step < stepsPerInput && passes < passesPerInput; ++step) {
            Canvas canvas(desktop, font);
            const StepResult::Kind kind = animation.step(canvas).kind;
            if (kind == StepResult::Kind::exit) {
                break;
            }
            passes += kind == StepResult::Kind::passEnded ? 1 : 0;
        }
    }
    return 0;
}
