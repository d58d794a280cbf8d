/*
 * Swaps the sprite name of a target sprite to match the state of a button. The enabled state is
 * not stored here but read from the collider, and the hover state is asked of UICamera, so
 * UpdateImage can work out the resting image at any time. The hover and press messages set an
 * image directly, and releasing goes back through UpdateImage.
 */
#include "UIToolkit/Interaction/UIImageButton.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/XeloStrings.h"
#include "UIToolkit/UI/UIAtlas.h"
#include "UIToolkit/UI/UISprite.h"

using VornaEngine::Object;

bool UIImageButton::GetIsEnabled()
{
    Managed::Ref<VornaEngine::Collider> collider = GetComponent<VornaEngine::Collider>();
    // An object without a collider counts as disabled.
    return Object::OperatorBool(collider.Get()) && collider->GetEnabled();
}

void UIImageButton::SetIsEnabled(bool value)
{
    Managed::Ref<VornaEngine::Collider> collider = GetComponent<VornaEngine::Collider>();
    if (!Object::OperatorBool(collider.Get()) || collider->GetEnabled() == value)
        return;
    // The collider must change first, because UpdateImage reads the new state back from it.
    collider->SetEnabled(value);
    UpdateImage();
}

void UIImageButton::SetSprite(System::String* spriteName)
{
    Managed::Ref<UIAtlas> atlas = target->GetAtlas();
    // A name the atlas does not contain leaves the present sprite showing instead of blanking it.
    if (!Object::OperatorBool(atlas.Get()) || !atlas->FindSprite(spriteName))
        return;
    target->SetSpriteName(spriteName);
    // Comes after the name change so that snapping works on the new sprite.
    if (pixelSnap)
        target->SnapToPixels();
}

void UIImageButton::UpdateImage()
{
    if (!Object::OperatorBool(target.Get()))
        return;
    if (GetIsEnabled())
        SetSprite(UICamera::IsHovered(GetGameObject().Get()) ? hoverSprite.Get() : normalSprite.Get());
    else
        SetSprite(disabledSprite.Get());
}

void UIImageButton::OnEnable()
{
    // An assigned target is kept; the search runs only when there is none, and is tried again at
    // each enabling.
    if (!Object::OperatorBool(target.Get()))
        target = GetComponentInChildrenDefault<UISprite>();
    UpdateImage();
}

void UIImageButton::OnValidate()
{
    if (!Object::OperatorBool(target.Get()))
        return;
    Managed::Ref<System::String>* fields[] = {&normalSprite, &hoverSprite, &pressedSprite, &disabledSprite};
    // Only empty names are filled, with the sprite the target shows now, so names already chosen
    // survive. The array holds field addresses, so the assignment reaches the fields.
    for (Managed::Ref<System::String>* field : fields)
        if (XeloStrings::IsEmpty(field->Get()))
            *field = target->GetSpriteName();
}

void UIImageButton::OnHover(bool isOver)
{
    // A disabled button ignores hovering and keeps its disabled image.
    if (GetIsEnabled() && Object::OperatorBool(target.Get()))
        SetSprite(isOver ? hoverSprite.Get() : normalSprite.Get());
}

void UIImageButton::OnPress(bool pressed)
{
    if (pressed)
        SetSprite(pressedSprite.Get());
    else
        UpdateImage();
}

VORNA_CLASS_BEGIN(UIImageButton, "", "UIImageButton", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/UI/Image Button");
    VORNA_FIELD(target).Public();
    VORNA_FIELD(normalSprite).Public();
    VORNA_FIELD(hoverSprite).Public();
    VORNA_FIELD(pressedSprite).Public();
    VORNA_FIELD(disabledSprite).Public();
    VORNA_FIELD(pixelSnap).Public();
    // Registered under accessor names, so the pair acts as the property isEnabled.
    VORNA_NAMED_METHOD("get_isEnabled", GetIsEnabled);
    VORNA_NAMED_METHOD("set_isEnabled", SetIsEnabled);
    VORNA_METHOD(UpdateImage);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnValidate);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
VORNA_CLASS_END
