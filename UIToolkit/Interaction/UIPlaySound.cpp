/*
 * Plays a sound clip when a message matching the trigger arrives. Hover, press, click and select
 * handlers ask GetCanPlay first, while OnEnable and OnDisable compare only the trigger. isOver
 * holds the last hover or press state, and the trigger decides which of the two it tracks.
 */
#include "UIToolkit/Interaction/UIPlaySound.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIButton.h"

void UIPlaySound::Play()
{
    XeloTools::PlayClip(audioClip.Get(), volume, pitch);
}

bool UIPlaySound::GetCanPlay()
{
    if (!GetEnabled())
        return false;
    Managed::Ref<UIButton> button = GetComponent<UIButton>();
    // Without a button nothing but the component's own enabled state can block the sound.
    return !VornaEngine::Object::OperatorBool(button.Get()) || button->GetIsEnabled();
}

void UIPlaySound::OnEnable()
{
    if (trigger == Enable)
        Play();
}

void UIPlaySound::OnDisable()
{
    if (trigger == Disable)
        Play();
}

void UIPlaySound::OnHover(bool over)
{
    // The state is stored before GetCanPlay is asked, so a hover refused then stays silent until
    // the pointer has left and come back.
    if (trigger == HoverIn)
    {
        if (isOver == over)
            return;
        isOver = over;
    }
    if (GetCanPlay() && ((over && trigger == HoverIn) || (!over && trigger == HoverOut)))
        Play();
}

void UIPlaySound::OnPress(bool pressed)
{
    if (trigger == Press)
    {
        if (isOver == pressed)
            return;
        isOver = pressed;
    }
    if (GetCanPlay() && ((pressed && trigger == Press) || (!pressed && trigger == Release)))
        Play();
}

void UIPlaySound::OnClick()
{
    if (GetCanPlay() && trigger == Click)
        Play();
}

void UIPlaySound::OnSelect(bool selected)
{
    // Selecting counts as hovering only with a controller, deselecting with any scheme. Only
    // HoverIn and HoverOut triggers can therefore sound here.
    if (GetCanPlay() && (!selected || UICamera::GetCurrentScheme() == UICamera::Controller))
        OnHover(selected);
}

VORNA_CLASS_BEGIN(UIPlaySound, "", "UIPlaySound", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Play Sound");
    VORNA_FIELD(audioClip).Public();
    VORNA_FIELD(trigger).Public();
    VORNA_FIELD(volume).Public();
    VORNA_FIELD(pitch).Public();
    VORNA_FIELD(isOver).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(Play);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnSelect);
    VORNA_NAMED_METHOD("get_canPlay", GetCanPlay);
VORNA_CLASS_END
