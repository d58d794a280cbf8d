// One layout run of a string in one font: four vertices per character, triangle lists per
// material, a cursor record per character, one record per line and the text's rectangle. Layout
// space has y downward; each line is laid out on the previous baseline and moved down when it
// ends. Lives on its generator's stack for one run: construct, Prepare, Run, GetRect.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Text/TextFormatStack.h"
#include "Runtime/Text/UIVertex.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace TextRenderingPrivate
{
class Font;
}

struct TextLayoutSettings
{
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    // 0 takes the font size.
    int32_t size = 0;
    // Width 0 or less: no wrapping.
    Vector2f extents = Vector2f(0.0f, 0.0f);
    bool richText = false;
    int32_t fontStyle = 0;
    // Applied to the markup's size values.
    float scale = 1.0f;
    float lineSpacing = 1.0f;
    // Pixels per layout unit; every glyph query gets it.
    float pixelGrid = 1.0f;
    // Best fit's multiplier of the size.
    float sizeRatio = 1.0f;
    // 0 left, 1 centre, 2 right.
    int32_t alignment = 0;
    int32_t tabSize = 4;
    bool pixelSnap = false;
    bool keepOverflow = false;
    bool alignByGeometry = false;
};

class TextLayout
{
public:
    static constexpr int32_t kMaxMaterials = 8;
    static constexpr int32_t kMaxCharacters = 16382;

    // The vertex buffer's size, set by the caller, bounds the character count.
    TextLayout(const uint16_t* text, int32_t length, TextRenderingPrivate::Font& font, const TextLayoutSettings& settings,
               dynamic_array<UIVertex>& vertices);

    void Prepare();
    // True when the whole text fit: no word broken inside and no line past the maximum height.
    bool Run();
    Rectf GetRect() const;

    int32_t GetVertexCount() const { return m_VertexEnd; }
    int32_t GetCharacterCount() const { return m_Count; }
    const std::vector<Vector2f>& GetCursorPositions() const { return m_CursorPositions; }
    const std::vector<float>& GetAdvances() const { return m_Advances; }
    const std::vector<UILineInfo>& GetLines() const { return m_Lines; }
    const std::vector<uint16_t>& GetIndices(int32_t material) const { return m_Indices[material]; }
    int32_t GetMaterialCount() const { return m_MaterialCount; }
    const std::vector<FormatChange>& GetFormatChanges() const { return m_Changes; }

private:
    float Snap(float value) const;
    float Ascent(int32_t size) const;
    float Descent(int32_t size) const;
    float Spacing(int32_t size) const;
    float MetricScale(int32_t size) const;

    bool ApplyFormatChanges();
    void AddQuad(const FormatChange& change);
    bool AddGlyph(uint16_t c);
    void AddSpace();
    bool AddTab();
    bool NewLine();
    bool WrapLine();
    void AlignLine(int32_t first, int32_t last, int32_t end);
    bool FinishLine(int32_t first, int32_t end, float& advance);
    void MoveCharacters(int32_t first, int32_t last, float dx, float dy);
    void SetQuadVertices(float left, float top, float right, float bottom, const Rectf& uv, bool flipped);
    void SetDegenerate(const Vector2f& a, const Vector2f& b);
    void AddTriangles();
    // Steps shared by glyphs and quads once the advance is known: word start and wrap.
    bool StartWordAndWrap(float advance);

    std::vector<uint16_t> m_Text;
    TextRenderingPrivate::Font& m_Font;
    TextLayoutSettings m_Settings;
    dynamic_array<UIVertex>& m_Vertices;
    int32_t m_BaseSize = 0;
    TextFormatStack m_Formats;
    std::vector<FormatChange> m_Changes;

    int32_t m_Count = 0;
    int32_t m_TabWidth = 0;
    float m_SpaceAdvance = 0.0f;
    std::vector<Vector2f> m_CursorPositions;
    std::vector<float> m_Advances;
    std::vector<float> m_Sizes;
    std::vector<UILineInfo> m_Lines;
    std::vector<uint16_t> m_Indices[kMaxMaterials];
    int32_t m_MaterialCount = 1;

    // Walk state.
    Vector3f m_Pen = Vector3f(0.0f, 0.0f, 0.0f);
    int32_t m_Index = 0;
    size_t m_NextChange = 0;
    int32_t m_Previous = -1;
    int32_t m_LineStart = 0;
    int32_t m_WordStart = 0;
    int32_t m_WordEnd = 0;
    int32_t m_WhitespaceRun = 0;
    float m_LineWidth = 0.0f;
    float m_WordWidth = 0.0f;
    float m_WordStartX = 0.0f;
    float m_WidestLine = 0.0f;
    float m_Top = 0.0f;
    float m_Bottom = 0.0f;
    float m_PreviousDescent = 0.0f;
    bool m_Fits = true;
    int32_t m_VertexEnd = 0;
    // The font texture's size, read at the first unpadded glyph.
    bool m_TextureSizeKnown = false;
    float m_TextureWidth = 1.0f;
    float m_TextureHeight = 1.0f;
};
