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
