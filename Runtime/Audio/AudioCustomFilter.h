// A script component with "OnAudioFilterRead" as a sound-layer DSP: the unit's read callback hands
// each block to the script on the mixer thread and takes the result back. The DSP sits in a
// source's wet group, on the listener's group, or is itself the sound of a source without a clip.
#pragma once

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AudioListener;
class AudioSource;

// A filter is either a source's sound or a listener's effect, never both.
extern const char* const kAudioCustomFilterSharedWarning;

// Releases the DSP of the behaviour's filter, if it has one (made again on the next request).
void ReleaseScriptFilterDSP(GameBehaviour& behaviour);

// Calls `function` with every script component of the game object, in component order.
template<class Function>
void ForEachScriptComponent(const GameObject& gameObject, Function function)
{
    for (size_t index = 0; index < gameObject.GetComponentCount(); ++index)
    {
        Vorna::Component& component = gameObject.GetComponentAtIndex(index);
        if (component.IsDerivedFromClassID(GameBehaviour::kClassID))
            function(static_cast<GameBehaviour&>(component));
    }
}

class AudioCustomFilter
{
public:
    explicit AudioCustomFilter(GameBehaviour* behaviour);
    virtual ~AudioCustomFilter();
    AudioCustomFilter(const AudioCustomFilter&) = delete;
    AudioCustomFilter& operator=(const AudioCustomFilter&) = delete;

    // Makes the DSP (bypassed until the script is enabled) unless audio is disabled.
    void Init();
    FMOD::DSP* GetOrCreateDSP();
    FMOD::DSP* GetDSP() const { return m_DSP; }
    // Stops the source that plays this DSP and releases it (the audio manager's shut-down keeps
    // the bypass for the restart first).
    void Cleanup();

    static FMOD::Result ReadCallback(FMOD::DSPState* state, float* in, float* out, uint32_t length, int32_t inChannels,
        int32_t outChannels);

    GameBehaviour* GetBehaviour() const { return m_Behaviour; }
    AudioSource* GetPlayingSource() const { return m_PlayingSource; }
    void SetPlayingSource(AudioSource* source) { m_PlayingSource = source; }
    AudioListener* GetListener() const { return m_Listener; }
    void SetListener(AudioListener* listener) { m_Listener = listener; }
    bool IsInCallback() const { return m_InCallback; }

    bool m_SavedBypassState = false;

private:
    ScriptingDomainPtr m_Domain = nullptr;
    FMOD::DSP* m_DSP = nullptr;
    GameBehaviour* m_Behaviour;
    bool m_InCallback = false;
    AudioSource* m_PlayingSource = nullptr;
    AudioListener* m_Listener = nullptr;
};
