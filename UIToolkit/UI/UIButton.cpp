/*
 * Adds sprite swapping, click callbacks and a collider-based enabled flag to the colour button it
 * derives from. InitTarget finds out whether the target widget shows sprites by name or by asset
 * and remembers the one on show as the normal sprite. From then on SetState lets the base store
 * and tint the state, then passes the matching sprite to ShowSprite or ShowSpriteAsset. The
 * enabled flag gates the drag and click handlers, and a static reference marks the button whose
 * callbacks are running.
 */
#include "UIToolkit/UI/UIButton.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/ManagedRuntime/SystemType.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UI2DSprite.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/UI/UISprite.h"

using Managed::Ref;
using System::String;
using VornaEngine::Object;

Ref<UIButton> UIButton::s_Current;

namespace UIButtonDetail
{
bool IsEmptyName(const String* name)
{
    return name == nullptr || name->GetLength() == 0;
}

bool SameName(const String* a, const String* b)
{
    // Two nulls count as the same name through the pointer test; a null and a real string do not.
    return a == b || (a != nullptr && b != nullptr && a->Equals(b));
}
}

void UIButton::Construct()
{
    clickCallbacks = Managed::New<EventDelegate::List>();
}

bool UIButton::GetIsEnabled()
{
    // Both flags must be on: a disabled component reports false whatever its collider says.
    return GetEnabled() && XeloTools::IsColliderEnabled(GetGameObject().Get());
}

void UIButton::SetIsEnabled(bool value)
{
    if (value == GetIsEnabled())
        return;
    // The 3D collider wins; the 2D one is looked up only when there is no live 3D one.
    if (Ref<VornaEngine::Collider> collider = GetComponent<VornaEngine::Collider>(); Object::OperatorBool(collider.Get()))
        collider->SetEnabled(value);
    else if (Ref<VornaEngine::Collider2D> collider2D = GetComponent<VornaEngine::Collider2D>(); Object::OperatorBool(collider2D.Get()))
        collider2D->SetEnabled(value);
    else
    {
        // With no collider to switch, the component's own flag takes the value, and the other
        // buttons on the object are not touched.
        SetEnabled(value);
        return;
    }
    // Buttons on one object share its collider, so each has to show the new state. Passing false
    // for instant lets the tints fade.
    Ref<System::Array> buttons = GetGameObject()->GetComponentsOfType(UIButtonColor::StaticClass().GetTypeObject());
    for (int32_t i = 0; i < buttons->GetLength(); ++i)
        if (UIButtonColor* button = Managed::As<UIButtonColor>(buttons->GetRef(i)))
            button->SetState(value ? Normal : Disabled, false);
}

void UIButton::InitTarget()
{
    // The base must run first because it fills targetWidget, which both casts below read.
    UIButtonColor::InitTarget();
    // A failed cast leaves null, and the later checks on these two fields decide whether sprites
    // are handled by name or by asset.
    spriteWidget = Managed::As<UISprite>(targetWidget.Get());
    spriteAssetWidget = Managed::As<UI2DSprite>(targetWidget.Get());
    // Whatever the widget shows at this moment becomes the normal sprite, so this has to run
    // before any state changes the picture.
    if (Object::OperatorBool(spriteWidget.Get()))
        normalSprite = spriteWidget->GetSpriteName();
    if (Object::OperatorBool(spriteAssetWidget.Get()))
        normalSpriteAsset = spriteAssetWidget->GetSpriteAsset();
}

void UIButton::OnEnable()
{
    if (!GetIsEnabled())
    {
        // The disabled look is applied at once, without a fade, and hover is not considered.
        SetState(Disabled, true);
        return;
    }
    // Before initialisation there is no state to bring up to date. Afterwards the button goes to
    // Hover or Normal, depending on whether the pointer is over it now.
    if (isInitialized)
        OnHover(UICamera::GetHoveredObject().Get() == GetGameObject().Get());
}

bool UIButton::DragHighlights()
{
    if (!GetIsEnabled())
        return false;
    UICamera::TouchRecord* touch = UICamera::currentTouch.Get();
    // Without highlightAnyDrag only a drag whose press began on this object counts; one that began
    // on a neighbour and passes over leaves the button as it is.
    return highlightAnyDrag || (touch != nullptr && touch->pressedObject.Get() == GetGameObject().Get());
}

void UIButton::OnDragOver()
{
    if (DragHighlights())
        UIButtonColor::OnDragOver();
}

void UIButton::OnDragOut()
{
    if (DragHighlights())
        UIButtonColor::OnDragOut();
}

void UIButton::OnClick()
{
    // The marker is static and shared by all buttons, so a click on a different button raised from
    // inside a callback is dropped too.
    if (s_Current || !GetIsEnabled())
        return;
    s_Current = this;
    EventDelegate::InvokeAll(clickCallbacks.Get());
    s_Current = nullptr;
}

void UIButton::SetState(int32_t newState, bool instant)
{
    // The base call comes first because it may run InitTarget, which sets the widgets tested
    // below. It returns early on an unchanged state, but the sprite choice here still runs.
    UIButtonColor::SetState(newState, instant);
    if (Object::OperatorBool(spriteWidget.Get()))
    {
        switch (newState)
        {
        case Normal: ShowSprite(normalSprite.Get()); break;
        // Only Hover falls back to the normal sprite. An empty pressed or disabled name is ignored
        // by ShowSprite, so going from Hover to Pressed without a pressed name keeps the hover
        // sprite on show.
        case Hover: ShowSprite(UIButtonDetail::IsEmptyName(hoverSpriteName.Get()) ? normalSprite.Get() : hoverSpriteName.Get()); break;
        case Pressed: ShowSprite(pressedSpriteName.Get()); break;
        case Disabled: ShowSprite(disabledSpriteName.Get()); break;
        default: break;
        }
    }
    else if (Object::OperatorBool(spriteAssetWidget.Get()))
    {
        switch (newState)
        {
        case Normal: ShowSpriteAsset(normalSpriteAsset.Get()); break;
        // The same fallback as for names: a missing hover asset shows the normal one, while a
        // missing pressed or disabled asset changes nothing.
        case Hover: ShowSpriteAsset(hoverSpriteAsset ? hoverSpriteAsset.Get() : normalSpriteAsset.Get()); break;
        case Pressed: ShowSpriteAsset(pressedSpriteAsset.Get()); break;
        case Disabled: ShowSpriteAsset(disabledSpriteAsset.Get()); break;
        default: break;
        }
    }
}

void UIButton::ShowSprite(String* name)
{
    // A sprite already on show is skipped, so the widget is not resized again either.
    if (!Object::OperatorBool(spriteWidget.Get()) || UIButtonDetail::IsEmptyName(name) ||
        UIButtonDetail::SameName(spriteWidget->GetSpriteName().Get(), name))
        return;
    spriteWidget->SetSpriteName(name);
    if (resizeToSprite)
        spriteWidget->SnapToPixels();
}

void UIButton::ShowSpriteAsset(VornaEngine::Sprite* sprite)
{
    // Assets are compared by identity, not by name.
    if (sprite == nullptr || !Object::OperatorBool(spriteAssetWidget.Get()) || spriteAssetWidget->GetSpriteAsset().Get() == sprite)
        return;
    spriteAssetWidget->SetSpriteAsset(sprite);
    if (resizeToSprite)
        spriteAssetWidget->SnapToPixels();
}

Ref<String> UIButton::GetNormalSprite()
{
    // The normal sprite is read from the widget, so it is unknown until InitTarget has run.
    if (!isInitialized)
        InitTarget();
    return normalSprite;
}

void UIButton::SetNormalSprite(String* name)
{
    if (!isInitialized)
        InitTarget();
    // Must be tested before normalSprite is overwritten. If the widget shows the old normal
    // sprite, the new one replaces it in any state, for instance in Hover without a hover sprite.
    if (Object::OperatorBool(spriteWidget.Get()) && !UIButtonDetail::IsEmptyName(normalSprite.Get()) &&
        UIButtonDetail::SameName(spriteWidget->GetSpriteName().Get(), normalSprite.Get()))
    {
        normalSprite = name;
        ShowSprite(name);
        XeloTools::EmptyHook(spriteWidget.Get());
        return;
    }
    normalSprite = name;
    // Another sprite is on show here, so outside Normal the new name is only stored and appears at
    // the next change to Normal.
    if (state == Normal)
        ShowSprite(name);
}

Ref<VornaEngine::Sprite> UIButton::GetNormalSpriteAsset()
{
    if (!isInitialized)
        InitTarget();
    return normalSpriteAsset;
}

void UIButton::SetNormalSpriteAsset(VornaEngine::Sprite* sprite)
{
    if (!isInitialized)
        InitTarget();
    // Two nulls match here, unlike in the name version: a widget without an asset and without a
    // normal asset takes the new one at once in any state.
    if (Object::OperatorBool(spriteAssetWidget.Get()) && spriteAssetWidget->GetSpriteAsset().Get() == normalSpriteAsset.Get())
    {
        normalSpriteAsset = sprite;
        ShowSpriteAsset(sprite);
        XeloTools::EmptyHook(spriteAssetWidget.Get());
        return;
    }
    normalSpriteAsset = sprite;
    if (state == Normal)
        ShowSpriteAsset(sprite);
}

VORNA_CLASS_BEGIN(UIButton, "", "UIButton", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Button");
    VORNA_FIELD(highlightAnyDrag).Public();
    VORNA_FIELD(hoverSpriteName).Public();
    VORNA_FIELD(pressedSpriteName).Public();
    VORNA_FIELD(disabledSpriteName).Public();
    VORNA_FIELD(hoverSpriteAsset).Public();
    VORNA_FIELD(pressedSpriteAsset).Public();
    VORNA_FIELD(disabledSpriteAsset).Public();
    VORNA_FIELD(resizeToSprite).Public();
    VORNA_FIELD(clickCallbacks).Public();
    // These four are runtime state that InitTarget reads from the target, so they are kept out of
    // the saved data.
    VORNA_FIELD(spriteWidget).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(spriteAssetWidget).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(normalSprite).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(normalSpriteAsset).Flags(Managed::kFieldNotSerialized);
    c.Static("current", &s_Current);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_isEnabled", GetIsEnabled).Override();
    VORNA_NAMED_METHOD("set_isEnabled", SetIsEnabled).Override();
    VORNA_METHOD(InitTarget).Override();
    VORNA_METHOD(OnEnable).Override();
    VORNA_METHOD(OnDragOver).Override();
    VORNA_METHOD(OnDragOut).Override();
    VORNA_METHOD(SetState).Override();
    VORNA_NAMED_METHOD("get_normalSprite", GetNormalSprite);
    VORNA_NAMED_METHOD("set_normalSprite", SetNormalSprite);
    VORNA_NAMED_METHOD("get_normalSprite2D", GetNormalSpriteAsset);
    VORNA_NAMED_METHOD("set_normalSprite2D", SetNormalSpriteAsset);
    VORNA_METHOD(ShowSprite);
    // Managed callers see two overloads named ShowSprite, one taking a string and one a sprite
    // asset.
    VORNA_NAMED_METHOD("ShowSprite", ShowSpriteAsset);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
