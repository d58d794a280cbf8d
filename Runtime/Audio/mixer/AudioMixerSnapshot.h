// A snapshot of a mixer as the scene refers to it: its mixer and its index in the mixer's constant.
#pragma once

#include <cstdint>

#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"

class AudioMixer;

class AudioMixerSnapshot : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixerSnapshot, NamedObject, 245)
public:
    AudioMixerSnapshot(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_AudioMixer, "m_AudioMixer");
        transfer.Transfer(m_SnapshotIndex, "m_SnapshotIndex");
    }

    // Moves the mixer toward this snapshot over `seconds`; false without a mixer or audio.
    bool TransitionTo(float seconds);

    PPtr<AudioMixer> m_AudioMixer;
    int32_t m_SnapshotIndex = 0;
};
