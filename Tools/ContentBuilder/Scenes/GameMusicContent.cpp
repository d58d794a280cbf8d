#include "Tools/ContentBuilder/Scenes/GameMusicContent.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/Audio/VolumeManager.h"
#include "Game/GameNames.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "Tools/ContentBuilder/Builder/AudioSourceContent.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"

namespace gamemusiccontent
{
// The volumes the scene's fade-ins rise to.
constexpr float kLeadVolume = 0.6f;
constexpr float kDelayedVolume = 0.4f;

// A looping 2D source on the object at the volume, silent until a script plays it; the scripts
// load its clip by path.
AudioSource* AddSource(GameObject& object, float volume)
{
    AudioSource* source = AddWaitingAudioSource(object, nullptr);
    if (source == nullptr)
        return nullptr;
    const Keyframe flat(0.0f, 0.0f);
    source->GetPanLevelCustomCurve().Assign(&flat, &flat + 1);
    source->SetLoop(true);
    source->SetVolume(volume);
    return source;
}

VornaEngine::AudioSource* WrapperOf(AudioSource* source)
{
    return source != nullptr ? ScriptingWrapperOf<VornaEngine::AudioSource>(*source).Get() : nullptr;
}
}

bool AddMusicSources(SceneContent& scene)
{
    using namespace gamemusiccontent;
    namespace Names = GameNames::RidingScene;
    GameObject& root = scene.CreateGameObject(Names::kMusicSources, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    VornaEngine::AudioSource* lead = WrapperOf(AddSource(scene.CreateGameObject(Names::kLeadSource, &root, Vector3f(0.0f, 0.0f, 0.0f)), kLeadVolume));
    VornaEngine::AudioSource* delayed =
        WrapperOf(AddSource(scene.CreateGameObject(Names::kDelayedSource, &root, Vector3f(0.0f, 0.0f, 0.0f)), kDelayedVolume));
    auto* manager = AddContentScriptOf<VolumeManager>(scene.GetBuild(), root);
    if (lead == nullptr || delayed == nullptr || manager == nullptr)
    {
        ErrorString("The scene's music sources could not be made.");
        return false;
    }
    manager->leadSource = lead;
    manager->delayedSource = delayed;
    return scene.AddHierarchy(root);
}

bool AddMusicPlayerObject(SceneContent& scene)
{
    using namespace gamemusiccontent;
    GameObject& object = scene.CreateGameObject(GameNames::RidingScene::kMusicPlayer, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // The sources enter before the player's script (their object is switched off while each is
    // added) and take its volumes once it exists.
    AudioSource* delayed = AddSource(object, 0.0f);
    AudioSource* lead = delayed != nullptr ? AddSource(object, 0.0f) : nullptr;
    // The copy wakes as the one instance: the next scene's copy must wake as one too.
    MusicPlayer::s_Instance = nullptr;
    auto* player = lead != nullptr ? AddContentScriptOf<MusicPlayer>(scene.GetBuild(), object) : nullptr;
    MusicPlayer::s_Instance = nullptr;
    if (player == nullptr)
    {
        ErrorString("The music player could not be made.");
        return false;
    }
    delayed->SetVolume(player->delayedVolume);
    lead->SetVolume(player->leadVolume);
    player->delayedSource = WrapperOf(delayed);
    player->leadSource = WrapperOf(lead);
    return scene.AddHierarchy(object);
}
