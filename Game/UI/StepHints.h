// The step hints: four saved steps (a cloud preference each, non-zero when done), of which only
// the first unfinished one shows its object and runs its behaviour; with all four done nothing
// shows. StepHintDisplay refreshes at start-up and then destroys the guide's marker when all are
// done; StepHintPanel refreshes whenever it is enabled.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"

namespace System
{
class Array;
}
namespace VornaEngine
{
class GameObject;
}

class StepHintPanel : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(StepHintPanel, VornaEngine::GameBehaviour)
public:
    // Four empty slots of each kind.
    void Construct();
    void OnEnable() { Refresh(); }
    // True when all four steps are done.
    bool Refresh();

    // Steps 1-4: the objects, the preference keys (texts) and the behaviours.
    Managed::Ref<System::Array> stepObjects;
    Managed::Ref<System::Array> stepKeys;
    Managed::Ref<System::Array> stepBehaviours;
};

class StepHintDisplay : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(StepHintDisplay, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();

    Managed::Ref<System::Array> stepObjects;
    Managed::Ref<System::Array> stepKeys;
    Managed::Ref<System::Array> stepBehaviours;
    Managed::Ref<VornaEngine::GameObject> marker;
};
