// A sample behaviour script on the start scene's crate: each mouse message it hears prints one
// console line, "MouseAnswer '<name>': <message>"; the over and drag messages, which come every
// frame, print once per hover and once per press.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"

namespace BmxSamples
{
class MouseAnswer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MouseAnswer, VornaEngine::GameBehaviour)
public:
    void OnMousePress();
    void OnMouseClick();
    void OnMouseRelease();
    void OnMouseDrag();
    void OnMouseOver();
    void OnMouseExit();
    void OnMouseEnter();

    bool m_Hovering;
    bool m_Dragging;

private:
    void Answer(const char* message);
};
}
