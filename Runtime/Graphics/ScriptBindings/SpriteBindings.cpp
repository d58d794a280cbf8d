/*
 * Answers script queries about a sprite by resolving the managed object to its native one and
 * copying a single value out; nothing here changes the sprite. Structs go back through an out
 * pointer, while numbers and texture wrappers are returned directly. Queries about the texture
 * rectangle share one check that raises for a tightly packed sprite. RegisterSpriteBindings has to
 * run before scripts can reach these functions.
 */
#include "Runtime/Graphics/ScriptBindings/SpriteScriptBindings.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace SpriteBindings
{
Sprite& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<Sprite>(self);
}

// A sprite packed tightly into its atlas has no texture rectangle of its own.
const SpriteRenderData& RectanglePacked(ScriptingObjectPtr self, const char* message)
{
    const SpriteRenderData& data = Self(self).GetRenderData();
    if (data.IsTightlyPacked())
        RaiseVornaException("%s", message);
    // The reference points into the sprite's own render data, so both callers copy the field they
    // need straight away.
    return data;
}

void INTERNAL_get_rect(ScriptingObjectPtr self, Rectf* rect)
{
    *rect = Self(self).m_Rect;
}

float get_pixelsPerUnit(ScriptingObjectPtr self)
{
    return Self(self).m_PixelsToUnits;
}

ScriptingObjectPtr get_texture(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetRenderData().texture.Get());
}

ScriptingObjectPtr get_associatedAlphaSplitTexture(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetRenderData().alphaTexture.Get());
}

void INTERNAL_get_textureRect(ScriptingObjectPtr self, Rectf* rect)
{
    *rect = RectanglePacked(self, "Sprite is not rectangle-packed. TextureRect is invalid.").textureRect;
}

void Internal_GetTextureRectOffset(ScriptingObjectPtr sprite, Vector2f* offset)
{
    *offset = RectanglePacked(sprite, "Sprite is not rectangle-packed. TextureRectOffset is invalid.").textureRectOffset;
}

void INTERNAL_get_border(ScriptingObjectPtr self, Vector4f* border)
{
    *border = Self(self).m_Border;
}
}

void RegisterSpriteBindings()
{
// Name and address come from the same token, so a function must be spelled exactly like its
// managed method, prefix included.
#define SPRITE_BINDING(name) RegisterInternalCall("VornaEngine.Sprite::" #name, reinterpret_cast<const void*>(&SpriteBindings::name))
    SPRITE_BINDING(INTERNAL_get_rect);
    SPRITE_BINDING(get_pixelsPerUnit);
    SPRITE_BINDING(get_texture);
    SPRITE_BINDING(get_associatedAlphaSplitTexture);
    SPRITE_BINDING(INTERNAL_get_textureRect);
    SPRITE_BINDING(Internal_GetTextureRectOffset);
    SPRITE_BINDING(INTERNAL_get_border);
#undef SPRITE_BINDING
}
