// The object file reader, for simple and compound files: any bytes load without harm and the
// object stays safe to transform and paint.
#include "FuzzSupport.h"
#include "objects3d/project3.h"
#include "objects3d/rtObj.h"
#include "platform/Gdi.h"
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>

namespace {

void exercise(BaseObject& object, HDC dc, const Projection& projection) {
    object.load();
    object.rotate(axisType::z, 30);
    object.scale(axisType::x, 2);
    object.goto3dPos(10, 20, 30);
    object.paint(dc, projection);
    object.setToOrigin();
    object.paint(dc, projection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Surface surface(64, 48);
    static const Projection projection(64, 48);
    writeScratchFile("fuzzed.bin", data, size);
    const HDC dc = createDeviceContext(surface);
    Obj3d simple(scratchFolder() + "/fuzzed.bin");
    exercise(simple, dc, projection);
    ComplexObj compound(scratchFolder() + "/fuzzed.bin");
    exercise(compound, dc, projection);
    compound.rotateChild(1, axisType::y, 45);
    compound.moveChild(2, axisType::x, 5);
    compound.paint(dc, projection);
    releaseDeviceContext(dc);
    return 0;
}
