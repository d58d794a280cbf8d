/*
 * Lists the functions that fill the title scene, ending with the menu; the sign-in script is the
 * only object made here, the rest comes from shared builders.
 */
#include "Tools/ContentBuilder/TitleSceneContent.h"

#include "Game/GameNames.h"
#include "Game/Services/GameCenterLogin.h"
#include "Tools/ContentBuilder/GameDataContent.h"
#include "Tools/ContentBuilder/GameScenesContent.h"
#include "Tools/ContentBuilder/RidingMusicContent.h"
#include "Tools/ContentBuilder/TitleMenuContent.h"

namespace titlescenecontent
{
bool AddTitleServices(SceneContent& scene)
{
    namespace Folder = GameNames::DataFolder;
    return AddScriptObject(scene, Folder::kSignInObject, &GameCenterLogin::StaticClass());
}

// A new part of the scene needs only an entry here, as the count is taken from the array.
const SceneContentFunction kContents[] = {&AddBlackCamera, &AddGameDataObject, &AddTitleServices, &AddMusicPlayerObject, &AddTitleMenu};
}

const SceneContentFunction* GetTitleSceneContents(size_t& outCount)
{
    outCount = sizeof(titlescenecontent::kContents) / sizeof(titlescenecontent::kContents[0]);
    return titlescenecontent::kContents;
}
