// File names as the program's macros expect them: written for a file system that ignores
// letter case. Only this layer touches the file system.
#pragma once

#include <string>

// The path of an existing file or folder matching `path`: the exact name when it exists,
// otherwise, component by component, a name that differs only in ASCII letter case (the first
// in byte order). A component that matches nothing is kept as written.
std::string findFileIgnoringCase(const std::string& path);

// The absolute, normalised form of a folder path, without a trailing slash ("/" stays "/").
std::string absoluteFolder(const std::string& path);

// The folder with a '/' at its end, ready to have a file name appended.
inline std::string withTrailingSlash(std::string folder) {
    if (folder.empty() || folder.back() != '/') {
        folder += '/';
    }
    return folder;
}

bool isFolder(const std::string& path);

// The path without its last component ("a/b" gives "a", "/a" gives "/", "a" gives "").
std::string parentFolder(const std::string& path);

// Whether a file can be written at `path` (its folder exists and takes a new file, which is
// tried, and the path is not a folder); `reason` says why not.
bool canWriteFile(const std::string& path, std::string& reason);
