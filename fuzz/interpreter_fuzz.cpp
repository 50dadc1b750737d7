// The interpreter over any macro bytes, a few thousand steps, with two small object files in
// the Windows directory. Set-up and steps go through the program's own shell.
#include "FuzzSupport.h"
#include "app/zelmora.h"
#include "funclib/funcLib.h"
#include "macro/p3dA.h"
#include "objects3d/project3.h"
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>

namespace {

constexpr int stepsPerInput = 3000;

void runMacro(void*) {
    static Surface desktop(160, 120);
    static const std::unique_ptr<Frontend> frontend = makeHeadlessFrontend();
    static Font font;
    Shell shell(desktop, *frontend, font, scratchFolder());
    shell.start();
    for (int step = 0; step < stepsPerInput; ++step) {
        shell.tick();
    }
    shell.close();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static const bool ready = [] {
        macroFileGiven = true;
        fileName = "fuzzed.m3d";
        CalcAxisDeg();
        RandSeed(1);
        return true;
    }();
    (void)ready;
    writeScratchFile("fuzzed.m3d", data, size);
    initFuncLib();
    firstIter = true;
    iterEnd = false;
    colorIndex = 0;
    perspective = false;
    runCatchingHalt(runMacro, nullptr);
    runExitProcedures();
    return 0;
}
