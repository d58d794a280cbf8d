/*
 * Starts the sound system from the project's settings, builds the channel groups that sounds play
 * through, and drives mixers, listeners and sources from the frame and fixed-step hooks. Those
 * objects hang on intrusive lists, with a separate list for sources waiting to start. Changed
 * settings, or a device that cannot be selected again, lead to a restart that closes the system,
 * opens it anew and gives clips, sources and script filters back to it. The manager can also exist
 * without a running system, which is why many methods test IsStarted first.
 */
#include "Runtime/Audio/AudioManager.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>

#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Platform/Video/MediaAudioStream.h"
#include "Platform/Video/MediaRunLoop.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioScriptBufferManager.h"
#include "Runtime/Audio/AudioScriptingClasses.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Audio/AudioFMODCallbacks.h"
#include "Runtime/Audio/AudioListener.h"
#include "Runtime/Audio/AudioPluginEnumeration.h"
#include "Runtime/Audio/AudioWWWStream.h"
#include "Runtime/Audio/mixer/AudioMixer.h"
#include "Runtime/Audio/mixer/AudioMixerGroup.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameBehaviourAudioFilter.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/PlayerStartup.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(AudioManager, s_AudioManagerTransfer);

const char* const kAudioManagerSourcePath = "Runtime/Audio/AudioManager.cpp";
// One static block shared with the mixer thread: the master DSP gets it as its effect data and
// counts the clock in it, while Update refreshes the sample rate and state flags.
AudioHostBlock s_AudioHostBlock;
// Zero means no override. This value and the initial output are read only when the system object
// is created, so setting them later has no effect on an existing system.
int32_t s_AudioMaximumSpeakerModeForTests = 0;
int32_t s_AudioInitialOutput = 0;

void InitializeAudioManagerClass()
{
    RegisterObjectTransferFunctions(AudioManager::kClassID, &s_AudioManagerTransfer);
}

void CleanupAudioManagerClass()
{
    RegisterObjectTransferFunctions(AudioManager::kClassID, nullptr);
}

// The master DSP: counts the DSP clock by every block it sees; the audio passes through untouched.
int AudioMasterDSPProcess(AudioPluginEffectState* state, float* in, float* out, uint32_t length, int32_t inChannels,
    int32_t)
{
    // The length counts frames, not samples: a stereo block of 1024 frames moves the clock by 1024
    // but copies 2048 floats.
    static_cast<AudioHostBlock*>(state->effectData)->dspClock += length;
    std::memcpy(out, in, size_t(length) * size_t(inChannels) * sizeof(float));
    return 0;
}

AudioPluginEffectDefinition MakeAudioMasterDSPDefinition()
{
    AudioPluginEffectDefinition definition = {};
    definition.structSize = sizeof(AudioPluginEffectDefinition);
    definition.paramStructSize = sizeof(AudioPluginParameterDefinition);
    // The structure starts zeroed and the last byte is left out of the copy, so the name is
    // terminated.
    std::strncpy(definition.name, "MasterDSP", sizeof(definition.name) - 1);
    definition.process = AudioMasterDSPProcess;
    return definition;
}

// Every object of a class that exists (the restart unloads and reloads clips and sources).
template<class T, class Function>
void ForEachAudioObject(Function function)
{
    // The objects are collected before the first call, so the function may change them freely but
    // must not destroy one that is still to come in the array.
    dynamic_array<Object*> objects(kMemAudioTemp);
    Object::FindObjectsOfType(T::kClassID, objects, false);
    for (Object* object : objects)
        function(static_cast<T&>(*object));
}

// The configuration handler: the script buffers follow the new buffer size and channel counts.
void AudioManagerReallocateScriptBuffers(bool)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->GetScriptBufferManager().AllocateBuffers();
}

// Walks a list of ListNode<T> elements; the function may unlink the element it is given.
template<class T, class Function>
void ForEachListed(ListElement& list, Function function)
{
    for (ListElement* node = list.next; node != &list;)
    {
        T* element = static_cast<ListNode<T>*>(node)->owner;
        // Stepping on before the call is what allows the current element to unlink itself.
        // Unlinking the following element from inside the function would leave the walk on a
        // detached node.
        node = node->next;
        function(*element);
    }
}

template<class Function>
void ForEachListedListener(ListElement& list, Function function)
{
    ForEachListed<AudioListener>(list, function);
}

bool AudioGUIDIsZero(const FMOD::GUID& guid)
{
    // A default-constructed GUID stands for no particular device: Reset stores it, and
    // SetOutputDevice answers it with driver 0.
    static const FMOD::GUID kZero;
    return std::memcmp(&guid, &kZero, sizeof(guid)) == 0;
}

bool AudioGUIDEquals(const FMOD::GUID& a, const FMOD::GUID& b)
{
    return std::memcmp(&a, &b, sizeof(a)) == 0;
}
} // namespace

IMPLEMENT_OBJECT_CLASS(AudioManager, &InitializeAudioManagerClass, nullptr, &CleanupAudioManagerClass)

AudioHostBlock& GetAudioHostBlock()
{
    return s_AudioHostBlock;
}

AudioManager::AudioManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode)
{
    // The heads have to be set up before anything joins or walks the lists, since each walk ends
    // when it comes back to its head.
    MakeEmptyList(m_Listeners);
    MakeEmptyList(m_Sources);
    MakeEmptyList(m_ScheduledSources);
    MakeEmptyList(m_Mixers);
    Reset();
    GetEngineCallbackRegistry().audioConfigurationChanged.Register(&AudioManagerReallocateScriptBuffers);
}

AudioManager::~AudioManager()
{
    GetEngineCallbackRegistry().audioConfigurationChanged.Unregister(&AudioManagerReallocateScriptBuffers);
    // Listeners and sources that outlive the manager must not reach its lists.
    for (ListElement* list : {&m_Listeners, &m_Sources, &m_ScheduledSources, &m_Mixers})
        while (!IsListEmpty(*list))
            list->next->RemoveFromList();
    if (m_ScriptBufferManager)
        VORNA_DELETE(m_ScriptBufferManager, kMemAudio);
}

template<class Function>
void AudioManager::ForEachLiveSource(Function function)
{
    for (ListElement* node = m_Sources.next; node != &m_Sources;)
    {
        AudioSource* source = static_cast<ListNode<AudioSource>*>(node)->owner;
        node = node->next;
        function(*source);
    }
}

void AudioManager::SetMaximumSpeakerModeForTests(int32_t maximum)
{
    s_AudioMaximumSpeakerModeForTests = maximum;
}

void AudioManager::SetInitialOutput(int32_t output)
{
    s_AudioInitialOutput = output;
}

void AudioManager::Reset()
{
    Super::Reset();
    m_Volume = 1.0f;
    m_RolloffScale = 1.0f;
    m_DopplerFactor = 1.0f;
    m_DefaultSpeakerMode = 2;
    // Zero for the sample rate or the buffer size means no preference; InitOutput then uses the
    // value the system reports.
    m_SampleRate = 0;
    m_DSPBufferSize = 0;
    m_VirtualVoiceCount = 512;
    m_RealVoiceCount = 32;
    m_SpatializerPlugin.clear();
    m_DisableAudio = false;
    m_VirtualizeEffects = true;
    m_RequestedDevice = FMOD::GUID();
    m_CurrentDevice = FMOD::GUID();
}

void AudioManager::CheckConsistency()
{
    // InitOutput calls this first, so out-of-range settings never reach the layer: a rate of
    // 192000 becomes 96000 and a real voice count of 0 becomes 1.
    m_Volume = std::clamp(m_Volume, 0.0f, 1.0f);
    m_RolloffScale = std::clamp(m_RolloffScale, 0.0f, 10.0f);
    m_DopplerFactor = std::clamp(m_DopplerFactor, 0.0f, 10.0f);
    m_DefaultSpeakerMode = std::clamp(m_DefaultSpeakerMode, 1, 7);
    m_SampleRate = std::clamp(m_SampleRate, 0, 96000);
    m_DSPBufferSize = std::clamp(m_DSPBufferSize, 0, 8192);
    m_VirtualVoiceCount = std::clamp(m_VirtualVoiceCount, 1, 4095);
    m_RealVoiceCount = std::clamp(m_RealVoiceCount, 1, 255);
}

bool AudioManager::ValidateFMODResult(FMOD::Result result, const char* message)
{
    if (result == FMOD::kResultOK)
        return true;
    // The text and code outlive the call; the system callback quotes the code when a changed
    // device cannot be selected.
    m_LastErrorText = FMOD::GetErrorText(result);
    m_LastErrorCode = result;
    const core::string text = core::string(message) + m_LastErrorText;
    LogMessage(text.c_str(), 0, kAudioManagerSourcePath, __LINE__, kLogModeError);
    return false;
}

void AudioManager::LogCallError(int line, const char* call, FMOD::Result result)
{
    const core::string text = FormatString("%s(%d) : Error executing %s (%s)", kAudioManagerSourcePath, line, call,
        FMOD::GetErrorText(result));
    LogMessage(text.c_str(), 0, kAudioManagerSourcePath, line, kLogModeError);
}

// Evaluates the call once, logs a failure with its line and source text, and carries on, for steps
// whose failure need not stop the rest. The do/while form makes it a single statement, so it can
// follow an if without braces.
#define AUDIO_CHECKED_CALL(call)                                                                                       \
    do                                                                                                                 \
    {                                                                                                                  \
        const FMOD::Result audioCallResult = (call);                                                                   \
        if (audioCallResult != FMOD::kResultOK)                                                                        \
            LogCallError(__LINE__, #call, audioCallResult);                                                            \
    } while (0)

void AudioManager::CopySettingsToActive()
{
    // The active settings record what the running system was started with; AwakeFromLoad compares
    // them with the stored settings to decide on a restart.
    m_Active.speakerMode = m_DefaultSpeakerMode;
    m_Active.sampleRate = m_SampleRate;
    m_Active.dspBufferSize = m_DSPBufferSize;
    m_Active.virtualVoiceCount = m_VirtualVoiceCount;
    m_Active.realVoiceCount = m_RealVoiceCount;
    m_Active.virtualizeEffects = m_VirtualizeEffects;
}

bool AudioManager::ActiveEqualsSettings() const
{
    // The virtualize-effects setting is left out of the comparison because AwakeFromLoad applies a
    // change of it to the running sources without a restart.
    return m_Active.sampleRate == m_SampleRate && m_Active.dspBufferSize == m_DSPBufferSize &&
           m_Active.speakerMode == m_DefaultSpeakerMode && m_Active.virtualVoiceCount == m_VirtualVoiceCount &&
           m_Active.realVoiceCount == m_RealVoiceCount;
}

bool AudioManager::InitFMOD()
{
    if (m_DisableAudio)
        return false;
    // A missing argument and one that is not a number both end up as level 0.
    const core::string debugLevel = GetCommandLineArgumentValue("fmoddebuglevel");
    FMOD::Debug_SetLevel(debugLevel.empty() ? 0u : uint32_t(std::atoi(debugLevel.c_str())));
    // CloseFMOD closes the system object but keeps it, so a restart skips this block and reuses
    // the object along with its memory and file callbacks.
    if (!m_FMODSystem)
    {
        // FMOD wants its memory callbacks installed before the first system is created.
        FMOD::Memory_Initialize(nullptr, 0, AudioFMODAlloc, AudioFMODRealloc, AudioFMODFree, 0xFFFFFFFFu);
        if (!ValidateFMODResult(FMOD::System_Create(&m_FMODSystem), "FMOD failed to initialize ... "))
            return false;
        if (s_AudioInitialOutput != 0)
            m_FMODSystem->setOutput(s_AudioInitialOutput);
        if (s_AudioMaximumSpeakerModeForTests > 0)
            m_FMODSystem->SetMaximumSpeakerModeForTests(s_AudioMaximumSpeakerModeForTests);
        m_FMODSystem->setFileSystem(AudioFMODFileOpen, AudioFMODFileClose, AudioFMODFileRead, AudioFMODFileSeek, -1);
    }
    uint32_t version = 0;
    AUDIO_CHECKED_CALL(m_FMODSystem->getVersion(&version));
    if (!InitOutput())
        return false;
    if (!ValidateFMODResult(m_FMODSystem->setStreamBufferSize(64000, 8), "FMOD failed to initialize ... "))
        return false;
    if (!ValidateFMODResult(m_FMODSystem->setCallback(AudioManagerSystemCallback), "FMOD failed to setup system callbacks ... "))
        return false;
    if (!ValidateFMODResult(m_FMODSystem->set3DRolloffCallback(AudioManagerRolloffCallback), "FMOD failed to setup channel callbacks ... "))
        return false;
    if (!ValidateFMODResult(m_FMODSystem->getMasterChannelGroup(&m_ChannelGroup_FMODMaster), "FMOD failed to setup channel groups ... "))
        return false;

    AudioHostBlock& host = s_AudioHostBlock;
    uint32_t bufferLength = 0;
    uint32_t high = 0;
    uint32_t low = 0;
    m_FMODSystem->getSoftwareFormat(&host.outputSampleRate, nullptr, nullptr, nullptr, nullptr, nullptr);
    m_FMODSystem->getDSPBufferSize(&bufferLength, nullptr);
    host.dspBufferLength = int32_t(bufferLength);
    m_FMODSystem->getDSPClock(&high, &low);
    // The 64-bit clock arrives as two halves: high 1 and low 5 give 4294967301. The master DSP
    // counts on from this value, so it is filled in before that DSP is made.
    host.dspClock = (uint64_t(high) << 32) | low;

    AudioPluginEffectRef master;
    master.Set(MakeAudioMasterDSPDefinition());
    m_MasterDSP = master.CreateDSP(m_FMODSystem, &host, nullptr, nullptr);
    if (m_MasterDSP)
        AUDIO_CHECKED_CALL(m_ChannelGroup_FMODMaster->addDSP(m_MasterDSP, NULL));

    const char* const kGroupMessage = "FMOD failed to setup channel groups ... ";
    if (!ValidateFMODResult(m_FMODSystem->createChannelGroup("FX_IgnoreVol", &m_ChannelGroup_FX_IgnoreVolume), kGroupMessage) ||
        !ValidateFMODResult(m_FMODSystem->createChannelGroup("FX_UseVol", &m_ChannelGroup_FX_UseVolume), kGroupMessage) ||
        !ValidateFMODResult(m_FMODSystem->createChannelGroup("NoFX_IgnoreVol", &m_ChannelGroup_NoFX_IgnoreVolume), kGroupMessage) ||
        !ValidateFMODResult(m_FMODSystem->createChannelGroup("NoFX_UseVol", &m_ChannelGroup_NoFX_UseVolume), kGroupMessage))
        return false;
    // The tree has two branches under the master: FX_IgnoreVol holding FX_UseVol, and
    // NoFX_IgnoreVol holding NoFX_UseVol. The listener volume is set on the two UseVol groups
    // only, so sounds placed directly on an IgnoreVol group escape it, while listener filters on
    // FX_IgnoreVol process both FX groups.
    if (!ValidateFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_FX_IgnoreVolume), kGroupMessage) ||
        !ValidateFMODResult(m_ChannelGroup_FX_IgnoreVolume->addGroup(m_ChannelGroup_FX_UseVolume), kGroupMessage) ||
        !ValidateFMODResult(m_ChannelGroup_FMODMaster->addGroup(m_ChannelGroup_NoFX_IgnoreVolume), kGroupMessage) ||
        !ValidateFMODResult(m_ChannelGroup_NoFX_IgnoreVolume->addGroup(m_ChannelGroup_NoFX_UseVolume), kGroupMessage))
        return false;
    RerouteSFXReverb();
    // InitOutput may have lowered the active speaker mode to the driver's. Copying the settings
    // again makes the record equal to them, so the next AwakeFromLoad does not restart over that
    // difference alone.
    CopySettingsToActive();
    m_SoundManager = VORNA_NEW(SoundManager, kMemAudio)();
    return true;
}

// Chooses output, speaker mode, buffer size, format and voice counts, and only then starts the
// system, because FMOD expects these before init. Several choices have a fallback, so an
// unsupported setting need not leave the player without a sound system.
bool AudioManager::InitOutput()
{
    CheckConsistency();
    int drivers = 0;
    if (!ValidateFMODResult(m_FMODSystem->getNumDrivers(&drivers), "FMOD failed to get number of drivers ... "))
        return false;
    // Tests and -audio-wav render through the loopback output; it is chosen before start-up.
    int32_t output = FMOD::kOutputAutodetect;
    m_FMODSystem->getOutput(&output);
    // Without a driver the no-sound output takes over and start-up can continue. Loopback needs no
    // device, so it is left alone.
    if (output != FMOD::kOutputLoopback && (drivers == 0 || m_DisableAudio))
        if (!ValidateFMODResult(m_FMODSystem->setOutput(FMOD::kOutputNoSound), "FMOD failed to initialize nosound device ... "))
            return false;
    int driver = 0;
    m_FMODSystem->getDriver(&driver);
    if (!ValidateFMODResult(m_FMODSystem->getDriverCaps(driver, &m_DriverCaps, nullptr, &m_ControlPanelSpeakerMode),
            "FMOD failed to get driver capabilities ... "))
        return false;
    CopySettingsToActive();
    // The driver's speaker mode caps the project's: a setting of 5 on a driver that reports 2 runs
    // as 2. Mode 7 is exempt from the cap.
    if (m_ControlPanelSpeakerMode < m_Active.speakerMode && m_Active.speakerMode != 7)
        m_Active.speakerMode = m_ControlPanelSpeakerMode;

    // The session bytes of the original output: built as before, not used by this output.
    uint8_t extraDriverData[8] = {};
    const PlayerSettings* settings = TryGetPlayerSettings();
    // Preparing for recording wins when both options are set, and absent settings give 1.
    const int32_t category = settings && settings->m_PrepareIOSForRecording ? 4 : settings && settings->m_OverrideIPodMusic ? 2 : 1;
    std::memcpy(extraDriverData, &category, 4);
    extraDriverData[5] = settings && settings->m_OverrideIPodMusic ? 0 : 1;

    FMOD::Result result = m_FMODSystem->setSpeakerMode(m_Active.speakerMode);
    if (result != FMOD::kResultOK)
    {
        LogMessage("FMOD could not set speaker mode to the one specified in the project settings. Falling back to stereo.", 0,
            kAudioManagerSourcePath, __LINE__, kLogModeWarning);
        result = m_FMODSystem->setSpeakerMode(FMOD::kSpeakerModeStereo);
    }
    if (!ValidateFMODResult(result, "FMOD failed to set speaker mode ... "))
        return false;

    int numBuffers = 0;
    // The layer's own buffer length is remembered once, before setDSPBufferSize replaces what the
    // layer reports. If it starts at 1024 and the project goes to 256 and back to 0, the
    // remembered 1024 returns; asking again would give 256.
    if (m_DefaultDSPBufferLength == 0)
    {
        uint32_t length = 0;
        m_FMODSystem->getDSPBufferSize(&length, nullptr);
        m_DefaultDSPBufferLength = int32_t(length);
    }
    if (!ValidateFMODResult(m_FMODSystem->getDSPBufferSize(nullptr, &numBuffers), "FMOD failed to get number of DSP buffers"))
        return false;
    const uint32_t bufferLength = uint32_t(m_DSPBufferSize ? m_DSPBufferSize : m_DefaultDSPBufferLength);
    if (!ValidateFMODResult(m_FMODSystem->setDSPBufferSize(bufferLength, numBuffers), "FMOD failed to set DSP Buffer size ... "))
        return false;

    int rate = 0;
    int32_t format = 0;
    int32_t resampler = 0;
    if (!ValidateFMODResult(m_FMODSystem->getSoftwareFormat(&rate, &format, nullptr, nullptr, &resampler, nullptr),
            "FMOD failed to get driver capabilities ... "))
        return false;
    // A rate the layer rejects as invalid is replaced by the one it already had, so a bad rate
    // alone does not fail the start-up.
    result = m_FMODSystem->setSoftwareFormat(m_Active.sampleRate ? m_Active.sampleRate : rate, format, 0, 8, resampler);
    if (result == FMOD::kErrInvalidParam)
        result = m_FMODSystem->setSoftwareFormat(rate, format, 0, 8, resampler);
    if (!ValidateFMODResult(result, "FMOD failed to get driver capabilities ... "))
        return false;
    // The real count bounds the voices mixed at once, while the virtual count given to init bounds
    // the channels that can be playing. With the defaults, 512 can play and 32 of them are mixed.
    if (!ValidateFMODResult(m_FMODSystem->setSoftwareChannels(m_RealVoiceCount), "FMOD failed to set software channel count ... "))
        return false;
    result = m_FMODSystem->init(m_VirtualVoiceCount, 0, extraDriverData);
    if (result != FMOD::kResultOK)
    {
        LogMessage("FMOD failed to initialize the output device, attempting to initialize the null output.", 0,
            kAudioManagerSourcePath, __LINE__, kLogModeError);
        // The second attempt runs on the no-sound output, so a broken device costs the sound but
        // not the system; only a failure here is returned to InitFMOD.
        m_FMODSystem->setOutput(FMOD::kOutputNoSound);
        result = m_FMODSystem->init(m_VirtualVoiceCount, 0, extraDriverData);
    }
    return ValidateFMODResult(result, "FMOD failed to initialize ... ");
}

// Finds the layer's reverb unit among the inputs of the master head's parent and hangs it two
// steps below the head instead, so the reverb passes through the master group's head like the rest
// of the mix. Without a parent or a target nothing is moved.
void AudioManager::RerouteSFXReverb()
{
    m_FMODSystem->update();
    FMOD::DSP* dspMaster = nullptr;
    FMOD::DSP* dspMasterParent = nullptr;
    FMOD::DSP* dspTarget = nullptr;
    AUDIO_CHECKED_CALL(m_ChannelGroup_FMODMaster->getDSPHead(&dspMaster));
    if (!dspMaster)
        return;
    AUDIO_CHECKED_CALL(dspMaster->getOutput(0, &dspMasterParent, NULL));
    AUDIO_CHECKED_CALL(dspMaster->getInput(0, &dspTarget, NULL));
    if (dspTarget)
        AUDIO_CHECKED_CALL(dspTarget->getInput(0, &dspTarget, NULL));
    if (!dspMasterParent || !dspTarget)
        return;
    int numInputs = 0;
    AUDIO_CHECKED_CALL(dspMasterParent->getNumInputs(&numInputs));
    for (int n = 0; n < numInputs; ++n)
    {
        FMOD::DSP* dspToBeRerouted = nullptr;
        AUDIO_CHECKED_CALL(dspMasterParent->getInput(n, &dspToBeRerouted, NULL));
        // The count was read before the loop, so once a unit has been moved a later index may find
        // nothing.
        if (!dspToBeRerouted)
            continue;
        char namebuf[32] = {};
        AUDIO_CHECKED_CALL(dspToBeRerouted->getInfo(namebuf, NULL, NULL, NULL, NULL));
        if (std::strcmp(namebuf, "SFX Reverb") != 0)
            continue;
        // The flags cut only the outputs; the inputs that feed the reverb stay connected.
        AUDIO_CHECKED_CALL(dspToBeRerouted->disconnectAll(false, true));
        AUDIO_CHECKED_CALL(dspTarget->addInput(dspToBeRerouted, NULL));
    }
}

// Takes down what was made on the system, users before the things they use: sources and filter
// DSPs, then mixers and groups, then the clips' sounds, and the system last. The system object is
// closed but not released, which lets InitFMOD start it again.
void AudioManager::CloseFMOD()
{
    if (!IsStarted())
        return;
    // Each script filter's bypass, for the restart to give back to its new DSP.
    ForEachAudioObject<GameBehaviour>([this](GameBehaviour& behaviour) {
        // The existing DSP is read rather than requested, so that shutting down does not create
        // one. This has to precede the releases below, after which no DSP is left to ask for its
        // bypass.
        const AudioCustomFilter* record = behaviour.GetAudioCustomFilter();
        FMOD::DSP* dsp = record != nullptr ? record->GetDSP() : nullptr;
        if (!dsp)
            return;
        AudioCustomFilter* customFilter = nullptr;
        FMOD::Result result = FMOD::kResultOK;
        AUDIO_CHECKED_CALL(result = dsp->getUserData((void**)&customFilter));
        if (result == FMOD::kResultOK && customFilter)
            AUDIO_CHECKED_CALL(result = dsp->getBypass(&customFilter->m_SavedBypassState));
    });
    ForEachAudioObject<AudioSource>([](AudioSource& source) { source.Cleanup(); });
    ForEachListedListener(m_Listeners, [](AudioListener& listener) { listener.ReleaseFilterDSPs(); });
    // Filters on neither a source nor a listener go too: no DSP may outlive the system it was made on.
    ForEachAudioObject<GameBehaviour>(&ReleaseScriptFilterDSP);
    ForEachListed<AudioMixer>(m_Mixers, [](AudioMixer& mixer) { mixer.ReleaseRuntime(); });
    FMOD::ChannelGroup** groups[] = {&m_ChannelGroup_FX_IgnoreVolume, &m_ChannelGroup_NoFX_IgnoreVolume,
        &m_ChannelGroup_FX_UseVolume, &m_ChannelGroup_NoFX_UseVolume};
    for (FMOD::ChannelGroup** group : groups)
    {
        // A start-up that stopped part way can leave some of the groups null.
        if (*group)
            (*group)->release();
        *group = nullptr;
    }
    if (m_MasterDSP)
        m_MasterDSP->release();
    m_MasterDSP = nullptr;
    // The master group belongs to the system, so it is only forgotten, not released. The null also
    // tells AwakeFromLoad that the system has to be started again.
    m_ChannelGroup_FMODMaster = nullptr;
    ForEachAudioObject<AudioClip>([](AudioClip& clip) { clip.UnloadSound(); });
    MediaAudioStream::ReleaseStreamsOn(m_FMODSystem);
    // The manager's destruction still reaches itself through the audio manager while it releases.
    if (m_SoundManager)
    {
        VORNA_DELETE(m_SoundManager, kMemAudio);
        m_SoundManager = nullptr;
    }
    m_FMODSystem->close();
}

void AudioManager::ShutdownReinitializeAndReload()
{
    if (!IsStarted())
        return;
    CloseFMOD();
    InitFMOD();
    // Clips come back before sources, so that a waking source can find its clip's sound on the new
    // system. Filters follow once the new channel groups exist.
    ForEachAudioObject<AudioClip>([](AudioClip& clip) { clip.ReloadFromDisk(); });
    ForEachAudioObject<AudioSource>([](AudioSource& source) { source.AwakeFromLoad(kAwakeFromLoadDefault); });
    ForEachListedListener(m_Listeners, [](AudioListener& listener) { listener.ApplyFilters(); });
    ForEachAudioObject<GameBehaviour>([this](GameBehaviour& script) {
        FMOD::DSP* dsp = GetOrCreateAudioFilterDSP(script);
        if (!dsp)
            return;
        const GameBehaviour* behaviour = &script;
        AudioCustomFilter* customFilter = nullptr;
        const FMOD::Result result = dsp->getUserData((void**)&customFilter);
        if (result == FMOD::kResultOK && customFilter)
        {
            // The new DSP gets back the bypass that CloseFMOD saved, so a filter that was switched
            // off before the restart stays off.
            AUDIO_CHECKED_CALL(dsp->setBypass(customFilter->m_SavedBypassState));
            return;
        }
        if (result != FMOD::kResultOK)
            LogCallError(__LINE__, "dsp->getUserData((void**)&customFilter)", result);
        // With no filter record to ask, the script's enabled state decides: a disabled script is
        // bypassed.
        AUDIO_CHECKED_CALL(dsp->setBypass(!behaviour->GetEnabled()));
    });
    // Raised here so that listeners to the change hear of the restart at once instead of at the
    // end of a later Update.
    m_ConfigurationChanged = true;
    NotifyConfigurationChanged();
}

void AudioManager::NotifyConfigurationChanged()
{
    if (!m_ConfigurationChanged)
        return;
    // Both flags are cleared before the callbacks run. A callback that changes the configuration
    // again raises them anew, and that change is then reported as its own.
    m_ConfigurationChanged = false;
    const bool deviceWasChanged = m_DeviceChanged;
    m_DeviceChanged = false;
    // The depth counts notifications in progress: the outer call sees 0 and a nested one 1, and
    // both go out; a third sees 2 and is logged instead. The count drops again on either path.
    if (m_NotificationDepth++ < 2)
    {
        GetEngineCallbackRegistry().audioConfigurationChanged.Invoke(deviceWasChanged);
        InvokeAudioConfigurationChangedScript(deviceWasChanged);
    }
    else
        LogMessage("It appears that OnAudioConfigurationChanged is being called recursively and therefore the calls have been "
                   "aborted after two recursions. Use the deviceWasChanged argument to only call AudioSettings.SetConfiguration "
                   "in response to device changes.",
            0, kAudioManagerSourcePath, __LINE__, kLogModeError);
    --m_NotificationDepth;
}

void AudioManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if (m_DisableAudio)
        return;
    // There are three cases: without a running system one is started, with matching settings only
    // the effects are refreshed, and with different settings the system restarts.
    if (!m_FMODSystem || !m_ChannelGroup_FMODMaster)
    {
        if (!m_ChannelGroup_FMODMaster)
            InitFMOD();
        m_ListenerPause = false;
        if (!IsStarted())
            return;
    }
    else if (ActiveEqualsSettings())
    {
        if (m_Active.virtualizeEffects != m_VirtualizeEffects)
            ForEachLiveSource([](AudioSource& source) { source.UpdateEffectsActivity(true); });
        m_Active.virtualizeEffects = m_VirtualizeEffects;
    }
    else
    {
        ShutdownReinitializeAndReload();
        if (!IsStarted())
            return;
    }
    // The new channel groups know nothing of the stored volume, so it is applied after every start
    // as well as after a plain settings change.
    SetListenerVolume(m_Volume);
    // A Doppler scale of 0 turns off the layer's own Doppler shift, and a distance factor of 1
    // makes one unit a metre.
    AUDIO_CHECKED_CALL(m_FMODSystem->set3DSettings(0.0f, 1.0f, m_RolloffScale));
}

void AudioManager::CleanupBeforeDestroy()
{
    if (m_FMODSystem)
    {
        // Closing comes first because it still needs the system object to release what was made on
        // it.
        CloseFMOD();
        m_FMODSystem->release();
        m_FMODSystem = nullptr;
    }
    m_SpatializerEffect.Reset();
    m_PluginEffects.clear();
    // Dropping the capacity to zero matters too, since GetAudioPluginEffectList takes zero
    // capacity to mean that it has not reserved yet.
    m_PluginEffects.shrink_to_fit();
    Super::CleanupBeforeDestroy();
}

void AudioManager::Update()
{
    if (IsStarted() && !IsListEmpty(m_Mixers))
    {
        const TimeManager& time = GetTimeManager();
        ForEachListed<AudioMixer>(m_Mixers, [&time](AudioMixer& mixer) {
            // Mode 0 follows the game's time scale; other modes use unscaled time, so those mixers
            // keep moving while the game is slowed or stopped.
            mixer.Update(mixer.m_UpdateMode == 0 ? time.GetDeltaTime() : float(time.GetUnscaledDeltaTime()));
        });
    }
    // Due sources join the live list here, before the walk below, so they get their first update
    // in the same frame.
    if (IsStarted())
        StartScheduledSources();
    // Listeners go before sources, so that sources work with this frame's listener position and
    // matrix rather than the last ones.
    ForEachListedListener(m_Listeners, [](AudioListener& listener) { listener.Update(); });
    if (!IsStarted())
        return;
    ForEachLiveSource([](AudioSource& source) { source.Update(); });
    // Plug-in units read these on the mixer thread while the frame changes them.
    int sampleRate = 0;
    m_FMODSystem->getSoftwareFormat(&sampleRate, nullptr, nullptr, nullptr, nullptr, nullptr);
    std::atomic_ref<int32_t>(s_AudioHostBlock.outputSampleRate).store(sampleRate, std::memory_order_relaxed);
    std::atomic_ref<uint32_t>(s_AudioHostBlock.stateFlags)
        .fetch_or(GetPlayerRunState() != 0 ? 3u : 1u, std::memory_order_relaxed);
    AUDIO_CHECKED_CALL(m_FMODSystem->update());
    // The system callback only asks for a reset, because it can run inside the update call above,
    // where the system cannot be torn down. The restart happens here, once that call has returned.
    if (m_ResetRequested)
    {
        m_ResetRequested = false;
        ShutdownReinitializeAndReload();
    }
    // Reports device changes noted by the callback. After a restart the flag is already clear, so
    // nothing is sent twice.
    NotifyConfigurationChanged();
}

void AudioManager::FixedUpdate()
{
    ForEachListedListener(m_Listeners, [](AudioListener& listener) { listener.FixedUpdate(); });
    ForEachLiveSource([](AudioSource& source) { source.FixedUpdate(); });
}

void AudioManager::AddAudioSource(AudioSource& source)
{
    source.m_LiveNode.RemoveFromList();
    // Inserting before the head means the tail, so sources update in the order they joined. The
    // removal above lets a source be added again without harm; it just moves to the end.
    source.m_LiveNode.InsertBefore(m_Sources);
}

void AudioManager::AddAudioMixer(AudioMixer& mixer)
{
    mixer.m_ManagerNode.RemoveFromList();
    mixer.m_ManagerNode.InsertBefore(m_Mixers);
}

void AudioManager::ReapplySourceRouting(const AudioMixer* mixer)
{
    ForEachLiveSource([mixer](AudioSource& source) {
        const AudioMixerGroup* group = source.GetOutputAudioMixerGroup();
        // A null mixer selects every live source; otherwise only sources whose output group
        // belongs to that mixer are routed again.
        if (!mixer || (group && group->GetAudioMixer() == mixer))
            source.ApplyOutputRouting();
    });
}

void AudioManager::RemoveAudioSource(AudioSource& source)
{
    source.m_LiveNode.RemoveFromList();
    // A pending start is dropped too, or StartScheduledSources would bring the removed source back
    // to life.
    source.m_ScheduledNode.RemoveFromList();
}

void AudioManager::ScheduleSource(AudioSource& source, double delay)
{
    source.m_ScheduledNode.RemoveFromList();
    // The sign carries the meaning: a positive value is a time on the DSP clock in seconds, a
    // negative one is a wait from now, and zero starts without a set tick. Scheduling a source
    // again replaces its earlier request.
    source.m_ScheduledDelay = delay;
    source.m_ScheduledNode.InsertBefore(m_ScheduledSources);
}

void AudioManager::UnscheduleSource(AudioSource& source)
{
    source.m_ScheduledNode.RemoveFromList();
}

bool AudioManager::IsSourceLive(const AudioSource& source) const
{
    return source.m_LiveNode.IsInList();
}

void AudioManager::StartScheduledSources()
{
    // The clock is read once for the whole batch, so sources with the same relative delay and rate
    // start on the same tick.
    const uint64_t dspClock = GetDSPClock();
    // Each source leaves the list before it starts: starting may end its channel and unschedule it.
    while (!IsListEmpty(m_ScheduledSources))
    {
        AudioSource& source = *static_cast<ListNode<AudioSource>*>(m_ScheduledSources.next)->owner;
        source.m_ScheduledNode.RemoveFromList();
        if (source.m_ScheduledDelay != 0.0)
        {
            int rate = 0;
            m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
            const uint64_t tick = ComputeScheduledStartTick(source.m_ScheduledDelay, dspClock, rate);
            // The layer takes the tick as two 32-bit halves: 4294967301 is passed as 1 and 5.
            if (SoundChannelInstance* instance = source.GetMainChannel().GetInstance())
                instance->setDelay(FMOD::kDelayDSPClockStart, uint32_t(tick >> 32), uint32_t(tick));
            source.m_HasScheduledStart = true;
        }
        AddAudioSource(source);
        // The 3D values are in place before the pause state is applied, so a channel let go there
        // does not start from a stale position.
        source.UpdateAllChannels3D();
        source.ApplyPauseState();
    }
}

AudioScriptBufferManager& AudioManager::GetScriptBufferManager()
{
    // Made on first use and deleted only in the destructor, so it survives restarts; the
    // configuration handler reallocates its buffers afterwards.
    if (!m_ScriptBufferManager)
        m_ScriptBufferManager = VORNA_NEW(AudioScriptBufferManager, kMemAudio)();
    return *m_ScriptBufferManager;
}

void AudioManager::AddAudioListener(AudioListener& listener)
{
    listener.m_ManagerNode.RemoveFromList();
    // Inserting before the first node puts the newest listener in front, where
    // GetActiveAudioListener picks it. Removing it first is essential: if it were already the
    // front node, it would otherwise be inserted before itself. In an empty list the first node is
    // the head, which works as well.
    listener.m_ManagerNode.InsertBefore(*m_Listeners.next);
}

void AudioManager::RemoveAudioListener(AudioListener& listener)
{
    listener.m_ManagerNode.RemoveFromList();
}

AudioListener* AudioManager::GetActiveAudioListener() const
{
    if (IsListEmpty(m_Listeners))
        return nullptr;
    return static_cast<ListNode<AudioListener>*>(m_Listeners.next)->owner;
}

int32_t AudioManager::GetAutomaticUpdateMode(const GameObject& gameObject)
{
    // The rigid body class lives above this module; it is found by its class identity.
    constexpr int32_t kRigidbodyClassID = 54;
    // The search covers the object and all its parents, because a body further up moves the object
    // in fixed steps too. Measuring such motion per frame would give an uneven velocity.
    for (const Transform* transform = gameObject.GetTransform(); transform != nullptr; transform = transform->GetParent())
    {
        if (transform->GetGameObject().QueryComponentByClassID(kRigidbodyClassID) != nullptr)
            return kVelocityUpdateFixed;
    }
    return kVelocityUpdateFrame;
}

uint64_t AudioManager::GetDSPClock() const
{
    if (!IsStarted())
        return 0;
    uint32_t high = 0;
    uint32_t low = 0;
    m_FMODSystem->getDSPClock(&high, &low);
    return (uint64_t(high) << 32) | low;
}

void AudioManager::SetListenerVolume(float volume)
{
    if (!IsStarted())
        return;
    AUDIO_CHECKED_CALL(m_ChannelGroup_FX_UseVolume->setVolume(volume));
    AUDIO_CHECKED_CALL(m_ChannelGroup_NoFX_UseVolume->setVolume(volume));
    // The value is recorded only when there were groups to apply it to; a call before start-up
    // leaves it unchanged.
    m_ListenerVolume = volume;
}

void AudioManager::SetListenerPause(bool pause)
{
    if (m_ListenerPause == pause)
        return;
    m_ListenerPause = pause;
    UpdatePauseState();
}

void AudioManager::SetPause(bool pause)
{
    if (m_PlayerPause == pause)
        return;
    m_PlayerPause = pause;
    UpdatePauseState();
}

bool AudioManager::IsAudioPaused(bool ignoreListenerPause) const
{
    // Only the listener's pause can be ignored; the player's pause holds in any case.
    return m_PlayerPause || (m_ListenerPause && !ignoreListenerPause);
}

void AudioManager::UpdatePauseState()
{
    if (!IsStarted())
        return;
    const uint64_t clock = GetDSPClock();
    const bool paused = m_ListenerPause || m_PlayerPause;
    // Zero marks that no pause is being timed. A second kind of pause arriving during the first
    // keeps the earlier start, and timing ends only when both are gone.
    if (paused && m_PauseStartTicks == 0)
        m_PauseStartTicks = clock;
    else if (!paused && m_PauseStartTicks != 0)
    {
        // A pause from tick 48000 to tick 96000 adds 48000 ticks to the total.
        m_AccumulatedPauseTicks += clock - m_PauseStartTicks;
        m_PauseStartTicks = 0;
    }
    ForEachLiveSource([](AudioSource& source) { source.ApplyPauseState(); });
}

uint64_t AudioManager::ComputeScheduledStartTick(double delay, uint64_t dspClock, int sampleRate) const
{
    // Absolute times are moved back by the time spent paused, because the DSP clock runs on during
    // a pause: a time of 2.0 at 48000 Hz with 24000 paused ticks gives 120000. A relative delay
    // counts from the given clock instead: -0.5 at clock 1000000 gives 1024000.
    if (delay > 0.0)
        return uint64_t(delay * sampleRate) + m_AccumulatedPauseTicks;
    return uint64_t(-delay * sampleRate) + dspClock;
}

SoundHandle::Instance* AudioManager::CreateFMODSoundFromWWW(IWWWStream* stream, int32_t audioType, int32_t format,
    int32_t frequency, int32_t channels, bool streaming, bool compressed)
{
    if (!IsStarted() || !stream)
        return nullptr;
    FMOD::CreateSoundExInfo exinfo;
    exinfo.numChannels = channels;
    exinfo.defaultFrequency = frequency;
    exinfo.format = format;
    exinfo.decodeBufferSize = 0x4000;
    exinfo.suggestedSoundType = audioType;
    exinfo.fileUserOpen = AudioWWWFileOpen;
    exinfo.fileUserClose = AudioWWWFileClose;
    exinfo.fileUserRead = AudioWWWFileRead;
    exinfo.fileUserSeek = AudioWWWFileSeek;
    // MPEG data is searched for its first valid frame, while for other types the tags are ignored.
    uint32_t mode = audioType == FMOD::kSoundTypeMPEG ? FMOD::kModeMPEGSearch : FMOD::kModeIgnoreTags;
    // Streaming wins over compressed when both are asked for.
    const uint32_t kind = streaming ? FMOD::kModeCreateStream : compressed ? FMOD::kModeCreateCompressedSample : FMOD::kModeCreateSample;
    mode |= kind | FMOD::kModeSoftware | FMOD::kMode3D | FMOD::kModeLoopOff;
    // Raw data has no header, so the format, rate and channel count given above are the only
    // description the layer has.
    if (audioType == FMOD::kSoundTypeRaw)
        mode |= FMOD::kModeOpenRaw;
    SoundHandle::Instance* instance = nullptr;
    // The stream pointer travels in the place of the file name, and the open callback set above
    // receives it as such. It is not text and must never be read as a path.
    const FMOD::Result result = CreateFMODSoundInstance(&instance, reinterpret_cast<const char*>(stream), mode, nullptr, 0, 0, &exinfo);
    if (result != FMOD::kResultOK)
    {
        m_LastErrorText = FMOD::GetErrorText(result);
        return nullptr;
    }
    return instance;
}

SoundHandle::Instance* AudioManager::CreateFMODSoundFromMovie(AudioClip* clip)
{
    if (!IsStarted() || !clip)
        return nullptr;
    FMOD::CreateSoundExInfo exinfo;
    // The sound's length is not known in advance, so the largest value makes it practically
    // endless: at 44100 bytes a second it lasts about 27 hours.
    exinfo.length = 0xFFFFFFFFu;
    exinfo.decodeBufferSize = 4096;
    exinfo.format = FMOD::kFormatPCM16;
    exinfo.defaultFrequency = 22050;
    exinfo.numChannels = 1;
    exinfo.pcmReadCallback = AudioClip::moviepcmread;
    // In this mode there is no file to open; the layer pulls its samples from the read callback
    // set above.
    const uint32_t mode = FMOD::kModeIgnoreTags | FMOD::kModeOpenUser | FMOD::kModeCreateStream | FMOD::kModeSoftware |
                          FMOD::kMode3D | FMOD::kModeLoopOff;
    SoundHandle::Instance* instance = nullptr;
    if (CreateFMODSoundInstance(&instance, nullptr, mode, clip, 0, 0, &exinfo) != FMOD::kResultOK)
        return nullptr;
    return instance;
}

void AudioManager::UpdateListenerAttributes(const FMOD::Vector& position, const FMOD::Vector& velocity, const FMOD::Vector& up,
    const FMOD::Vector& forward)
{
    if (IsStarted())
        AUDIO_CHECKED_CALL(m_FMODSystem->set3DListenerAttributes(0, &position, &velocity, &forward, &up));
}

int AudioManager::GetNumOutputDrivers()
{
    if (!IsStarted())
        return 0;
    int count = 0;
    AUDIO_CHECKED_CALL(m_FMODSystem->getNumDrivers(&count));
    return count;
}

void AudioManager::SetRequestedOutputDevice(const FMOD::GUID* guid)
{
    // Only notes the wish; switching the device is left to SetOutputDevice.
    m_RequestedDevice = guid ? *guid : FMOD::GUID();
}

// Finds the device by its GUID rather than its index, since indexes can shift when devices come
// and go. Returns true when the device is already in use or could be selected.
bool AudioManager::SetOutputDevice(const FMOD::GUID* guid)
{
    if (!m_FMODSystem)
        return false;
    if (!guid || AudioGUIDIsZero(*guid))
    {
        m_CurrentDevice = FMOD::GUID();
        return m_FMODSystem->setDriver(0) == FMOD::kResultOK;
    }
    int count = 0;
    int previous = 0;
    if (m_FMODSystem->getNumDrivers(&count) != FMOD::kResultOK || m_FMODSystem->getDriver(&previous) != FMOD::kResultOK)
        return false;
    char name[64];
    FMOD::GUID current;
    // The device is already selected, so neither change flag is raised and no notification
    // follows.
    if (m_FMODSystem->getDriverInfo(previous, name, sizeof(name), &current) == FMOD::kResultOK && AudioGUIDEquals(current, *guid))
        return true;
    for (int index = 0; index < count; ++index)
    {
        FMOD::GUID candidate;
        if (m_FMODSystem->getDriverInfo(index, name, sizeof(name), &candidate) != FMOD::kResultOK || !AudioGUIDEquals(candidate, *guid))
            continue;
        const FMOD::Result result = m_FMODSystem->setDriver(index);
        if (result == FMOD::kResultOK)
        {
            // Both flags are picked up by the next NotifyConfigurationChanged, which tells the
            // handlers that the device changed.
            m_ConfigurationChanged = true;
            m_DeviceChanged = true;
            m_CurrentDevice = *guid;
            return true;
        }
        // When the output cannot start on the device, the previous driver is put back and the
        // search ends. After other errors the remaining drivers are still tried.
        if (result == FMOD::kErrOutputInit)
        {
            m_FMODSystem->setDriver(previous);
            return false;
        }
    }
    return false;
}

dynamic_array<AudioPluginEffectRef>& AudioManager::GetAudioPluginEffectList()
{
    // With 1024 places reserved up front, adding effects does not move the existing ones until
    // that number is passed.
    if (m_PluginEffects.capacity() == 0)
        m_PluginEffects.reserve(1024);
    return m_PluginEffects;
}

const AudioPluginEffectRef* AudioManager::GetSpatializerDefinition()
{
    if (m_SpatializerPlugin.empty())
        return nullptr;
    dynamic_array<AudioPluginEffectRef> spatializers(kMemAudioTemp);
    EnumerateSpatializerEffects(spatializers);
    for (const AudioPluginEffectRef& effect : spatializers)
    {
        const char* name = effect.GetDefinition()->name;
        // The name is a fixed-size array that may lack a terminator, so the length is bounded by
        // the array.
        if (m_SpatializerPlugin == core::string(name, strnlen(name, sizeof(effect.GetDefinition()->name))))
        {
            // The search array is temporary, so the match is copied into a member. The returned
            // pointer stays valid, but a later call can change what it refers to.
            m_SpatializerEffect = effect;
            return &m_SpatializerEffect;
        }
    }
    return nullptr;
}

AudioManager& GetAudioManager()
{
    // Callers must know that the manager exists; code that may run without one uses the pointer
    // version.
    return *GetAudioManagerPtr();
}

AudioManager* GetAudioManagerPtr()
{
    return static_cast<AudioManager*>(GetManagerFromContext(kAudioManagerSlot));
}

FMOD::System* GetFMODSystem()
{
    AudioManager* manager = GetAudioManagerPtr();
    // Null also covers a manager whose system is not running, so callers need just one test.
    return manager && manager->IsStarted() ? manager->GetFMODSystem() : nullptr;
}

FMOD::ChannelGroup* GetChannelGroup_FX_IgnoreVolume()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetChannelGroup_FX_IgnoreVolume() : nullptr;
}

float AudioManagerRolloffCallback(FMOD::Channel* channel, float)
{
    // The mixer may call this off the main thread: the answer is what the source's 3D update stored.
    void* userData = nullptr;
    if (!channel || channel->getUserData(&userData) != FMOD::kResultOK)
        return 1.0f;
    const SoundChannelInstance* owner = SoundUserDataGeneric::OwnerOf<SoundChannelInstance>(userData);
    // Without an owner the answer is 1, no attenuation. Relaxed order is enough because this one
    // value is read on its own.
    return owner ? owner->m_DistanceAttenuation.load(std::memory_order_relaxed) : 1.0f;
}

FMOD::Result AudioManagerSystemCallback(FMOD::System* system, int32_t type, void*, void* commandData2)
{
    if (type == 7)
        return commandData2 ? FMOD::kErrInvalidParam : FMOD::kResultOK;
    if (type != 0)
        return FMOD::kResultOK;
    // The device list changing is the audio route changing (movies hear it).
    PostAudioRouteChange();
    int count = 0;
    AudioManager* manager = GetAudioManagerPtr();
    // With no device left there is nothing to switch to, so the current choice is kept until the
    // list changes again.
    if (system->getNumDrivers(&count) != FMOD::kResultOK || count == 0 || !manager)
        return FMOD::kResultOK;
    // A copy, because SetOutputDevice writes the member while it still reads the GUID it was
    // given.
    const FMOD::GUID device = manager->m_CurrentDevice;
    if (manager->SetOutputDevice(&device))
    {
        // Raised here as well, since SetOutputDevice can succeed through paths that leave the
        // flags alone.
        manager->m_ConfigurationChanged = true;
        manager->m_DeviceChanged = true;
        return FMOD::kResultOK;
    }
    const char* reason = manager->m_LastErrorCode ? FMOD::GetErrorText(manager->m_LastErrorCode) : "the device is no longer listed";
    const core::string text = FormatString("Default audio device was changed, but the audio system failed to initialize it (%s). "
                                           "Attempting to reset sound system.",
        reason);
    LogMessage(text.c_str(), 0, kAudioManagerSourcePath, __LINE__, kLogModeWarning);
    // Only a request: Update carries out the restart after the layer's own update has returned.
    manager->m_ResetRequested = true;
    return FMOD::kResultOK;
}

#undef AUDIO_CHECKED_CALL
