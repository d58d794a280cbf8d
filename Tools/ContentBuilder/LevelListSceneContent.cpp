/*
 * Hands out the scene's content functions, here just AddBlackCamera, with a count taken from the
 * array's size.
 */
#include "Tools/ContentBuilder/LevelListSceneContent.h"

#include "Tools/ContentBuilder/GameScenesContent.h"

namespace levellistscenecontent
{
const SceneContentFunction kContents[] = {&AddBlackCamera};
}

const SceneContentFunction* GetLevelListSceneContents(size_t& outCount)
{
    outCount = sizeof(levellistscenecontent::kContents) / sizeof(levellistscenecontent::kContents[0]);
    return levellistscenecontent::kContents;
}
