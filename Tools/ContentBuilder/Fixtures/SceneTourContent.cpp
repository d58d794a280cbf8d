/*
 * Makes the tour's content in three independent steps: a text asset registered as a resource under
 * a fixed key, a root object carrying the tour script, and a bare marker object for another scene.
 * Each function ends by returning the result of its registering call.
 */
#include "Tools/ContentBuilder/Fixtures/SceneTourContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/ManagersResourcesContent.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/SceneTour.h"

bool AddParkNotes(ContentBuild& build)
{
    TextAsset& notes = ProduceContentObject<TextAsset>();
    notes.SetName("Park Notes");
    notes.SetScriptText(kParkNotesText);
    return AddResource(build, kParkNotesKey, notes);
}

bool AddSceneTour(SceneContent& scene)
{
    GameObject& tour = scene.CreateGameObject("Tour", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), tour, &BmxSamples::SceneTour::StaticClass()) == nullptr)
    {
        ErrorString("The scene tour could not be added.");
        return false;
    }
    // The object joins the scene's hierarchy only after its script is attached, so a failed
    // attachment returns before this.
    return scene.AddHierarchy(tour);
}

bool AddSecondSceneMarker(SceneContent& scene)
{
    GameObject& marker = scene.CreateGameObject(kSecondSceneMarkerName, nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    return scene.AddHierarchy(marker);
}
