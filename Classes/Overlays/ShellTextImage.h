// Text for the shell's own views (button titles, the web view's pages, launch art), drawn on the
// CPU with FreeType from Debian's DejaVu fonts into RGBA images. Lines break at '\n' and, with a
// width, between words; each line is centred.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "Classes/Overlays/ShellImage.h"

struct ShellTextStyle
{
    // The glyphs' em size in pixels.
    int32_t pixelSize = 16;
    uint8_t rgba[4] = {0, 0, 0, 255};
    bool bold = false;
};

// An image just large enough for the text (wrapped at maxWidth pixels when above 0) at the
// scale; null (logged) when the font cannot be loaded or the text is empty.
std::shared_ptr<ShellImage> RenderShellText(const std::string& utf8, const ShellTextStyle& style, double scale, int32_t maxWidth = 0);
// Draws the text centred on centreX with its first line's top at top, blended over the image.
void DrawShellText(ShellImage& image, const std::string& utf8, const ShellTextStyle& style, int32_t centreX, int32_t top,
                   int32_t maxWidth = 0);
