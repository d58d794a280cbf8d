/*
 * Sets up pairs of looping audio sources, lead and delayed, and hands them to the script that
 * controls them. The riding scene's pair sits on two child objects under a VolumeManager, while
 * the music player carries both sources on its own object. Either way the script's fields are set
 * only once both sources exist, and the object is added to the scene last.
 */
#include "Tools/ContentBuilder/GameMusicContent.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/Audio/VolumeManager.h"
#include "Game/GameNames.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace gamemusiccontent
{
// The volumes the scene's fade-ins rise to.
constexpr float kLeadVolume = 0.6f;
constexpr float kDelayedVolume = 0.4f;

// A looping 2D source on the object, silent until a script plays it; its managed wrapper.
VornaEngine::AudioSource* AddSource(GameObject& object, float volume)
{
    auto* source = static_cast<AudioSource*>(AddComponentByClassID(object, AudioSource::kClassID));
    if (source == nullptr)
        return nullptr;
    // A single key of value 0 makes the pan level 0 at every distance, which is what makes the
    // source 2D. Assign takes a begin and end pointer, here a range of one key.
    const Keyframe flat(0.0f, 0.0f);
    source->GetPanLevelCustomCurve().Assign(&flat, &flat + 1);
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->SetVolume(volume);
    return ScriptingWrapperOf<VornaEngine::AudioSource>(*source).Get();
}
}

bool AddMusicSources(SceneContent& scene)
{
    using namespace gamemusiccontent;
    namespace Names = GameNames::RidingScene;
    GameObject& root = scene.CreateGameObject(Names::kMusicSources, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    VornaEngine::AudioSource* lead = AddSource(scene.CreateGameObject(Names::kLeadSource, &root, Vector3f(0.0f, 0.0f, 0.0f)), kLeadVolume);
    VornaEngine::AudioSource* delayed =
        AddSource(scene.CreateGameObject(Names::kDelayedSource, &root, Vector3f(0.0f, 0.0f, 0.0f)), kDelayedVolume);
    auto* manager = AddContentScriptOf<VolumeManager>(scene.GetBuild(), root);
    // One check covers the three parts, so no field is set on a half-made group.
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
    // The copy wakes as the one instance: the next scene's copy must wake as one too.
    MusicPlayer::s_Instance = nullptr;
    // The script comes before the sources because their volumes are read from its fields.
    auto* player = AddContentScriptOf<MusicPlayer>(scene.GetBuild(), object);
    // Cleared a second time because waking the script sets the instance again.
    MusicPlayer::s_Instance = nullptr;
    VornaEngine::AudioSource* delayed = player != nullptr ? AddSource(object, player->delayedVolume) : nullptr;
    VornaEngine::AudioSource* lead = delayed != nullptr ? AddSource(object, player->leadVolume) : nullptr;
    // Lead is made last and only if the player and the delayed source exist, so testing it alone
    // covers all three.
    if (lead == nullptr)
    {
        ErrorString("The music player could not be made.");
        return false;
    }
    player->delayedSource = delayed;
    player->leadSource = lead;
    return scene.AddHierarchy(object);
}
