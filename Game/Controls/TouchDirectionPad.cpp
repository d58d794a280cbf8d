#include "Game/Controls/TouchDirectionPad.h"

#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

Managed::Ref<TouchDirectionPad::Table> TouchDirectionPad::s_Names;

TouchDirectionPad* TouchDirectionPad::FindByName(System::String* name)
{
    return TouchNameTable<TouchDirectionPad>::Find(s_Names.Get(), name, &TouchDirectionPad::PadName);
}

void TouchDirectionPad::Construct()
{
    Horizontal = true;
    Vertical = true;
}

void TouchDirectionPad::Start()
{
    SetUseGUILayout(false);
    TouchControlUtil::RequireManager(*GetGameObject());
    if (HasStick() && !SourceStick->FixedOrigin)
        TouchControlUtil::Warn(GameNames::Controls::kPadStickNotFixed);
    TouchNameTable<TouchDirectionPad>::Register(s_Names, *this, &TouchDirectionPad::PadName);
    OnStarted();
}

void TouchDirectionPad::Update()
{
    if (HasStick())
        UpdateFromStick();
    else
        UpdateWithoutStick();
}

bool TouchDirectionPad::HasStick() const
{
    return VornaEngine::Object::OperatorBool(SourceStick.Get());
}

bool TouchDirectionPad::IsSet(int32_t mask) const
{
    return mask == 0 ? Directions == 0 : (Directions & mask) != 0;
}

void TouchDirectionPad::SetDirection(int32_t mask, bool on)
{
    if (IsSet(mask) == on)
        return;
    SetDirectionSilently(mask, on);
    OnDirectionChanged(mask, on);
}

void TouchDirectionPad::SetDirectionSilently(int32_t mask, bool on)
{
    Directions = on ? (Directions | mask) : (Directions & ~mask);
}

void TouchDirectionPad::UpdateFromStick()
{
    const float x = SourceStick->GetX();
    const float y = SourceStick->GetY();
    SetDirection(kRight, x > 0.0f && Horizontal);
    SetDirection(kLeft, x < 0.0f && Horizontal);
    SetDirection(kUp, y > 0.0f && Vertical);
    SetDirection(kDown, y < 0.0f && Vertical);
}

VORNA_CLASS_BEGIN(TouchDirectionPad, "", "TouchDirectionPad", GetGameAssembly, Managed::kClassPublic)
    c.Static("Names", &Self::s_Names);
    VORNA_FIELD(PadName).Public();
    VORNA_FIELD(SourceStick).Public();
    VORNA_FIELD(Horizontal).Public();
    VORNA_FIELD(Vertical).Public();
    VORNA_FIELD(Directions);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(IsSet);
    VORNA_METHOD(SetDirection);
    VORNA_METHOD(SetDirectionSilently);
    VORNA_METHOD(FindByName);
VORNA_CLASS_END
