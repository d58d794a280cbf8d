// The toolkit fixture's toggle callback: every announcement of the toggle on its object prints
// one console line, "ToolkitFixtureToggle '<name>': value=<true|false>" (the start's too).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class ToolkitFixtureToggle : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToolkitFixtureToggle, VornaEngine::GameBehaviour)
public:
    // Subscribes to the toggle before its Start announces the starting value.
    void Awake();
    void OnChange();
};
}
