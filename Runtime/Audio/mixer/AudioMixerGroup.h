// A group of a mixer's tree as the scene refers to it: its mixer and the identifier under which
// the mixer's constant lists it.
#pragma once

#include "Runtime/Audio/mixer/AudioMixerConstant.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/PPtr.h"

class AudioMixer;

class AudioMixerGroup : public NamedObject
{
    DECLARE_OBJECT_CLASS(AudioMixerGroup, NamedObject, 243)
public:
    AudioMixerGroup(MemoryLabel label, ObjectCreationMode mode) : NamedObject(label, mode) {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_AudioMixer, "m_AudioMixer");
        transfer.Transfer(m_GroupID, "m_GroupID");
    }

    AudioMixer* GetAudioMixer() const;
    const AudioMixerGUID& GetGroupID() const { return m_GroupID; }

    PPtr<AudioMixer> m_AudioMixer;
    AudioMixerGUID m_GroupID = {};
};
