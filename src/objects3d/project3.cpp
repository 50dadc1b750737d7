#include "objects3d/project3.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// Rounds halves away from zero. A coordinate beyond the 16-bit range is clamped rather than
// cut to its low bits, so that a far-away point still lies in the right direction.
int16_t deviceCoordinate(Real value) {
    const int32_t rounded = roundReal(value);
    return static_cast<int16_t>(std::clamp<int32_t>(rounded, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

} // namespace

void CalcAxisDeg() {
    cosine_x = std::cos(xAxis / radFactor);
    cosine_y = std::cos(yAxis / radFactor);
    sine_x = std::sin(xAxis / radFactor);
    sine_y = std::sin(yAxis / radFactor);
}

void setDefaultSuffix(std::string& fileName, const std::string& suffix) {
    if (fileName.find('.') == std::string::npos) {
        fileName += '.';
        fileName += suffix;
    }
}

void calcPoint(const point3d p, screenPoints& result) {
    const Real kx = MaxX / Real(ScreenWidth);
    const Real ky = MaxY / Real(ScreenWidth);
    if (perspective) {
        const Real f = std::max<Real>(p.z + HalfWidth, 0);
        result.sX = deviceCoordinate(((p.x * f) / HalfWidth + HalfWidth) * kx);
        result.sY = deviceCoordinate((HalfWidth - (p.y * f) / HalfWidth) * ky);
    } else {
        result.sX = deviceCoordinate(((cosine_x * p.x + HalfWidth) - cosine_y * p.y) * kx);
        result.sY = deviceCoordinate((((HalfWidth - p.z) + sine_x * p.x) + sine_y * p.y) * ky);
    }
}
