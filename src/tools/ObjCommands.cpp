/*
 * Implements the object tool's subcommands as functions that read, check, convert and write
 * wire-frame object files. Most read through chooseKind, which settles the object kind from the
 * path and the optional kind, and then hand the content to a formatter, exporter, renderer or
 * writer. Import runs in three steps: importTarget checks the options and the kind, layOutModel
 * reads, scales and arranges the model, and writeLaidOutModel writes the file and reports it.
 * Faults leave as FileProblem or UsageProblem exceptions.
 */
#include "tools/ObjCommands.h"

#include "tools/ObjExport.h"
#include "tools/ObjFit.h"
#include "tools/ObjImport.h"
#include "tools/ObjText.h"
#include "tools/ToolErrors.h"

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <new>

namespace {

std::string pointsAndLines(std::size_t points, std::size_t lines) {
    return countOf(points, "point") + ", " + countOf(lines, "line");
}

void printField(const std::string& name, const std::string& value) {
    // %-9s pads the field name to nine characters so the values line up; "kind" is followed by
    // five padding spaces and then the separating space.
    std::printf("%-9s %s\n", name.c_str(), value.c_str());
}

std::string boundsText(const ObjectFile& content) {
    Bounds bounds;
    for (const WireFrame& body : content.bodies) {
        bounds.include(body);
    }
    // Empty bounds print as none rather than as a low and a high point.
    if (bounds.empty()) {
        return "none";
    }
    return readablePoint(bounds.low()) + " to " + readablePoint(bounds.high());
}

ObjectFile readInput(const std::string& path, std::optional<ObjectKind> kind) {
    return readObjectFile(path, chooseKind(path, kind));
}

void requirePositiveSize(Real size) {
    // Written as !(size > 0) so that NaN, which fails every comparison, is refused along with 0
    // and negatives; isfinite also refuses infinity.
    if (!(size > 0) || !std::isfinite(size)) {
        throw UsageProblem("--extent " + readableNumber(size) + ": the extent must be above 0");
    }
}

std::string importRefusal(const std::string& modelPath, const Model& model, ObjectKind kind) {
    const WireFrame whole = wholeWireFrame(model);
    std::string text = modelPath + ": " + countOf(whole.points.size(), "point") + " and " +
                       countOf(whole.lines.size(), "line") + " do not fit in a ";
    // For a simple target it also tries a compound arrangement, and suggests a .3ds file only when
    // that would succeed.
    if (kind == ObjectKind::simple) {
        text += "simple object (at most 255 points and 255 lines): add --simplify to merge "
                "nearby points";
        if (arrange(model, ObjectKind::compound)) {
            text += ", or import into a .3ds file to cut it into children";
        }
        return text;
    }
    return text + "compound object (at most 15 children of 255 points and 255 lines): add "
                  "--simplify to merge nearby points";
}

std::string childFileName(const std::string& path, std::size_t number) {
    // Numbers below 10 get one leading zero: child 3 of scene.3d2 becomes scene-03.3d2, and child
    // 12 becomes scene-12.3d2.
    const std::string digits = (number < 10 ? "0" : "") + std::to_string(number);
    return std::filesystem::path(path).stem().string() + "-" + digits + ".3d2";
}

} // namespace

void runInfo(const std::string& path, std::optional<ObjectKind> kind) {
    const ObjectFile content = readInput(path, kind);
    // The library object supplies the centroids printed below, for the whole object and for each
    // child.
    const std::unique_ptr<Object3d> object = makeLibraryObject(content, path);
    printField("file", path);
    printField("kind", kindName(content.kind));
    if (content.kind == ObjectKind::compound) {
        printField("children", std::to_string(content.bodies.size()));
    }
    printField("points", std::to_string(totalPoints(content)));
    printField("lines", std::to_string(totalLines(content)));
    printField("bounds", boundsText(content));
    printField("centroid", readablePoint(object->location));
    // Indexes the library object's children in step with content.bodies, one child per body.
    if (const auto* compound = dynamic_cast<const CompoundObject*>(object.get())) {
        for (std::size_t i = 0; i < content.bodies.size(); ++i) {
            const WireFrame& body = content.bodies[i];
            printField("child " + std::to_string(i + 1),
                       pointsAndLines(body.points.size(), body.lines.size()) + ", centroid " +
                           readablePoint(compound->children[i]->location));
        }
    }
}

void runDump(const std::string& path, std::optional<ObjectKind> kind) {
    const std::string text = formatObjectText(readInput(path, kind));
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void runBuild(const std::string& textPath, const std::string& out, std::optional<ObjectKind> kind) {
    // The kind comes from the output path and the option, and the text must declare that same
    // kind; no conversion between kinds is done.
    const ObjectKind target = chooseKind(out, kind);
    const ObjectFile content = parseObjectText(textPath);
    if (content.kind != target) {
        throw FileProblem(textPath + ": holds a " + kindName(content.kind) + " object, but " + out +
                          " is to be a " + kindName(target) + " object file");
    }
    writeObjectFile(out, content);
}

ObjectKind importTarget(const std::string& out, std::optional<ObjectKind> kind,
                        const ImportOptions& options) {
    // The size is checked even with keepUnits, where layOutModel does not use it.
    requirePositiveSize(options.size);
    return chooseKind(out, kind);
}

// A model that exhausts memory may do so in the library or in our own fitting of it.
LaidOutModel layOutModel(const std::string& modelPath, ObjectKind target,
                         const ImportOptions& options) {
    // Only bad_alloc is translated; other exceptions from importing, fitting or arranging pass
    // through unchanged.
    try {
        Model model = importModel(modelPath);
        if (!options.keepUnits) {
            fitToSize(model, options.size, options.centre);
        }
        // A model that fits as it is goes out with an empty note.
        if (std::optional<Arrangement> arrangement = arrange(model, target)) {
            return {std::move(*arrangement), ""};
        }
        // Without --simplify an oversized model is refused with its counts and advice, not shrunk.
        if (!options.simplify) {
            throw FileProblem(importRefusal(modelPath, model, target));
        }
        // The note quotes the point and line counts from before simplifying.
        const WireFrame whole = wholeWireFrame(model);
        return {arrangeSimplified(model, target),
                " (simplified from " + pointsAndLines(whole.points.size(), whole.lines.size()) +
                    ")"};
    } catch (const std::bad_alloc&) {
        throw tooLargeForMemory(modelPath);
    }
}

void writeLaidOutModel(const LaidOutModel& model, const std::string& out) {
    const ObjectFile& content = model.arrangement.content;
    writeObjectFile(out, content);
    // A non-empty note already starts with a space, so it is appended directly.
    std::printf("wrote %s, %s: %s%s\n", out.c_str(), model.arrangement.how.c_str(),
                pointsAndLines(totalPoints(content), totalLines(content)).c_str(),
                model.note.c_str());
}

void runExportObj(const std::string& path, const std::string& out, std::optional<ObjectKind> kind) {
    exportObj(readInput(path, kind), path, out);
}

void runCompound(const std::string& out, const std::vector<std::string>& children) {
    requireKind(out, ObjectKind::compound);
    // Checked before any child is read, so too many children fail without opening any file.
    if (children.size() > static_cast<std::size_t>(maxSubObjects)) {
        throw UsageProblem(std::to_string(children.size()) +
                           " children, but a compound object holds at most " +
                           std::to_string(maxSubObjects));
    }
    ObjectFile content{ObjectKind::compound, {}};
    for (const std::string& child : children) {
        requireKind(child, ObjectKind::simple);
        // A simple file holds one body; at(0) throws if the read returned none.
        content.bodies.push_back(readObjectFile(child, ObjectKind::simple).bodies.at(0));
    }
    writeObjectFile(out, content);
}

void runSplit(const std::string& path, const std::string& folder) {
    requireKind(path, ObjectKind::compound);
    const ObjectFile content = readObjectFile(path, ObjectKind::compound);
    std::error_code error;
    // create_directories also succeeds when the folder already exists; the error_code form reports
    // a failure here instead of throwing.
    std::filesystem::create_directories(folder, error);
    if (error) {
        throw FileProblem(folder + ": cannot make the folder (" + error.message() + ")");
    }
    // Children are numbered from 1 in file order; each is written as a one-body simple object and
    // its path printed.
    for (std::size_t i = 0; i < content.bodies.size(); ++i) {
        const std::string childPath =
            (std::filesystem::path(folder) / childFileName(path, i + 1)).string();
        writeObjectFile(childPath, {ObjectKind::simple, {content.bodies[i]}});
        std::printf("%s\n", childPath.c_str());
    }
}

void runMake(const ShapeOptions& shape, const std::string& out, std::optional<ObjectKind> kind) {
    requirePositiveSize(shape.size);
    const ObjectKind target = chooseKind(out, kind);
    // The shape becomes one body under whichever kind the output calls for.
    writeObjectFile(out, {target, {makeShape(shape)}});
}

void runRender(const std::string& path, const std::string& out, std::optional<ObjectKind> kind,
               const RenderOptions& options) {
    renderObject(readInput(path, kind), path, options, out);
}
