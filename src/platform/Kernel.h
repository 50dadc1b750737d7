// The INI file reader of ZELMORA.INI.
#pragma once

#include <string>

// Reads `key` of `section` from `fileName` (a relative name lies in `folder`, the Windows
// directory; the name is found without regard to case). Section and key names compare without
// regard to case; the first matching section and its first matching key win; the value is
// trimmed, quotes are kept. Missing file, section or key give `defaultValue`.
std::string iniValue(const std::string& folder, const std::string& fileName,
                     const std::string& section, const std::string& key,
                     const std::string& defaultValue);
