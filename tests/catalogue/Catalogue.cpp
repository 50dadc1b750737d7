#include "Catalogue.h"

#include <algorithm>
#include <filesystem>
#include <random>

// The engine's output is fixed by the standard; a distribution's is not, so none is used.
std::string seededBytes(uint32_t seed, std::size_t count) {
    std::mt19937 engine(seed);
    std::string bytes(count, '\0');
    for (char& byte : bytes) {
        byte = static_cast<char>(engine() >> 24);
    }
    return bytes;
}

std::vector<std::string> folderEntries(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        names.push_back(entry.path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}
