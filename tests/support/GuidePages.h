// The sources of the guide as the tests read them: whole files, and the macros a page shows.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

// A file's bytes; empty when it cannot be read.
std::string readText(const std::filesystem::path& path);

// The code blocks of a Markdown page marked as macros (```m3d).
std::vector<std::string> macroBlocks(const std::filesystem::path& page);
