/*
 * Lets scripts read and write a sprite renderer's sprite and colour. Each call unwraps its
 * receiver through Self; the sprite is returned as a wrapper but set by instance ID, and the
 * colour passes through pointers in both directions.
 */
#include "Runtime/Camera/Renderers/SpriteRenderer.h"
#include "Runtime/Camera/ScriptBindings/RendererScriptBindings.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

namespace SpriteRendererBindings
{
// The result is never null: a null or destroyed receiver raises inside GetNativeObjectOrThrow.
SpriteRenderer& Self(ScriptingObjectPtr self)
{
    return *GetNativeObjectOrThrow<SpriteRenderer>(self);
}

ScriptingObjectPtr GetSprite_INTERNAL(ScriptingObjectPtr self)
{
    return GetOrCreateScriptingWrapper(Self(self).GetSprite());
}

// A null or destroyed sprite clears the renderer's sprite.
void SetSprite_INTERNAL(ScriptingObjectPtr self, ScriptingObjectPtr sprite)
{
    Self(self).SetSprite(GetInstanceIDFromScriptingObject(sprite));
}

void INTERNAL_get_color(ScriptingObjectPtr self, ColorRGBAf* color)
{
    *color = Self(self).GetColor();
}

void INTERNAL_set_color(ScriptingObjectPtr self, const ColorRGBAf* color)
{
    Self(self).SetColor(*color);
}
} // namespace SpriteRendererBindings

void RegisterSpriteRendererBindings()
{
// The "INTERNAL" parts belong to the registered names too, as in
// "VornaEngine.SpriteRenderer::GetSprite_INTERNAL".
#define SPRITERENDERER_BINDING(name) \
    RegisterInternalCall("VornaEngine.SpriteRenderer::" #name, reinterpret_cast<const void*>(&SpriteRendererBindings::name))
    SPRITERENDERER_BINDING(GetSprite_INTERNAL);
    SPRITERENDERER_BINDING(SetSprite_INTERNAL);
    SPRITERENDERER_BINDING(INTERNAL_get_color);
    SPRITERENDERER_BINDING(INTERNAL_set_color);
#undef SPRITERENDERER_BINDING
}
