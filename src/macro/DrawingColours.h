// The colours an animation's drawings can bring, which a recording's palette keeps exact.
#pragma once

#include <cstdint>
#include <vector>

// The sixteen pen colours, and black and white of the text, as 0x00RRGGBB.
std::vector<uint32_t> drawingColours();
