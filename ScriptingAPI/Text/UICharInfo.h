// VornaEngine.UICharInfo and VornaEngine.UILineInfo: a laid-out character's cursor position and
// advance, and a line's first character, height and top, filled by the engine field for field.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
struct UICharInfo
{
    Vector2 cursorPos;
    float charWidth;
};

struct UILineInfo
{
    int32_t startCharIdx;
    int32_t height;
    float topY;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UICharInfo)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::UILineInfo)
