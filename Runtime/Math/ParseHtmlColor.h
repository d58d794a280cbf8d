// Colours written as "#RGB", "#RGBA", "#RRGGBB", "#RRGGBBAA" or one of the known colour names.
#pragma once

#include "Runtime/Utilities/EngineString.h"

struct ColorRGBA32;

// Sets the output to opaque white first, so it holds white whenever parsing fails.
bool ParseHtmlColor(const core::string& text, ColorRGBA32* outColor);
