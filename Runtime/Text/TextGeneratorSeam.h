// Where the font code reaches the text generators and TextMesh, which live above it: the
// generator cache's lookup and flush, a generator's cursor queries and the re-application of
// every TextMesh. The text-generator code installs its functions; until then each entry is
// null and its caller does nothing (or answers null or 0).
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Rect.h"
#include "Runtime/Math/Vector2.h"

class UTF16String;
class TextMeshGenerator;
namespace TextRenderingPrivate
{
class Font;
}

// The generator cache's lookup key: a text and its layout settings.
struct TextGeneratorRequest
{
    const UTF16String* text = nullptr;
    TextRenderingPrivate::Font* font = nullptr;
    int32_t anchor = 0;
    int32_t alignment = 0;
    bool richText = false;
    bool pixelSnap = false;
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    int32_t fontSize = 0;
    float wrapWidth = 0.0f;
    float tabSize = 0.0f;
    float lineSpacing = 1.0f;
    float pixelGrid = 1.0f;
    int32_t fontStyle = 0;
};

// The request of a text component (GUIText, TextMesh): its text in the font with its anchor,
// alignment, rich text, colour, size, tab size, line spacing and style, unwrapped on the whole
// pixel grid.
template<class TextComponent>
TextGeneratorRequest ComponentTextRequest(const TextComponent& component, const UTF16String& text, TextRenderingPrivate::Font* font,
                                          bool pixelSnap)
{
    TextGeneratorRequest request;
    request.text = &text;
    request.font = font;
    request.anchor = component.m_Anchor;
    request.alignment = component.m_Alignment;
    request.richText = component.m_RichText;
    request.pixelSnap = pixelSnap;
    request.color = component.m_Color;
    request.fontSize = component.m_FontSize;
    request.wrapWidth = 0.0f;
    request.tabSize = component.m_TabSize;
    request.lineSpacing = component.m_LineSpacing;
    request.pixelGrid = 1.0f;
    request.fontStyle = component.m_FontStyle;
    return request;
}

struct TextGeneratorSeam
{
    TextMeshGenerator* (*getGenerator)(const TextGeneratorRequest& request) = nullptr;
    Vector2f (*getCursorPosition)(TextMeshGenerator& generator, const Rectf& rect, int32_t index) = nullptr;
    int32_t (*getCursorIndexAtPosition)(TextMeshGenerator& generator, const Rectf& rect, const Vector2f& position) = nullptr;
    void (*flushGeneratorCache)() = nullptr;
    // Drops generators unused for more than five frames (the text module's frame hook).
    void (*cleanupUnusedGenerators)() = nullptr;
    void (*applyAllTextMeshes)() = nullptr;
};

void SetTextGeneratorSeam(const TextGeneratorSeam& seam);
const TextGeneratorSeam& GetTextGeneratorSeam();
// TextMeshGeneratorCache::Flush through the seam.
void FlushTextGeneratorCache();
