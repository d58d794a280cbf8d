/*
 * Subscribes the script to a tap event on one control and a press event on another, and prints a
 * line naming the control that raised it. Start adds the handlers by method name; each handler
 * passes its sender to one shared printing helper.
 */
#include "Tools/ContentBuilder/SampleScripts/StickTaps.h"

#include "Game/Controls/TouchButton.h"
#include "Game/Controls/TouchControl.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace BmxSamples
{
namespace
{
// Makes a delegate of the handler type bound to the script's named method and appends it to the
// existing one. With no existing delegate the result is just the new one. The method is looked up
// by name and dereferenced, so it must be registered in the class block below.
template<class Handler>
Managed::Ref<Handler> StickTapsHandler(StickTaps& script, Handler* existing, const char* method)
{
    Managed::Ref<System::MulticastDelegate> added =
        System::MulticastDelegate::Create(Handler::StaticClass(), &script, *StickTaps::StaticClass().FindMethod(method));
    return Managed::Cast<Handler>(System::MulticastDelegate::Combine(existing, added.Get()).Get());
}

void StickTapsAnswer(VornaEngine::Component& control, const char* message)
{
    const core::string name = System::String::ToUTF8(control.GetGameObject()->GetName().Get());
    PrintConsole("StickTaps '%s': %s\n", name.c_str(), message);
}
}

void StickTaps::Start()
{
    // Combine returns the joined delegate instead of changing the old one, so the result is stored
    // back; listeners already on the event are kept.
    m_Stick->TapEvent = StickTapsHandler<TouchControlHandler>(*this, m_Stick->TapEvent.Get(), "OnTap");
    m_Button->PressedEvent = StickTapsHandler<TouchButtonHandler>(*this, m_Button->PressedEvent.Get(), "OnPressed");
}

void StickTaps::OnTap(TouchControl* stick)
{
    StickTapsAnswer(*stick, "double tap");
}

void StickTaps::OnPressed(TouchButton* button)
{
    StickTapsAnswer(*button, "pressed");
}
}

VORNA_CLASS_BEGIN(BmxSamples::StickTaps, "BmxSamples", "StickTaps", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_Stick).Public();
    VORNA_FIELD(m_Button).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(OnTap);
    VORNA_METHOD(OnPressed);
VORNA_CLASS_END
