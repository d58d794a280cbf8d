/*
 * Turns a requested on/off value into stored state, visuals and callbacks. Clicks and property
 * writes enter through SetValue, which filters them and hands them to Set; Set asks the validator,
 * clears the rest of the group, stores the state, updates the sprite, announces and starts the
 * motion. Groups work over one static list kept by OnEnable and OnDisable, so a disabled toggle is
 * neither switched off by its group nor found by GetActiveToggle.
 */
#include "UIToolkit/Interaction/UIToggle.h"

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemAttributes.h"
#include "ScriptingAPI/Core/Application.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Transform.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/ActiveAnimation.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/UITweenBase.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::Object;

namespace
{
constexpr float kFadeSeconds = 0.15f;
constexpr int32_t kRightButtonTouch = -2;
}

Ref<UIToggle> UIToggle::current;
Ref<UIToggle::List> UIToggle::s_List;

UIToggle::List& UIToggle::GetList()
{
    if (!s_List)
        s_List = Managed::New<List>();
    return *s_List;
}

void UIToggle::Construct()
{
    onChange = Managed::New<EventDelegate::List>();
    legacyFunctionName = System::String::New("OnActivate");
}

// Once started, a request that would leave a group empty is dropped here: with group 2 and
// optionCanBeNone false, SetValue(false) does nothing. Set has no such test, which is how
// TurnOffGroup can switch members off.
void UIToggle::SetValue(bool value)
{
    if (!isStarted)
        startsActive = value;
    else if (group == 0 || value || optionCanBeNone)
        Set(value);
}

// Returns the first match in list order, or null when there is none; 0 searches the ungrouped
// toggles.
Ref<UIToggle> UIToggle::GetActiveToggle(int32_t wanted)
{
    List& toggles = GetList();
    for (int32_t i = 0; i < toggles.size; ++i)
        if (UIToggle* toggle = toggles[i].Get(); toggle != nullptr && toggle->group == wanted && toggle->isActive)
            return toggle;
    return nullptr;
}

void UIToggle::Set(bool state)
{
    // The validator is asked before anything is stored, so a veto leaves state, group and visuals
    // as they were. It is also asked when the group switches this toggle off.
    if (validator)
    {
        void* arguments[] = {&state};
        if (!Managed::UnboxAs<bool>(validator->Invoke(arguments)))
            return;
    }
    // Before Start both fields take the value and nothing is announced. This settles groups at
    // start-up: if A and B of group 1 are enabled with startsActive set and A starts first, its
    // Set(true) reaches B here, B's startsActive becomes false, and B then starts off.
    if (!isStarted)
    {
        isActive = state;
        startsActive = state;
        if (Object::OperatorBool(activeSprite.Get()))
            activeSprite->SetAlpha(ShownAlpha(state));
        return;
    }
    if (state == isActive)
        return;
    // The others go off before this one goes on. Outside an announcement, if A is on and B is set,
    // A's callbacks run first with current naming A, then B's with current naming B.
    if (group != 0 && state)
        TurnOffGroup();
    isActive = state;
    if (Object::OperatorBool(activeSprite.Get()))
    {
        if (!instantTween && XeloTools::GetActiveAndEnabled(this))
            TweenAlpha::Begin(activeSprite->GetGameObject().Get(), kFadeSeconds, ShownAlpha(state));
        else
            activeSprite->SetAlpha(ShownAlpha(state));
    }
    if (!current)
        Announce();
    PlayMotion(state);
}

// Callbacks may enable or disable toggles; a list of another size restarts the walk.
void UIToggle::TurnOffGroup()
{
    List& toggles = GetList();
    int32_t count = toggles.size;
    for (int32_t i = 0; i < count;)
    {
        Ref<UIToggle> other = toggles[i];
        if (other.Get() != this && other->group == group)
            other->Set(false);
        if (toggles.size != count)
        {
            // Members already off return early from Set, so starting over at 0 does not announce
            // them twice.
            count = toggles.size;
            i = 0;
        }
        else
            ++i;
    }
}

void UIToggle::Announce()
{
    // isActive is already stored, so callbacks can read the new value through current. The legacy
    // message is sent only when onChange holds no valid entry.
    current = this;
    if (EventDelegate::IsAnyValid(onChange.Get()))
        EventDelegate::InvokeAll(onChange.Get());
    else if (Object::OperatorBool(legacyReceiver.Get()) && legacyFunctionName && legacyFunctionName->GetLength() > 0)
        legacyReceiver->SendMessage(legacyFunctionName.Get(), Managed::Box(isActive).Get(), VornaEngine::kSendMessageDontRequireReceiver);
    current = nullptr;
}

void UIToggle::PlayMotion(bool state)
{
    const bool jump = instantTween || !XeloTools::GetActiveAndEnabled(this);
    const int32_t direction = state ? Forward : Reverse;
    Ref<ActiveAnimation> player;
    if (Object::OperatorBool(animator.Get()))
        player = ActiveAnimation::PlayOnAnimator(animator.Get(), nullptr, direction, ActiveAnimation::IgnoreInactive,
                                                 ActiveAnimation::NeverDeactivate);
    else if (Object::OperatorBool(activeAnimation.Get()))
        player = ActiveAnimation::Play(activeAnimation.Get(), nullptr, direction, ActiveAnimation::IgnoreInactive,
                                       ActiveAnimation::NeverDeactivate);
    else
    {
        if (tween)
            PlayTween(state, jump);
        return;
    }
    if (player && jump)
        player->JumpToEnd();
}

void UIToggle::PlayTween(bool state, bool jump)
{
    auto play = [&](UITweenBase& played) {
        // Play sets the direction; a jump then puts the factor at that direction's end, 1 for on
        // and 0 for off.
        played.Play(state);
        if (jump)
            played.SetTweenFactor(state ? 1.0f : 0.0f);
    };
    // Group 0 means this tween alone; another number takes in the tweens below that share it.
    if (tween->tweenGroup == 0)
    {
        play(*tween);
        return;
    }
    Ref<System::Array> tweens = tween->GetComponentsInChildrenDefault<UITweenBase>();
    for (int32_t i = 0; i < tweens->GetLength(); ++i)
        if (UITweenBase* member = static_cast<UITweenBase*>(tweens->GetRef(i)); member->tweenGroup == tween->tweenGroup)
            play(*member);
}

void UIToggle::OnEnable()
{
    GetList().Add(this);
}

void UIToggle::OnDisable()
{
    GetList().Remove(this);
}

void UIToggle::Start()
{
    if (legacyStartsOn)
    {
        legacyStartsOn = false;
        startsActive = true;
    }
    if (VornaEngine::Application::GetIsPlaying())
    {
        // The opposite value first, so that Set sees a change and applies the start at once.
        isActive = !startsActive;
        // isStarted has to be true before Set, which would otherwise only store the value.
        // instantTween is forced for this call so that sprite and motion go straight to their end
        // states, then restored.
        isStarted = true;
        const bool instant = instantTween;
        instantTween = true;
        Set(startsActive);
        instantTween = instant;
        return;
    }
    // Outside play mode the legacy references move into the current fields; one already assigned
    // there wins, and the legacy field is cleared either way.
    if (!Object::OperatorBool(activeSprite.Get()) && Object::OperatorBool(legacySprite.Get()))
        activeSprite = legacySprite;
    legacySprite = nullptr;
    if (!Object::OperatorBool(activeAnimation.Get()) && Object::OperatorBool(legacyAnimation.Get()))
        activeAnimation = legacyAnimation;
    legacyAnimation = nullptr;
    // The legacy receiver is kept while onChange has no valid entry, because Announce falls back
    // to it.
    if (EventDelegate::IsAnyValid(onChange.Get()))
    {
        legacyReceiver = nullptr;
        legacyFunctionName = nullptr;
    }
}

void UIToggle::OnClick()
{
    if (GetEnabled() && XeloTools::IsColliderEnabled(GetGameObject().Get()) && UICamera::currentTouchID != kRightButtonTouch)
        SetValue(!GetValue());
}

VORNA_CLASS_BEGIN(UIToggle::Validator, "", "Validator", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NESTED_IN(UIToggle);
    c.AbstractMethod<bool(bool)>("Invoke");
VORNA_CLASS_END

VORNA_CLASS_BEGIN(UIToggle, "", "UIToggle", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Interaction/Toggle");
    VORNA_CONSTRUCTOR(Construct);
    c.Static("list", &s_List);
    VORNA_STATIC_FIELD(current);
    VORNA_FIELD(group).Public();
    VORNA_FIELD(activeSprite).Public();
    VORNA_FIELD(invertSpriteState).Public();
    VORNA_FIELD(activeAnimation).Public();
    VORNA_FIELD(animator).Public();
    VORNA_FIELD(tween).Public();
    VORNA_FIELD(startsActive).Public();
    VORNA_FIELD(instantTween).Public();
    VORNA_FIELD(optionCanBeNone).Public();
    VORNA_FIELD(onChange).Public();
    VORNA_FIELD(validator).Public();
    VORNA_FIELD(legacySprite);
    VORNA_FIELD(legacyAnimation);
    VORNA_FIELD(legacyReceiver);
    VORNA_FIELD(legacyFunctionName);
    VORNA_FIELD(legacyStartsOn);
    // Run-time state, kept out of serialized data; Start sets both anew.
    VORNA_FIELD(isActive).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(isStarted).Flags(Managed::kFieldNotSerialized);
    VORNA_NAMED_METHOD("get_value", GetValue);
    VORNA_NAMED_METHOD("set_value", SetValue);
    VORNA_NAMED_METHOD("get_legacyValue", GetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_NAMED_METHOD("set_legacyValue", SetValue).Attribute<System::ObsoleteAttribute>("Use 'value' instead");
    VORNA_METHOD(GetActiveToggle);
    VORNA_METHOD(Set);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
