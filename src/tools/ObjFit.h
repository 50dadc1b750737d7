// Fitting an imported model into an object file: scaling it to the virtual screen, splitting it
// into the children of a compound object, and merging nearby points when it is still too large.
#pragma once

#include "tools/ObjImport.h"
#include "tools/ObjectFiles.h"

#include <optional>
#include <string>

// Scales the model so that the largest extent of its bounding box is `size` units and moves the
// box's centre to `centre`. A model without extent is only moved.
void fitToSize(Model& model, Real size, Point3d centre);

// All meshes as one body, each edge once.
WireFrame wholeWireFrame(const Model& model);

struct Arrangement {
    ObjectFile content;
    std::string how; // how the model was laid out, for the user
};

// A simple object when the whole model fits one; a compound object of one child per mesh when
// the meshes fit, meshes grouped when there are too many, else cut by space. None when the
// model needs more than the kind can hold.
std::optional<Arrangement> arrange(const Model& model, ObjectKind kind);

// Vertex clustering: a grid of `cellsAcross` cells along the model's largest extent; the points
// in one cell become one point at their mean. Edges that collapse vanish.
Model clusterPoints(const Model& model, int cellsAcross);

// The finest clustering whose result fits the kind; a single point always does.
Arrangement arrangeSimplified(const Model& model, ObjectKind kind);
