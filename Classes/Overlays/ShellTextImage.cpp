/*
 * Renders UTF-8 text through FreeType, either into a new image of fitting size or over an existing
 * one. Both entry points take the lock, set the shared face to the style's size, decode the text
 * to code points, break it into lines and blend the glyphs pixel by pixel. The face's size and
 * glyph slot are state shared by the helpers, so the helpers must run under the lock and after
 * SizedFace.
 */
#include "Classes/Overlays/ShellTextImage.h"

#include <algorithm>
#include <mutex>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H

#include "Runtime/Utilities/Logging.h"

namespace shelltextimage
{
const char* const kRegularFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

// Null marks a face that could not be loaded. bold may be the same pointer as regular, so the two
// must not be freed separately.
struct Faces
{
    FT_Library library = nullptr;
    FT_Face regular = nullptr;
    FT_Face bold = nullptr;
};

// It is not recursive, so RenderShellText and DrawShellText must not call each other while holding
// it.
std::mutex s_Mutex;

// Loaded once; the faces live as long as the process.
Faces& GetFaces()
{
    // A failed load is kept as well: later calls get the same null faces and do not try the files
    // again.
    static Faces s_Faces = [] {
        Faces faces;
        if (FT_Init_FreeType(&faces.library) != 0)
            return faces;
        if (FT_New_Face(faces.library, kRegularFont, 0, &faces.regular) != 0)
            faces.regular = nullptr;
        // Without the bold file, bold text is drawn in the regular face.
        if (FT_New_Face(faces.library, kBoldFont, 0, &faces.bold) != 0)
            faces.bold = faces.regular;
        if (faces.regular == nullptr)
            LogMessage(FormatString("The shell's font '%s' could not be loaded", kRegularFont).c_str(), 0, __FILE__, __LINE__, kLogModeError);
        return faces;
    }();
    return s_Faces;
}

// Input that is not well formed gives '?' and never stops the decoding. For example, the bytes C3
// A9 give (3 << 6) | 29 hex = E9 hex, while C3 41 gives '?' and then 'A'.
std::u32string DecodeUTF8(const std::string& text)
{
    std::u32string out;
    for (size_t i = 0; i < text.size();)
    {
        const uint8_t c = uint8_t(text[i]);
        // The lead byte's high bits tell how many bytes follow; a stray continuation byte matches
        // no case and gives -1.
        const int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        // A sequence cut off by the end of the text is caught here, before the loop below would
        // read past it.
        if (extra < 0 || i + size_t(extra) >= text.size() + (extra == 0 ? 1 : 0))
        {
            out.push_back(U'?');
            ++i;
            continue;
        }
        char32_t code = extra == 0 ? c : c & (0x3F >> extra);
        bool valid = true;
        for (int k = 1; k <= extra; ++k)
        {
            const uint8_t next = uint8_t(text[i + size_t(k)]);
            valid = valid && (next >> 6) == 2;
            code = (code << 6) | (next & 0x3F);
        }
        out.push_back(valid ? code : U'?');
        // After a bad sequence only the lead byte is skipped, so a plain character that followed
        // it is still decoded.
        i += valid ? size_t(extra) + 1 : 1;
    }
    return out;
}

int32_t Advance(FT_Face face, char32_t code)
{
    // A character that cannot be loaded counts as 0 wide, which agrees with DrawLines skipping it
    // without moving the pen.
    if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0)
        return 0;
    // FreeType gives advances in 64ths of a pixel: 640 becomes 10.
    return int32_t(face->glyph->advance.x >> 6);
}

int32_t LineWidth(FT_Face face, const std::u32string& line)
{
    int32_t width = 0;
    for (char32_t c : line)
        width += Advance(face, c);
    return width;
}

// Lines at '\n', and between words where a line would pass maxWidth.
std::vector<std::u32string> BreakLines(FT_Face face, const std::u32string& text, int32_t maxWidth)
{
    // Wrapping rebuilds each paragraph from its words, so leading, trailing and repeated spaces
    // are lost; without a width the paragraph is kept as it is.
    std::vector<std::u32string> lines;
    std::u32string paragraph;
    auto flush = [&](const std::u32string& p) {
        if (maxWidth <= 0)
        {
            lines.push_back(p);
            return;
        }
        std::u32string line, word;
        auto place = [&](const std::u32string& w) {
            const std::u32string candidate = line.empty() ? w : line + U" " + w;
            // A word too wide by itself still gets a line, because an empty line accepts it. With
            // maxWidth 100, "one two" at 60 pixels and "one two three" at 110 give the lines "one
            // two" and "three".
            if (!line.empty() && LineWidth(face, candidate) > maxWidth)
            {
                lines.push_back(line);
                line = w;
            }
            else
                line = candidate;
        };
        for (char32_t c : p)
            if (c == U' ')
            {
                if (!word.empty())
                    place(word);
                word.clear();
            }
            else
                word.push_back(c);
        if (!word.empty())
            place(word);
        // An empty paragraph adds an empty line, so blank lines in the text keep their height.
        lines.push_back(line);
    };
    for (char32_t c : text)
        if (c == U'\n')
        {
            flush(paragraph);
            paragraph.clear();
        }
        else
            paragraph.push_back(c);
    flush(paragraph);
    return lines;
}

// Source-over blending for straight alpha; pixels outside the image are dropped, so text may hang
// over its edges.
void BlendPixel(ShellImage& image, int32_t x, int32_t y, const uint8_t rgba[4], uint8_t coverage)
{
    if (x < 0 || y < 0 || x >= image.width || y >= image.height || coverage == 0)
        return;
    uint8_t* p = image.rgba.data() + (size_t(y) * size_t(image.width) + size_t(x)) * 4;
    const float a = rgba[3] / 255.0f * coverage / 255.0f;
    const float da = p[3] / 255.0f;
    // The colour mix is divided by the resulting alpha because the pixels are not premultiplied.
    // Opaque black at coverage 128 turns an opaque white pixel into 127 with alpha 255; on a clear
    // pixel it gives black with alpha 128.
    const float outA = a + da * (1.0f - a);
    for (int c = 0; c < 3; ++c)
    {
        const float mixed = outA > 0.0f ? (rgba[c] * a + p[c] * da * (1.0f - a)) / outA : 0.0f;
        p[c] = uint8_t(std::min(255.0f, mixed + 0.5f));
    }
    p[3] = uint8_t(std::min(255.0f, outA * 255.0f + 0.5f));
}

void DrawLines(ShellImage& image, FT_Face face, const std::vector<std::u32string>& lines, const ShellTextStyle& style, int32_t centreX,
               int32_t top)
{
    const int32_t ascender = int32_t(face->size->metrics.ascender >> 6);
    const int32_t lineHeight = int32_t(face->size->metrics.height >> 6);
    for (size_t i = 0; i < lines.size(); ++i)
    {
        int32_t penX = centreX - LineWidth(face, lines[i]) / 2;
        // With top 1, ascender 15 and line height 19, the baselines fall at 16 and 35.
        const int32_t baseline = top + ascender + int32_t(i) * lineHeight;
        for (char32_t c : lines[i])
        {
            if (FT_Load_Char(face, c, FT_LOAD_RENDER) != 0)
                continue;
            // The slot is reused by the next FT_Load_Char, so the bitmap is blended before another
            // character is loaded.
            const FT_GlyphSlot glyph = face->glyph;
            const FT_Bitmap& bitmap = glyph->bitmap;
            for (uint32_t row = 0; row < bitmap.rows; ++row)
                for (uint32_t col = 0; col < bitmap.width; ++col)
                    BlendPixel(image, penX + glyph->bitmap_left + int32_t(col), baseline - glyph->bitmap_top + int32_t(row), style.rgba,
                               bitmap.buffer[row * uint32_t(bitmap.pitch) + col]);
            penX += int32_t(glyph->advance.x >> 6);
        }
    }
}

// The faces are shared between sizes, so the pixel size is set again for each request, held within
// 1 to 512.
FT_Face SizedFace(const ShellTextStyle& style)
{
    Faces& faces = GetFaces();
    FT_Face face = style.bold ? faces.bold : faces.regular;
    if (face == nullptr || FT_Set_Pixel_Sizes(face, 0, FT_UInt(std::clamp(style.pixelSize, 1, 512))) != 0)
        return nullptr;
    return face;
}
}

std::shared_ptr<ShellImage> RenderShellText(const std::string& utf8, const ShellTextStyle& style, double scale, int32_t maxWidth)
{
    using namespace shelltextimage;
    std::lock_guard<std::mutex> lock(s_Mutex);
    FT_Face face = SizedFace(style);
    if (face == nullptr || utf8.empty())
        return nullptr;
    const std::vector<std::u32string> lines = BreakLines(face, DecodeUTF8(utf8), maxWidth);
    int32_t width = 1;
    // One spare pixel on each side: a widest line of 80 and two lines of height 19 give 82 x 40,
    // and the pen of that line starts at 41 - 40 = 1.
    for (const std::u32string& line : lines)
        width = std::max(width, LineWidth(face, line) + 2);
    const int32_t height = int32_t(face->size->metrics.height >> 6) * int32_t(lines.size()) + 2;
    // Clear pixels carry the text's colour, so filtering between neighbours brings no foreign
    // colour into the glyph edges.
    const uint8_t clear[4] = {style.rgba[0], style.rgba[1], style.rgba[2], 0};
    std::shared_ptr<ShellImage> image = MakeShellImage(width, height, scale, clear);
    DrawLines(*image, face, lines, style, width / 2, 1);
    return image;
}

// Draws nothing when no face is available; empty text becomes one empty line and leaves the image
// unchanged too.
void DrawShellText(ShellImage& image, const std::string& utf8, const ShellTextStyle& style, int32_t centreX, int32_t top, int32_t maxWidth)
{
    using namespace shelltextimage;
    std::lock_guard<std::mutex> lock(s_Mutex);
    if (FT_Face face = SizedFace(style))
        DrawLines(image, face, BreakLines(face, DecodeUTF8(utf8), maxWidth), style, centreX, top);
}
