/*
 * Prints the toggle's value whenever it announces a change. Awake adds an entry for OnChange to
 * the toggle's own callback list, so the toggle must already be on the same object.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureToggle.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Interaction/UIToggle.h"

namespace BmxSamples
{
void ToolkitFixtureToggle::Awake()
{
    Managed::Ref<UIToggle> toggle = GetComponent<UIToggle>();
    Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    // The callback is bound by its name as a string, so renaming OnChange means changing this text
    // and the registration below too.
    entry->ConstructWithTarget(this, System::String::New("OnChange").Get());
    EventDelegate::AddEntry(toggle->onChange.Get(), entry.Get());
}

void ToolkitFixtureToggle::OnChange()
{
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    // The current toggle is the one making the announcement, so its value is meaningful only
    // during the callback.
    PrintConsole("ToolkitFixtureToggle '%s': value=%s\n", name.c_str(), UIToggle::GetCurrent()->GetValue() ? "true" : "false");
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureToggle, "BmxSamples", "ToolkitFixtureToggle", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Awake);
    VORNA_METHOD(OnChange);
VORNA_CLASS_END
