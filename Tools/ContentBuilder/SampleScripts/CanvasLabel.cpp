/*
 * A one-shot measurement at start that reads the Text component on the script's own object and
 * prints its ideal width, or says that there is nothing to measure.
 */
#include "Tools/ContentBuilder/SampleScripts/CanvasLabel.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
void CanvasLabel::Start()
{
    const core::string name = System::String::ToUTF8(GetGameObject()->GetName().Get());
    Managed::Ref<VornaEngine::UI::Text> text = GetComponent<VornaEngine::UI::Text>();
    // Without a Text component the line still names the object, so the label lacking one can be
    // found from the console.
    if (!VornaEngine::Object::OperatorBool(text.Get()))
    {
        PrintConsole("CanvasLabel '%s': no text to measure\n", name.c_str());
        return;
    }
    PrintConsole("CanvasLabel '%s': ideal width %.1f\n", name.c_str(), text->GetIdealWidth());
}
}

VORNA_CLASS_BEGIN(BmxSamples::CanvasLabel, "BmxSamples", "CanvasLabel", BmxSamples::GetSampleScriptsAssembly, Managed::kClassPublic)
    VORNA_METHOD(Start);
VORNA_CLASS_END
