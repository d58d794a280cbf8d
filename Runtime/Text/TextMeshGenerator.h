// A cached layout written into a mesh (in layout space, y down) for TextMesh, GUIText and the
// immediate-mode GUI; the cache keeps one per distinct text and settings and drops those unused
// for more than five frames.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Text/TextGeneratorSeam.h"

class Mesh;

class TextMeshGenerator
{
public:
    TextMeshGenerator(const TextGeneratorRequest& key, const uint16_t* text, int32_t length, int32_t frame);
    ~TextMeshGenerator();
    TextMeshGenerator(const TextMeshGenerator&) = delete;
    TextMeshGenerator& operator=(const TextMeshGenerator&) = delete;

    bool Matches(const TextGeneratorRequest& request, int32_t fontID, int32_t keySize, int32_t keyStyle) const;
    // Where the layout origin goes inside a rectangle of a y-down space.
    Vector2f GetTextOffset(const Rectf& rect) const;
    Vector2f GetCursorPosition(const Rectf& rect, int32_t index) const;
    int32_t GetCursorIndexAtPosition(const Rectf& rect, const Vector2f& point) const;

    // Null when there is none, or when the engine has destroyed it (as player clean-up does).
    Mesh* GetMesh() const;
    const Rectf& GetRect() const { return m_Rect; }
    int32_t m_LastUsedFrame = 0;

private:
    void Build();

    int32_t m_MeshID = 0;
    int32_t m_FontID = 0;
    Rectf m_Rect;
    int32_t m_Anchor = 0;
    bool m_PixelSnap = false;
    float m_WrapWidth = 0.0f;
    int32_t m_Alignment = 0;
    float m_LineSpacing = 1.0f;
    float m_TabSize = 0.0f;
    bool m_RichText = false;
    int32_t m_FontSize = 0;
    float m_PixelGrid = 1.0f;
    int32_t m_FontStyle = 0;
    ColorRGBA32 m_Color;
    std::vector<uint16_t> m_Text;
    std::vector<Vector2f> m_CursorPositions;
};

// A mesh of the text code's own: reset, awoken, hidden (0x3D); null when it cannot be made.
Mesh* NewHiddenTextMesh();

namespace TextMeshGeneratorCache
{
// Never null while the built-in font exists; frame is the current frame count.
TextMeshGenerator* Get(const TextGeneratorRequest& request, int32_t frame);
void Cleanup(int32_t frame);
void Flush();
size_t Count();
// Puts the cache's functions into the font code's seam.
void InstallSeam();
}
