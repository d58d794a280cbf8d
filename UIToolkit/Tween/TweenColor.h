// TweenColor: tweens the colour of the first target found on its object: a widget, else a
// sprite renderer, else the renderer's own material (main colour), else a light (switched off
// while the colour is near black), else the first widget below. Targets are looked up once.
#pragma once

#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "UIToolkit/Tween/UIValueTween.h"

class UIWidget;

class TweenColor : public UIValueTween<TweenColor>
{
    VORNA_CLASS(TweenColor, UITweenBase)
public:
    // Black without a target.
    VornaEngine::Color GetValue();
    void SetValue(const VornaEngine::Color& color);
    void OnUpdate(float value, bool finished) override;
    // Starts at the current colour; a duration of 0 or less applies the colour at once.
    static Managed::Ref<TweenColor> Begin(VornaEngine::GameObject* gameObject, float duration, const VornaEngine::Color& color);

    VornaEngine::Color from{1.0f, 1.0f, 1.0f, 1.0f};
    VornaEngine::Color to{1.0f, 1.0f, 1.0f, 1.0f};
    bool isCached = false;
    Managed::Ref<UIWidget> widget;
    Managed::Ref<VornaEngine::Material> material;
    Managed::Ref<VornaEngine::Light> light;
    Managed::Ref<VornaEngine::SpriteRenderer> spriteRenderer;

private:
    void FindTarget();
};
