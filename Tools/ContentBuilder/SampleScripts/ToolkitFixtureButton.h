// The toolkit fixture's button behaviour: the event camera's first OnClick on its object prints
// one console line, "ToolkitFixtureButton '<name>': clicked"; later clicks print nothing.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class ToolkitFixtureButton : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToolkitFixtureButton, VornaEngine::GameBehaviour)
public:
    void OnClick();

    bool clicked = false;
};
}
