// The simple wire-frame object: points and the lines between them.
#pragma once

#include "objects3d/Object3d.h"

#include <vector>

// Element 0 of each list is a placeholder, so that element i is number i.
using T3dPointCollection = std::vector<point3d>;
using T3dLineCollection = std::vector<Line3d>;
using TScreenPointsCollection = std::vector<screenPoints>;

class Obj3d : public BaseObject {
  public:
    explicit Obj3d(std::string name);

    void paint(Canvas& canvas, const Projection& projection) override;
    void updateScreenPoints(const Projection& projection) override;
    void setToOrigin() override;
    void calcLocation() override; // keeps Location when there are no points
    void writeMe(f_real& file) override;
    // Starts from an empty body. A file that ends early keeps the complete points and lines
    // read; a broken one leaves no points and no lines.
    void readMe(f_real& file) override;

    T3dPointCollection Points;
    T3dLineCollection Lines;
    TScreenPointsCollection scrPoints;
    int16_t NumOfLines = 0;
    int16_t NumOfPoints = 0;

  private:
    void clearBody();
    void readPoints(f_real& file);
    void readLines(f_real& file);
};

using Obj3dPtr = Obj3d*;
