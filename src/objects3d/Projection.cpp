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
      cosineX(std::cos(xAxisDegrees / degreesPerRadian)),
      sineX(std::sin(xAxisDegrees / degreesPerRadian)),
      cosineY(std::cos(yAxisDegrees / degreesPerRadian)),
      sineY(std::sin(yAxisDegrees / degreesPerRadian)) {}

void setDefaultSuffix(std::string& fileName, const std::string& suffix) {
    if (fileName.find('.') == std::string::npos) {
        fileName += '.';
        fileName += suffix;
    }
}

void Projection::project(const Point3d p, ScreenPoint& result) const {
    const Real kx = width / Real(screenWidth);
    const Real ky = height / Real(screenWidth);
    if (perspective) {
        const Real f = std::max<Real>(p.z + halfWidth, 0);
        result.x = deviceCoordinate(((p.x * f) / halfWidth + halfWidth) * kx);
        result.y = deviceCoordinate((halfWidth - (p.y * f) / halfWidth) * ky);
    } else {
        result.x = deviceCoordinate(((cosineX * p.x + halfWidth) - cosineY * p.y) * kx);
        result.y = deviceCoordinate((((halfWidth - p.z) + sineX * p.x) + sineY * p.y) * ky);
    }
}
