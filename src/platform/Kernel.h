// What the program asks of the Windows kernel: the Windows directory and the INI file reader.
#pragma once

#include <cstddef>
#include <string>

// The Windows directory is where ZELMORA.INI, the macro and the object files live; the shell
// sets it from the command line. GetWindowsDirectory copies at most size - 1 characters and a
// NUL into buffer and returns the full length.
void setWindowsDirectory(const std::string& folder);
const std::string& windowsDirectory();
std::size_t GetWindowsDirectory(char* buffer, std::size_t size);

// Reads `key` of `section` from `fileName` (relative names lie in the Windows directory).
// Section and key names compare without regard to case; the first matching section and its
// first matching key win; the value is trimmed, quotes are kept. Missing file, section or key
// give `defaultValue`. Copies at most size - 1 characters and a NUL; returns the count copied.
std::size_t GetPrivateProfileString(const char* section, const char* key, const char* defaultValue,
                                    char* buffer, std::size_t size, const char* fileName);

// The same lookup, without the buffer limit.
std::string privateProfileString(const std::string& section, const std::string& key,
                                 const std::string& defaultValue, const std::string& fileName);
