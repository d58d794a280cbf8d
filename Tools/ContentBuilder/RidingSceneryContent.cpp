/*
 * Lights the scene with the start scene's sun, unchanged, through AddSunLight.
 */
#include "Tools/ContentBuilder/RidingSceneryContent.h"

#include "Tools/ContentBuilder/LightContent.h"

bool AddRidingScenery(SceneContent& scene)
{
    return AddSunLight(scene);
}
