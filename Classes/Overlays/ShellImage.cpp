/*
 * Builds the pictures that shell views show, by decoding PNG files or by filling a block with one
 * colour. A load gives either a complete image or null, so callers need only test the pointer.
 * FindNamedShellImage just forms a path and leaves the work to LoadShellImagePNG.
 */
#include "Classes/Overlays/ShellImage.h"

#include <fstream>
#include <iterator>

#include "Platform/Shell/DeviceFolders.h"
#include "Runtime/Graphics/ImageDecoder.h"
#include "Runtime/Utilities/Logging.h"

ShellImagePtr LoadShellImagePNG(const std::string& path, double scale, bool logMissing)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
    {
        if (logMissing)
            LogMessage(FormatString("Image file '%s' could not be opened", path.c_str()).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return nullptr;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    PngDecoder decoder;
    // The input's header is read as it is set.
    decoder.InitFromMemory(bytes.data(), bytes.size());
    // The size is checked before the pixel buffer is allocated; at the limit of 8192 x 8192 it
    // takes 268435456 bytes.
    if (decoder.HasFailed() || decoder.GetWidth() == 0 || decoder.GetHeight() == 0 || decoder.GetWidth() > 8192 || decoder.GetHeight() > 8192)
    {
        LogMessage(FormatString("Image file '%s' is not a PNG picture", path.c_str()).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return nullptr;
    }
    auto image = std::make_shared<ShellImage>();
    image->width = int32_t(decoder.GetWidth());
    image->height = int32_t(decoder.GetHeight());
    // Point sizes divide by the scale, so zero or a negative value becomes 1.
    image->scale = scale > 0.0 ? scale : 1.0;
    image->rgba.resize(size_t(image->width) * size_t(image->height) * 4);
    decoder.ReadPixels(image->rgba.data(), size_t(image->width) * 4, 0, kTexFormatRGBA32);
    // A good header can be followed by damaged pixel data; the partly filled image is then
    // dropped.
    if (decoder.HasFailed())
    {
        LogMessage(FormatString("Image file '%s' is not a PNG picture", path.c_str()).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return nullptr;
    }
    return image;
}

ShellImagePtr FindNamedShellImage(const std::string& name)
{
    // A slash would let the name lead out of the Images folder.
    if (name.empty() || name.find('/') != std::string::npos)
        return nullptr;
    // A missing file stays quiet, but one that cannot be decoded is still logged.
    return LoadShellImagePNG(GetBundlePath() + "/Images/" + name + ".png", 1.0, false);
}

std::shared_ptr<ShellImage> MakeShellImage(int32_t width, int32_t height, double scale, const uint8_t rgba[4])
{
    auto image = std::make_shared<ShellImage>();
    // Negative sizes become 0, which gives an image without pixels that the fill loop leaves
    // alone.
    image->width = width > 0 ? width : 0;
    image->height = height > 0 ? height : 0;
    image->scale = scale > 0.0 ? scale : 1.0;
    image->rgba.resize(size_t(image->width) * size_t(image->height) * 4);
    for (size_t i = 0; i < image->rgba.size(); i += 4)
        for (int c = 0; c < 4; ++c)
            image->rgba[i + c] = rgba[c];
    return image;
}
