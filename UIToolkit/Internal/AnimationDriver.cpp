/*
 * Keeps a list of the enabled drivers and pushes their animated fields into the widget or panel on
 * the same object. OnEnable and OnDisable maintain the list, Start looks up the targets and copies
 * once, and CopyAll repeats the copy for the whole list. Subclasses supply Copy, and TakeTargets
 * where they need more than a widget.
 */
#include "UIToolkit/Internal/AnimationDriver.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using VornaEngine::Object;

Managed::Ref<AnimationDriver::List> AnimationDriver::s_Enabled;

AnimationDriver::List& AnimationDriver::Enabled()
{
    // Created on first use, so neither OnEnable nor CopyAll depends on an earlier setup step.
    if (!s_Enabled)
        s_Enabled = Managed::New<List>();
    return *s_Enabled;
}

void AnimationDriver::Start()
{
    TakeTargets();
    // Set after the lookup, because CopyAll skips drivers without this flag: an enabled driver may
    // be listed before its targets are known.
    started = true;
    Copy();
}

void AnimationDriver::OnEnable()
{
    Enabled().Add(this);
}

void AnimationDriver::OnDisable()
{
    Enabled().Remove(this);
}

void AnimationDriver::CopyAll()
{
    List& drivers = Enabled();
    for (int32_t i = 0; i < drivers.size; ++i)
        if (AnimationDriver* driver = drivers[i].Get(); Object::OperatorBool(driver) && driver->started)
            driver->Copy();
}

void AnimationDriver::TakeTargets()
{
    widget = GetComponent<UIWidget>();
}

void AlphaAnimationDriver::TakeTargets()
{
    // The base call finds the widget; without it only the panel would follow the alpha.
    AnimationDriver::TakeTargets();
    panel = GetComponent<UIPanel>();
}

// An object with both a widget and a panel gets the alpha on both.
void AlphaAnimationDriver::Copy()
{
    if (Object::OperatorBool(widget.Get()))
        widget->SetAlpha(alpha);
    if (Object::OperatorBool(panel.Get()))
        panel->SetAlpha(alpha);
}

void ColorAnimationDriver::Copy()
{
    if (Object::OperatorBool(widget.Get()))
        widget->SetColor(color);
}

void SizeAnimationDriver::Copy()
{
    if (!Object::OperatorBool(widget.Get()))
        return;
    // A width of 100.5 becomes 100 and 101.5 becomes 102.
    widget->SetWidth(VornaEngine::Mathf::RoundToInteger(size.x));
    widget->SetHeight(VornaEngine::Mathf::RoundToInteger(size.y));
}

VORNA_CLASS_BEGIN(AnimationDriver, "", "AnimationDriver", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassAbstract)
    VORNA_FIELD(widget).Flags(Managed::kFieldNotSerialized);
    VORNA_FIELD(started).Flags(Managed::kFieldNotSerialized);
    c.Static("enabledDrivers", &s_Enabled);
    VORNA_METHOD(Start);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_METHOD(TakeTargets).Virtual();
    // The base version copies nothing; the drivers below override it.
    VORNA_METHOD(Copy).Virtual();
    VORNA_METHOD(CopyAll);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(AlphaAnimationDriver, "", "AlphaAnimationDriver", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(alpha).Public();
    VORNA_FIELD(panel).Flags(Managed::kFieldNotSerialized);
    VORNA_METHOD(TakeTargets).Override();
    VORNA_METHOD(Copy).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ColorAnimationDriver, "", "ColorAnimationDriver", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(color).Public();
    VORNA_METHOD(Copy).Override();
VORNA_CLASS_END

VORNA_CLASS_BEGIN(SizeAnimationDriver, "", "SizeAnimationDriver", GetUIToolkitAssembly, Managed::kClassPublic)
    VORNA_FIELD(size).Public();
    VORNA_METHOD(Copy).Override();
VORNA_CLASS_END
