// VornaEngine.Sprite: a rectangle of a texture drawn as a small mesh. Its texture rectangle and
// offset exist only for a sprite packed as a rectangle (VornaException otherwise).
#pragma once

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class Sprite : public Object
{
    VORNA_CLASS(Sprite, Object)
public:
    Rect GetRect();
    float GetPixelsPerUnit();
    Managed::Ref<Texture2D> GetTexture();
    Managed::Ref<Texture2D> GetAssociatedAlphaSplitTexture();
    Rect GetTextureRect();
    Vector2 GetTextureRectOffset();
    // Left, bottom, right, top.
    Vector4 GetBorder();

    void INTERNAL_get_rect(Rect& rect);
    void INTERNAL_get_textureRect(Rect& rect);
    static void Internal_GetTextureRectOffset(Sprite* sprite, Vector2& offset);
    void INTERNAL_get_border(Vector4& border);
};
}
