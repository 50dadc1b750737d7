// What the tables of bad input share.
#pragma once

#include "support/MacroRun.h"
#include "support/ObjectFiles.h"

#include <cstdint>
#include <string>
#include <vector>

// `count` bytes drawn from a generator seeded with `seed`; the same on every machine.
std::string seededBytes(uint32_t seed, std::size_t count);

// The names in a folder, sorted: what a run left there.
std::vector<std::string> folderEntries(const std::string& folder);
