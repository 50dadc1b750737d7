/*
 * Builds, once per process, a temporary folder holding a one-segment simple object file named
 * cube.3d2 and a compound file pair.3ds made of two such segments, and lets fuzz targets write any
 * bytes into that folder and read files back from it. Each helper goes through scratchFolder, so
 * the first call of any of them creates the folder.
 */
#include "FuzzSupport.h"

#include "objects3d/CompoundObject.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>

namespace {

std::unique_ptr<WireObject> segment(const std::string& path, Real length) {
    auto object = std::make_unique<WireObject>(path);
    // Slot 0 of points and of lines is an empty entry and real entries start at 1, so the line {1,
    // 2} joins the two points and the counts leave slot 0 out.
    object->points = {Point3d{}, Point3d{0, 0, 0}, Point3d{length, 0, 0}};
    object->screenPoints.resize(3);
    object->lines = {Line3d{}, Line3d{1, 2}};
    object->pointCount = 2;
    object->lineCount = 1;
    return object;
}

std::string makeScratchFolder() {
    char pattern[] = "/tmp/zelmora-fuzz-XXXXXX";
    const char* folder = mkdtemp(pattern);
    if (folder == nullptr) {
        std::abort();
    }
    const std::string path = folder;
    segment(path + "/cube.3d2", 100)->save();
    CompoundObject pair(path + "/pair.3ds");
    pair.children[0] = segment("Child", 100);
    pair.children[1] = segment("Child", -100);
    pair.childCount = 2;
    pair.save();
    return path;
}

} // namespace

const std::string& scratchFolder() {
    static const std::string folder = makeScratchFolder();
    return folder;
}

void writeScratchFile(const std::string& name, const uint8_t* data, std::size_t size) {
    // Truncating means a short input fully replaces a longer one written under the same name
    // before.
    std::ofstream out(scratchFolder() + "/" + name, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
}

std::string objectFileBytes(const std::string& name) {
    std::ifstream in(scratchFolder() + "/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
