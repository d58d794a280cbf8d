// VornaEngine.Sprite: a rectangle of a texture drawn as an image. Rectangles are in pixels of the
// texture, counted from its bottom-left; the texture rectangle is the trimmed part actually
// stored, its offset the trimmed part's place inside the untrimmed rectangle.
#pragma once

#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class Texture2D;

class Sprite : public Object
{
    VORNA_CLASS(Sprite, Object)
public:
    Rect GetRect();
    void INTERNAL_get_rect(Rect& value);
    float GetPixelsPerUnit();
    Managed::Ref<Texture2D> GetTexture();
    Managed::Ref<Texture2D> GetAssociatedAlphaSplitTexture();
    // VornaException for a sprite that is not packed as a rectangle.
    Rect GetTextureRect();
    void INTERNAL_get_textureRect(Rect& value);
    Vector2 GetTextureRectOffset();
    static void Internal_GetTextureRectOffset(Sprite* sprite, Vector2& value);
    // Left, bottom, right, top.
    Vector4 GetBorder();
    void INTERNAL_get_border(Vector4& value);
};
}
