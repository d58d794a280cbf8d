/*
 * Creates a root object at the origin with the PropLook script on it. The object's hierarchy is
 * handed to the scene only after the script was added; a missing script is logged and returns
 * false.
 */
#include "Tools/ContentBuilder/PropLookContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/SampleScripts/PropLook.h"
#include "Tools/ContentBuilder/SceneContent.h"

bool AddPropLook(SceneContent& scene)
{
    GameObject& look = scene.CreateGameObject("Look", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), look, &BmxSamples::PropLook::StaticClass()) == nullptr)
    {
        ErrorString("The prop look could not be added.");
        return false;
    }
    return scene.AddHierarchy(look);
}
