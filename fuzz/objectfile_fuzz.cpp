// The object file reader, for simple and compound files: any bytes load without harm and the
// object stays safe to transform and paint.
#include "FuzzSupport.h"
#include "objects3d/CompoundObject.h"
#include "objects3d/Projection.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Surface.h"

#include <cstddef>
#include <cstdint>

namespace {

void exercise(Object3d& object, Canvas& canvas, const Projection& projection) {
    object.load();
    object.rotate(Axis::z, 30);
    object.scale(Axis::x, 2);
    object.placeAt(10, 20, 30);
    object.paint(canvas, projection);
    object.setToOrigin();
    object.paint(canvas, projection);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    static Surface surface(64, 48);
    static const Projection projection(64, 48);
    static Font font;
    writeScratchFile("fuzzed.bin", data, size);
    Canvas canvas(surface, font);
    WireObject simple(scratchFolder() + "/fuzzed.bin");
    exercise(simple, canvas, projection);
    CompoundObject compound(scratchFolder() + "/fuzzed.bin");
    exercise(compound, canvas, projection);
    compound.rotateChild(1, Axis::y, 45);
    compound.moveChild(2, Axis::x, 5);
    compound.paint(canvas, projection);
    return 0;
}
