#include "tools/ObjRender.h"

#include "objects3d/project3.h"
#include "objects3d/rtObj.h"
#include "platform/Gdi.h"
#include "platform/Png.h"
#include "platform/Surface.h"
#include "tools/ToolErrors.h"

#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

// A device context on the picture with a pen of the chosen colour, both released at the end.
class PenOnSurface {
  public:
    PenOnSurface(Surface& surface, uint32_t rgb)
        : dc(createDeviceContext(surface)),
          pen(CreatePen(PS_SOLID, 1, RGB(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF))),
          previous(SelectObject(dc, pen)) {}
    PenOnSurface(const PenOnSurface&) = delete;
    PenOnSurface& operator=(const PenOnSurface&) = delete;
    ~PenOnSurface() {
        SelectObject(dc, previous);
        DeleteObject(pen);
        releaseDeviceContext(dc);
    }

    HDC context() const { return dc; }

  private:
    HDC dc;
    HPEN pen;
    HGDIOBJ previous;
};

} // namespace

Turn parseTurn(const std::string& text) {
    const std::string axes = "xyz";
    const std::size_t axis = text.empty() ? std::string::npos : axes.find(text[0]);
    char* end = nullptr;
    const Real degrees = text.size() > 2 ? std::strtod(text.c_str() + 2, &end) : 0;
    if (axis == std::string::npos || text.size() < 3 || text[1] != ':' ||
        end != text.c_str() + text.size() || !std::isfinite(degrees)) {
        throw UsageProblem("--turn " + text + ": write an axis and degrees, like x:30 or z:-45");
    }
    return {static_cast<axisType>(axis), degrees};
}

void renderObject(const ObjectFile& content, const std::string& source,
                  const RenderOptions& options, const std::string& path) {
    CalcAxisDeg();
    MaxX = static_cast<uint16_t>(options.width);
    MaxY = static_cast<uint16_t>(options.height);
    perspective = options.perspective;
    const std::unique_ptr<BaseObject> object = makeLibraryObject(content, source);
    for (const Turn& turn : options.turns) {
        object->rotate(turn.axis, turn.degrees);
    }
    Surface picture(options.width, options.height, options.background);
    {
        const PenOnSurface drawing(picture, options.colour);
        object->paint(drawing.context());
    }
    if (!writePng(path, picture)) {
        throw FileProblem(path + ": cannot write (no such folder, no permission, or disk full)");
    }
}
