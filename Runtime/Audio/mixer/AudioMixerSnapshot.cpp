/*
 * Connects the snapshot class to its serializer, registering the transfer functions at class
 * initialization and clearing them at cleanup, and passes a transition request on to the
 * referenced mixer with the stored index, or returns false when no mixer resolves.
 */
#include "Runtime/Audio/mixer/AudioMixerSnapshot.h"

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioMixerSnapshot, s_AudioMixerSnapshotTransfer);

void InitializeAudioMixerSnapshotClass()
{
    RegisterObjectTransferFunctions(AudioMixerSnapshot::kClassID, &s_AudioMixerSnapshotTransfer);
}

void CleanupAudioMixerSnapshotClass()
{
    RegisterObjectTransferFunctions(AudioMixerSnapshot::kClassID, nullptr);
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioMixerSnapshot, &InitializeAudioMixerSnapshotClass, nullptr, &CleanupAudioMixerSnapshotClass)

bool AudioMixerSnapshot::TransitionTo(float seconds)
{
    AudioMixer* mixer = m_AudioMixer;
    return mixer && mixer->TransitionToSnapshot(m_SnapshotIndex, seconds);
}
