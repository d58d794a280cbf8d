/*
 * Passes engine calls on to the audio manager, which is looked up anew on each such call, so a
 * missing manager means that nothing is done. RegisterAudioModule puts creation and clean-up into
 * the engine's callback lists, and creation reads the command line to decide whether the module
 * records. When it does, the constructor switches the initial output, Update renders samples into
 * the file frame by frame, and the destructor finishes the file before it sets the output back.
 */
#include "Runtime/Audio/AudioModule.h"

#include <vector>

#include "Platform/FMOD/FMODSystem.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioCustomFilter.h"
#include "Runtime/Audio/AudioManager.h"
#include "Runtime/Audio/WWWAudio.h"
#include "Runtime/Player/WWW.h"
#include "Runtime/Audio/sound/SoundManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Utilities/CommandLine.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char* const kAudioModuleSourcePath = "Runtime/Audio/AudioModule.cpp";

void AudioModuleBeforeInitialize()
{
}

void AudioModuleCreateInterface()
{
    core::string recordingPath;
    if (HasCommandLineArgument("audio-wav"))
    {
        recordingPath = GetCommandLineArgumentValue("audio-wav");
        // A missing value is reported but does not stop start-up: the path stays empty and the
        // module is created without recording.
        if (recordingPath.empty())
            LogMessage("-audio-wav needs a file name; no sound is recorded.", 0, kAudioModuleSourcePath, __LINE__,
                kLogModeError);
    }
    SetAudioModule(VORNA_NEW(AudioModule, kMemAudio)(recordingPath));
}

void AudioModuleCleanup()
{
    // The global pointer is cleared before the delete, so code reached from the destructor does
    // not find a half-destroyed module.
    IAudio* module = GetAudioModule();
    SetAudioModule(nullptr);
    VORNA_DELETE(module, kMemAudio);
}
} // namespace

AudioModule::AudioModule(const core::string& recordingPath) : m_RecordingPath(recordingPath)
{
    // The recording output has to be chosen before the audio manager starts the sound system.
    if (!m_RecordingPath.empty())
        AudioManager::SetInitialOutput(FMOD::kOutputLoopback);
}

AudioModule::~AudioModule()
{
    FinishRecording();
    if (!m_RecordingPath.empty())
        AudioManager::SetInitialOutput(0);
}

void AudioModule::SetListenerPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetListenerPause(pause);
}

void AudioModule::SetPause(bool pause)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetPause(pause);
}

bool AudioModule::IsFormatSupportedByExtension(const char* extension)
{
    constexpr int32_t kAudioTypeMPEG = 13;
    const int32_t type = AudioClip::GetAudioTypeFromExtension(extension);
    return type != 0 && type != kAudioTypeMPEG;
}

void AudioModule::FixedUpdate()
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->FixedUpdate();
}

void AudioModule::Update()
{
    AudioManager* manager = GetAudioManagerPtr();
    if (!manager)
        return;
    manager->Update();
    if (SoundManager* sounds = manager->GetSoundManager())
        sounds->Update();
    // Recording comes after both updates, so the rendered samples can include this frame's
    // changes. Unscaled time keeps a changed time scale from stretching or shortening the file.
    if (!m_RecordingPath.empty())
        RecordFrameShare(GetTimeManager().GetUnscaledDeltaTime());
}

void AudioModule::RecordFrameShare(double seconds)
{
    FMOD::System* system = GetFMODSystem();
    // The negated comparison turns away NaN as well as zero and negative times; a NaN added to
    // m_OwedFrames would stay there for good.
    if (!system || m_RecordingFailed || !(seconds > 0.0))
        return;
    int rate = 0;
    int channels = 0;
    system->getSoftwareFormat(&rate, nullptr, &channels, nullptr, nullptr, nullptr);
    // The file is opened on the first recorded frame, not in the constructor, because its rate and
    // channel count come from the running sound system.
    if (!m_Recorder.IsOpen())
    {
        if (!m_Recorder.Open(m_RecordingPath.c_str(), rate, channels))
        {
            const core::string text = FormatString("-audio-wav could not open '%s' for writing.", m_RecordingPath.c_str());
            LogMessage(text.c_str(), 0, kAudioModuleSourcePath, __LINE__, kLogModeError);
            m_RecordingFailed = true;
            return;
        }
    }
    // Only whole blocks can be rendered, so the remainder is carried to later frames. If a block
    // held 1024 frames, 1/60 s at 48000 Hz would owe 800 and render nothing; the next frame would
    // owe 1600, render one block and keep 576.
    m_OwedFrames += seconds * rate;
    const uint32_t blocks = uint32_t(m_OwedFrames / FMOD::System::kBlockFrames);
    if (blocks == 0)
        return;
    m_OwedFrames -= double(blocks) * FMOD::System::kBlockFrames;
    std::vector<float> samples;
    if (system->renderBlocks(blocks, &samples) != FMOD::kResultOK || !m_Recorder.Append(samples.data(), samples.size()))
    {
        // A failed block is not retried: the flag stops further frames, while FinishRecording can
        // still complete a recorder that is open.
        LogMessage("-audio-wav could not write the rendered sound.", 0, kAudioModuleSourcePath, __LINE__, kLogModeError);
        m_RecordingFailed = true;
    }
}

void AudioModule::FinishRecording()
{
    if (m_Recorder.IsOpen() && !m_Recorder.Finish())
        LogMessage("-audio-wav could not finish the recording.", 0, kAudioModuleSourcePath, __LINE__, kLogModeError);
    // The flag also marks a finished recording. Without it, a later frame could find the recorder
    // closed and open the same path again.
    m_RecordingFailed = true;
}

AudioClip* AudioModule::CreateAudioClipFromWWW(WWW& www, bool stream, bool compressed, int32_t audioType)
{
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (!clip)
        return nullptr;
    www.SetAttachedObject(clip);
    WWWAudio* download = VORNA_NEW(WWWAudio, kMemAudio)(www);
    // After a successful InitStream the download is no longer this method's to free. When the clip
    // refuses it, both objects are destroyed here, so the caller has nothing to clean up on null.
    if (clip->InitStream(download, www.GetUrl(), nullptr, stream, compressed, audioType))
        return clip;
    VORNA_DELETE(download, kMemAudio);
    DestroySingleObject(clip);
    return nullptr;
}

FMOD::DSP* AudioModule::GetOrCreateFilterDSP(AudioCustomFilter* filter)
{
    return filter ? filter->GetOrCreateDSP() : nullptr;
}

AudioCustomFilter* AudioModule::CreateAudioCustomFilter(GameBehaviour* behaviour)
{
    return VORNA_NEW(AudioCustomFilter, kMemAudio)(behaviour);
}

void AudioModule::DestroyAudioCustomFilter(AudioCustomFilter* filter)
{
    if (filter)
        VORNA_DELETE(filter, kMemAudio);
}

FMOD::DSP* AudioModule::GetFilterDSP(AudioCustomFilter* filter)
{
    return filter ? filter->GetDSP() : nullptr;
}

int32_t AudioModule::SetDSPBypass(FMOD::DSP* dsp, bool bypass)
{
    return dsp ? dsp->setBypass(bypass) : FMOD::kErrInvalidParam;
}

void AudioModule::AwakeAudioManager(int32_t awakeMode)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->AwakeFromLoad(awakeMode);
}

bool AudioModule::SetOutputDevice(const FMOD::GUID* guid)
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager && manager->SetOutputDevice(guid);
}

void AudioModule::SetRequestedOutputDevice(const FMOD::GUID* guid)
{
    if (AudioManager* manager = GetAudioManagerPtr())
        manager->SetRequestedOutputDevice(guid);
}

int AudioModule::GetNumOutputDrivers()
{
    AudioManager* manager = GetAudioManagerPtr();
    return manager ? manager->GetNumOutputDrivers() : 0;
}

bool AudioModule::IsAudioDisabled()
{
    const AudioManager* manager = GetAudioManagerPtr();
    return !manager || manager->m_DisableAudio;
}

void RegisterAudioModule()
{
    EngineCallbackRegistry& registry = GetEngineCallbackRegistry();
    // The three callbacks are registered together, so finding this one stands for all of them and
    // a second call adds nothing.
    if (registry.moduleCreateInterface.IsRegistered(&AudioModuleCreateInterface))
        return;
    registry.moduleBeforeInitialize.Register(&AudioModuleBeforeInitialize);
    registry.moduleCreateInterface.Register(&AudioModuleCreateInterface);
    registry.moduleCleanup.Register(&AudioModuleCleanup);
}
