// TweenAlpha: tweens the alpha of the object's rect (a widget or a whole panel), else of its
// sprite renderer, else of its renderer's own material, else of the first rect below. Targets
// are looked up once; without one the alpha reads 1 and writes are dropped.
#pragma once

#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/SpriteRenderer.h"
#include "UIToolkit/Tween/UIValueTween.h"

class UIAnchoredRect;

class TweenAlpha : public UIValueTween<TweenAlpha>
{
    VORNA_CLASS(TweenAlpha, UITweenBase)
public:
    float GetValue();
    void SetValue(float alpha);
    void OnUpdate(float value, bool finished) override;
    static Managed::Ref<TweenAlpha> Begin(VornaEngine::GameObject* gameObject, float duration, float alpha);

    float from = 1.0f;
    float to = 1.0f;
    bool isCached = false;
    Managed::Ref<UIAnchoredRect> rect;
    Managed::Ref<VornaEngine::Material> material;
    Managed::Ref<VornaEngine::SpriteRenderer> spriteRenderer;

private:
    void FindTarget();
};
