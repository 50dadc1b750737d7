// The simple wire-frame object: points and the lines between them.
#pragma once

#include "objects3d/Object3d.h"

#include <vector>

// Element 0 of each list is a placeholder, so that element i is number i.
using PointList = std::vector<Point3d>;
using LineList = std::vector<Line3d>;
using ScreenPointList = std::vector<ScreenPoint>;

class WireObject : public Object3d {
  public:
    explicit WireObject(std::string name);

    void paint(Canvas& canvas, const Projection& projection) override;
    void updateScreenPoints(const Projection& projection) override;
    void setToOrigin() override;
    void updateLocation() override; // keeps location when there are no points
    void writeBody(Real48File& file) override;
    // Starts from an empty body. A file that ends early keeps the complete points and lines
    // read; a broken one leaves no points and no lines.
    void readBody(Real48File& file) override;

    PointList points;
    LineList lines;
    ScreenPointList screenPoints;
    int16_t lineCount = 0;
    int16_t pointCount = 0;

  private:
    void clearBody();
    void readPoints(Real48File& file);
    void readLines(Real48File& file);
};
