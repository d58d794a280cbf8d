// VornaEngine.Sprites.DataUtility: what UI drawing asks of a sprite: its texture rectangle and
// the part inside its borders as texture UVs, its padding, and the smallest size its borders
// allow.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class Sprite;

namespace Sprites
{
class DataUtility : public System::Object
{
    VORNA_CLASS(DataUtility, System::Object)
public:
    // (0, 0, 1, 1) for a sprite without texture.
    static Vector4 GetInnerUV(Sprite* sprite);
    static Vector4 GetOuterUV(Sprite* sprite);
    static Vector4 GetPadding(Sprite* sprite);
    // (left + right, bottom + top) of the borders.
    static Vector2 GetMinSize(Sprite* sprite);
    static void INTERNAL_CALL_GetInnerUV(Sprite* sprite, Vector4& uv);
    static void INTERNAL_CALL_GetOuterUV(Sprite* sprite, Vector4& uv);
    static void INTERNAL_CALL_GetPadding(Sprite* sprite, Vector4& padding);
    static void Internal_GetMinSize(Sprite* sprite, Vector2& size);
};
}
}
