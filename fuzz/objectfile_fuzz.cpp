// The object file reader, for simple and compound files: any bytes load without harm and the
// object stays safe to transform and paint.
#include "FuzzSupport.h"
#include "objects3d/project3.h"
#include "objects3d/rtObj.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>

namespace {

void exercise(BaseObject& object, Canvas& canvas) {
    object.load();
    object.rotate(axisType::z, 30);
    object.scale(axisType::x, 2);
    object.goto3dPos(10, 20, 30);
    object.paint(canvas);
    object.setToOrigin();
    object.paint(canvas);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Surface surface(64, 48);
    static Font font;
    static const bool ready = [] {
        MaxX = 64;
        MaxY = 48;
        CalcAxisDeg();
        return true;
    }();
    (void)ready;
    writeScratchFile("fuzzed.bin", data, size);
    Canvas canvas(surface, font);
    Obj3d simple(scratchFolder() + "/fuzzed.bin");
    exercise(simple, canvas);
    ComplexObj compound(scratchFolder() + "/fuzzed.bin");
    exercise(compound, canvas);
    compound.rotateChild(1, axisType::y, 45);
    compound.moveChild(2, axisType::x, 5);
    compound.paint(canvas);
    return 0;
}
