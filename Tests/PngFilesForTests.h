// PNG files as tests read them: the RGBA pixels of a stored picture, top row first.
#pragma once

#include <png.h>

#include <cstdint>
#include <string>
#include <vector>

// The RGBA pixels of a PNG file (top row first) and whether it had an alpha channel.
inline bool DecodePNG(const std::string& path, int32_t& width, int32_t& height, bool& alpha, std::vector<uint8_t>& pixels)
{
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str()))
        return false;
    alpha = (image.format & PNG_FORMAT_FLAG_ALPHA) != 0;
    image.format = PNG_FORMAT_RGBA;
    pixels.resize(PNG_IMAGE_SIZE(image));
    width = (int32_t)image.width;
    height = (int32_t)image.height;
    return png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr) != 0;
}
