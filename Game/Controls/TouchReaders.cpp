/*
 * Copies the state of an on-screen button, pad or stick into plain fields once per frame. Each
 * reader's Start binds its source through the shared BindSource, and its Update then reads that
 * source without testing it, so Start has to have found one first.
 */
#include "Game/Controls/TouchReaders.h"

#include "Game/Controls/TouchButton.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchControlUtil.h"
#include "Game/Controls/TouchDirectionPad.h"
#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

namespace touchreaders
{
// The source on the reader's own object when none is set; false (object destroyed) without one.
template<class Source>
bool BindSource(VornaEngine::GameBehaviour& reader, Managed::Ref<Source>& source)
{
    // A source set beforehand is kept; only a missing one is looked up, and the second test covers
    // a lookup that found nothing.
    if (!VornaEngine::Object::OperatorBool(source.Get()))
        source = reader.GetGameObject()->GetComponent<Source>();
    if (VornaEngine::Object::OperatorBool(source.Get()))
        return true;
    TouchControlUtil::DestroyWithError(reader.GetGameObject().Get(), GameNames::Controls::kReaderWithoutSource);
    return false;
}
}

void TouchButtonReader::Start()
{
    touchreaders::BindSource(*this, Button);
}

void TouchButtonReader::Update()
{
    // These are the button's values at the moment this Update runs, so a script that runs earlier
    // in the frame still sees the previous copy.
    Pressed = Button->Pressed;
    Forced = Button->Forced;
    HeldTime = Button->HeldTime;
}

void TouchPadReader::Start()
{
    touchreaders::BindSource(*this, Pad);
}

void TouchPadReader::Update()
{
    // The four directions are asked for separately but in one Update, so scripts reading the
    // fields see them change together.
    Up = Pad->GetUp();
    Down = Pad->GetDown();
    Left = Pad->GetLeft();
    Right = Pad->GetRight();
}

void TouchStickReader::Start()
{
    touchreaders::BindSource(*this, Stick);
}

void TouchStickReader::Update()
{
    // The fields are a one-way copy: writing to them does not reach the stick, and the next Update
    // overwrites them.
    X = Stick->GetX();
    Y = Stick->GetY();
    RawX = Stick->GetRawX();
    RawY = Stick->GetRawY();
    TapCount = Stick->get_TapCount();
}

VORNA_CLASS_BEGIN(TouchButtonReader, "", "TouchButtonReader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Button).Public();
    VORNA_FIELD(Pressed).Public();
    VORNA_FIELD(Forced).Public();
    VORNA_FIELD(HeldTime).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TouchPadReader, "", "TouchPadReader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Pad).Public();
    VORNA_FIELD(Up).Public();
    VORNA_FIELD(Down).Public();
    VORNA_FIELD(Left).Public();
    VORNA_FIELD(Right).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(TouchStickReader, "", "TouchStickReader", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(Stick).Public();
    VORNA_FIELD(X).Public();
    VORNA_FIELD(Y).Public();
    VORNA_FIELD(RawX).Public();
    VORNA_FIELD(RawY).Public();
    VORNA_FIELD(TapCount).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
