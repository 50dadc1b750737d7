/*
 * Parses turn options and draws an object file into a PNG. renderObject sets up the projection
 * from the image size, makes the library object and applies each turn in order, then paints it in
 * the pen colour onto a surface filled with the background and writes the file.
 */
#include "tools/ObjRender.h"

#include "objects3d/Object3d.h"
#include "objects3d/Projection.h"
#include "platform/Canvas.h"
#include "platform/Font.h"
#include "platform/Png.h"
#include "platform/Surface.h"
#include "tools/ToolErrors.h"

#include <cmath>
#include <cstdlib>
#include <memory>

Turn parseTurn(const std::string& text) {
    const std::string axes = "xyz";
    // The position of the first character in "xyz" is cast straight to Axis.
    const std::size_t axis = text.empty() ? std::string::npos : axes.find(text[0]);
    char* end = nullptr;
    // strtod starts after the colon, and end must reach the text's end, so "x:30deg" is refused.
    // For example, "z:-45" gives axis index 2 and -45 degrees, while "x:inf" fails the finiteness
    // test.
    const Real degrees = text.size() > 2 ? std::strtod(text.c_str() + 2, &end) : 0;
    if (axis == std::string::npos || text.size() < 3 || text[1] != ':' ||
        end != text.c_str() + text.size() || !std::isfinite(degrees)) {
        throw UsageProblem("--turn " + text + ": write an axis and degrees, like x:30 or z:-45");
    }
    return {static_cast<Axis>(axis), degrees};
}

void renderObject(const ObjectFile& content, const std::string& source,
                  const RenderOptions& options, const std::string& path) {
    const Projection projection(static_cast<uint16_t>(options.width),
                                static_cast<uint16_t>(options.height), options.perspective);
    const std::unique_ptr<Object3d> object = makeLibraryObject(content, source);
    // Rotations do not commute, so the turns are applied in the order given, and all of them
    // before painting.
    for (const Turn& turn : options.turns) {
        object->rotate(turn.axis, turn.degrees);
    }
    Surface picture(options.width, options.height, options.background);
    Font noText; // a wire frame has none
    Canvas canvas(picture, noText);
    canvas.setPen(options.colour);
    object->paint(canvas, projection);
    if (!writePng(path, picture)) {
        throw FileProblem(path + ": cannot write (no such folder, no permission, or disk full)");
    }
}
