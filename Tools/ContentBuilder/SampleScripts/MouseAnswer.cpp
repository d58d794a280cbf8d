/*
 * Turns mouse messages into console lines through one shared helper, with two flags that thin out
 * the repeating ones.
 */
#include "Tools/ContentBuilder/SampleScripts/MouseAnswer.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"

using namespace Managed;

namespace BmxSamples
{
void MouseAnswer::Answer(const char* message)
{
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("MouseAnswer '%s': %s\n", name.c_str(), message);
}

void MouseAnswer::OnMousePress()
{
    // Rearms the drag line for this press: press, drag, drag, release, press, drag prints "drag"
    // twice, once for each press.
    m_Dragging = false;
    Answer("press");
}

void MouseAnswer::OnMouseClick()
{
    Answer("click");
}

void MouseAnswer::OnMouseRelease()
{
    Answer("release");
}

void MouseAnswer::OnMouseDrag()
{
    if (!m_Dragging)
        Answer("drag");
    m_Dragging = true;
}

void MouseAnswer::OnMouseOver()
{
    // The flag is still false on the first call of a hover, so only that call prints.
    if (!m_Hovering)
        Answer("over");
    m_Hovering = true;
}

void MouseAnswer::OnMouseExit()
{
    // Leaving the object rearms the "over" line for the next hover.
    m_Hovering = false;
    Answer("exit");
}

void MouseAnswer::OnMouseEnter()
{
    Answer("enter");
}
}

VORNA_CLASS_BEGIN(BmxSamples::MouseAnswer, "BmxSamples", "MouseAnswer", BmxSamples::GetSampleScriptsAssembly, kClassPublic)
    VORNA_METHOD(OnMousePress);
    VORNA_METHOD(OnMouseClick);
    VORNA_METHOD(OnMouseRelease);
    VORNA_METHOD(OnMouseDrag);
    VORNA_METHOD(OnMouseOver);
    VORNA_METHOD(OnMouseExit);
    VORNA_METHOD(OnMouseEnter);
VORNA_CLASS_END
