// A sample behaviour script of the start scene drawing immediate-mode GUI: a box, a label and a
// button in the top left corner; each click of the button prints one console line:
//   GUIPanel: 'Ride' clicked 1 time(s)
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class GUIPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GUIPanel, VornaEngine::GameBehaviour)
public:
    void OnGUI();

    int32_t m_Clicks;
};
}
