/*
 * Polls once a frame until the input field has started, then prints the popup's and the field's
 * values together. Both references must be set before the first Update, which reads through them.
 */
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixtureForm.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "UIToolkit/Interaction/UIInput.h"
#include "UIToolkit/Interaction/UIPopupList.h"

namespace BmxSamples
{
void ToolkitFixtureForm::Update()
{
    if (!input->started)
        return;
    const core::string track = System::String::ToUTF8(popupList->GetValue().Get());
    const core::string name = System::String::ToUTF8(input->GetValue().Get());
    PrintConsole("ToolkitFixtureForm: track '%s', name '%s'\n", track.c_str(), name.c_str());
    // Disabling the component ends the polling, which keeps the report to a single line.
    SetEnabled(false);
}
}

VORNA_CLASS_BEGIN(BmxSamples::ToolkitFixtureForm, "BmxSamples", "ToolkitFixtureForm", BmxSamples::GetSampleScriptsAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(popupList).Public();
    VORNA_FIELD(input).Public();
    VORNA_METHOD(Update);
VORNA_CLASS_END
