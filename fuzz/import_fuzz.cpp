// The model import over the formats people bring to the object tool most: the first byte picks
// the file's extension (its value modulo the count, so the digits '0' to '2' stand for obj, stl
// and gltf), the rest is the file. Whatever the bytes, the import gives a model that is then
// fitted and laid out for both kinds of object file, or refuses with a FileProblem.
//
// The library's readers of PLY, OFF and binary glTF are left out: on a few bytes of input they
// loop for ever (PLY without end_header), crash (OFF with more faces without corners than its
// header counts) or allocate what a header promises (all three). The tool reads every format
// in a child process under bounds (src/tools/IsolatedImport.h); here such faults of the library
// would only hide ours.
#include "FuzzSupport.h"
#include "tools/ObjFit.h"
#include "tools/ObjImport.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

constexpr std::array<const char*, 3> extensions{"obj", "stl", "gltf"};

void layOut(Model model) {
    fitToSize(model, 400, zeroPoint);
    for (const ObjectKind kind : {ObjectKind::simple, ObjectKind::compound}) {
        if (!arrange(model, kind)) {
            arrangeSimplified(model, kind);
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, std::size_t size) {
    if (size == 0) {
        return 0;
    }
    const std::string name = std::string("model.") + extensions[data[0] % extensions.size()];
    writeScratchFile(name, data + 1, size - 1);
    const std::string path = scratchFolder() + "/" + name;
    try {
        layOut(importModel(path));
    } catch (const FileProblem&) {
        // a refusal is a fine end
    }
    // A glTF file may name another file as its buffer: none of an earlier input's stays behind.
    std::filesystem::remove(path);
    return 0;
}
