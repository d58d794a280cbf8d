// VornaEngine.TextGenerationSettings: everything a text generation depends on besides the text,
// passed to the engine in the order of the populate call. Equality (EqualsSettings) compares
// floats nearly and leaves the keep-overflow flag (generateOutsideExtents) out.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
class Font;

struct TextGenerationSettings
{
    Managed::Ref<Font> font;
    Color color;
    int32_t fontSize;
    float lineSpacing;
    bool richText;
    float scaleFactor;
    int32_t fontStyle;
    int32_t anchor;
    bool alignToGeometry;
    bool bestFit;
    int32_t bestFitMinSize;
    int32_t bestFitMaxSize;
    bool computeBounds;
    int32_t verticalOverflowMode;
    int32_t horizontalOverflowMode;
    Vector2 extents;
    Vector2 pivot;
    bool generateOutsideExtents;

    bool EqualsSettings(const TextGenerationSettings& other) const;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::TextGenerationSettings)
