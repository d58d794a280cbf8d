/*
 * Supplies the page's content functions, at present AddBlackCamera alone; the count follows the
 * array when an entry is added.
 */
#include "Tools/ContentBuilder/ProgressSceneContent.h"

#include "Tools/ContentBuilder/GameScenesContent.h"

namespace progressscenecontent
{
const SceneContentFunction kContents[] = {&AddBlackCamera};
}

const SceneContentFunction* GetProgressSceneContents(size_t& outCount)
{
    outCount = sizeof(progressscenecontent::kContents) / sizeof(progressscenecontent::kContents[0]);
    return progressscenecontent::kContents;
}
