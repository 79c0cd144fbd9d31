/*
 * Converts between PNG data and ARGB pixels with libpng's simplified API. That API works on RGBA
 * bytes, so both directions pass through a byte buffer and reorder the channels. Save builds on
 * Encode, which checks the size, converts the pixels and has libpng write them to memory. Failures
 * come back as false, not as exceptions.
 */
#include "platform/Png.h"

#include <png.h>

#include <cstdio>
#include <cstring>

namespace velmoor::platform {

bool Png::Decode(std::span<const uint8_t> bytes, int& width, int& height, std::vector<uint32_t>& argb)
{
    png_image image;
    // libpng requires the structure to be zeroed and its version set before the first call.
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        png_image_free(&image);
        return false;
    }
    // Set after the header has been read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it. libpng then converts whatever the file holds to four
    // bytes per pixel.
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> rgba(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, rgba.data(), 0, nullptr)) {
        png_image_free(&image);
        return false;
    }
    width = static_cast<int>(image.width);
    height = static_cast<int>(image.height);
    argb.resize(static_cast<size_t>(width) * height);
    for (size_t i = 0; i < argb.size(); ++i) {
        const uint8_t* p = &rgba[i * 4];
        // Bytes 11 22 33 FF (hex) become 0xFF112233. Widening first keeps the shift by 24 out of
        // the sign bit of an int.
        argb[i] = (uint32_t{p[3]} << 24) | (uint32_t{p[0]} << 16) | (uint32_t{p[1]} << 8) | p[2];
    }
    return true;
}

namespace {

std::vector<uint8_t> ToRgba(int width, int height, std::span<const uint32_t> argb)
{
    std::vector<uint8_t> rgba(static_cast<size_t>(width) * height * 4);
    for (size_t i = 0; i < static_cast<size_t>(width) * height; ++i) {
        const uint32_t p = argb[i];
        rgba[i * 4 + 0] = static_cast<uint8_t>(p >> 16);
        rgba[i * 4 + 1] = static_cast<uint8_t>(p >> 8);
        rgba[i * 4 + 2] = static_cast<uint8_t>(p);
        rgba[i * 4 + 3] = static_cast<uint8_t>(p >> 24);
    }
    return rgba;
}

png_image DescribeRgba(int width, int height)
{
    png_image image;
    std::memset(&image, 0, sizeof image);
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width);
    image.height = static_cast<png_uint_32>(height);
    image.format = PNG_FORMAT_RGBA;
    return image;
}

bool SizeMatches(int width, int height, std::span<const uint32_t> argb)
{
    // The signs are tested before the cast, and the exact count keeps ToRgba from reading past the
    // end of the pixels.
    return width > 0 && height > 0 && argb.size() == static_cast<size_t>(width) * height;
}

}  // namespace

bool Png::Encode(int width, int height, std::span<const uint32_t> argb, std::vector<uint8_t>& bytes)
{
    if (!SizeMatches(width, height, argb)) {
        return false;
    }
    const std::vector<uint8_t> rgba = ToRgba(width, height, argb);
    png_image image = DescribeRgba(width, height);
    png_alloc_size_t size = 0;
    // With a null buffer libpng only works out how many bytes the file needs and puts that into
    // size.
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, rgba.data(), 0, nullptr)) {
        return false;
    }
    bytes.resize(size);
    const bool ok = png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba.data(), 0, nullptr);
    // The second call sets size to the bytes really written, so the vector is cut to that length.
    bytes.resize(size);
    return ok;
}

bool Png::Save(const std::string& path, int width, int height, std::span<const uint32_t> argb)
{
    std::vector<uint8_t> bytes;
    if (!Encode(width, height, argb, bytes)) {
        return false;
    }
    // Opened only after the encoding has succeeded, so a failed Encode leaves an existing file as
    // it was.
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) {
        return false;
    }
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // fclose stands first so that the file is closed even after a short write. Its result counts
    // too, because buffered data may reach the disk only then.
    return (std::fclose(file) == 0) && written;
}

}  // namespace velmoor::platform
