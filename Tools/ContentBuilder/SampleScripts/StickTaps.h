// A sample behaviour script beside the start scene's on-screen controls: it listens to the
// stick's double taps and the button's presses and prints one console line for each,
// "StickTaps '<stick>': double tap" and "StickTaps '<button>': pressed".
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

class TouchButton;
class TouchControl;

namespace BmxSamples
{
class StickTaps : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(StickTaps, VornaEngine::GameBehaviour)
public:
    void Start();
    void OnTap(TouchControl* stick);
    void OnPressed(TouchButton* button);

    Managed::Ref<TouchControl> m_Stick;
    Managed::Ref<TouchButton> m_Button;
};
}
