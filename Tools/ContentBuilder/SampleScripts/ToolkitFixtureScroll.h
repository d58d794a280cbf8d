// The toolkit fixture's scroll report: each time the scroll view on its object comes to rest
// after a drag, it prints one console line, "ToolkitFixtureScroll '<name>': stopped, bar
// value=<value>", the vertical bar's value to two decimals (0 with the content at its top, 1 at
// its bottom). Rests without a drag before them (the view settling at start) print nothing.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class ToolkitFixtureScroll : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ToolkitFixtureScroll, VornaEngine::GameBehaviour)
public:
    // Subscribes to the view's drag start and stop notifications.
    void Awake();
    void OnDragStarted() { dragged = true; }
    void OnStopped();

    bool dragged = false;
};
}
