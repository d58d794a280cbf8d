/*
 * Three separate scripts that drive toolkit widgets. The swatch and the panel copy a value every
 * frame, a colour or a position, while the hint runs a named coroutine that waits and then starts
 * an alpha tween. Its faded flag tells Restart whether that tween exists yet.
 */
#include "Game/Scene/MenuWidgetScripts.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "UIToolkit/Interaction/UIColorChooser.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;
namespace SceneNames = GameNames::SceneScripts;

void ColourSwatch::Update()
{
    if (!VornaEngine::Object::OperatorBool(widget.Get()))
        widget = GetComponent<UIWidget>();
    // With no current chooser the swatch keeps the colour it last had.
    if (VornaEngine::Object::OperatorBool(UIColorChooser::current.Get()))
        Require(widget).SetColor(UIColorChooser::current->value);
}

void DelayedFadeIn::Hide()
{
    Require(GetComponent<UIWidget>()).SetAlpha(0.0f);
}

void DelayedFadeIn::Start()
{
    Hide();
    StartCoroutineByName(System::String::New(SceneNames::kFadeRoutine).Get());
}

void DelayedFadeIn::Restart()
{
    // The flag is true only after FadeRoutine has stored the tween. Disabling it keeps a fade in
    // progress from raising the alpha that Hide is about to set to zero.
    if (faded)
        Require(alphaTween).SetEnabled(false);
    Hide();
    Managed::Ref<System::String> routine = System::String::New(SceneNames::kFadeRoutine);
    // Without this stop, a wait already under way would end first and fade the hint in too early.
    StopCoroutine(routine.Get());
    StartCoroutineByName(routine.Get());
}

Managed::Enumerator DelayedFadeIn::FadeRoutine()
{
    faded = false;
    co_yield VornaEngine::WaitForSeconds(kDelay);
    alphaTween = TweenAlpha::Begin(GetGameObject().Get(), kFadeSeconds, kAlpha);
    // Set when the fade begins, not when it ends: full alpha comes about 7 + 2.5 = 9.5 seconds
    // after the routine starts.
    faded = true;
}

void MenuPanelTweens::ShowFollowing(VornaEngine::GameObject* followed)
{
    followedObject = followed;
    Replay();
}

// The calls run in a different order for each tween: B ends disabled and reset to its start, while
// A is reset first and then played from there.
void MenuPanelTweens::Replay()
{
    UITweenBase& b = Require(tweenB);
    b.PlayForward();
    b.SetEnabled(false);
    b.ResetToStart();
    UITweenBase& a = Require(tweenA);
    a.SetEnabled(false);
    a.ResetToStart();
    a.PlayForward();
}

void MenuPanelTweens::Update()
{
    // Nothing to follow before the first entry is shown.
    if (VornaEngine::Object::OperatorBool(followedObject.Get()))
        Require(GetTransform()).SetPosition(Require(followedObject->GetTransform()).GetPosition());
}

VORNA_CLASS_BEGIN(ColourSwatch, "", "ColourSwatch", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(widget).Public();
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(DelayedFadeIn, "", "DelayedFadeIn", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(alphaTween);
    VORNA_FIELD(faded);
    VORNA_METHOD(Start);
    VORNA_METHOD(Restart);
    VORNA_NAMED_METHOD(SceneNames::kFadeRoutine, FadeRoutine);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(MenuPanelTweens, "", "MenuPanelTweens", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(followedObject);
    VORNA_FIELD(tweenA).Public();
    VORNA_FIELD(tweenB).Public();
    VORNA_METHOD(ShowFollowing);
    VORNA_METHOD(Replay);
    VORNA_METHOD(Update);
VORNA_CLASS_END
