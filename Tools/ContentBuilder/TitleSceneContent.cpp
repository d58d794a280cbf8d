#include "Tools/ContentBuilder/TitleSceneContent.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameNames.h"
#include "Game/Services/GameCenterLogin.h"
#include "Game/World/MusicRefresher.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Audio/AudioSource.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/GameDataContent.h"
#include "Tools/ContentBuilder/GameScenesContent.h"
#include "Tools/ContentBuilder/SceneContent.h"
#include "Tools/ContentBuilder/TitleMenuContent.h"

namespace titlescenecontent
{
namespace Title = GameNames::TitleScene;

bool AddTitleServices(SceneContent& scene)
{
    namespace Folder = GameNames::DataFolder;
    return AddScriptObject(scene, Folder::kSignInObject, &GameCenterLogin::StaticClass());
}

// A looping music source, silent until a fade-in plays it.
VornaEngine::AudioSource* AddMusicSource(GameObject& player)
{
    auto* source = static_cast<AudioSource*>(AddComponentByClassID(player, AudioSource::kClassID));
    if (source == nullptr)
        return nullptr;
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->SetVolume(0.0f);
    return static_cast<VornaEngine::AudioSource*>(GetOrCreateScriptingWrapper(source));
}

// The music player that carries the menu music across the menu scenes, with its two sources on its
// own object (what survives the scene changes with it), and the refresher that has it start the
// menu music when the title starts.
bool AddTitleMusic(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(Title::kMusicObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    // Made inactive so that the sources do not play their empty clips while they are set up.
    object.SetActive(false);
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), object, &MusicPlayer::StaticClass());
    VornaEngine::AudioSource* lead = AddMusicSource(object);
    VornaEngine::AudioSource* delayed = AddMusicSource(object);
    object.SetActive(true);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr || lead == nullptr || delayed == nullptr ||
        !AddScriptObject(scene, Title::kMusicRefresher, &MusicRefresher::StaticClass()))
    {
        ErrorString("The title's music could not be added.");
        return false;
    }
    auto& player = *static_cast<MusicPlayer*>(behaviour->GetInstance());
    player.leadSource = lead;
    player.delayedSource = delayed;
    return scene.AddHierarchy(object);
}

const SceneContentFunction kContents[] = {&AddBlackCamera, &AddGameDataObject, &AddTitleServices, &AddTitleMusic, &AddTitleMenu};
}

const SceneContentFunction* GetTitleSceneContents(size_t& outCount)
{
    outCount = sizeof(titlescenecontent::kContents) / sizeof(titlescenecontent::kContents[0]);
    return titlescenecontent::kContents;
}
