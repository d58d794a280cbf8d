/*
 * Adds the lit fixture's light to the scene under the sun's name; MakeLitFixtureLight only builds
 * the object, so AddHierarchy is still needed here.
 */
#include "Tools/ContentBuilder/Fixtures/LightContent.h"

#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LitFixtureContent.h"

bool AddSunLight(SceneContent& scene)
{
    Light* light = MakeLitFixtureLight(scene, kSunLightName);
    if (light == nullptr)
    {
        ErrorString("The sun light could not be added.");
        return false;
    }
    return scene.AddHierarchy(light->GetGameObject());
}
