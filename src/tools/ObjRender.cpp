#include "tools/ObjRender.h"

#include "objects3d/project3.h"
#include "objects3d/rtObj.h"
#include "platform/Gdi.h"
#include "platform/Png.h"
#include "platform/Surface.h"
#include "tools/ToolErrors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <memory>

namespace {

constexpr int largestImageSide = 8192;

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

bool parseWhole(const std::string& text, long least, long most, int& value) {
    char* end = nullptr;
    const long number = std::strtol(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size() || number < least || number > most) {
        return false;
    }
    value = static_cast<int>(number);
    return true;
}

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

void parseImageSize(const std::string& text, int& width, int& height) {
    const std::size_t cross = text.find('x');
    if (cross == std::string::npos ||
        !parseWhole(text.substr(0, cross), 1, largestImageSide, width) ||
        !parseWhole(text.substr(cross + 1), 1, largestImageSide, height)) {
        throw UsageProblem("--size " + text + ": write width x height in pixels, like 640x480, " +
                           "each from 1 to " + std::to_string(largestImageSide));
    }
}

uint32_t parseColour(const std::string& text) {
    const std::string digits = !text.empty() && text[0] == '#' ? text.substr(1) : text;
    const bool hexDigits = std::all_of(digits.begin(), digits.end(),
                                       [](unsigned char c) { return std::isxdigit(c) != 0; });
    if (digits.size() != 6 || !hexDigits) {
        throw UsageProblem("colour " + text + ": write six hex digits RRGGBB, like ff8000");
    }
    return static_cast<uint32_t>(std::stoul(digits, nullptr, 16));
}

void renderObject(const ObjectFile& content, const std::string& source,
                  const RenderOptions& options, const std::string& path) {
    const Projection projection(static_cast<uint16_t>(options.width),
                                static_cast<uint16_t>(options.height), options.perspective);
    const std::unique_ptr<BaseObject> object = makeLibraryObject(content, source);
    for (const Turn& turn : options.turns) {
        object->rotate(turn.axis, turn.degrees);
    }
    Surface picture(options.width, options.height, options.background);
    {
        const PenOnSurface drawing(picture, options.colour);
        object->paint(drawing.context(), projection);
    }
    if (!writePng(path, picture)) {
        throw FileProblem(path + ": cannot write (no such folder, no permission, or disk full)");
    }
}
