/*
 * Blends two colours by the tween factor and writes the result to one cached target. GetValue and
 * SetValue share the lookup in FindTarget, which runs once and stops at the first match. Each
 * accessor then walks the cached references and uses the first that is set.
 */
#include "UIToolkit/Tween/TweenColor.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Graphics/Renderer.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Color;
using VornaEngine::Object;

void TweenColor::FindTarget()
{
    isCached = true;
    widget = GetComponent<UIWidget>();
    if (Object::OperatorBool(widget.Get()))
        return;
    spriteRenderer = GetComponent<VornaEngine::SpriteRenderer>();
    if (Object::OperatorBool(spriteRenderer.Get()))
        return;
    if (Managed::Ref<VornaEngine::Renderer> renderer = GetComponent<VornaEngine::Renderer>(); Object::OperatorBool(renderer.Get()))
    {
        // A renderer ends the search even when its material is null; the light and the widgets
        // below are then not tried.
        material = renderer->GetMaterial();
        return;
    }
    light = GetComponent<VornaEngine::Light>();
    if (!Object::OperatorBool(light.Get()))
        widget = GetComponentInChildrenDefault<UIWidget>();
}

Color TweenColor::GetValue()
{
    if (!isCached)
        FindTarget();
    if (Object::OperatorBool(widget.Get()))
        return widget->GetColor();
    // The material is tested before the sprite renderer, the reverse of the lookup order. This
    // changes nothing, because FindTarget stores at most one of the two.
    if (Object::OperatorBool(material.Get()))
        return material->GetMainColor();
    if (Object::OperatorBool(spriteRenderer.Get()))
        return spriteRenderer->GetColor();
    if (Object::OperatorBool(light.Get()))
        return light->GetColor();
    return Color::GetBlack();
}

void TweenColor::SetValue(const Color& color)
{
    if (!isCached)
        FindTarget();
    if (Object::OperatorBool(widget.Get()))
        widget->SetColor(color);
    else if (Object::OperatorBool(material.Get()))
        material->SetMainColor(color);
    else if (Object::OperatorBool(spriteRenderer.Get()))
        spriteRenderer->SetColor(color);
    else if (Object::OperatorBool(light.Get()))
    {
        light->SetColor(color);
        // The three channels are summed and alpha is ignored: 0.003 in each gives 0.009 and
        // switches the light off, 0.004 in each gives 0.012 and keeps it on. A later brighter step
        // switches it on again.
        light->SetEnabled(color.r + color.g + color.b > 0.01f);
    }
}

void TweenColor::OnUpdate(float value, bool)
{
    // The clamped blend keeps the colour between the two ends even when the curve overshoots.
    SetValue(Color::LerpClamped(from, to, value));
}

Managed::Ref<TweenColor> TweenColor::Begin(VornaEngine::GameObject* gameObject, float duration, const Color& color)
{
    return BeginTo(gameObject, duration, color);
}

VORNA_CLASS_BEGIN(TweenColor, "", "TweenColor", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Tween/Tween Color");
    VORNA_FIELD(from).Public();
    VORNA_FIELD(to).Public();
    VORNA_FIELD(isCached);
    VORNA_FIELD(widget);
    VORNA_FIELD(material);
    VORNA_FIELD(light);
    VORNA_FIELD(spriteRenderer);
    RegisterValueTweenMethods(c, "get_color", "set_color", ValueTweenAssume::kWith);
    VORNA_METHOD(Begin);
VORNA_CLASS_END
