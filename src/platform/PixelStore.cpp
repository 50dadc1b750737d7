/*
 * Allocates zeroed pixels with calloc. Copy assignment builds the whole copy first and then moves
 * it in, so a failed allocation leaves the target as it was.
 */
#include "platform/PixelStore.h"

#include <algorithm>
#include <new>

PixelStore::PixelStore(std::size_t count)
    : count(count), pixels(static_cast<uint32_t*>(std::calloc(count, sizeof(uint32_t)))) {
    // calloc may return null for zero pixels; only that case is no shortage.
    if (!pixels && count > 0) {
        throw std::bad_alloc();
    }
}

PixelStore::PixelStore(const PixelStore& other) : PixelStore(other.count) {
    std::copy_n(other.data(), count, data());
}

PixelStore& PixelStore::operator=(const PixelStore& other) {
    if (this != &other) {
        *this = PixelStore(other);
    }
    return *this;
}
