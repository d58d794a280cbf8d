/*
 * Prints one console line for the first click its object receives. The clicked flag is set before
 * the print and nothing here clears it, so each later OnClick returns at once.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureButton.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"

namespace BmxSamples
{
void ToolkitFixtureButton::OnClick()
{
    if (clicked)
        return;
    clicked = true;
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    PrintConsole("ToolkitFixtureButton '%s': clicked\n", name.c_str());
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureButton, "BmxSamples", "ToolkitFixtureButton", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(clicked).Public();
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
