/*
 * Gives a test a folder of its own under the system temporary folder, with helpers to write and
 * read files inside it, and deletes the folder with all its contents when the object goes. Folder
 * names are drawn at random until one is free.
 */
#include "support/TempFolder.h"

#include <fstream>
#include <iterator>
#include <random>
#include <stdexcept>

TempFolder::TempFolder() {
    std::random_device entropy;
    const auto base = std::filesystem::temp_directory_path();
    // create_directory returns false when the name is already taken, so another name is drawn;
    // after 100 taken names the constructor throws.
    for (int attempt = 0; attempt < 100; ++attempt) {
        const auto candidate = base / ("zelmora-test-" + std::to_string(entropy()));
        if (std::filesystem::create_directory(candidate)) {
            folder = candidate;
            return;
        }
    }
    throw std::runtime_error("cannot create a temporary folder");
}

TempFolder::~TempFolder() {
    // The error code keeps a failed removal from throwing out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder, ignored);
}

std::string TempFolder::write(const std::string& name, const std::string& content) const {
    const auto path = folder / name;
    // Creates any subfolders in `name`, such as "a/b.dat", before the file is opened.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary);
    out << content;
    return path.string();
}

std::string TempFolder::read(const std::string& name) const {
    std::ifstream in(folder / name, std::ios::binary);
    // A missing file leaves the stream failed, so both iterators start at the end and the result
    // is empty.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
