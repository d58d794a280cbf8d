// RunMenuCloser: the run menu's close button; its click hands the ride back through the UI
// manager on the button's own object.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

class UIController;

class RunMenuCloser : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunMenuCloser, VornaEngine::GameBehaviour)
public:
    void Start();
    // The click operation.
    void Close();

    Managed::Ref<UIController> ui;
};
