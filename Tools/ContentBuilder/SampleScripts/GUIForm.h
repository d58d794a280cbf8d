// A sample behaviour script of the start scene laying out immediate-mode GUI automatically: an
// area with a label, a text field, a slider and a button. A tap on the field opens the on-screen
// keyboard; a tap on the button prints the field's text and the slider's value once:
//   GUIForm: name 'Rider 7' speed 5
#pragma once

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

namespace BmxSamples
{
class GUIForm : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(GUIForm, VornaEngine::GameBehaviour)
public:
    void Construct();
    void OnGUI();

    Managed::Ref<System::String> m_Name;
    float m_Speed;
    bool m_Printed;
};
}
