// The global audio manager: starts the sound layer from the stored settings, builds the channel
// group tree and the master DSP that counts the DSP clock, keeps pause accounting, watches the
// output device and restarts the system when its configuration changes.
#pragma once

#include <cstdint>

#include "Platform/FMOD/FMODCommon.h"
#include "Runtime/Audio/AudioPluginEffect.h"
#include "Runtime/Audio/sound/SoundHandle.h"
#include "Runtime/Core/ListNode.h"
#include "Runtime/Core/GameManager.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AudioClip;
class AudioListener;
class AudioMixer;
class AudioScriptBufferManager;
class AudioSource;
class GameObject;
class IWWWStream;
class SoundManager;

// Read by plug-in effect instances; written only by the audio manager and its master DSP. The
// state flags and sample rate, which the manager's frame writes, are accessed as relaxed atomics.
struct AudioHostBlock
{
    uint64_t dspClock = 0;
    uint32_t stateFlags = 0;
    int32_t outputSampleRate = 0;
    int32_t dspBufferLength = 0;
};

AudioHostBlock& GetAudioHostBlock();

class AudioManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(AudioManager, GlobalGameManager, 11)
public:
    static constexpr uint32_t kVolumeMetaFlag = 0x800;

    AudioManager(MemoryLabel label, ObjectCreationMode mode);
    ~AudioManager() override;

    void Reset() override;
    void CheckConsistency() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    void CleanupBeforeDestroy() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_Volume, "m_Volume", kVolumeMetaFlag);
        transfer.Transfer(m_RolloffScale, "Rolloff Scale");
        transfer.Transfer(m_DopplerFactor, "Doppler Factor");
        transfer.Transfer(m_DefaultSpeakerMode, "Default Speaker Mode");
        transfer.Transfer(m_SampleRate, "m_SampleRate");
        transfer.Transfer(m_DSPBufferSize, "m_DSPBufferSize");
        transfer.Transfer(m_VirtualVoiceCount, "m_VirtualVoiceCount");
        transfer.Transfer(m_RealVoiceCount, "m_RealVoiceCount");
        transfer.Transfer(m_SpatializerPlugin, "m_SpatializerPlugin");
        transfer.Transfer(m_DisableAudio, "m_DisableAudio");
        transfer.Transfer(m_VirtualizeEffects, "m_VirtualizeEffects");
        transfer.Align();
    }

    // --- Start and stop ---
    bool InitFMOD();
    bool InitOutput();
    void CloseFMOD();
    void ShutdownReinitializeAndReload();
    bool ValidateFMODResult(FMOD::Result result, const char* message);
    bool IsStarted() const { return m_FMODSystem != nullptr && m_ChannelGroup_FMODMaster != nullptr; }

    // --- Per frame (from the audio module) ---
    void Update();
    void FixedUpdate();
    void NotifyConfigurationChanged();

    // --- Queries and requests ---
    FMOD::System* GetFMODSystem() const { return m_DisableAudio ? nullptr : m_FMODSystem; }
    SoundManager* GetSoundManager() const { return m_SoundManager; }
    FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume() const { return m_ChannelGroup_FX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_FX_UseVolume() const { return m_ChannelGroup_FX_UseVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_IgnoreVolume() const { return m_ChannelGroup_NoFX_IgnoreVolume; }
    FMOD::ChannelGroup* GetChannelGroup_NoFX_UseVolume() const { return m_ChannelGroup_NoFX_UseVolume; }
    uint64_t GetDSPClock() const;
    void SetListenerVolume(float volume);
    float GetListenerVolume() const { return m_ListenerVolume; }
    void SetListenerPause(bool pause);
    void SetPause(bool pause);
    bool IsAudioPaused(bool ignoreListenerPause) const;
    uint64_t GetAccumulatedPauseTicks() const { return m_AccumulatedPauseTicks; }
    void UpdateListenerAttributes(const FMOD::Vector& position, const FMOD::Vector& velocity, const FMOD::Vector& up,
        const FMOD::Vector& forward);

    // --- Listeners: the one enabled last is at the front and is the active one ---
    enum : int32_t
    {
        kVelocityUpdateFixed = 1,
        kVelocityUpdateFrame = 2,
    };
    void AddAudioListener(AudioListener& listener);
    void RemoveAudioListener(AudioListener& listener);
    AudioListener* GetActiveAudioListener() const;

    // --- Sources: the live list gets the per-frame hooks; a play waits in the scheduled list ---
    void AddAudioSource(AudioSource& source);
    // Out of the live and the scheduled lists.
    void RemoveAudioSource(AudioSource& source);
    // A positive delay is an absolute DSP time in seconds, a negative one seconds from now, 0 at once.
    void ScheduleSource(AudioSource& source, double delay);
    void UnscheduleSource(AudioSource& source);
    // Gives every scheduled source its start tick, moves it to the live list and starts it.
    void StartScheduledSources();
    bool IsSourceLive(const AudioSource& source) const;
    // Live sources whose output group belongs to `mixer` (every live source for null) route again.
    void ReapplySourceRouting(const AudioMixer* mixer);

    // --- Mixers: each is updated first in every frame ---
    void AddAudioMixer(AudioMixer& mixer);
    // The script buffer cache, made on first use.
    AudioScriptBufferManager& GetScriptBufferManager();
    // Fixed-step when a rigid body sits on the game object or an ancestor, else per frame.
    static int32_t GetAutomaticUpdateMode(const GameObject& gameObject);

    bool HasSpatializerPlugin() const { return !m_SpatializerPlugin.empty(); }
    // The spatializer effect the settings name, or null.
    const AudioPluginEffectRef* GetSpatializerDefinition();
    dynamic_array<AudioPluginEffectRef>& GetAudioPluginEffectList();
    int GetNumOutputDrivers();
    bool SetOutputDevice(const FMOD::GUID* guid);
    void SetRequestedOutputDevice(const FMOD::GUID* guid);
    // The start tick of a scheduled start: a positive delay is an absolute DSP time in seconds
    // (the paused ticks added), a negative one a delay in seconds from `dspClock`.
    uint64_t ComputeScheduledStartTick(double delay, uint64_t dspClock, int sampleRate) const;
    // A sound read from a download through its file callbacks, or null (the error text kept as the last error).
    SoundHandle::Instance* CreateFMODSoundFromWWW(IWWWStream* stream, int32_t audioType, int32_t format, int32_t frequency,
        int32_t channels, bool streaming, bool compressed);
    // An endless 16-bit mono stream at 22050 Hz that reads the clip's queued movie audio.
    SoundHandle::Instance* CreateFMODSoundFromMovie(AudioClip* clip);

    // --- Settings ---
    float m_Volume;
    float m_RolloffScale;
    float m_DopplerFactor;
    int32_t m_DefaultSpeakerMode;
    int32_t m_SampleRate;
    int32_t m_DSPBufferSize;
    int32_t m_VirtualVoiceCount;
    int32_t m_RealVoiceCount;
    core::string m_SpatializerPlugin;
    bool m_DisableAudio;
    bool m_VirtualizeEffects;

    // --- Run-time state ---
    struct ActiveConfiguration
    {
        int32_t speakerMode = 2;
        int32_t sampleRate = 0;
        int32_t dspBufferSize = 0;
        int32_t virtualVoiceCount = 512;
        int32_t realVoiceCount = 32;
        bool virtualizeEffects = false;
    };
    // Tests: the layer refuses speaker modes above this one (0 = no limit).
    static void SetMaximumSpeakerModeForTests(int32_t maximum);
    // The output a new sound system starts on (the loopback output for tests; 0 = the default).
    static void SetInitialOutput(int32_t output);

    ListElement m_Listeners;
    ListElement m_Sources;
    ListElement m_ScheduledSources;
    ListElement m_Mixers;
    AudioScriptBufferManager* m_ScriptBufferManager = nullptr;
    float m_ListenerVolume = 1.0f;
    bool m_ListenerPause = false;
    bool m_PlayerPause = false;
    FMOD::System* m_FMODSystem = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FMODMaster = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_FX_UseVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_IgnoreVolume = nullptr;
    FMOD::ChannelGroup* m_ChannelGroup_NoFX_UseVolume = nullptr;
    uint32_t m_DriverCaps = 0;
    int32_t m_ControlPanelSpeakerMode = 2;
    ActiveConfiguration m_Active;
    core::string m_LastErrorText;
    int32_t m_LastErrorCode = 0;
    uint64_t m_AccumulatedPauseTicks = 0;
    uint64_t m_PauseStartTicks = 0;
    int32_t m_DefaultDSPBufferLength = 0;
    bool m_ConfigurationChanged = false;
    bool m_DeviceChanged = false;
    bool m_ResetRequested = false;
    int32_t m_NotificationDepth = 0;
    FMOD::DSP* m_MasterDSP = nullptr;
    SoundManager* m_SoundManager = nullptr;
    dynamic_array<AudioPluginEffectRef> m_PluginEffects{kMemDynamicArray};
    // The spatializer handed out last; kept so the answer outlives the enumeration's array.
    AudioPluginEffectRef m_SpatializerEffect;
    FMOD::GUID m_RequestedDevice;
    FMOD::GUID m_CurrentDevice;

private:
    void CopySettingsToActive();
    bool ActiveEqualsSettings() const;
    void UpdatePauseState();
    void RerouteSFXReverb();
    void LogCallError(int line, const char* call, FMOD::Result result);
    template<class Function>
    void ForEachLiveSource(Function function);
};

AudioManager& GetAudioManager();
AudioManager* GetAudioManagerPtr();
FMOD::System* GetFMODSystem();
FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume();

// The 3D rolloff answer for a channel: its source's distance attenuation, 1 for other channels.
float AudioManagerRolloffCallback(FMOD::Channel* channel, float distance);
FMOD::Result AudioManagerSystemCallback(FMOD::System* system, int32_t type, void* commandData1, void* commandData2);
