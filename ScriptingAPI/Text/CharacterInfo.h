// VornaEngine.CharacterInfo: one glyph record as Font.GetCharacterInfo fills it, with its integer
// and texture-corner accessors (integers truncate toward zero; a flipped glyph swaps the
// bottom-right and top-left texture corners).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"

namespace VornaEngine
{
struct CharacterInfo
{
    int32_t index;
    Rect uv;
    Rect vert;
    float advance;
    int32_t size;
    int32_t style;
    bool flipped;

    int32_t GetAdvanceInt() const { return int32_t(advance); }
    int32_t GetVertLeftInt() const { return int32_t(vert.x); }
    int32_t GetVertRightInt() const { return int32_t(vert.x + vert.width); }
    int32_t GetVertBottomInt() const { return int32_t(vert.y); }
    int32_t GetVertTopInt() const { return int32_t(vert.y + vert.height); }
    Vector2 GetUVBottomLeftStored() const { return Vector2{uv.x, uv.y}; }
    Vector2 GetUVBottomRightStored() const { return Vector2{uv.x + uv.width, uv.y}; }
    Vector2 GetUVTopRightStored() const { return Vector2{uv.x + uv.width, uv.y + uv.height}; }
    Vector2 GetUVTopLeftStored() const { return Vector2{uv.x, uv.y + uv.height}; }
    Vector2 GetUVBottomLeft() const { return GetUVBottomLeftStored(); }
    Vector2 GetUVTopRight() const { return GetUVTopRightStored(); }
    Vector2 GetUVBottomRight() const { return flipped ? GetUVTopLeftStored() : GetUVBottomRightStored(); }
    Vector2 GetUVTopLeft() const { return flipped ? GetUVBottomRightStored() : GetUVTopLeftStored(); }
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::CharacterInfo)
