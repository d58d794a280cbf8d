// RecordingStore: the samples of a demo run in memory, one track per tracked object (the index
// is the object's index in RunRecordTarget's list).
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class RecordingStore : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RecordingStore, VornaEngine::GameBehaviour)
public:
    // Tracks becomes count empty slots.
    void Allocate(int32_t count);

    Managed::Ref<System::Array> Tracks;
};
