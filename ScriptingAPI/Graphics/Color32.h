// VornaEngine.Color32: four 8-bit channels r, g, b, a; as one little-endian word
// r | g << 8 | b << 16 | a << 24.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
struct Color32
{
    uint8_t r;
    uint8_t g;
    uint8_t b;
    uint8_t a;

    static Color32 Construct(uint8_t r, uint8_t g, uint8_t b, uint8_t a) { return Color32{r, g, b, a}; }
    // Each channel clamped to [0, 1], times 255, truncated (0.5 gives 127; NaN gives 0).
    static Color32 FromColor(const Color& c);
    static Color ToColor(const Color32& c);
    Managed::Ref<System::String> FormatComponents() const;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Color32)
