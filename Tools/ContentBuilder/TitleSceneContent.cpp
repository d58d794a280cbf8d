#include "Tools/ContentBuilder/TitleSceneContent.h"

#include "Game/Audio/MusicPlayer.h"
#include "Game/GameNames.h"
#include "Game/Services/GameCenterLogin.h"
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

// A looping music source under the player, silent until a fade-in plays it.
VornaEngine::AudioSource* AddMusicSource(SceneContent& scene, const char* name, GameObject& player)
{
    GameObject& object = scene.CreateGameObject(name, &player, Vector3f(0.0f, 0.0f, 0.0f));
    // Made on an inactive object so that it does not play its empty clip while it is set up.
    object.SetActive(false);
    auto* source = static_cast<AudioSource*>(AddComponentByClassID(object, AudioSource::kClassID));
    if (source == nullptr)
        return nullptr;
    source->SetLoop(true);
    source->SetPlayOnAwake(false);
    source->SetVolume(0.0f);
    object.SetActive(true);
    return static_cast<VornaEngine::AudioSource*>(GetOrCreateScriptingWrapper(source));
}

// The music player that carries the menu music across the menu scenes, with its two sources.
bool AddTitleMusic(SceneContent& scene)
{
    GameObject& object = scene.CreateGameObject(Title::kMusicObject, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    GameBehaviour* behaviour = AddContentScriptComponent(scene.GetBuild(), object, &MusicPlayer::StaticClass());
    VornaEngine::AudioSource* lead = AddMusicSource(scene, Title::kLeadSource, object);
    VornaEngine::AudioSource* delayed = AddMusicSource(scene, Title::kDelayedSource, object);
    if (behaviour == nullptr || behaviour->GetInstance() == nullptr || lead == nullptr || delayed == nullptr)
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
