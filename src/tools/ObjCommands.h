// The subcommands of zelmora-obj, one function each. They report a fault by throwing FileProblem
// or UsageProblem (ToolErrors.h) and print what a user asked to see on standard output.
#pragma once

#include "tools/ObjFit.h"
#include "tools/ObjRender.h"
#include "tools/ObjShapes.h"
#include "tools/ObjectFiles.h"

#include <optional>
#include <string>
#include <vector>

struct ImportOptions {
    Real size = 400;        // the largest extent after import
    Point3d centre;         // where the middle of the model's box goes
    bool keepUnits = false; // neither scale nor move
    bool simplify = false;  // merge nearby points until the model fits
};

void runInfo(const std::string& path, std::optional<ObjectKind> kind);
void runDump(const std::string& path, std::optional<ObjectKind> kind);
void runBuild(const std::string& textPath, const std::string& out, std::optional<ObjectKind> kind);
// import in steps, so that the tool can run the one that reads the model, which may be hostile,
// apart and under bounds (IsolatedImport.h): the kind of the object file OUT, checked with the
// options; the model laid out for it; the writing of the file.
ObjectKind importTarget(const std::string& out, std::optional<ObjectKind> kind,
                        const ImportOptions& options);
struct LaidOutModel {
    Arrangement arrangement;
    std::string note; // how it was simplified, if it was
};
LaidOutModel layOutModel(const std::string& modelPath, ObjectKind target,
                         const ImportOptions& options);
void writeLaidOutModel(const LaidOutModel& model, const std::string& out);
void runExportObj(const std::string& path, const std::string& out, std::optional<ObjectKind> kind);
void runCompound(const std::string& out, const std::vector<std::string>& children);
void runSplit(const std::string& path, const std::string& folder);
void runMake(const ShapeOptions& shape, const std::string& out, std::optional<ObjectKind> kind);
void runRender(const std::string& path, const std::string& out, std::optional<ObjectKind> kind,
               const RenderOptions& options);
