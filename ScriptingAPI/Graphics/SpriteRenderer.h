// VornaEngine.SpriteRenderer: the renderer that draws a sprite, tinted by a colour.
#pragma once

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Renderer.h"

namespace VornaEngine
{
class Sprite;

class SpriteRenderer : public Renderer
{
    VORNA_CLASS(SpriteRenderer, Renderer)
public:
    // The managed accessors get_sprite and set_sprite bind to this pair. The _INTERNAL methods
    // they forward to are registered as well, under their own names, so renaming either set
    // changes the managed class.
    Managed::Ref<Sprite> GetSpriteProperty() { return GetSprite_INTERNAL(); }
    void SetSpriteProperty(Sprite* sprite) { SetSprite_INTERNAL(sprite); }
    Managed::Ref<Sprite> GetSprite_INTERNAL();
    void SetSprite_INTERNAL(Sprite* sprite);
    Color GetColor();
    void SetColor(const Color& color);
    void INTERNAL_get_color(Color& color);
    void INTERNAL_set_color(const Color& color);
};
}
