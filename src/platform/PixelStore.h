// Pixel storage taken zeroed from the C library: for a large block the kernel supplies the
// pages, zeroed and mapped only when first touched, so a desktop that keeps a black
// background pays nothing for the pages a run never draws on. A std::vector would write
// every pixel at once, and with it touch every page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <span>

class PixelStore {
  public:
    explicit PixelStore(std::size_t count);
    PixelStore(const PixelStore& other);
    PixelStore& operator=(const PixelStore& other);
    PixelStore(PixelStore&&) noexcept = default;
    PixelStore& operator=(PixelStore&&) noexcept = default;
    ~PixelStore() = default;

    uint32_t* data() { return pixels.get(); }
    const uint32_t* data() const { return pixels.get(); }
    std::size_t size() const { return count; }
    std::span<uint32_t> all() { return {data(), count}; }
    std::span<const uint32_t> all() const { return {data(), count}; }

  private:
    struct Release {
        void operator()(uint32_t* block) const { std::free(block); }
    };

    std::size_t count;
    std::unique_ptr<uint32_t[], Release> pixels;
};
