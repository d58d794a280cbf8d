/*
 * Registers the serialization functions of AudioMixerGroup while its class is alive and resolves
 * the group's stored mixer reference to a plain pointer.
 */
#include "Runtime/Audio/mixer/AudioMixerGroup.h"

#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioMixerGroup, s_AudioMixerGroupTransfer);

void InitializeAudioMixerGroupClass()
{
    RegisterObjectTransferFunctions(AudioMixerGroup::kClassID, &s_AudioMixerGroupTransfer);
}

void CleanupAudioMixerGroupClass()
{
    // Passing null withdraws the table that InitializeAudioMixerGroupClass registered.
    RegisterObjectTransferFunctions(AudioMixerGroup::kClassID, nullptr);
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioMixerGroup, &InitializeAudioMixerGroupClass, nullptr, &CleanupAudioMixerGroupClass)

AudioMixer* AudioMixerGroup::GetAudioMixer() const
{
    return m_AudioMixer;
}
