/*
 * Paints the launch picture in memory, turns it and stores it as a PNG in the bundle.
 * PaintLaunchArt lays the background first and the texts over it; TurnLandscapeArtForPortrait then
 * copies the pixels into an image with the sides swapped. WriteBundleLaunchImages runs the two in
 * that order, flips the rows for the encoder and writes the file. Images are top row first with
 * four bytes a pixel until that flip.
 */
#include "Tools/ContentBuilder/Builder/LaunchImageContent.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "Classes/Overlays/ShellTextImage.h"
#include "Game/GameNames.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/ImageEncoder.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Assets/AreaPictureContent.h"
#include "Tools/ContentBuilder/Builder/InfoPlistContent.h"

namespace launchimagecontent
{
// The clamp comes before the cast because converting a double outside 0 to 255 to a byte is
// undefined.
uint8_t Mix(double a, double b, double t)
{
    return uint8_t(std::clamp(a + (b - a) * t, 0.0, 255.0));
}

// The picture scaled to cover the art (bilinear), or a dusk sky with a ridge of hills.
void PaintBackground(ShellImage& art, const ShellImage* picture)
{
    for (int32_t y = 0; y < art.height; ++y)
        for (int32_t x = 0; x < art.width; ++x)
        {
            uint8_t* p = art.rgba.data() + (size_t(y) * size_t(art.width) + size_t(x)) * 4;
            if (picture != nullptr)
            {
                // The larger ratio fills both sides and crops the rest evenly: a 400 x 400 picture
                // on 800 x 400 art is scaled by 2, and its middle 200 rows show.
                const double scale = std::max(double(art.width) / picture->width, double(art.height) / picture->height);
                // The halves map pixel centre to pixel centre, measured from the middle of both
                // images. At a scale of 2 the first art column falls on -0.25, which the clamp
                // moves to 0, so no read goes left of the picture or above it.
                const double sx = std::clamp((x + 0.5 - art.width / 2.0) / scale + picture->width / 2.0 - 0.5, 0.0, picture->width - 1.0);
                const double sy = std::clamp((y + 0.5 - art.height / 2.0) / scale + picture->height / 2.0 - 0.5, 0.0, picture->height - 1.0);
                const int32_t x0 = int32_t(sx), y0 = int32_t(sy);
                // In the last column or row the neighbour is the pixel itself, which keeps the
                // blend inside the picture.
                const int32_t x1 = std::min(x0 + 1, picture->width - 1), y1 = std::min(y0 + 1, picture->height - 1);
                const double fx = sx - x0, fy = sy - y0;
                for (int c = 0; c < 3; ++c)
                {
                    const double top = picture->PixelAt(x0, y0)[c] * (1 - fx) + picture->PixelAt(x1, y0)[c] * fx;
                    const double bottom = picture->PixelAt(x0, y1)[c] * (1 - fx) + picture->PixelAt(x1, y1)[c] * fx;
                    p[c] = uint8_t(top * (1 - fy) + bottom * fy);
                }
            }
            else
            {
                const double t = double(y) / art.height;
                // The two waves move the ridge by at most 0.09 of the height, so it stays between
                // 0.63 and 0.81 of the way down.
                const double ridge = art.height * (0.72 + 0.06 * std::sin(x * 0.011) + 0.03 * std::sin(x * 0.037 + 1.3));
                const bool hill = y > ridge;
                // The factor 1.2 brings the sky close to its end colour at the ridge: at 0.72 of
                // the height the blend is 0.864 and red is 212.
                p[0] = hill ? 34 : Mix(38, 240, t * 1.2);
                p[1] = hill ? 30 : Mix(44, 140, t * 1.2);
                p[2] = hill ? 44 : Mix(96, 90, t * 1.2);
            }
            // Darker towards the top and bottom edges, so the white title reads on any picture.
            const double edge = std::fabs(double(y) / art.height - 0.5) * 2.0;
            // Full brightness in the middle row, 0.55 at the top edge, where a white 255 becomes
            // 140.
            const double shade = 1.0 - 0.45 * edge * edge;
            for (int c = 0; c < 3; ++c)
                p[c] = uint8_t(p[c] * shade);
            p[3] = 255;
        }
}
}

// Sizes and offsets are whole-number fractions of the height, so the layout follows the art's
// size: at a height of 640 the title is 120 pixels, its shadow is offset by 4 and the lower line
// starts at 400.
std::shared_ptr<ShellImage> PaintLaunchArt(int32_t width, int32_t height)
{
    const uint8_t black[4] = {0, 0, 0, 255};
    std::shared_ptr<ShellImage> art = MakeShellImage(width, height, 1.0, black);
    ShellImagePtr picture;
    // The list is tested first because front() on an empty one is undefined. The picture then
    // stays null, which selects the painted sky.
    if (!GetAreaPictureFiles().empty())
        picture = LoadShellImagePNG(GetAreaPictureFiles().front().c_str(), 1.0, false);
    launchimagecontent::PaintBackground(*art, picture.get());
    ShellTextStyle title;
    title.pixelSize = height * 3 / 16;
    title.bold = true;
    // Copied before the title is made white, so the shadow keeps the style's default colour and
    // changes only its alpha. It is also drawn first, to lie under the title.
    ShellTextStyle shadow = title;
    shadow.rgba[3] = 150;
    const int32_t titleTop = height / 10;
    DrawShellText(*art, "VORNA BMX", shadow, width / 2 + height / 160, titleTop + height / 160);
    title.rgba[0] = title.rgba[1] = title.rgba[2] = 255;
    DrawShellText(*art, "VORNA BMX", title, width / 2, titleTop);
    ShellTextStyle line;
    line.pixelSize = height / 16;
    line.rgba[0] = line.rgba[1] = line.rgba[2] = 255;
    line.rgba[3] = 230;
    DrawShellText(*art, "Loading the trails", line, width / 2, height * 5 / 8);
    return art;
}

// For 3 x 2 art the result is 2 x 3, and its top left pixel (0, 0) comes from the art's bottom
// left (0, 1).
std::shared_ptr<ShellImage> TurnLandscapeArtForPortrait(const ShellImage& art)
{
    const uint8_t clear[4] = {0, 0, 0, 0};
    std::shared_ptr<ShellImage> portrait = MakeShellImage(art.height, art.width, art.scale, clear);
    // Shown turned a quarter back, portrait pixel (px, py) lands on the art's (py, H - 1 - px).
    for (int32_t py = 0; py < portrait->height; ++py)
        for (int32_t px = 0; px < portrait->width; ++px)
        {
            const uint8_t* from = art.PixelAt(py, art.height - 1 - px);
            std::copy(from, from + 4, portrait->rgba.data() + (size_t(py) * size_t(portrait->width) + size_t(px)) * 4);
        }
    return portrait;
}

bool WriteBundleLaunchImages(const core::string& dataFolder)
{
    core::string bundle;
    if (!BundleFolderOfDataFolder(dataFolder, bundle))
        return true;
    const core::string folder = JoinPath(bundle, "Images");
    const std::shared_ptr<ShellImage> art = PaintLaunchArt(GameNames::DataFolder::kScreenWidth, GameNames::DataFolder::kScreenHeight);
    const std::shared_ptr<ShellImage> image = TurnLandscapeArtForPortrait(*art);
    // The encoder stores the last row first: rows go bottom up.
    std::vector<uint8_t> rows(image->rgba.size());
    const size_t rowBytes = size_t(image->width) * 4;
    // Row 0 goes to the last place and the last row to the first; the row length stays the same,
    // so whole rows can be copied.
    for (int32_t y = 0; y < image->height; ++y)
        std::copy_n(image->rgba.data() + size_t(y) * rowBytes, rowBytes, rows.data() + size_t(image->height - 1 - y) * rowBytes);
    dynamic_array<uint8_t> png;
    const ImageView view(image->width, image->height, int32_t(rowBytes), kTexFormatRGBA32, rows.data());
    const core::string path = JoinPath(folder, "LaunchImage~568h.png");
    // The file is opened only once the folder exists and the PNG is complete, so a failed encoding
    // leaves an earlier image as it was.
    bool written = CreateDirectoryRecursive(folder.c_str()) && EncodeImageToPNG(view, png);
    if (written)
    {
        FILE* file = std::fopen(path.c_str(), "wb");
        written = file != nullptr && std::fwrite(png.data(), 1, png.size(), file) == png.size();
        if (file != nullptr)
            written = std::fclose(file) == 0 && written;
    }
    if (!written)
        PrintConsole("Could not write the launch image '%s'\n", path.c_str());
    return written;
}
