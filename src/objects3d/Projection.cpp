#include "objects3d/Projection.h"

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

Projection::Projection(uint16_t width, uint16_t height, bool perspective, int16_t xAxisDegrees,
                       int16_t yAxisDegrees)
    : width(width), height(height), perspective(perspective),
      cosineX(std::cos(xAxisDegrees / radFactor)), sineX(std::sin(xAxisDegrees / radFactor)),
      cosineY(std::cos(yAxisDegrees / radFactor)), sineY(std::sin(yAxisDegrees / radFactor)) {}

void setDefaultSuffix(std::string& fileName, const std::string& suffix) {
    if (fileName.find('.') == std::string::npos) {
        fileName += '.';
        fileName += suffix;
    }
}

void Projection::calcPoint(const Point3d p, ScreenPoint& result) const {
    const Real kx = width / Real(ScreenWidth);
    const Real ky = height / Real(ScreenWidth);
    if (perspective) {
        const Real f = std::max<Real>(p.z + HalfWidth, 0);
        result.sX = deviceCoordinate(((p.x * f) / HalfWidth + HalfWidth) * kx);
        result.sY = deviceCoordinate((HalfWidth - (p.y * f) / HalfWidth) * ky);
    } else {
        result.sX = deviceCoordinate(((cosineX * p.x + HalfWidth) - cosineY * p.y) * kx);
        result.sY = deviceCoordinate((((HalfWidth - p.z) + sineX * p.x) + sineY * p.y) * ky);
    }
}
