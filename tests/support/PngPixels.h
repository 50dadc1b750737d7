// A PNG the program wrote, read back as 0x00RRGGBB pixels row by row.
#pragma once

#include "platform/Png.h"

#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

inline std::vector<uint32_t> pngPixels(const std::string& path, int& width, int& height) {
    std::vector<uint32_t> pixels;
    EXPECT_TRUE(readPng(path, width, height, pixels)) << path;
    return pixels;
}

inline std::vector<uint32_t> pngPixels(const std::string& path) {
    int width = 0;
    int height = 0;
    return pngPixels(path, width, height);
}
