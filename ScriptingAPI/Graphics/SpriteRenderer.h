// VornaEngine.SpriteRenderer: the renderer that draws one sprite with a tint colour.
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
    // Null when the renderer names no sprite.
    Managed::Ref<Sprite> GetSpriteProperty();
    // A null or destroyed sprite clears the reference.
    void SetSpriteProperty(Sprite* sprite);
    Color GetColor();
    void SetColor(const Color& color);
    void INTERNAL_get_color(Color& value);
    void INTERNAL_set_color(Color& value);
};
}
