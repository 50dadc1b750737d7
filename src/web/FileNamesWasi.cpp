// The file names of FileNames.h for WASI, whose libc++ has no <filesystem>: POSIX calls instead.
// A browser has no disk, so these matter only where a host gives the module folders (node).
#include "platform/AsciiCase.h"
#include "platform/FileNames.h"
#include "platform/ReplacingFile.h"

#include <algorithm>
#include <dirent.h>
#include <memory>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace {

// lstat does not follow a final symbolic link, so a dangling link still counts as existing and is
// kept as written.
bool pathExists(const std::string& path) {
    struct stat facts {};
    return lstat(path.c_str(), &facts) == 0;
}

// unique_ptr calls its deleter only for a non-null pointer, so a failed opendir never reaches
// closedir.
struct FolderCloser {
    void operator()(DIR* folder) const { closedir(folder); }
};

// Collects the folder's entries that equal name apart from ASCII letter case. With several, say
// Cube.3d2 and CUBE.3d2, the smallest in byte order wins, here CUBE.3d2, so the pick does not hang
// on readdir's order. With no match, the name comes back unchanged.
std::string matchInFolder(const std::string& folder, const std::string& name) {
    std::vector<std::string> matches;
    const std::unique_ptr<DIR, FolderCloser> entries(
        opendir(folder.empty() ? "." : folder.c_str()));
    // When opendir failed, entries is null and the loop is skipped, which leaves matches empty.
    while (entries) {
        const dirent* entry = readdir(entries.get());
        if (entry == nullptr) {
            break;
        }
        if (sameIgnoringAsciiCase(entry->d_name, name)) {
            matches.emplace_back(entry->d_name);
        }
    }
    if (matches.empty()) {
        return name;
    }
    return *std::min_element(matches.begin(), matches.end());
}

// Empty pieces between slashes are dropped, so "/a//b/" gives a and b. The loop runs until start
// passes the size, so the last piece is taken even when no slash follows it.
std::vector<std::string> componentsOf(const std::string& path) {
    std::vector<std::string> components;
    std::size_t start = 0;
    while (start <= path.size()) {
        const std::size_t slash = std::min(path.find('/', start), path.size());
        if (slash > start) {
            components.push_back(path.substr(start, slash - start));
        }
        start = slash + 1;
    }
    return components;
}

} // namespace

// Each component is resolved against the part already found. A component is kept when it exists
// with that spelling or is . or .., and is otherwise replaced by a case-insensitive match in its
// folder. Later components are thus looked up under folders that were already corrected. A
// component with no match stays as written, so the result may still not exist.
std::string findFileIgnoringCase(const std::string& path) {
    if (path.empty() || pathExists(path)) {
        return path;
    }
    // componentsOf drops the leading slash, so an absolute path gets it back here.
    std::string found = path.front() == '/' ? "/" : "";
    for (const std::string& name : componentsOf(path)) {
        const std::string folder = found;
        const std::string joined = withTrailingSlash(folder.empty() ? "." : folder) + name;
        const std::string component = (name == "." || name == ".." || pathExists(joined))
                                          ? name
                                          : matchInFolder(folder, name);
        found = folder.empty() ? component : withTrailingSlash(folder) + component;
    }
    return found;
}

// WASI has no working folder to resolve against: a path stays as written, less trailing slashes.
std::string absoluteFolder(const std::string& path) {
    std::string text = path.empty() ? "." : path;
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

// Slashes repeated before the last name are trimmed, so "a//b" gives "a". A name directly under
// the root gives "/". A name with no slash gives empty, which canWriteFile takes as ".".
std::string parentFolder(const std::string& path) {
    std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return "";
    }
    while (slash > 0 && path[slash - 1] == '/') {
        --slash;
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// stat follows links, so a link to a folder counts as a folder.
bool isFolder(const std::string& path) {
    struct stat facts {};
    return stat(path.c_str(), &facts) == 0 && S_ISDIR(facts.st_mode);
}

// Checks run in order: a name is given, it is not a folder, its parent folder exists, and a
// ReplacingFile opens for it. The first check that fails sets reason and returns false.
bool canWriteFile(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "empty file name";
        return false;
    }
    if (isFolder(path)) {
        reason = "is a folder";
        return false;
    }
    const std::string parent = parentFolder(path);
    const std::string folder = parent.empty() ? std::string(1, '.') : parent;
    if (!isFolder(folder)) {
        reason = "no such folder: " + folder;
        return false;
    }
    // Opening a ReplacingFile is the only check here of whether the folder accepts a new file.
    const ReplacingFile probe(path);
    if (!probe.isOpen()) {
        reason = "cannot create a file in " + folder;
        return false;
    }
    return true;
}
