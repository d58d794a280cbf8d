// Three small menu helpers.
//
// DelayedComponentEnabler: switches on the toolkit button of its object two frames after start
// (the end of the first frame, then one more), so the menu's first touches do not reach it.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class UIButton;

class DelayedComponentEnabler : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(DelayedComponentEnabler, VornaEngine::GameBehaviour)
public:
    void Start() { Begin(); }
    void Begin();
    Managed::Enumerator EnableLater();
};

// PrefFlagResetter: writes 0 under the level-opened flag (a development aid; nothing calls it).
class PrefFlagResetter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PrefFlagResetter, VornaEngine::GameBehaviour)
public:
    static void ResetFlag();
};

// ButtonStateLogger: writes the state of the toolkit button on its object to the log.
class ButtonStateLogger : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ButtonStateLogger, VornaEngine::GameBehaviour)
public:
    void Start();
    void LogState();

    Managed::Ref<UIButton> button;
};
