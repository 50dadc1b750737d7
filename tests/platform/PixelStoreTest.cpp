/*
 * Checks that PixelStore starts zero-filled at any size, zero included, and that copy construction
 * and copy assignment each take their own pixels, so a later write to the original does not show
 * in either copy.
 */
#include "platform/PixelStore.h"

#include <algorithm>
#include <gtest/gtest.h>

namespace {

TEST(PixelStore, StartsBlack) {
    const PixelStore large(1920 * 1080);
    EXPECT_TRUE(std::ranges::all_of(large.all(), [](uint32_t pixel) { return pixel == 0; }));
    EXPECT_EQ(PixelStore(0).size(), 0u);
}

TEST(PixelStore, ACopyOwnsItsPixels) {
    PixelStore original(3);
    original.data()[1] = 0x123456;
    PixelStore copy(original);
    PixelStore assigned(1);
    assigned = original;
    original.data()[1] = 0;
    EXPECT_EQ(copy.size(), 3u);
    EXPECT_EQ(copy.data()[1], 0x123456u);
    EXPECT_EQ(assigned.size(), 3u);
    EXPECT_EQ(assigned.data()[1], 0x123456u);
}

} // namespace
