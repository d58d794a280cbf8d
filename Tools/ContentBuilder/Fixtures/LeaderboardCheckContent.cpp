/*
 * Puts an object at the origin that carries only the check script, and adds it to the scene once
 * the script component exists; when the component cannot be made, it logs an error and returns
 * false.
 */
#include "Tools/ContentBuilder/Fixtures/LeaderboardCheckContent.h"

#include "Runtime/Core/GameObject.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/LeaderboardCheck.h"

bool AddLeaderboardCheck(SceneContent& scene)
{
    GameObject& check = scene.CreateGameObject("Leaderboard Check", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    if (AddContentScriptComponent(scene.GetBuild(), check, &BmxSamples::LeaderboardCheck::StaticClass()) == nullptr)
    {
        ErrorString("The leaderboard check could not be added.");
        return false;
    }
    return scene.AddHierarchy(check);
}
