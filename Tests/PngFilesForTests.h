// PNG files as tests read and write them: the RGBA pixels of a stored picture, top row first, and
// the frames read-back tests read, stored so that a person can look at them.
#pragma once

#include <png.h>

#include <cstdint>
#include <filesystem>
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

// Stores RGBA pixels read back from the device (bottom row first) as a PNG under "frames/" in the
// test's working folder (the build's test folder under CTest); false when it cannot be written.
inline bool WriteFramePNG(const std::string& name, int32_t width, int32_t height, const std::vector<uint8_t>& pixels)
{
    std::error_code error;
    std::filesystem::create_directories("frames", error);
    if (pixels.size() < size_t(width) * size_t(height) * 4)
        return false;
    // Without the alpha channel (a cleared frame's alpha is 0, which a viewer shows as nothing) and
    // with the frame's top row first.
    std::vector<uint8_t> rgb(size_t(width) * size_t(height) * 3);
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
            for (int32_t c = 0; c < 3; ++c)
                rgb[(size_t(height - 1 - y) * width + x) * 3 + c] = pixels[(size_t(y) * width + x) * 4 + c];
    png_image image = {};
    image.version = PNG_IMAGE_VERSION;
    image.width = uint32_t(width);
    image.height = uint32_t(height);
    image.format = PNG_FORMAT_RGB;
    return png_image_write_to_file(&image, ("frames/" + name + ".png").c_str(), 0, rgb.data(), 0, nullptr) != 0;
}
