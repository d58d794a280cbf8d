/*
 * Picks one hint out of four parallel arrays, in which index k names the same step's object,
 * preference key and behaviour. The two classes have the same slots and share the free functions
 * MakeSlots and Refresh. The preferences are only read here, so a step moves on when its key has
 * been saved elsewhere and Refresh runs again.
 */
#include "Game/UI/StepHints.h"

#include "Game/GameClasses.h"
#include "Game/GameFind.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Behaviour.h"
#include "ScriptingAPI/Core/GameObject.h"

using gamerequire::Require;

namespace stephints
{
// Also the value that means no unfinished step was found, as it lies one past the last index.
constexpr int32_t kSteps = 4;

// Creates the arrays with empty slots; the entries have to be filled in before Refresh runs.
void MakeSlots(Managed::Ref<System::Array>& objects, Managed::Ref<System::Array>& keys, Managed::Ref<System::Array>& behaviours)
{
    objects = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(kSteps);
    keys = System::Array::NewOf<Managed::Ref<System::String>>(kSteps);
    behaviours = System::Array::NewOf<Managed::Ref<VornaEngine::Behaviour>>(kSteps);
}

// Shows the first step not done and hides the others; true when all are done.
bool Refresh(System::Array* objects, System::Array* keys, System::Array* behaviours)
{
    System::Array& keyList = Require(keys);
    int32_t first = kSteps;
    // The loop stops at the first key that reads 0 or is missing. With saved values 1, 0, 1, 0 the
    // result is index 1, and the later unfinished step waits.
    for (int32_t k = 0; k < kSteps && first == kSteps; ++k)
        if (CloudPrefs::GetIntWithDefault(static_cast<System::String*>(keyList.GetRef(k)), 0) == 0)
            first = k;
    // Goes through all four slots, so the step shown before is switched off in the same pass. When
    // first is 4 no index matches and everything is hidden. An empty object or behaviour slot
    // raises an error.
    for (int32_t k = 0; k < kSteps; ++k)
    {
        Require(static_cast<VornaEngine::GameObject*>(Require(objects).GetRef(k))).SetActive(k == first);
        Require(static_cast<VornaEngine::Behaviour*>(Require(behaviours).GetRef(k))).SetEnabled(k == first);
    }
    return first == kSteps;
}
}

void StepHintPanel::Construct()
{
    stephints::MakeSlots(stepObjects, stepKeys, stepBehaviours);
}

bool StepHintPanel::Refresh()
{
    return stephints::Refresh(stepObjects.Get(), stepKeys.Get(), stepBehaviours.Get());
}

void StepHintDisplay::Construct()
{
    stephints::MakeSlots(stepObjects, stepKeys, stepBehaviours);
}

void StepHintDisplay::Start()
{
    marker = gamefind::FindObject(GameNames::MenuSequence::kStepHintMarker);
    // Refresh stands first in the condition so that it runs whether or not the marker exists; the
    // marker is destroyed only if it was found and the steps are done.
    if (stephints::Refresh(stepObjects.Get(), stepKeys.Get(), stepBehaviours.Get()) && VornaEngine::Object::OperatorBool(marker.Get()))
        VornaEngine::Object::Destroy(marker.Get(), 0.0f);
}

VORNA_CLASS_BEGIN(StepHintPanel, "", "StepHintPanel", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FIELD(stepObjects).Public();
    VORNA_FIELD(stepKeys).Public();
    VORNA_FIELD(stepBehaviours).Public();
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(Refresh);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(StepHintDisplay, "", "StepHintDisplay", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FIELD(stepObjects).Public();
    VORNA_FIELD(stepKeys).Public();
    VORNA_FIELD(stepBehaviours).Public();
    VORNA_FIELD(marker);
    VORNA_METHOD(Start);
VORNA_CLASS_END
