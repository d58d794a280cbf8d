// The music and rider-look tests' scene: the loopback manager and a time manager, the game data, the
// preferences, a resource container with tone clips, a listener, and the active scene's name;
// frames run through the player loop at a fixed frame time.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

class ResourceManager;
struct SceneRecord;
namespace VornaEngine
{
class AudioClip;
class AudioSource;
class GameObject;
}

class GameAudioTest : public AudioSceneTest
{
protected:
    // A binary fraction, so frame times and their sums are exact.
    static constexpr double kFrameTime = 1.0 / 128.0;
    static constexpr float kFrame = float(kFrameTime);
    // A scene outside the menus.
    static constexpr const char kLevelScene[] = "level_ride";

    void SetUp() override;
    void TearDown() override;
    // A managed game object the test destroys at the end.
    VornaEngine::GameObject& MakeManaged(const char* name);
    // Makes the scene of this name the active one.
    void EnterScene(const char* name);
    // A tone clip of `seconds` at `frequency` entered in the resources under `path`.
    VornaEngine::AudioClip& AddClip(const char* path, float frequency = 440.0f, float seconds = 1.0f);
    // The clip entered in the resources under `path`.
    VornaEngine::AudioClip& AddResourceClip(const char* path, AudioClip& clip);
    // A resource that is no audio clip under `path`.
    void AddNonClip(const char* path);
    // An engine object entered under `path`.
    void AddResource(const char* path, Object& asset);
    void ClearResources();
    // Runs `count` frames of kFrameTime through the player loop.
    static void RunFrames(int count);
    // The next `blocks` blocks of the loopback output, after the manager's update.
    std::vector<float> RenderOutput(uint32_t blocks);
    // The amplitude of the tone at `frequency` in rendered output.
    float ToneAmplitude(const std::vector<float>& samples, float frequency) const;

    InMemoryPlayerPreferenceStore m_Store;
    ResourceManager* m_Resources = nullptr;
    Object* m_PreviousResources = nullptr;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_Managed;
    std::vector<SceneRecord*> m_Scenes;
    std::vector<int32_t> m_Assets;
};
