#include "Tools/ContentBuilder/Scenes/TitleSceneContent.h"

#include <cstring>

#include "Game/GameNames.h"
#include "Game/Menus/FrameRateSetup.h"
#include "Game/Services/GameCenterLogin.h"
#include "Game/World/Level/MusicRefresher.h"
#include "Tools/ContentBuilder/Scenes/GameDataContent.h"
#include "Tools/ContentBuilder/Scenes/GameMusicContent.h"
#include "Tools/ContentBuilder/Scenes/GameScenesContent.h"
#include "Tools/ContentBuilder/Scenes/TitleDemoContent.h"
#include "Tools/ContentBuilder/Scenes/TitleMenuContent.h"

namespace titlescenecontent
{
// The sign-in, and the frame rate the game runs at from its start on.
bool AddTitleServices(SceneContent& scene)
{
    namespace Folder = GameNames::DataFolder;
    return AddScriptObject(scene, Folder::kSignInObject, &GameCenterLogin::StaticClass()) &&
           AddScriptObject(scene, GameNames::TitleScene::kFrameRateObject, &FrameRateSetup::StaticClass());
}

// The music player that carries the menu music across the menu scenes, and the refresher that has
// it start the menu music when the title starts.
bool AddTitleMusic(SceneContent& scene)
{
    return AddMusicPlayerObject(scene) && AddScriptObject(scene, GameNames::TitleScene::kMusicRefresher, &MusicRefresher::StaticClass());
}

// The scene's camera clears to the title's deep blue and draws the menu demo's stage: neither the
// UI (the UI camera's) nor the garage's preview and its bike (the preview camera's, while a view needs them).
bool AddTitleCamera(SceneContent& scene)
{
    uint32_t preview = 0;
    for (const GameNames::DataFolder::Layer& layer : GameNames::DataFolder::kLayers)
        if (std::strcmp(layer.name, GameNames::FrontMenu::kPreviewLayer) == 0 || std::strcmp(layer.name, GameNames::FrontMenu::kPreviewBikeLayer) == 0)
            preview |= 1u << uint32_t(layer.index);
    return AddClearCamera(scene, kMenuBackdropColour, ~(preview | (1u << GameNames::DataFolder::kUILayer)));
}

const SceneContentFunction kContents[] = {&AddTitleCamera, &AddGameDataObject, &AddTitleServices, &AddTitleMusic, &AddTitleDemo, &AddTitleMenu};
}

const SceneContentFunction* GetTitleSceneContents(size_t& outCount)
{
    outCount = sizeof(titlescenecontent::kContents) / sizeof(titlescenecontent::kContents[0]);
    return titlescenecontent::kContents;
}
