/*
 * Lays out a string with TextLayout, repeating the run at different sizes when best fit is on, and
 * turns the result into vertices, cursor positions and line records for scripts. The layout works
 * with y down; the last steps of Populate add the offset from ComputeTextPivotOffset and negate y.
 * Validity is cleared first and set at the very end, so an early return leaves the generator
 * invalid.
 */
#include "Runtime/Text/NativeTextGenerator.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <memory>

#include "Runtime/Text/Font.h"
#include "Runtime/Text/TextLayout.h"
#include "Runtime/Utilities/UTF16String.h"

NativeTextGenerator::NativeTextGenerator()
    : m_Vertices(kMemDynamicArray), m_Characters(kMemDynamicArray), m_Lines(kMemDynamicArray)
{
}

// Anchors 0 to 8 split into column (anchor % 3) and row (anchor / 3). For extents 200 by 100, a
// block 20 high at y 0, anchor 4 and pivot 0.5, 0.5, x is 100 - 100 = 0 and y is 40 - 50 = -10,
// which centres the block on the pivot. Any other anchor gives column 0 and no row term. The
// pivot's y counts upward, hence 1 - pivot.y in this y-down frame.
Vector3f ComputeTextPivotOffset(const Vector2f& extents, const Rectf& rect, int32_t anchor, const Vector2f& pivot)
{
    const bool inRange = anchor >= 0 && anchor <= 8;
    const int32_t column = inRange ? anchor % 3 : 0;
    const int32_t row = inRange ? anchor / 3 : -1;
    float x = column == 1 ? extents.x / 2.0f : column == 2 ? extents.x : 0.0f;
    x -= pivot.x * extents.x;
    float y = 0.0f;
    if (row == 0)
        y = -rect.y;
    else if (row == 1)
        y = (extents.y - rect.height) / 2.0f - rect.y;
    else if (row == 2)
        y = extents.y - (rect.y + rect.height);
    y -= (1.0f - pivot.y) * extents.y;
    return Vector3f(std::floor(x + 0.5f), std::floor(y + 0.5f), 0.0f);
}

void NativeTextGenerator::Populate(const char* utf8, int32_t byteLength, TextRenderingPrivate::Font* font,
                                   const TextGenerationParameters& parameters)
{
    m_Valid = false;
    if (font == nullptr)
        return;
    const int32_t anchor = parameters.anchor;
    const int32_t alignment = (anchor >= 0 && anchor <= 8) ? anchor % 3 : 0;
    const float scale = parameters.scaleFactor;
    // The small addition keeps each bound just above the scaled extents, so text that fills them
    // exactly is not over the limit.
    const float boundWidth = parameters.extents.x * scale + 0.0001f;
    const float boundHeight = parameters.extents.y * scale + 0.0001f;
    const float maxWidth = parameters.horizontalOverflow == 1 ? FLT_MAX : boundWidth;
    const float maxHeight = parameters.verticalOverflow == 1 ? FLT_MAX : boundHeight;
    // With both directions overflowing there is no limit to fit against, so the search is turned
    // off.
    const bool bestFit = parameters.bestFit && !(parameters.horizontalOverflow == 1 && parameters.verticalOverflow == 1);

    int32_t fontSize = parameters.fontSize;
    if (fontSize == 0 && font->IsDynamic())
        fontSize = font->m_FontSize;
    const int32_t maxSize = Font::kMaxFontSize;
    const int32_t requested = std::min(int32_t(std::floor(float(fontSize) * scale)), maxSize);
    int32_t lo = std::min(int32_t(std::floor(float(parameters.bestFitMinSize) * scale)), maxSize);
    int32_t hi = std::min(int32_t(std::floor(float(std::max(parameters.bestFitMinSize, parameters.bestFitMaxSize)) * scale)), maxSize);
    // The upper limit is raised to lo if needed, because std::clamp requires its bounds in order.
    const int32_t start = bestFit ? std::clamp(requested, lo, std::max(lo, hi)) : requested;

    // Four vertices per byte plus four spare: 5 bytes give 24. Valid UTF-8 never has fewer bytes
    // than the UTF-16 text has units, so the byte count is enough for one quad per unit.
    const size_t vertexCount = size_t(std::max(byteLength, 0)) * 4 + 4;
    if (m_Vertices.size() < vertexCount)
        m_Vertices.resize(vertexCount, UIVertex());
    else
        m_Vertices.resize(vertexCount);
    UTF16String text(utf8, size_t(std::max(byteLength, 0)));

    TextLayoutSettings settings;
    settings.color = parameters.color;
    settings.size = start;
    settings.extents = Vector2f(maxWidth, maxHeight);
    settings.richText = parameters.richText;
    settings.fontStyle = parameters.fontStyle;
    settings.scale = scale;
    settings.lineSpacing = parameters.lineSpacing;
    settings.pixelGrid = 1.0f;
    settings.alignment = alignment;
    settings.tabSize = 4;
    settings.pixelSnap = true;
    settings.keepOverflow = parameters.keepOverflow;
    settings.alignByGeometry = parameters.alignByGeometry;

    // Best fit: binary search for the largest size in lo .. hi that fits, from the requested one.
    std::unique_ptr<TextLayout> layout;
    int32_t size = start;
    for (;;)
    {
        // The settings keep the starting size and the ratio carries the trial size: trying 30 from
        // a start of 20 gives 1.5. A start of 0 would divide by zero, so it uses 1.
        settings.sizeRatio = start != 0 ? float(size) / float(start) : 1.0f;
        layout = std::make_unique<TextLayout>(text.GetText(), text.GetLength(), *font, settings, m_Vertices);
        layout->Prepare();
        const bool fits = layout->Run();
        if (!bestFit || lo >= hi)
            break;
        if (fits)
            lo = size;
        else
            hi = size - 1;
        // Rounding up is what ends the search. With lo 24 and hi 25 it tries 25; rounding down
        // would try 24 again and again. The loop breaks only after a run, so the layout kept is
        // always the one for the final size.
        size = (lo + hi + 1) / 2;
    }
    m_FontSizeUsed = size;

    const Rectf rect = layout->GetRect();
    // An overflowing direction reports the laid-out size when updateBounds is set; otherwise the
    // bound itself is reported. The pivot offset below uses the same extents.
    m_Extents.x = (parameters.horizontalOverflow != 1 || !parameters.updateBounds) ? boundWidth : rect.width;
    m_Extents.y = (parameters.verticalOverflow != 1 || !parameters.updateBounds) ? boundHeight : rect.height;
    const Vector3f offset = ComputeTextPivotOffset(m_Extents, rect, anchor, parameters.pivot);

    m_VertexCount = layout->GetVertexCount();
    for (int32_t i = 0; i < m_VertexCount; ++i)
    {
        Vector3f& position = m_Vertices[size_t(i)].position;
        position = Vector3f(position.x + offset.x, -(position.y + offset.y), position.z + offset.z);
    }
    // Drops the spare vertices reserved before layout, so the array's size equals the vertex
    // count.
    m_Vertices.resize(size_t(m_VertexCount));

    const std::vector<Vector2f>& cursors = layout->GetCursorPositions();
    m_Characters.resize(cursors.size());
    for (size_t i = 0; i < cursors.size(); ++i)
    {
        m_Characters[i].cursorPos = Vector2f(cursors[i].x + offset.x, -(cursors[i].y + offset.y));
        m_Characters[i].charWidth = layout->GetAdvances()[i];
    }
    const std::vector<UILineInfo>& lines = layout->GetLines();
    m_Lines.resize(lines.size());
    for (size_t i = 0; i < lines.size(); ++i)
    {
        m_Lines[i] = lines[i];
        m_Lines[i].topY = -(lines[i].topY + offset.y);
    }
    m_Valid = true;
}
