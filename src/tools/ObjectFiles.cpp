/*
 * Reads, checks and writes the two kinds of object file, simple (.3d2) and compound (.3ds), and
 * converts between the library's WireObject and CompoundObject and the tool's ObjectFile of
 * zero-based WireFrame bodies. A read loads the file through the library as the requested kind,
 * then compares the file's size with encodedSize of what was loaded. A read is accepted only on an
 * exact match. Otherwise the file is read again as the other kind, which tells a misnamed file
 * apart from a damaged one. A write runs checkLimits, builds a library object with
 * makeLibraryObject and saves it. Library objects keep an unused slot 0 and number points from 1,
 * so makeObj3d adds one to each index and wireFrameOf subtracts it.
 */
#include "tools/ObjectFiles.h"

#include "platform/FileNames.h"
#include "platform/RecordFile.h"
#include "tools/ToolErrors.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>

namespace {

// Bytes taken by each value in the file; encodedSize counts values and multiplies by this.
constexpr std::uintmax_t valueBytes = 6;

ObjectKind otherKind(ObjectKind kind) {
    return kind == ObjectKind::simple ? ObjectKind::compound : ObjectKind::simple;
}

std::string lowerCase(std::string text) {
    std::transform(text.begin(), text.end(), text.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return text;
}

// Slot 0 of points, screenPoints and lines is an empty placeholder, so library point numbers start
// at 1: the edge {0, 2} becomes the line {1, 3}. The int16_t casts hold only for counts within the
// limits that checkLimits enforces before writeObjectFile gets here.
std::unique_ptr<WireObject> makeObj3d(const WireFrame& body, std::string name) {
    auto object = std::make_unique<WireObject>(std::move(name));
    object->points.assign(1, Point3d{});
    object->points.insert(object->points.end(), body.points.begin(), body.points.end());
    object->screenPoints.assign(body.points.size() + 1, ScreenPoint{});
    object->lines.assign(1, Line3d{});
    for (const Edge& line : body.lines) {
        object->lines.push_back(
            {static_cast<int16_t>(line.from + 1), static_cast<int16_t>(line.to + 1)});
    }
    object->pointCount = static_cast<int16_t>(body.points.size());
    object->lineCount = static_cast<int16_t>(body.lines.size());
    return object;
}

WireFrame wireFrameOf(const WireObject& object) {
    WireFrame body;
    // Copies points 1 to pointCount and skips the placeholder in slot 0; lines are shifted back to
    // zero-based indices.
    body.points.assign(object.points.begin() + 1, object.points.begin() + 1 + object.pointCount);
    for (int16_t i = 1; i <= object.lineCount; ++i) {
        body.lines.push_back({object.lines[i].from - 1, object.lines[i].to - 1});
    }
    return body;
}

// Two values per body besides its coordinates and line ends, plus one for a compound file. A
// simple cube of 8 points and 12 lines gives 2 + 24 + 24 = 50 values, which is 300 bytes.
std::uintmax_t encodedSize(const ObjectFile& content) {
    std::uintmax_t values = content.kind == ObjectKind::compound ? 1 : 0;
    for (const WireFrame& body : content.bodies) {
        values += 2 + 3 * body.points.size() + 2 * body.lines.size();
    }
    return values * valueBytes;
}

// Looks the name up ignoring case. An unreadable size gives nullopt, which never equals an
// encodedSize, so the reading is not exact.
std::optional<std::uintmax_t> fileSize(const std::string& path) {
    std::error_code error;
    const std::uintmax_t size = std::filesystem::file_size(findFileIgnoringCase(path), error);
    if (error) {
        return std::nullopt;
    }
    return size;
}

// One reading of the file as the given kind, as the program would load it.
struct Reading {
    uint16_t code = 0;
    ObjectFile content;
    bool exactSize = false; // the body takes the whole file, nothing is left over
};

// Bodies are taken from the library object even when the load fails, so the code decides whether
// the content counts.
Reading readAs(const std::string& path, ObjectKind kind) {
    Reading reading;
    reading.content.kind = kind;
    if (kind == ObjectKind::simple) {
        WireObject object(path);
        reading.code = object.load();
        reading.content.bodies.push_back(wireFrameOf(object));
    } else {
        CompoundObject object(path);
        reading.code = object.load();
        for (int16_t i = 0; i < object.childCount; ++i) {
            reading.content.bodies.push_back(wireFrameOf(*object.children[i]));
        }
    }
    // Exact only when the load succeeded and no byte is missing or left over. This is the test
    // readObjectFile uses to accept the file.
    reading.exactSize = reading.code == 0 && fileSize(path) == encodedSize(reading.content);
    return reading;
}

// Turns a load code into the reason after "path: ". A read that runs short is reported as an empty
// file when the size is 0, and otherwise as a file cut short.
std::string readFailure(uint16_t code, ObjectKind kind, const std::string& path) {
    const std::string what = "a " + kindName(kind) + " object file";
    switch (code) {
    case ioError::fileNotFound:
        return "no such file";
    case ioError::pathNotFound:
        return "no such folder";
    case ioError::accessDenied:
        return "cannot be read (a folder, or no permission)";
    case ioError::diskRead:
        return fileSize(path) == 0 ? "the file is empty"
                                   : "the file ends before the " + kindName(kind) + " object does";
    case badObjectFile:
        return "not " + what + ": a count or a point number is out of range";
    default:
        return "cannot be read (I/O error " + std::to_string(code) + ")";
    }
}

std::string writeFailure(uint16_t code) {
    switch (code) {
    case ioError::fileNotFound:
    case ioError::pathNotFound:
        return "no such folder";
    case ioError::accessDenied:
        return "no permission, or a folder is in the way";
    case ioError::diskWrite:
        return "writing failed (is the disk full?)";
    default:
        return "I/O error " + std::to_string(code);
    }
}

// Throws on the first limit broken, in this order: body count for the kind, child count, points
// and lines per body, coordinate range, then line ends.
void checkLimits(const std::string& path, const ObjectFile& content) {
    const auto refuse = [&](const std::string& fault) { throw FileProblem(path + ": " + fault); };
    if (content.kind == ObjectKind::simple && content.bodies.size() != 1) {
        refuse("a simple object file holds exactly one object");
    }
    if (content.bodies.size() > static_cast<std::size_t>(maxSubObjects)) {
        refuse(std::to_string(content.bodies.size()) +
               " children, but a compound object holds at most " + std::to_string(maxSubObjects));
    }
    for (const WireFrame& body : content.bodies) {
        if (!fitsOneBody(body)) {
            refuse(countOf(body.points.size(), "point") + " and " +
                   countOf(body.lines.size(), "line") + ", but an object holds at most " +
                   std::to_string(maxBodyCount) + " of each");
        }
        // Written as a negated <= test so that NaN, for which every comparison is false, is also
        // refused.
        const auto isTooLarge = [](Point3d p) {
            return !(std::fabs(p.x) <= largestFileValue && std::fabs(p.y) <= largestFileValue &&
                     std::fabs(p.z) <= largestFileValue);
        };
        if (std::any_of(body.points.begin(), body.points.end(), isTooLarge)) {
            refuse("a coordinate is too large for an object file (or not a number)");
        }
        // Line ends are zero-based here: with 3 points, only 0, 1 and 2 are valid.
        const auto isPoint = [&](int index) {
            return index >= 0 && static_cast<std::size_t>(index) < body.points.size();
        };
        for (const Edge& line : body.lines) {
            if (!isPoint(line.from) || !isPoint(line.to)) {
                refuse("a line joins a point that does not exist");
            }
        }
    }
}

} // namespace

std::string kindName(ObjectKind kind) {
    return kind == ObjectKind::simple ? "simple" : "compound";
}

std::string kindSuffix(ObjectKind kind) {
    return kind == ObjectKind::simple ? "3d2" : "3ds";
}

std::optional<ObjectKind> parseKind(const std::string& name) {
    for (const ObjectKind kind : {ObjectKind::simple, ObjectKind::compound}) {
        if (name == kindName(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// The extension is compared in lower case, so "BOX.3D2" is simple. Any other extension, or none,
// gives nullopt.
std::optional<ObjectKind> kindFromName(const std::string& path) {
    const std::string extension = lowerCase(std::filesystem::path(path).extension().string());
    for (const ObjectKind kind : {ObjectKind::simple, ObjectKind::compound}) {
        if (extension == "." + kindSuffix(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

// An explicit --kind wins over the name; a name with no known extension and no --kind is refused.
ObjectKind chooseKind(const std::string& path, std::optional<ObjectKind> asked) {
    if (asked) {
        return *asked;
    }
    if (const std::optional<ObjectKind> named = kindFromName(path)) {
        return *named;
    }
    throw FileProblem(path + ": the name does not tell the kind of object file: name it .3d2 "
                             "(simple) or .3ds (compound), or give --kind");
}

// Refuses only a name that says the other kind; a name with no known extension passes.
void requireKind(const std::string& path, ObjectKind needed) {
    if (kindFromName(path) == otherKind(needed)) {
        throw FileProblem(path + ": the name says " + kindName(otherKind(needed)) +
                          " object file, but this command takes a " + kindName(needed) + " one (." +
                          kindSuffix(needed) + ")");
    }
}

ObjectFile readObjectFile(const std::string& path, ObjectKind kind) {
    Reading reading = readAs(path, kind);
    if (reading.exactSize) {
        return std::move(reading.content);
    }
    // A successful load of the wrong size, a file that runs short, or bad counts may mean the file
    // is of the other kind. Missing files and denied access are reported directly without a second
    // read.
    const bool contentMismatch =
        reading.code == 0 || reading.code == ioError::diskRead || reading.code == badObjectFile;
    if (contentMismatch && readAs(path, otherKind(kind)).exactSize) {
        const ObjectKind other = otherKind(kind);
        throw FileProblem(path + ": a " + kindName(other) + " object file, not a " +
                          kindName(kind) + " one: name it ." + kindSuffix(other) +
                          " or give --kind " + kindName(other));
    }
    if (reading.code != 0) {
        throw FileProblem(path + ": " + readFailure(reading.code, kind, path));
    }
    // Here the load succeeded but the sizes differ. value_or(used) makes the count 0 when the size
    // cannot be read.
    const std::uintmax_t used = encodedSize(reading.content);
    throw FileProblem(path + ": " + std::to_string(fileSize(path).value_or(used) - used) +
                      " bytes after the end of the " + kindName(kind) + " object: not " + "a " +
                      kindName(kind) + " object file, or damaged");
}

void writeObjectFile(const std::string& path, const ObjectFile& content) {
    // Limits are checked first, so makeObj3d's int16_t casts and the children array indices stay
    // in range.
    checkLimits(path, content);
    const std::unique_ptr<Object3d> object = makeLibraryObject(content, path);
    if (const uint16_t code = object->save(); code != 0) {
        throw FileProblem(path + ": cannot write: " + writeFailure(code));
    }
}

std::size_t totalPoints(const ObjectFile& content) {
    std::size_t count = 0;
    for (const WireFrame& body : content.bodies) {
        count += body.points.size();
    }
    return count;
}

std::size_t totalLines(const ObjectFile& content) {
    std::size_t count = 0;
    for (const WireFrame& body : content.bodies) {
        count += body.lines.size();
    }
    return count;
}

// Simple content uses bodies.at(0) only. Compound content fills children in order, each child's
// location and identity transform set before the parent's updateLocation. children.at throws past
// the array's end.
std::unique_ptr<Object3d> makeLibraryObject(const ObjectFile& content, const std::string& name) {
    if (content.kind == ObjectKind::simple) {
        std::unique_ptr<WireObject> object = makeObj3d(content.bodies.at(0), name);
        object->updateLocation();
        return object;
    }
    auto object = std::make_unique<CompoundObject>(name);
    for (const WireFrame& body : content.bodies) {
        const int16_t i = object->childCount;
        object->children.at(i) = makeObj3d(body, "Child");
        object->children.at(i)->updateLocation();
        object->childTransforms.at(i).setIdentity();
        ++object->childCount;
    }
    object->updateLocation();
    return object;
}
