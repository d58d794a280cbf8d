// An effect definition turned into a sound-layer unit description whose callbacks forward to the
// definition's functions; shared by reference count between the audio manager's list, the units
// made from it and whoever else keeps a reference.
#pragma once

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/AudioPluginInterface.h"

class AudioPluginEffect
{
public:
    explicit AudioPluginEffect(const AudioPluginEffectDefinition& definition);
    ~AudioPluginEffect();
    AudioPluginEffect(const AudioPluginEffect&) = delete;
    AudioPluginEffect& operator=(const AudioPluginEffect&) = delete;

    void AddReference() { ++m_ReferenceCount; }
    // Frees the effect when the last reference goes.
    void Release();
    const AudioPluginEffectDefinition& GetDefinition() const { return m_Definition; }
    FMOD::DSPDescription& GetDescription() { return m_Description; }
    int32_t GetReferenceCount() const { return m_ReferenceCount; }

private:
    FMOD::DSPDescription m_Description;
    AudioPluginEffectDefinition m_Definition;
    FMOD::DSPParameterDesc* m_Parameters = nullptr;
    int32_t m_ReferenceCount = 1;
};

// The handle everyone keeps: copying it takes a reference, destroying it drops one.
class AudioPluginEffectRef
{
public:
    AudioPluginEffectRef() = default;
    AudioPluginEffectRef(const AudioPluginEffectRef& other) { Assign(other); }
    AudioPluginEffectRef& operator=(const AudioPluginEffectRef& other)
    {
        Assign(other);
        return *this;
    }
    ~AudioPluginEffectRef() { Reset(); }

    void Set(const AudioPluginEffectDefinition& definition);
    void Assign(const AudioPluginEffectRef& other);
    void Reset();
    // A unit of this effect on `system`, or null (nothing of the instance is left behind then).
    FMOD::DSP* CreateDSP(FMOD::System* system, void* effectData, float* sideChainBuffer,
        AudioPluginSpatializerData** spatializerData) const;

    AudioPluginEffect* GetEffect() const { return m_Effect; }
    const AudioPluginEffectDefinition* GetDefinition() const { return m_Effect ? &m_Effect->GetDefinition() : nullptr; }

    AudioPluginEffect* m_Effect = nullptr;
    bool m_CreationFailed = false;
    bool m_Alive = true;
    int32_t m_BuiltInDSPType = 0;
};
