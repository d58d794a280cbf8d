#include "Tools/ContentBuilder/RidingSceneContent.h"

#include <iterator>

#include "Game/Flow/LevelSelect.h"
#include "Game/GameNames.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ScoreManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/ContentScripts.h"
#include "Tools/ContentBuilder/GameDataContent.h"
#include "Tools/ContentBuilder/RideFixtureContent.h"
#include "Tools/ContentBuilder/RiderRigContent.h"
#include "Tools/ContentBuilder/RidingCourseContent.h"
#include "Tools/ContentBuilder/RidingMusicContent.h"
#include "Tools/ContentBuilder/RidingSceneryContent.h"
#include "Tools/ContentBuilder/RidingTriggersContent.h"
#include "Tools/ContentBuilder/RidingUIContent.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace ridingscenecontent
{
// The rig's body box has no wheels to roll on: it slides without friction, the minimum of the pair.
constexpr int32_t kMinimumCombine = 1;

bool AddSlidingBody(SceneContent& scene, GameObject& bike)
{
    auto& slide = ProduceContentObject<PhysicMaterial>();
    slide.SetName("RiderRigSlide");
    slide.m_DynamicFriction = slide.m_StaticFriction = 0.0f;
    slide.m_FrictionCombine = kMinimumCombine;
    bike.QueryComponent<BoxCollider>()->SetMaterial(PPtr<PhysicMaterial>(&slide));
    return scene.AddSharedAsset(slide);
}

// The rideable rig above the run-out with the run's scoring, challenges and level flow, and its
// start marker.
bool AddRidingRig(SceneContent& scene)
{
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    GameObject* bike = AddRideableRiderRig(scene, start);
    if (bike == nullptr || !AddSlidingBody(scene, *bike))
        return false;
    const bool scripts = AddContentScriptInstance<ScoreManager>(scene.GetBuild(), *bike) != nullptr &&
                         AddContentScriptInstance<ChallengeManager>(scene.GetBuild(), *bike) != nullptr &&
                         AddContentScriptInstance<LevelSelect>(scene.GetBuild(), *bike) != nullptr;
    return scripts && scene.AddHierarchy(*bike) && AddRiderRigStartMarker(scene, start);
}

// Wake order follows this order: the game data first (the UI manager reads it as it wakes), then
// the rider, whose player controls start before the UI manager that the UI builder makes, then
// the UI builder, before every script that finds the UI's objects. The scenery dresses the course
// and the main camera, so it comes after both.
const SceneContentFunction kContents[] = {
    &AddGameDataObject, &AddRidingRig,      &AddRidingUIBuilder,   &AddMusicPlayerObject, &AddMusicSources,
    &AddRidingCourse,   &AddRidingTriggers, &AddRidingCameraForUI, &AddRidingScenery,
};
}

const SceneContentFunction* GetRidingSceneContents(size_t& outCount)
{
    outCount = std::size(ridingscenecontent::kContents);
    return ridingscenecontent::kContents;
}
