// A script component with "OnAudioFilterRead" as a sound-layer DSP: the unit's read callback hands
// each block to the script on the mixer thread and takes the result back. The DSP sits in a
// source's wet group, on the listener's group, or is itself the sound of a source without a clip.
#pragma once

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class AudioListener;
class AudioSource;
class GameBehaviour;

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
    // Stops the source that plays this DSP, keeps the bypass for a restart and releases the DSP.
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
