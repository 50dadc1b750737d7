// The plain text form of an object file, which dump prints and build reads:
//
//     simple                     compound
//     points 2                   child 1
//     0 0 0                      points 2
//     100 0 0                    ...
//     lines 1                    child 2
//     1 2                        ...
//
// Values print with seventeen significant digits, so a dump built again gives the same file.
// "#" starts a comment; the counts after "points" and "lines" may be left out.
#pragma once

#include "tools/ObjectFiles.h"

#include <string>

std::string formatObjectText(const ObjectFile& content);

// Refuses text it cannot follow with the file name and line number of the first fault.
ObjectFile parseObjectText(const std::string& path);
