/*
 * Builds the world the music and rider-look tests run in and takes it down again. A global
 * environment registers the engine and game classes once, starts the script host and puts a
 * hand-driven clock in place of the platform's. Around each test the fixture installs its own
 * preference store, game data and resource manager, and TearDown undoes this so that no static
 * state reaches the next test. Tests enter assets by path, step time with RunFrames and check the
 * sound by rendering blocks and measuring a tone in them.
 */
#include "Tests/Game/Audio/GameAudioTestEnvironment.h"

#include <cctype>
#include <cmath>
#include <numbers>

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameClasses.h"
#include "Game/Progress/GameDataManager.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Audio/AudioClassRegistrations.h"
#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Camera/CameraClassRegistrations.h"
#include "Runtime/Camera/RendererClassRegistrations.h"
#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/GameScripts/GameScriptsClassRegistrations.h"
#include "Runtime/Graphics/GraphicsClassRegistrations.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Misc/MiscClassRegistrations.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/Resources/ResourceManager.h"
#include "Runtime/Resources/ResourcesClassRegistrations.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Scripting/ScriptingClassRegistrations.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ShadersClassRegistrations.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Audio/AudioListener.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/PlayerManagerClassesForTests.h"
#include "Tests/ScriptHostForTests.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UIToolkitClasses.h"
#include "Tests/ScriptedAudioClassesForTests.h"

namespace
{
// Seconds shown to the engine as platform time. RunFrames alone moves it, so time stands still
// between frames, and it runs on from test to test without going back.
double s_MusicClock = 0.0;

class GameAudioEnvironment : public testing::Environment
{
public:
    // The class registrations come before the host starts and loads the assemblies; the clock goes
    // in last.
    void SetUp() override
    {
        RegisterScriptedAudioClassesForTests();
        InvokeResourcesClassRegistrations();
        // The rider's look: meshes, renderers, materials and textures.
        InvokeMeshClassRegistrations();
        InvokeRendererClassRegistrations();
        InvokeCameraClassRegistrations();
        InvokeGraphicsClassRegistrations();
        InvokeShadersClassRegistrations();
        RegisterPlayerManagerClassIDsForTests();
        EnsureUIToolkitClasses();
        EnsureGameClasses();
        m_Host.Start("GameAudioTests", {"UIToolkit.dll", "Game.dll", "TweenKit.dll", "LocalizationKit.dll"});
        SetPlatformClock([] { return s_MusicClock; });
    }

    // Undoes SetUp from the end: the clock is released first, then the host stops, then the file
    // system goes.
    void TearDown() override
    {
        SetPlatformClock(nullptr);
        m_Host.Stop();
        DestroyFileSystem();
    }

private:
    ScriptHostForTests m_Host;
};

// The initializer runs before main, so the environment is known when the tests start. GoogleTest
// takes ownership of the object and deletes it.
testing::Environment* const s_GameAudioEnvironment = testing::AddGlobalTestEnvironment(new GameAudioEnvironment);

// Container keys are lower case, so "Music/Lead" is entered as "music/lead". The cast to unsigned
// char is needed because tolower is undefined for negative char values.
core::string ResourceKey(const char* path)
{
    core::string key(path);
    for (char& c : key)
        c = char(std::tolower(static_cast<unsigned char>(c)));
    return key;
}
}

void GameAudioTest::SetUp()
{
    AudioSceneTest::SetUp();
    ASSERT_TRUE(Start());
    // The store is a member of the fixture, so each test begins with nothing saved; TearDown must
    // detach it before the fixture is gone.
    SetPlayerPreferenceStore(&m_Store);
    XeloTools::SetSoundVolume(1.0f);
    GameDataManager::s_Instance = Managed::New<GameDataManager>();
    m_Resources = static_cast<ResourceManager*>(Object::Produce(ResourceManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    // The manager that held the slot is kept so that TearDown can put it back.
    m_PreviousResources = GetManagerFromContext(kResourceManagerSlot);
    SetManagerInContext(kResourceManagerSlot, m_Resources);
    MakeManaged("Listener").AddComponentOfType<VornaEngine::AudioListener>();
    // The time manager's first frames after a reset use its default frame time.
    RunFrames(3);
}

void GameAudioTest::TearDown()
{
    // Game objects go first, while the game data, scenes and resource manager their components may
    // use still exist.
    DestroyManagedGameObjects(m_Managed);
    MusicPlayer::s_Instance = nullptr;
    GameDataManager::s_Instance = nullptr;
    RuntimeSceneManager& scenes = GetSceneManager();
    for (SceneRecord* scene : m_Scenes)
        scenes.RemoveScene(*scene);
    // The slot gets its former manager back before this one is destroyed, so the context does not
    // point at a dead object.
    SetManagerInContext(kResourceManagerSlot, m_PreviousResources);
    DestroyObjectHighLevel(m_Resources);
    XeloTools::SetSoundVolume(1.0f);
    SetPlayerPreferenceStore(nullptr);
    // Runs after the static instances are cleared, so that they no longer keep their objects
    // alive.
    Managed::CollectGarbage();
    AudioSceneTest::TearDown();
}

VornaEngine::GameObject& GameAudioTest::MakeManaged(const char* name)
{
    return MakeManagedGameObject(m_Managed, name);
}

// Each call makes a new record, even for a name used before; all are removed in TearDown.
void GameAudioTest::EnterScene(const char* name)
{
    RuntimeSceneManager& scenes = GetSceneManager();
    SceneRecord& scene = scenes.CreateSceneRecord(name, "", nullptr, -1);
    m_Scenes.push_back(&scene);
    // Nothing loads a scene here, so the record is marked loaded by hand before it becomes the
    // active one.
    scene.loadState = kSceneLoaded;
    ASSERT_TRUE(scenes.SetActiveScene(scene));
}

VornaEngine::AudioClip& GameAudioTest::AddClip(const char* path, float frequency, float seconds)
{
    return AddResourceClip(path, MakeToneClip(int(44100 * seconds), frequency));
}

// The container refers to the clip by instance id. The wrapper is returned because tests compare
// it with what an audio source reports as its clip.
VornaEngine::AudioClip& GameAudioTest::AddResourceClip(const char* path, AudioClip& clip)
{
    m_Resources->m_Container.emplace(ResourceKey(path), PPtr<Object>(clip.GetInstanceID()));
    return *static_cast<VornaEngine::AudioClip*>(GetOrCreateScriptingWrapper(&clip));
}

void GameAudioTest::AddNonClip(const char* path)
{
    AddResource(path, MakeObject(path));
}

void GameAudioTest::AddResource(const char* path, Object& asset)
{
    m_Resources->m_Container.emplace(ResourceKey(path), PPtr<Object>(asset.GetInstanceID()));
}

// Empties the lookup without destroying the assets.
void GameAudioTest::ClearResources()
{
    m_Resources->m_Container.clear();
}

void GameAudioTest::RunFrames(int count)
{
    for (int i = 0; i < count; ++i)
    {
        // Time moves before the loop runs, so each frame sees exactly kFrameTime gone by since the
        // last.
        s_MusicClock += kFrameTime;
        PlayerLoop(false);
    }
}

// Updates the audio manager without running a frame, so fades and scripts stay where they are
// while sound is rendered.
std::vector<float> GameAudioTest::RenderOutput(uint32_t blocks)
{
    m_Manager.Update();
    std::vector<float> samples;
    Render(blocks, &samples);
    return samples;
}

float GameAudioTest::ToneAmplitude(const std::vector<float>& samples, float frequency) const
{
    const int channels = m_Manager.m_FMODSystem->OutputChannels();
    int rate = 0;
    m_Manager.m_FMODSystem->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    // The tone's component of the first channel under a Hann window, which keeps a louder tone
    // elsewhere from leaking into it.
    double re = 0.0, im = 0.0, weights = 0.0;
    const size_t frames = samples.size() / size_t(channels);
    for (size_t n = 0; n < frames; ++n)
    {
        // The weight is 0 at the first frame and 1 in the middle of the block.
        const double weight = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * double(n) / double(frames));
        const double phase = 2.0 * std::numbers::pi * frequency * double(n) / rate;
        re += weight * samples[n * size_t(channels)] * std::cos(phase);
        im += weight * samples[n * size_t(channels)] * std::sin(phase);
        weights += weight;
    }
    // A tone of amplitude A correlates to about A/2 times the sum of the weights, hence the factor
    // 2: for 0.5 the root is near 0.25 of that sum. Empty input has no weight and gives 0.
    return weights == 0.0 ? 0.0f : float(2.0 * std::sqrt(re * re + im * im) / weights);
}
