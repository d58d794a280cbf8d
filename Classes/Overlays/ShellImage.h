// A picture for shell views: RGBA8 pixels (straight alpha, top row first) at a scale, so its
// size in points is its pixel size divided by the scale. Loaded from PNG files or drawn by the
// shell itself. Images are shared by the views that show them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct ShellImage
{
    int32_t width = 0;
    int32_t height = 0;
    double scale = 1.0;
    std::vector<uint8_t> rgba;

    double GetPointWidth() const { return width / scale; }
    double GetPointHeight() const { return height / scale; }
    // The pixel's RGBA bytes; x and y must be inside.
    const uint8_t* PixelAt(int32_t x, int32_t y) const { return rgba.data() + (size_t(y) * size_t(width) + size_t(x)) * 4; }
};

using ShellImagePtr = std::shared_ptr<const ShellImage>;

// Null (logged) when the file is missing or is no PNG; a missing file is logged only when
// logMissing is set (lookups that try several names stay quiet).
ShellImagePtr LoadShellImagePNG(const std::string& path, double scale, bool logMissing = true);
// "<name>.png" in the bundle folder's "Images" (the platform's named images), at scale 1.
ShellImagePtr FindNamedShellImage(const std::string& name);
// An image of the size filled with one colour.
std::shared_ptr<ShellImage> MakeShellImage(int32_t width, int32_t height, double scale, const uint8_t rgba[4]);
