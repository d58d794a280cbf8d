// The toolkit fixture's form report: on the first frame after the popup list and the input field
// have started (so their stored values are restored), it prints one console line,
// "ToolkitFixtureForm: track '<popup value>', name '<field value>'".
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

class UIInput;
class UIPopupList;

namespace BmxSamples
{
class ToolkitFixtureForm : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToolkitFixtureForm, VornaEngine::GameBehaviour)
public:
    void Update();

    Managed::Ref<UIPopupList> popupList;
    Managed::Ref<UIInput> input;
};
}
