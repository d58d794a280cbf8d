/*
 * Turns each tween factor into an alpha and applies it to a single target. OnUpdate blends the end
 * values and calls SetValue, while GetValue reads the current alpha back. Both accessors run
 * FindTarget on first use and then test the cached targets in the same order, so a read and a
 * write reach the same one.
 */
#include "UIToolkit/Tween/TweenAlpha.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIAnchoredRect.h"

using VornaEngine::Color;
using VornaEngine::Object;

void TweenAlpha::FindTarget()
{
    // Set before searching, so an object without a target isn't searched again on every access; a
    // component added later goes unnoticed while this stays true.
    isCached = true;
    rect = GetComponent<UIAnchoredRect>();
    spriteRenderer = GetComponent<VornaEngine::SpriteRenderer>();
    if (Object::OperatorBool(rect.Get()) || Object::OperatorBool(spriteRenderer.Get()))
        return;
    if (Managed::Ref<VornaEngine::Renderer> renderer = GetComponent<VornaEngine::Renderer>(); Object::OperatorBool(renderer.Get()))
        material = renderer->GetMaterial();
    // Also reached when a renderer exists but gives no material.
    if (!Object::OperatorBool(material.Get()))
        rect = GetComponentInChildrenDefault<UIAnchoredRect>();
}

float TweenAlpha::GetValue()
{
    if (!isCached)
        FindTarget();
    if (Object::OperatorBool(rect.Get()))
        return rect->GetAlpha();
    if (Object::OperatorBool(spriteRenderer.Get()))
        return spriteRenderer->GetColor().a;
    if (Object::OperatorBool(material.Get()))
        return material->GetMainColor().a;
    return 1.0f;
}

void TweenAlpha::SetValue(float alpha)
{
    if (!isCached)
        FindTarget();
    if (Object::OperatorBool(rect.Get()))
        rect->SetAlpha(alpha);
    else if (Object::OperatorBool(spriteRenderer.Get()))
    {
        // The whole colour is read, changed and written back, so red, green and blue keep their
        // values.
        Color color = spriteRenderer->GetColor();
        color.a = alpha;
        spriteRenderer->SetColor(color);
    }
    else if (Object::OperatorBool(material.Get()))
    {
        Color color = material->GetMainColor();
        color.a = alpha;
        material->SetMainColor(color);
    }
}

void TweenAlpha::OnUpdate(float value, bool)
{
    // The factor is clamped: from 0 to 1, a factor of 1.2 still gives 1, so an overshooting curve
    // stops at the end value.
    SetValue(VornaEngine::Mathf::LerpClamped(from, to, value));
}

Managed::Ref<TweenAlpha> TweenAlpha::Begin(VornaEngine::GameObject* gameObject, float duration, float alpha)
{
    return BeginTo(gameObject, duration, alpha);
}

VORNA_CLASS_BEGIN(TweenAlpha, "", "TweenAlpha", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Alpha");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(isCached);
    VORNA_FIELD(rect);
    VORNA_FIELD(material);
    VORNA_FIELD(spriteRenderer);
    RegisterValueTweenMethods(c, "get_alpha", "set_alpha", ValueTweenAssume::kWithout);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
