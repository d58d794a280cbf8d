/*
 * Turns a sprite name into the metrics and texture coordinates with which a symbol is printed.
 * Validate takes the sprite from the atlas, derives the values from it and its texture, and sets
 * validated as the last step; the getters then return the stored values. MarkAsChanged makes the
 * next Validate resolve them again.
 */
#include "UIToolkit/Internal/BitmapSymbol.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISpriteInfo.h"

int32_t BitmapSymbol::GetLength()
{
    // Zero doubles as not measured yet, so an empty sequence is measured again on each call.
    if (length == 0 && sequence)
        length = sequence->GetLength();
    return length;
}

bool BitmapSymbol::Validate(UIAtlas* atlas)
{
    if (!VornaEngine::Object::OperatorBool(atlas))
        return false;
    // A kept result answers without looking at which atlas is passed; the atlas must still be
    // alive, since that test runs first.
    if (validated)
        return sprite.Get() != nullptr;
    if (XeloStrings::IsEmpty(spriteName.Get()))
        return false;
    sprite = atlas->FindSprite(spriteName.Get());
    if (!sprite)
        return false;
    Managed::Ref<VornaEngine::Texture> texture = atlas->GetAtlasTexture();
    if (!VornaEngine::Object::OperatorBool(texture.Get()))
    {
        // Dropped again so that no sprite is held without its metrics; validated stays false and
        // the next call retries.
        sprite = nullptr;
        return false;
    }
    const UISpriteInfo& s = *sprite;
    uvRect = XeloMath::PixelRectToUV(VornaEngine::Rect{float(s.x), float(s.y), float(s.width), float(s.height)}, texture->GetWidth(),
                                     texture->GetHeight());
    // The sprite's trimmed margins are its paddings.
    offsetX = s.trimLeft;
    offsetY = s.trimTop;
    width = s.width;
    height = s.height;
    // Margins of 2 and 3 around a width of 20 give an advance of 25.
    advance = s.trimLeft + s.width + s.trimRight;
    validated = true;
    return true;
}

VORNA_CLASS_BEGIN(BitmapSymbol, "", "BitmapSymbol", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(sequence).Public();
    VORNA_FIELD(spriteName).Public();
    VORNA_FIELD(sprite).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(validated).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(length).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(offsetX);
    VORNA_FIELD(offsetY);
    VORNA_FIELD(width);
    VORNA_FIELD(height);
    VORNA_FIELD(advance);
    VORNA_FIELD(uvRect);
    VORNA_NAMED_METHOD("get_length", GetLength);
    VORNA_METHOD(MarkAsChanged);
    VORNA_METHOD(Validate);
    VORNA_NAMED_METHOD("get_offsetX", GetOffsetX);
    VORNA_NAMED_METHOD("get_offsetY", GetOffsetY);
    VORNA_NAMED_METHOD("get_width", GetWidth);
    VORNA_NAMED_METHOD("get_height", GetHeight);
    VORNA_NAMED_METHOD("get_advance", GetAdvance);
    VORNA_NAMED_METHOD("get_uvRect", GetUVRect);
VORNA_CLASS_END
