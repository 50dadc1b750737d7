/*
 * Builds the palette list: black and white first, then one 0x00RRGGBB entry per colourTable row,
 * each channel cut to its low byte.
 */
#include "macro/DrawingColours.h"

#include "macro/Animation.h"
#include "platform/RunTime.h"

std::vector<uint32_t> drawingColours() {
    std::vector<uint32_t> colours{0x000000, 0xFFFFFF};
    for (const auto& row : colourTable) {
        colours.push_back(static_cast<uint32_t>(lowByte(row[red])) << 16 |
                          static_cast<uint32_t>(lowByte(row[green])) << 8 | lowByte(row[blue]));
    }
    return colours;
}
