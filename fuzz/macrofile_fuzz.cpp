// Loading configuration and macro files: any bytes as ZELMORA.INI and as a macro file.
#include "FuzzSupport.h"
#include "platform/Kernel.h"
#include "platform/TextFile.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    writeScratchFile("ZELMORA.INI", data, size);
    iniValue(scratchFolder(), "ZELMORA.INI", "General", "MacroFile", "zelmora.m3d");
    writeScratchFile("fuzzed.m3d", data, size);
    TextFile file;
    if (file.reset(scratchFolder() + "/fuzzed.m3d")) {
        for (int lines = 0; !file.eof() && lines < 100000; ++lines) {
            file.readLine(150);
        }
    }
    return 0;
}
