/*
 * Passes a renderer's sprite and tint between managed code and the engine. The sprite travels as
 * an object pointer through the GetSprite_INTERNAL and SetSprite_INTERNAL pair, while the colour
 * is a struct that travels by address through the INTERNAL_get_color and INTERNAL_set_color pair.
 * The public accessors only forward to these, so the engine signatures are kept in one place each.
 */
#include "ScriptingAPI/Graphics/SpriteRenderer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Graphics/Sprite.h"

namespace VornaEngine
{
Managed::Ref<Sprite> SpriteRenderer::GetSprite_INTERNAL()
{
    static Managed::InternalCall<Sprite*(SpriteRenderer*)> s_Call("VornaEngine.SpriteRenderer::GetSprite_INTERNAL()");
    return s_Call(this);
}

void SpriteRenderer::SetSprite_INTERNAL(Sprite* sprite)
{
    static Managed::InternalCall<void(SpriteRenderer*, Sprite*)> s_Call(
        "VornaEngine.SpriteRenderer::SetSprite_INTERNAL(VornaEngine.Sprite)");
    s_Call(this, sprite);
}

Color SpriteRenderer::GetColor()
{
    // The engine writes the colour into this local, which is then returned by value; changing the
    // result does not change the renderer until SetColor is called.
    Color color{};
    INTERNAL_get_color(color);
    return color;
}

void SpriteRenderer::SetColor(const Color& color)
{
    INTERNAL_set_color(color);
}

void SpriteRenderer::INTERNAL_get_color(Color& color)
{
    static Managed::InternalCall<void(SpriteRenderer*, Color*)> s_Call(
        "VornaEngine.SpriteRenderer::INTERNAL_get_color(VornaEngine.Color&)");
    s_Call(this, &color);
}

void SpriteRenderer::INTERNAL_set_color(const Color& color)
{
    // The managed signature spells the parameter `Color&` even for the setter, so the colour goes
    // by address here too, with const on the C++ side.
    static Managed::InternalCall<void(SpriteRenderer*, const Color*)> s_Call(
        "VornaEngine.SpriteRenderer::INTERNAL_set_color(VornaEngine.Color&)");
    s_Call(this, &color);
}
}

VORNA_CLASS_BEGIN(VornaEngine::SpriteRenderer, "VornaEngine", "SpriteRenderer", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("get_sprite", GetSpriteProperty);
    VORNA_NAMED_METHOD("set_sprite", SetSpriteProperty);
    VORNA_METHOD(GetSprite_INTERNAL);
    VORNA_METHOD(SetSprite_INTERNAL);
    VORNA_NAMED_METHOD("get_color", GetColor);
    VORNA_NAMED_METHOD("set_color", SetColor);
    VORNA_METHOD(INTERNAL_get_color);
    VORNA_METHOD(INTERNAL_set_color);
VORNA_CLASS_END
