#include "platform/Kernel.h"

#include "platform/FileNames.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <ini.h>
#include <memory>
#include <strings.h>

namespace {

std::string windowsFolder = ".";

struct ProfileLookup {
    const char* section;
    const char* key;
    std::string lastSection;
    bool inFirstMatchingSection = false;
    bool pastFirstMatchingSection = false;
    bool found = false;
    std::string value;
};

// Called by the INI reader once per key, in file order.
int takeFirstMatch(void* user, const char* section, const char* key, const char* value) {
    auto& lookup = *static_cast<ProfileLookup*>(user);
    if (lookup.lastSection != section) {
        if (lookup.inFirstMatchingSection) {
            lookup.pastFirstMatchingSection = true;
        }
        lookup.inFirstMatchingSection =
            !lookup.pastFirstMatchingSection && strcasecmp(section, lookup.section) == 0;
        lookup.lastSection = section;
    }
    if (lookup.inFirstMatchingSection && !lookup.found && strcasecmp(key, lookup.key) == 0) {
        lookup.found = true;
        lookup.value = value;
    }
    return 1;
}

std::string inWindowsFolder(const std::string& fileName) {
    if (!fileName.empty() && fileName.front() == '/') {
        return fileName;
    }
    return windowsFolder + "/" + fileName;
}

} // namespace

void setWindowsDirectory(const std::string& folder) {
    windowsFolder = folder;
}

const std::string& windowsDirectory() {
    return windowsFolder;
}

std::size_t GetWindowsDirectory(char* buffer, std::size_t size) {
    if (size > 0) {
        const std::size_t count = std::min(windowsFolder.size(), size - 1);
        std::memcpy(buffer, windowsFolder.data(), count);
        buffer[count] = '\0';
    }
    return windowsFolder.size();
}

std::string privateProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue, const std::string& fileName) {
    const std::string path = findFileIgnoringCase(inWindowsFolder(fileName));
    if (isFolder(path)) {
        return defaultValue;
    }
    const std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path.c_str(), "rb"),
                                                               &std::fclose);
    if (!file) {
        return defaultValue;
    }
    ProfileLookup lookup{section.c_str(), key.c_str(), {}, false, false, false, {}};
    ini_parse_file(file.get(), takeFirstMatch, &lookup);
    return lookup.found ? lookup.value : defaultValue;
}

std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size, const char* fileName) {
    const std::string value = privateProfileString(section, key, defaultValue, fileName);
    if (size == 0) {
        return 0;
    }
    const std::size_t count = std::min(value.size(), size - 1);
    std::memcpy(buffer, value.data(), count);
    buffer[count] = '\0';
    return count;
}
