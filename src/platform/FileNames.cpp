/*
 * Resolves the program's case-blind paths against a case-sensitive file system, normalises folder
 * paths and checks whether a file can be written. findFileIgnoringCase walks a path one component
 * at a time. It keeps each component that exists as written and otherwise asks matchInFolder for a
 * case-insensitive match inside the prefix built so far. canWriteFile runs the cheap checks first
 * and creates a probe file only when they all pass.
 */
#include "platform/FileNames.h"

#include "platform/AsciiCase.h"
#include "platform/ReplacingFile.h"

#include <algorithm>
#include <filesystem>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The first entry of `folder`, in byte order, whose name matches `name` but for letter case.
std::string matchInFolder(const fs::path& folder, const std::string& name) {
    // All matches are gathered so that the choice does not depend on directory order. min_element
    // then takes the smallest in byte order, so "Data" wins over "data" because 'D' is 0x44 and
    // 'd' is 0x64.
    std::vector<std::string> matches;
    std::error_code error;
    // An empty folder means the current one. An iteration error ends the loop quietly, keeping the
    // matches found so far.
    for (fs::directory_iterator entry(folder.empty() ? fs::path(".") : folder, error), end;
         !error && entry != end; entry.increment(error)) {
        const std::string candidate = entry->path().filename().string();
        if (sameIgnoringAsciiCase(candidate, name)) {
            matches.push_back(candidate);
        }
    }
    if (matches.empty()) {
        // With no match the name is kept as written, so that later components still get appended
        // to it.
        return name;
    }
    return *std::min_element(matches.begin(), matches.end());
}

bool pathExists(const fs::path& path) {
    std::error_code error;
    // symlink_status also counts a symbolic link that leads nowhere as existing.
    return fs::exists(fs::symlink_status(path, error)) || fs::exists(path, error);
}

} // namespace

std::string findFileIgnoringCase(const std::string& path) {
    if (path.empty() || pathExists(path)) {
        return path;
    }
    fs::path found;
    for (const fs::path& component : fs::path(path)) {
        const std::string name = component.string();
        // Root, "." and ".." are kept literally, and so is any component that already exists under
        // the prefix.
        if (component == "/" || name == "." || name == ".." || pathExists(found / component)) {
            found /= component;
            continue;
        }
        // While found is still empty (a relative path's first component), matchInFolder searches
        // ".".
        found /= matchInFolder(found, name);
    }
    return found.string();
}

std::string absoluteFolder(const std::string& path) {
    std::error_code error;
    fs::path absolute = fs::absolute(path.empty() ? fs::path(".") : fs::path(path), error);
    // lexically_normal works without the file system, so a missing folder still normalises. The
    // loop then trims trailing slashes: "/a/b/" becomes "/a/b", and size > 1 keeps "/".
    std::string text = absolute.lexically_normal().string();
    while (text.size() > 1 && text.back() == '/') {
        text.pop_back();
    }
    return text;
}

std::string parentFolder(const std::string& path) {
    return fs::path(path).parent_path().string();
}

bool isFolder(const std::string& path) {
    std::error_code error;
    return fs::is_directory(path, error);
}

bool canWriteFile(const std::string& path, std::string& reason) {
    if (path.empty()) {
        reason = "empty file name";
        return false;
    }
    if (isFolder(path)) {
        reason = "is a folder";
        return false;
    }
    const fs::path parent = fs::path(path).parent_path();
    // A bare file name lives in the current folder.
    const std::string folder = parent.empty() ? std::string(1, '.') : parent.string();
    if (!isFolder(folder)) {
        reason = "no such folder: ";
        reason += folder;
        return false;
    }
    if (access(folder.c_str(), W_OK) != 0) {
        reason = "folder not writable: ";
        reason += folder;
        return false;
    }
    // Only creating a file tells for sure: the super-user passes the check above, and some
    // folders (/proc) refuse new files whatever their modes say.
    const ReplacingFile probe(path);
    if (!probe.isOpen()) {
        reason = "cannot create a file in ";
        reason += folder;
        return false;
    }
    return true;
}
