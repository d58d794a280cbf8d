// UIButtonMessage: sends a named engine message to a target (or to the target and its active
// children) on one chosen pointer event; kept for scenes that still carry it.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

class UIButtonMessage : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UIButtonMessage, VornaEngine::GameBehaviour)
public:
    enum Trigger : int32_t
    {
        Click = 0,
        HoverIn = 1,
        HoverOut = 2,
        Press = 3,
        Release = 4,
        DoubleClick = 5,
    };

    void Start() { isStarted = true; }
    void OnEnable();
    void OnHover(bool isOver);
    void OnPress(bool isPressed);
    void OnSelect(bool isSelected);
    void OnClick();
    void OnDoubleClick();
    // The message goes with this component's object as argument; no receiver is required.
    void Send();

    Managed::Ref<VornaEngine::GameObject> target;
    Managed::Ref<System::String> functionName;
    int32_t trigger = Click;
    bool includeChildren = false;
    bool isStarted = false;
};
