// The frame pictures of the capture and the replay: RGBA rows as GL reads them (bottom row
// first), written top row first.
#pragma once

#include <png.h>

#include <cstdint>
#include <cstring>

inline bool WriteGLFramePng(const char* path, const uint8_t* pixels, uint32_t width, uint32_t height)
{
    png_image image;
    std::memset(&image, 0, sizeof(image));
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    // A negative stride writes the last row first.
    return png_image_write_to_file(&image, path, 0, pixels, -png_int_32(width * 4), nullptr) != 0;
}
