/*
 * Lays out one text into preallocated vertices, four per character. Prepare must come before Run:
 * it parses the tags, caches the glyphs and fixes how many characters fit. Run then walks the
 * characters with a pen, placing each on the previous line's baseline; when a line ends or wraps,
 * AlignLine shifts it sideways and FinishLine moves it down to its own baseline. Cursor positions,
 * advances and sizes share the character index with the vertices, so they must move and shrink
 * together. GetRect reads the extremes gathered on the way.
 */
#include "Runtime/Text/TextLayout.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/Texture.h"
#include "Runtime/Text/Font.h"
#include "Runtime/Text/RichTextParser.h"
#include "Runtime/Utilities/Logging.h"

namespace TextLayoutMath
{
// The format stack keeps colours as the four bytes in one int.
int32_t PackColor(const ColorRGBA32& color)
{
    int32_t packed;
    std::memcpy(&packed, &color, sizeof(packed));
    return packed;
}

ColorRGBA32 UnpackColor(int32_t packed)
{
    ColorRGBA32 color;
    std::memcpy(&color, &packed, sizeof(packed));
    return color;
}

// Halves go upwards for negative values too: -2.5 becomes -2, where std::round would give -3.
float RoundHalfUp(float value)
{
    return std::floor(value + 0.5f);
}
}

// A negative length counts as an empty text. A size of 0 takes the font's own: font size 16 with
// ratio 1.5 gives a base size of 24. m_Formats is built from m_BaseSize, so m_BaseSize must be
// declared before it in the class.
TextLayout::TextLayout(const uint16_t* text, int32_t length, TextRenderingPrivate::Font& font,
                       const TextLayoutSettings& settings, dynamic_array<UIVertex>& vertices)
    : m_Text(text, text + std::max(length, 0)), m_Font(font), m_Settings(settings), m_Vertices(vertices),
      m_BaseSize(int32_t(TextLayoutMath::RoundHalfUp(float(settings.size != 0 ? settings.size : font.m_FontSize) * settings.sizeRatio))),
      m_Formats(settings.fontStyle, TextLayoutMath::PackColor(settings.color), m_BaseSize)
{
}

// Rounds to the nearest step of 1 / pixelGrid: with a grid of 2, 3.3 becomes floor(6.6 + 0.5) / 2
// = 3.5. Without pixel snapping values pass unchanged.
float TextLayout::Snap(float value) const
{
    if (!m_Settings.pixelSnap)
        return value;
    return std::floor(value * m_Settings.pixelGrid + 0.5f) / m_Settings.pixelGrid;
}

// The font's metrics belong to its own size, so size 32 on a font of size 16 doubles them. A zero
// on either side leaves them unscaled, which also avoids dividing by zero.
float TextLayout::MetricScale(int32_t size) const
{
    if (size == 0 || m_Font.m_FontSize == 0)
        return 1.0f;
    return float(std::min(size, Font::kMaxFontSize)) / float(m_Font.m_FontSize);
}

float TextLayout::Ascent(int32_t size) const
{
    return m_Font.m_Ascent * MetricScale(size);
}

float TextLayout::Descent(int32_t size) const
{
    return m_Font.m_Descent * MetricScale(size);
}

float TextLayout::Spacing(int32_t size) const
{
    return m_Font.m_LineSpacing * MetricScale(size);
}

void TextLayout::Prepare()
{
    if (m_Settings.richText)
    {
        ParseRichText(m_Text.data(), int32_t(m_Text.size()), m_Changes);
        ValidateFormatChanges(m_Changes);
    }
    for (FormatChange& change : m_Changes)
    {
        // Done before caching, so the glyphs are packed at the sizes the layout asks for. With
        // scale 2 and ratio 1.5 a tag size of 20 becomes 60; a tag size of 0 uses the base size,
        // which already contains the ratio. Fractions are cut off.
        if (change.flags & kFormatSize)
            change.size = change.size != 0 ? int32_t(float(change.size) * m_Settings.scale * m_Settings.sizeRatio)
                                           : int32_t(float(m_BaseSize) * m_Settings.scale);
        if (change.flags & (kFormatMaterial | kFormatQuad))
        {
            // The unsigned comparison rejects negative values in the same test, as -1 turns into a
            // huge number. AddTriangles relies on this limit when it indexes by material.
            if (uint32_t(change.material) >= uint32_t(kMaxMaterials))
            {
                WarningStringMsg("Only %d materials are allowed per TextMesh.", kMaxMaterials);
                change.material = 0;
            }
            m_MaterialCount = std::max(m_MaterialCount, change.material + 1);
        }
    }

    // Packing may rebuild the font texture; nothing may be destroyed under the caller meanwhile.
    const int32_t previousDisallowed = IsImmediateDestroyDisallowed();
    SetImmediateDestroyDisallowed(1);
    const uint16_t space = ' ';
    // The space is cached even for a text without one, because its advance sets the tab width
    // below.
    m_Font.CacheFontForText(&space, 1, m_BaseSize, m_Settings.fontStyle, nullptr, m_Settings.pixelGrid);
    m_Font.CacheFontForText(m_Text.data(), int32_t(m_Text.size()), m_BaseSize, m_Settings.fontStyle, &m_Changes,
                            m_Settings.pixelGrid);
    SetImmediateDestroyDisallowed(previousDisallowed);

    m_SpaceAdvance = m_Font.GetCharacterAdvance(' ', m_BaseSize, m_Settings.fontStyle, m_Settings.pixelGrid);
    // In whole units: a tab size of 4 with a space advance of 5.5 gives 22. If the space has no
    // advance, 4 units stand in for it.
    m_TabWidth = int32_t(float(m_Settings.tabSize) * (m_SpaceAdvance != 0.0f ? m_SpaceAdvance : 4.0f));

    // One quad is held back for the newline that Run adds at the end: 44 vertices leave room for
    // (44 - 4) / 4 = 10 characters.
    m_Count = std::min(std::max(int32_t(m_Vertices.size()) - 4, 0) / 4, int32_t(m_Text.size()));
    // Indices have 16 bits and the held-back quad counts too: 16382 characters need 65532 vertices
    // and pass, 16383 need 65536 and are cut.
    if (4 * int64_t(m_Count) + 4 >= 65536)
    {
        ErrorString("String too long for TextMeshGenerator. Cutting off characters.");
        m_Count = kMaxCharacters;
    }
    m_CursorPositions.assign(size_t(m_Count) + 1, Vector2f(0.0f, 0.0f));
    m_Advances.assign(size_t(m_Count) + 1, 0.0f);
    m_Sizes.assign(size_t(m_Count) + 1, 0.0f);
    // The highest value, so the first finished line sets the top.
    m_Top = FLT_MAX;
    m_Bottom = 0.0f;
}

// The loop includes m_Count itself, where a newline is supplied to close the last line, so an
// empty text still gets one. False means that the layout stopped early or that something did not
// fit.
bool TextLayout::Run()
{
    for (m_Index = 0; m_Index <= m_Count; ++m_Index)
    {
        if (!ApplyFormatChanges())
            return false;
        if (m_Index > m_Count)
            break;
        const uint16_t c = m_Index < m_Count ? m_Text[size_t(m_Index)] : uint16_t('\n');
        // The cursor sits at the top of the character, one ascent above the baseline.
        // MoveCharacters later carries it along with the quad.
        m_CursorPositions[size_t(m_Index)] = Vector2f(m_Pen.x, m_Pen.y - Snap(Ascent(m_Formats.Top().size)));
        bool ok = true;
        if (c == '\t')
            ok = AddTab();
        else if (c == ' ')
            AddSpace();
        else if (c == '\n')
            ok = NewLine();
        else
            ok = AddGlyph(c);
        if (!ok)
            return false;
    }
    return m_Fits;
}

// Loops because tags can follow each other directly: both tags of "<b><i>x" are consumed in one
// call, leaving m_Index on the "x". A quad tag draws in the slot of its first character.
bool TextLayout::ApplyFormatChanges()
{
    while (m_NextChange < m_Changes.size() && m_Changes[m_NextChange].start <= m_Index)
    {
        const FormatChange change = m_Changes[m_NextChange++];
        m_Formats.Apply(change);
        const int32_t tagEnd = m_Index + change.length;
        if ((change.flags & kFormatQuad) && !(change.flags & kFormatClosing) && m_Index < m_Count)
        {
            AddQuad(change);
            if (!StartWordAndWrap(m_Advances[size_t(m_Index)]))
                return false;
            const float width = m_Advances[size_t(m_Index)];
            m_Pen.x += width;
            m_LineWidth += width;
            m_WordWidth += width;
            m_Previous = 0;
            ++m_Index;
        }
        // Tag characters keep their four vertices, collapsed to a point, so that character index
        // times 4 still finds the right quad. Their size of 0 keeps them out of the line height.
        for (; m_Index < tagEnd && m_Index < m_Count; ++m_Index)
        {
            SetDegenerate(Vector2f(m_Pen.x, m_Pen.y), Vector2f(m_Pen.x, m_Pen.y));
            m_CursorPositions[size_t(m_Index)] = Vector2f(m_Pen.x, m_Pen.y);
            m_Advances[size_t(m_Index)] = 0.0f;
            m_Sizes[size_t(m_Index)] = 0.0f;
        }
    }
    if (m_Index <= m_Count)
        m_Sizes[size_t(m_Index)] = float(m_Formats.Top().size);
    return true;
}

void TextLayout::AddQuad(const FormatChange& change)
{
    // The quad stands on the baseline, as tall as the current size, and its width follows the
    // aspect of its UV rect: height 20 with a rect of 2 by 1 gives width 40.
    float height = Snap(float(m_Formats.Top().size));
    if (height == 0.0f)
        height = Snap(m_Font.m_FontSize != 0 ? float(m_Font.m_FontSize) : m_Font.m_Ascent);
    const float width = Snap(height * change.quadWidth / change.quadHeight);
    SetQuadVertices(0.0f, -height, width, 0.0f, Rectf(change.quadX, change.quadY, change.quadWidth, change.quadHeight), false);
    m_CursorPositions[size_t(m_Index)] = Vector2f(m_Pen.x, m_Pen.y);
    m_Advances[size_t(m_Index)] = width;
    m_Sizes[size_t(m_Index)] = height;
}

void TextLayout::SetQuadVertices(float left, float top, float right, float bottom, const Rectf& uv, bool flipped)
{
    UIVertex* v = &m_Vertices[size_t(m_Index) * 4];
    const ColorRGBA32 color = TextLayoutMath::UnpackColor(m_Formats.Top().color);
    const float u0 = uv.x;
    const float u1 = uv.x + uv.width;
    const float v0 = uv.y;
    const float v1 = uv.y + uv.height;
    v[0].position = Vector3f(m_Pen.x + left, m_Pen.y + top, m_Pen.z);
    v[1].position = Vector3f(m_Pen.x + right, m_Pen.y + top, m_Pen.z);
    v[2].position = Vector3f(m_Pen.x + right, m_Pen.y + bottom, m_Pen.z);
    v[3].position = Vector3f(m_Pen.x + left, m_Pen.y + bottom, m_Pen.z);
    // Corners run top left, top right, bottom right, bottom left. For a flipped glyph the first
    // and third trade UVs, which mirrors the image about the diagonal through the other two.
    v[0].uv0 = flipped ? Vector2f(u1, v0) : Vector2f(u0, v1);
    v[1].uv0 = Vector2f(u1, v1);
    v[2].uv0 = flipped ? Vector2f(u0, v1) : Vector2f(u1, v0);
    v[3].uv0 = Vector2f(u0, v0);
    for (int32_t k = 0; k < 4; ++k)
        v[k].color = color;
    AddTriangles();
    m_VertexEnd = std::max(m_VertexEnd, m_Index * 4 + 4);
}

void TextLayout::AddTriangles()
{
    std::vector<uint16_t>& list = m_Indices[m_Formats.Top().material];
    // Character 3 has base 12 and adds 13, 14, 12 and 14, 15, 12. The character limit set in
    // Prepare keeps these within 16 bits.
    const uint16_t base = uint16_t(m_Index * 4);
    for (uint16_t offset : {1, 2, 0, 2, 3, 0})
        list.push_back(uint16_t(base + offset));
}

// Puts the four corners on the line from a to b, so the quad has no area but its x positions still
// count when aligning by geometry.
void TextLayout::SetDegenerate(const Vector2f& a, const Vector2f& b)
{
    UIVertex* v = &m_Vertices[size_t(m_Index) * 4];
    v[0].position = Vector3f(a.x, a.y, m_Pen.z);
    v[1].position = Vector3f(b.x, b.y, m_Pen.z);
    v[2].position = Vector3f(b.x, b.y, m_Pen.z);
    v[3].position = Vector3f(a.x, a.y, m_Pen.z);
    m_VertexEnd = std::max(m_VertexEnd, m_Index * 4 + 4);
}

// The first visible character after whitespace starts a new word. An extent of 0 or less turns
// wrapping off; otherwise a pen at 95 with an advance of 10 wraps at an extent of 100.
bool TextLayout::StartWordAndWrap(float advance)
{
    if (m_WhitespaceRun >= 1)
    {
        m_WhitespaceRun = 0;
        m_WordStart = m_Index;
        m_WordStartX = m_Pen.x;
    }
    if (m_Settings.extents.x > 0.0f && m_Pen.x + advance > m_Settings.extents.x)
        return WrapLine();
    return true;
}

bool TextLayout::AddGlyph(uint16_t c)
{
    const TextFormat& format = m_Formats.Top();
    // One search gives the render info and the advance.
    const CharacterInfo* info = m_Font.FindCharacterInfo(c, format.size, format.style, m_Settings.pixelGrid);
    Rectf vert = info != nullptr ? info->vert : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    Rectf uv = info != nullptr ? info->uv : Rectf(0.0f, 0.0f, 0.0f, 0.0f);
    const bool flipped = info != nullptr && info->flipped;
    const float advance = Snap(info != nullptr ? info->advance * m_Font.GetTracking() : 0.0f);
    m_Advances[size_t(m_Index)] = advance;
    // A glyph without an image still spans its advance, with no height.
    if (vert.width == 0.0f)
        vert = Rectf(vert.x, vert.y, advance, 0.0f);
    // Font rects point up while layout y grows downwards, hence the signs: y 12 with height -14
    // gives top -12 and bottom 2.
    float left = Snap(vert.x);
    float right = Snap(vert.x + vert.width);
    float top = Snap(-vert.y);
    float bottom = Snap(-(vert.y + vert.height));

    if (!m_Font.m_KerningValues.empty() && m_Previous != -1)
    {
        auto found = m_Font.m_KerningValues.find(std::make_pair(uint16_t(m_Previous), c));
        if (found != m_Font.m_KerningValues.end() && m_BaseSize != 0)
        {
            // Kerning is scaled from the font's size to the current one: -1 at size 16 becomes -2
            // at size 32. The pen moves before the quad is placed, so this glyph itself shifts.
            const float ratio = (format.size != 0 && m_Font.m_FontSize != 0) ? float(format.size) / float(m_Font.m_FontSize) : 1.0f;
            const float kerning = Snap(found->second * ratio);
            m_Pen.x += kerning;
            m_LineWidth += kerning;
            m_WordWidth += kerning;
        }
    }

    if (m_Font.m_CharacterPadding == 0 && m_Font.GetTexture() != 0)
    {
        // Quad and UV rect grow together by half a pixel and half a texel per side, so the image
        // is not stretched: 10 by 10 over as many texels becomes 11 by 11 over 11 by 11. The texel
        // step takes the sign of the UV size, so mirrored rects grow outwards too.
        const float half = 0.5f / m_Settings.pixelGrid;
        left -= half;
        top -= half;
        right += half;
        bottom += half;
        // Packing is over before the run, so the texture and its size hold for every glyph.
        if (!m_TextureSizeKnown)
        {
            const Texture* texture = PPtr<Texture>(m_Font.GetTexture()).Get();
            m_TextureWidth = texture != nullptr ? float(std::max(texture->GetDataWidth(), 1)) : 1.0f;
            m_TextureHeight = texture != nullptr ? float(std::max(texture->GetDataHeight(), 1)) : 1.0f;
            m_TextureSizeKnown = true;
        }
        const float du = (uv.width >= 0.0f ? 1.0f : -1.0f) / m_TextureWidth;
        const float dv = (uv.height >= 0.0f ? 1.0f : -1.0f) / m_TextureHeight;
        uv = Rectf(uv.x - du / 2.0f, uv.y - dv / 2.0f, uv.width + du, uv.height + dv);
    }
    SetQuadVertices(left, top, right, bottom, uv, flipped);

    // The quad must be placed before this call, since a wrap moves the word up to and including
    // this character. The pen advances afterwards, from wherever the wrap left it.
    if (!StartWordAndWrap(advance))
        return false;
    m_WordWidth += advance;
    m_Pen.x += advance;
    m_LineWidth += advance;
    m_Previous = c;
    return true;
}

void TextLayout::AddSpace()
{
    const TextFormat& format = m_Formats.Top();
    const float advance = Snap(m_Font.GetCharacterAdvance(' ', format.size, format.style, m_Settings.pixelGrid));
    SetDegenerate(Vector2f(m_Pen.x, m_Pen.y), Vector2f(m_Pen.x + advance, m_Pen.y));
    m_Advances[size_t(m_Index)] = advance;
    // The first space of a run marks the word's end just before it. A space never wraps: it may
    // pass the edge, and the next visible character breaks the line.
    if (m_WhitespaceRun++ == 0)
        m_WordEnd = m_Index - 1;
    m_LineWidth += advance;
    m_WordWidth = 0.0f;
    m_Pen.x += advance;
}

bool TextLayout::AddTab()
{
    if (m_WhitespaceRun++ == 0)
        m_WordEnd = m_Index;
    // A tab width of 0 or less has no stops: the tab advances like one space.
    const float stopWidth = m_TabWidth > 0 ? float(m_TabWidth) : 0.0f;
    float stop = 0.0f;
    float newX = 0.0f;
    if (stopWidth > 0.0f)
    {
        // Goes to the next stop strictly past the pen: with stops every 20 units, a pen at 45
        // moves to 60, and so does one exactly on 40.
        stop = (std::floor(m_Pen.x / stopWidth) + 1.0f) * stopWidth;
        newX = Snap(stop);
    }
    else
    {
        newX = m_Pen.x + Snap(m_SpaceAdvance);
        stop = newX;
    }
    m_Advances[size_t(m_Index)] = newX - m_Pen.x;
    m_Pen.x = newX;
    m_LineWidth = newX;
    SetDegenerate(Vector2f(m_Pen.x, m_Pen.y), Vector2f(m_Pen.x, m_Pen.y));
    m_WordWidth = 0.0f;
    if (m_Settings.extents.x > 0.0f && stop > m_Settings.extents.x)
        return WrapLine();
    return true;
}

bool TextLayout::NewLine()
{
    SetDegenerate(Vector2f(m_Pen.x, m_Pen.y), Vector2f(m_Pen.x, m_Pen.y));
    m_Advances[size_t(m_Index)] = 0.0f;
    // The newline is moved with its line but not measured. FinishLine does include it, so a blank
    // line takes its height from the newline's size.
    AlignLine(m_LineStart, m_Index - 1, m_Index);
    m_WidestLine = std::max(m_WidestLine, m_LineWidth);
    float advance = 0.0f;
    if (!FinishLine(m_LineStart, m_Index + 1, advance))
        return false;
    m_Pen.x = 0.0f;
    m_LineWidth = 0.0f;
    m_WhitespaceRun = 0;
    m_WordEnd = m_WordStart = m_LineStart = m_Index + 1;
    return true;
}

bool TextLayout::WrapLine()
{
    // The line holds a single word too long for it, so the word is split before the current
    // character and the text counts as not fitting.
    if (m_WordStart == m_LineStart)
    {
        m_WordStart = m_Index;
        m_WordWidth = 0.0f;
        m_WordStartX = m_Pen.x;
        m_WordEnd = m_Index - 1;
        m_Fits = false;
    }
    // Whitespace after m_WordEnd is left out of the measured width but still moves with the line.
    AlignLine(m_LineStart, m_WordEnd, m_WordStart - 1);
    m_WidestLine = std::max(m_WidestLine, m_WordStartX);
    float advance = 0.0f;
    if (!FinishLine(m_LineStart, m_WordStart, advance))
        return false;
    // The unfinished word goes to the left edge and follows the pen down. A word starting at 80
    // with the pen at 110 leaves the pen at 30.
    MoveCharacters(m_WordStart, m_Index, -m_WordStartX, advance);
    m_Pen.x -= m_WordStartX;
    m_LineWidth = m_WordWidth;
    m_LineStart = m_WordEnd = m_WordStart;
    m_WordStartX = 0.0f;
    return true;
}

// Both ends are inclusive.
void TextLayout::MoveCharacters(int32_t first, int32_t last, float dx, float dy)
{
    for (int32_t i = first; i <= last; ++i)
    {
        m_CursorPositions[size_t(i)].x += dx;
        m_CursorPositions[size_t(i)].y += dy;
        for (int32_t k = 0; k < 4; ++k)
            m_Vertices[size_t(i) * 4 + size_t(k)].position += Vector3f(dx, dy, 0.0f);
    }
}

// Measures first to last but moves first to end. x = 0 is the anchor: the line's left edge, middle
// or right edge lands there. Centred on a grid of 1, a line from 0 to 81 moves by -41.
void TextLayout::AlignLine(int32_t first, int32_t last, int32_t end)
{
    if (last < first)
        return;
    const float right = m_Settings.alignByGeometry ? m_Vertices[size_t(last) * 4 + 1].position.x
                                                   : m_CursorPositions[size_t(last)].x + m_Advances[size_t(last)];
    const float left = m_Settings.alignByGeometry ? m_Vertices[size_t(first) * 4].position.x : m_CursorPositions[size_t(first)].x;
    float dx = 0.0f;
    if (m_Settings.alignment == 0)
        dx = -Snap(left);
    else if (m_Settings.alignment == 1)
        dx = -Snap((left + right) / 2.0f);
    else if (m_Settings.alignment == 2)
        dx = -Snap(right);
    MoveCharacters(first, end, dx, 0.0f);
}

bool TextLayout::FinishLine(int32_t first, int32_t end, float& advance)
{
    float largest = 0.0f;
    for (int32_t i = first; i < end; ++i)
        largest = std::max(largest, m_Sizes[size_t(i)]);
    const int32_t size = int32_t(largest);
    const float a = Snap(Ascent(size));
    const float d = Snap(Descent(size));
    const float ls = Snap(Spacing(size));
    // The first line drops by its ascent, so its top is at 0. Later ones add the font's gap to the
    // distance between touching lines: ascent 12, descent -3, spacing 18 and a previous descent of
    // -3 give 18 - 15 + 15 = 18; a previous descent of -6 gives 21.
    advance = m_Lines.empty() ? a : Snap(m_Settings.lineSpacing * (ls - (a - d) + (a - m_PreviousDescent)));
    MoveCharacters(first, end - 1, 0.0f, advance);
    m_Pen.y += advance;

    // Descent is negative below the baseline, so subtracting it gives the line's bottom: 45 + 3 =
    // 48.
    if (m_Pen.y - d > m_Settings.extents.y)
    {
        m_Fits = false;
        if (!m_Settings.keepOverflow)
        {
            // The whole line is dropped, and returning false ends the run. With first at 10, ten
            // entries stay in each array and the vertex end is 44.
            m_VertexEnd = 4 * (first + 1);
            m_CursorPositions.resize(size_t(first));
            m_Advances.resize(size_t(first));
            m_Sizes.resize(size_t(first));
            return false;
        }
    }
    if (m_Settings.alignByGeometry)
    {
        for (int32_t i = first * 4; i < end * 4; ++i)
        {
            m_Top = std::min(m_Top, m_Vertices[size_t(i)].position.y);
            m_Bottom = std::max(m_Bottom, m_Vertices[size_t(i)].position.y);
        }
    }
    else
    {
        m_Top = std::min(m_Top, m_Pen.y - a);
        m_Bottom = std::max(m_Bottom, m_Pen.y - d);
    }
    m_PreviousDescent = d;
    UILineInfo line;
    line.startCharIdx = first;
    line.height = int32_t(Spacing(size));
    line.topY = m_Pen.y - a;
    m_Lines.push_back(line);
    return true;
}

// Mirrors the anchors of AlignLine: x is 0, minus half the width or minus the width. Both vertical
// edges are snapped before subtracting, so the bottom also stays on the grid.
Rectf TextLayout::GetRect() const
{
    const float y = Snap(m_Top);
    const float height = Snap(m_Bottom) - y;
    float width = Snap(m_WidestLine);
    float x = 0.0f;
    if (m_Settings.alignment == 1)
        x = -Snap(width / 2.0f);
    else if (m_Settings.alignment == 2)
        x = -width;
    else if (m_Settings.alignment != 0)
        width = 0.0f;
    return Rectf(x, y, width, height);
}
