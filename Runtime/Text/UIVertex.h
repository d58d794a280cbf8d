// One vertex of laid-out text and the character and line records, field for field their
// scripting counterparts.
#pragma once

#include <cstdint>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"
#include "Runtime/Math/Vector3.h"

struct UIVertex
{
    Vector3f position = Vector3f(0.0f, 0.0f, 0.0f);
    Vector3f normal = Vector3f(0.0f, 0.0f, -1.0f);
    ColorRGBA32 color = ColorRGBA32(255, 255, 255, 255);
    Vector2f uv0 = Vector2f(0.0f, 0.0f);
    Vector2f uv1 = Vector2f(0.0f, 0.0f);
    float tangent[4] = {1.0f, 0.0f, 0.0f, -1.0f};
};

// One character's cursor (top-left of its cell) and advance, field for field UICharInfo.
struct UICharInfo
{
    Vector2f cursorPos = Vector2f(0.0f, 0.0f);
    float charWidth = 0.0f;
};

// One finished line, field for field the scripting UILineInfo.
struct UILineInfo
{
    int32_t startCharIdx = 0;
    int32_t height = 0;
    float topY = 0.0f;
};
