/*
 * writePng unpacks each 0x00RRGGBB pixel into three bytes and hands them to libpng's simplified
 * writer over a ReplacingFile stream, which it commits only after libpng succeeds. readPng has
 * libpng convert any PNG to 8-bit RGB over the matte, then packs the bytes back into words.
 * PngImage owns the png_image state for both, freeing it on every return path.
 */
#include "platform/Png.h"

#include "platform/ReplacingFile.h"
#include "platform/Surface.h"

#include <cstring>
#include <new>
#include <png.h>

namespace {

// 268,435,456 pixels, about 805 MB as RGB bytes; the header's size is checked against this before
// any buffer is allocated.
constexpr uint64_t largestPixelCount = uint64_t{16384} * 16384;

// The simplified libpng interface keeps its state in a png_image; this frees it on every path.
class PngImage {
  public:
    PngImage() {
        // libpng's simplified interface wants a zeroed png_image with only the version set before
        // a read or write begins.
        std::memset(&image, 0, sizeof image);
        image.version = PNG_IMAGE_VERSION;
    }
    PngImage(const PngImage&) = delete;
    PngImage& operator=(const PngImage&) = delete;
    ~PngImage() { png_image_free(&image); }

    png_image* operator->() { return &image; }
    png_image* get() { return &image; }

  private:
    png_image image;
};

std::vector<png_byte> rgbBytes(const Surface& surface) {
    std::vector<png_byte> bytes;
    // Three bytes per pixel in R, G, B order: 0x00123456 gives 0x12, 0x34, 0x56. The top byte is
    // dropped.
    bytes.reserve(surface.rows().size() * 3);
    for (const uint32_t pixel : surface.rows()) {
        bytes.push_back(static_cast<png_byte>(pixel >> 16));
        bytes.push_back(static_cast<png_byte>(pixel >> 8));
        bytes.push_back(static_cast<png_byte>(pixel));
    }
    return bytes;
}

std::vector<uint32_t> packedPixels(const std::vector<png_byte>& bytes) {
    // Bytes 0x12, 0x34, 0x56 pack to 0x00123456; any bytes past the last whole triple are ignored.
    std::vector<uint32_t> pixels(bytes.size() / 3);
    for (std::size_t i = 0; i < pixels.size(); ++i) {
        pixels[i] = (static_cast<uint32_t>(bytes[3 * i]) << 16) |
                    (static_cast<uint32_t>(bytes[3 * i + 1]) << 8) | bytes[3 * i + 2];
    }
    return pixels;
}

} // namespace

bool writePng(const std::string& path, const Surface& surface) {
    if (surface.width() == 0 || surface.height() == 0) {
        return false; // PNG has no empty images
    }
    ReplacingFile file(path);
    std::FILE* stream = file.openStream();
    // Each early false leaves the ReplacingFile to remove its temporary file, so an existing
    // target stays as it was.
    if (stream == nullptr) {
        return false;
    }
    PngImage image;
    image->width = static_cast<png_uint_32>(surface.width());
    image->height = static_cast<png_uint_32>(surface.height());
    image->format = PNG_FORMAT_RGB;
    const std::vector<png_byte> bytes = rgbBytes(surface);
    // A row stride of 0 lets libpng take rows as width × 3 bytes, which is how rgbBytes lays them
    // out.
    if (png_image_write_to_stdio(image.get(), stream, 0, bytes.data(), 0, nullptr) == 0) {
        return false;
    }
    return file.commit();
}

bool readPng(const std::string& path, int& width, int& height, std::vector<uint32_t>& pixels,
             uint32_t matteRgb) {
    PngImage image;
    if (png_image_begin_read_from_file(image.get(), path.c_str()) == 0) {
        return false;
    }
    // The product is taken in 64 bits; in 32 bits, 65536 × 65536 would wrap to 0 and pass.
    if (uint64_t{image->width} * image->height > largestPixelCount) {
        return false;
    }
    image->format = PNG_FORMAT_RGB;
    const png_color matte{static_cast<png_byte>(matteRgb >> 16),
                          static_cast<png_byte>(matteRgb >> 8), static_cast<png_byte>(matteRgb)};
    try {
        std::vector<png_byte> bytes(PNG_IMAGE_SIZE(*image.get()));
        // The matte is what libpng composites transparent pixels onto while removing alpha.
        if (png_image_finish_read(image.get(), &matte, bytes.data(), 0, nullptr) == 0) {
            return false;
        }
        // The outputs are written only after every step has succeeded, so a failure leaves them
        // untouched.
        pixels = packedPixels(bytes);
    } catch (const std::bad_alloc&) {
        return false;
    }
    width = static_cast<int>(image->width);
    height = static_cast<int>(image->height);
    return true;
}
