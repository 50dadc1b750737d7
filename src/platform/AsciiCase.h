// Letter case as the program's file names and INI keys ignore it: the ASCII letters only,
// whatever the locale says of other bytes.
#pragma once

#include <algorithm>
#include <string_view>

inline char asciiLower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline bool sameIgnoringAsciiCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char p, char q) {
               return asciiLower(p) == asciiLower(q);
           });
}
