// RunRecordTarget: on the root of the rider-and-bike rig, the fixed list of objects a demo run
// records and plays: the root itself, then the named descendants in their fixed order. The
// order is the track order of every recording, so the recorder and the player share this list;
// it is filled on Awake, before either starts.
#pragma once

#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class RunRecordTarget : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RunRecordTarget, VornaEngine::GameBehaviour)
public:
    using TransformList = System::Collections::Generic::List<Managed::Ref<VornaEngine::Transform>>;

    void Awake() { CollectTargets(); }
    // A name that resolves to nothing adds a null entry, which the recorder and player refuse.
    void CollectTargets();
    // Pre-order depth-first search by exact object name, the root included; null when absent.
    static Managed::Ref<VornaEngine::Transform> FindDeep(VornaEngine::Transform* root, System::String* name);

    Managed::Ref<TransformList> Targets;
};
