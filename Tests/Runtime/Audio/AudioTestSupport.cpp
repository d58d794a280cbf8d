/*
 * Sets up and takes down the world the audio tests run in. The class functions run once per
 * program, while the fixtures run around each test, swap their own managers into the manager
 * context and put the previous ones back. Logged warnings and errors go to one list shared by the
 * whole program, which LogContains and LogCount search. Sound is rendered on demand through the
 * loopback output, so a test must call Start before Render or Peak.
 */
#include "Tests/Runtime/Audio/AudioTestSupport.h"

#include <cmath>
#include <cstdio>
#include <fstream>

#include <unistd.h>

#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tools/ContentBuilder/Builder/ToneWav.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

namespace
{
// Shared by the program because the log callback is a plain function with no fixture to write to;
// SetUp empties it for each test.
std::vector<std::string> s_AudioLog;
void RecordAudioLog(const char* message, const char*, LogType type, bool)
{
    // Keeps errors, warnings and exceptions; messages of other types are dropped, so LogContains
    // cannot find them.
    if (type == kLogTypeError || type == kLogTypeWarning || type == kLogTypeException)
        s_AudioLog.push_back(message);
}
bool QuietAudioConsole(int, const char*, va_list)
{
    return false;
}
} // namespace

const std::vector<std::string>& GetAudioTestLog()
{
    return s_AudioLog;
}

void SetUpAudioTestClasses(void (*registerMore)())
{
    // The file system comes first and goes last in the teardown. Registration functions must run
    // before RegisterAllClasses, and class IDs are set up before the classes are initialised.
    CreateFileSystem();
    InvokeCoreClassRegistrations();
    InvokeTransformClassRegistrations();
    InvokeMiscClassRegistrations();
    InvokeAudioClassRegistrations();
    if (registerMore)
        registerMore();
    RegisterAllClasses();
    GetManagerContext().InitializeClassIDs();
    InitializeAllClasses();
    PostInitializeAllClasses();
}

void TearDownAudioTestClasses()
{
    CleanupAllClasses();
    DestroyFileSystem();
}

void AudioManagerTest::SetUp()
{
    s_AudioLog.clear();
    RegisterLogMessageCallback(&RecordAudioLog);
    SetPrintConsoleHook(&QuietAudioConsole);
    // The output is chosen before Start, so the manager comes up on loopback rather than on a
    // device.
    AudioManager::SetInitialOutput(FMOD::kOutputLoopback);
    m_Previous = GetManagerFromContext(kAudioManagerSlot);
    SetManagerInContext(kAudioManagerSlot, &m_Manager);
}

void AudioManagerTest::TearDown()
{
    // The manager is cleaned up while it still occupies its slot; the previous one returns
    // afterwards.
    m_Manager.CleanupBeforeDestroy();
    SetManagerInContext(kAudioManagerSlot, m_Previous);
    AudioManager::SetInitialOutput(0);
    AudioManager::SetMaximumSpeakerModeForTests(0);
    UnregisterLogMessageCallback(&RecordAudioLog);
    SetPrintConsoleHook(nullptr);
}

bool AudioManagerTest::LogContains(const char* text) const
{
    return LogCount(text) > 0;
}

int AudioManagerTest::LogCount(const char* text) const
{
    int count = 0;
    // Counts log lines, not occurrences: a line that holds the text twice adds 1.
    for (const std::string& line : s_AudioLog)
        count += line.find(text) != std::string::npos;
    return count;
}

bool AudioManagerTest::Start()
{
    m_Manager.AwakeFromLoad(kAwakeFromLoadDefault);
    return m_Manager.IsStarted();
}

void AudioManagerTest::Render(uint32_t blocks, std::vector<float>* samples)
{
    // A failure here ends this method but not its caller, so Peak goes on with the samples it has,
    // and its result is 0 when there are none.
    ASSERT_EQ(m_Manager.m_FMODSystem->renderBlocks(blocks, samples), FMOD::kResultOK);
}

float AudioManagerTest::Peak(uint32_t blocks)
{
    std::vector<float> samples;
    Render(blocks, &samples);
    float peak = 0.0f;
    for (float sample : samples)
        peak = std::fmax(peak, std::fabs(sample));
    return peak;
}

void AudioSceneTest::SetUp()
{
    AudioManagerTest::SetUp();
    m_PreviousTime = GetManagerFromContext(kTimeManagerSlot);
    m_Time = InstallTimeManagerForTests();
}

void AudioSceneTest::TearDown()
{
    // Game objects go before the clips their sources may use, and clips before the files they
    // name.
    for (GameObject* gameObject : m_Objects)
        DestroyObjectHighLevel(gameObject);
    for (AudioClip* clip : m_Clips)
        DestroySingleObject(clip);
    for (const std::string& file : m_Files)
        std::remove(file.c_str());
    // The slot is given back before the time manager is deleted, so the context never points at a
    // deleted object.
    SetManagerInContext(kTimeManagerSlot, m_PreviousTime);
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
    AudioManagerTest::TearDown();
}

GameObject& AudioSceneTest::MakeObject(const char* name)
{
    GameObject* gameObject = CreateGameObject(name);
    m_Objects.push_back(gameObject);
    return *gameObject;
}

Vorna::Component& AudioSceneTest::AddDormant(GameObject& gameObject, int32_t classID)
{
    // Deactivating first means the component is added to an inactive object and can be set up
    // before it takes effect.
    gameObject.SetActive(false);
    return *AddComponentByClassID(gameObject, classID);
}

AudioClip& AudioSceneTest::MakeToneClip(int frames, float frequency)
{
    // The default of 44100 frames at 44100 Hz lasts one second.
    return MakeClipFromWav(MakeToneWav(44100, frequency, 0.5f, frames));
}

AudioClip& AudioSceneTest::MakeClipFromWav(const std::vector<uint8_t>& wav)
{
    // The process id keeps test programs that run side by side off each other's files.
    const std::string path = testing::TempDir() + "audio_scene_tone_" + std::to_string(getpid()) + "_" +
                             std::to_string(m_Files.size()) + ".resource";
    std::ofstream(path, std::ios::binary).write(reinterpret_cast<const char*>(wav.data()), std::streamsize(wav.size()));
    // Grows the list whose size numbers the next file, so the first clip gets 0 and the second 1.
    m_Files.push_back(path);
    AudioClip* clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    clip->m_Resource.m_Source = path.c_str();
    clip->m_Resource.m_Size = wav.size();
    // Rate and channel count are fixed here, not read from the header, so the image must be 44.1
    // kHz mono.
    clip->m_Frequency = 44100;
    clip->m_Channels = 1;
    m_Clips.push_back(clip);
    return *clip;
}
