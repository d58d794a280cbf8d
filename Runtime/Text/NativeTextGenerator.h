// The engine side of a scripting TextGenerator: lays a string out inside a rectangle with best
// fit, overflow, anchor and pivot, and keeps vertices (y up, in the pivot frame), character and
// line records and the extents for scripts to read.
#pragma once

#include <cstdint>

#include "Runtime/Math/Rect.h"
#include "Runtime/Text/UIVertex.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TextRenderingPrivate
{
class Font;
}

struct TextGenerationParameters
{
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t fontSize = 0;
    int32_t fontStyle = 0;
    bool richText = false;
    bool bestFit = false;
    float scaleFactor = 1.0f;
    float lineSpacing = 1.0f;
    int32_t bestFitMinSize = 0;
    int32_t bestFitMaxSize = 0;
    // 0 truncate, 1 overflow.
    int32_t verticalOverflow = 0;
    // 0 wrap, 1 overflow.
    int32_t horizontalOverflow = 0;
    bool updateBounds = false;
    // TextAnchor 0-8, row-major from upper left.
    int32_t anchor = 0;
    Vector2f extents = Vector2f(0.0f, 0.0f);
    Vector2f pivot = Vector2f(0.0f, 0.0f);
    bool keepOverflow = false;
    bool alignByGeometry = false;
};

class NativeTextGenerator
{
public:
    NativeTextGenerator();

    // Null font: nothing changes but valid becomes false.
    void Populate(const char* utf8, int32_t byteLength, TextRenderingPrivate::Font* font, const TextGenerationParameters& parameters);

    bool IsValid() const { return m_Valid; }
    const dynamic_array<UIVertex>& GetVertices() const { return m_Vertices; }
    const dynamic_array<UICharInfo>& GetCharacters() const { return m_Characters; }
    const dynamic_array<UILineInfo>& GetLines() const { return m_Lines; }
    Vector2f GetExtents() const { return m_Extents; }
    int32_t GetVertexCount() const { return m_VertexCount; }
    // The pixel size of the last layout run (best fit's answer).
    int32_t GetFontSizeUsed() const { return m_FontSizeUsed; }

private:
    dynamic_array<UIVertex> m_Vertices;
    dynamic_array<UICharInfo> m_Characters;
    dynamic_array<UILineInfo> m_Lines;
    bool m_Valid = false;
    Vector2f m_Extents = Vector2f(0.0f, 0.0f);
    int32_t m_VertexCount = 0;
    int32_t m_FontSizeUsed = 0;
};

// Where a text block of the rect goes inside extents placed with its pivot at the origin (y up).
Vector3f ComputeTextPivotOffset(const Vector2f& extents, const Rectf& rect, int32_t anchor, const Vector2f& pivot);
