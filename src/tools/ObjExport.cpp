/*
 * Turns an object's bodies into Wavefront OBJ text and writes it through ReplacingFile, which is
 * committed only after the whole text is written.
 */
#include "tools/ObjExport.h"

#include "platform/ReplacingFile.h"
#include "tools/ToolErrors.h"

#include <filesystem>

namespace {

std::string objText(const ObjectFile& content, const std::string& source) {
    const std::string stem = std::filesystem::path(source).stem().string();
    std::string text = "# " + kindName(content.kind) + " object " +
                       std::filesystem::path(source).filename().string() + "\n";
    std::size_t firstVertex = 1; // OBJ numbers vertices across the whole file, from 1
    for (std::size_t i = 0; i < content.bodies.size(); ++i) {
        const WireFrame& body = content.bodies[i];
        text += "o " + stem;
        if (content.kind == ObjectKind::compound) {
            text += "-" + std::to_string(i + 1);
        }
        text += "\n";
        for (const Point3d& point : body.points) {
            text += "v " + exactNumber(point.x) + " " + exactNumber(point.y) + " " +
                    exactNumber(point.z) + "\n";
        }
        // Points that no line touches are found here and written as p elements, so isolated points
        // survive the export.
        std::vector<bool> onLine(body.points.size(), false);
        for (const Edge& line : body.lines) {
            // Local indices are shifted by firstVertex: in the second body of a file whose first
            // body has 8 points, local point 0 becomes vertex 9.
            text += "l " + std::to_string(firstVertex + line.from) + " " +
                    std::to_string(firstVertex + line.to) + "\n";
            onLine[line.from] = true;
            onLine[line.to] = true;
        }
        for (std::size_t p = 0; p < body.points.size(); ++p) {
            if (!onLine[p]) {
                text += "p " + std::to_string(firstVertex + p) + "\n";
            }
        }
        firstVertex += body.points.size();
    }
    return text;
}

} // namespace

void exportObj(const ObjectFile& content, const std::string& source, const std::string& path) {
    const std::string text = objText(content, source);
    ReplacingFile file(path);
    std::FILE* stream = file.openStream();
    // Short-circuits: a null stream or a short write skips commit, and any of the three failing
    // gives the same message.
    const bool written = stream != nullptr &&
                         std::fwrite(text.data(), 1, text.size(), stream) == text.size() &&
                         file.commit();
    if (!written) {
        throw FileProblem(path + ": cannot write (no such folder, no permission, or disk full)");
    }
}
