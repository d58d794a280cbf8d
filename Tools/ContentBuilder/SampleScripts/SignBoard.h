// A sample behaviour script on the start scene's world: in Start it opens the on-screen keyboard
// on the rider's name, and once the keyboard is done it prints one console line with the text
// and whether it was cancelled:
//   SignBoard: name 'Rider 7' (cancelled false)
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/TouchScreenKeyboard.h"

namespace BmxSamples
{
class SignBoard : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SignBoard, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();

    Managed::Ref<VornaEngine::TouchScreenKeyboard> m_Keyboard;
};
}
