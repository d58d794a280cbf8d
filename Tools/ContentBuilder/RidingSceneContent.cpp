#include "Tools/ContentBuilder/RidingSceneContent.h"

#include <cstring>
#include <iterator>

#include "Game/GameNames.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/ContentBuild.h"
#include "Tools/ContentBuilder/GameDataContent.h"
#include "Tools/ContentBuilder/GameRiderContent.h"
#include "Tools/ContentBuilder/RidingCourseContent.h"
#include "Tools/ContentBuilder/RidingMusicContent.h"
#include "Tools/ContentBuilder/RidingSceneryContent.h"
#include "Tools/ContentBuilder/RidingTriggersContent.h"
#include "Tools/ContentBuilder/RidingUIContent.h"
#include "Tools/ContentBuilder/SceneContent.h"

namespace ridingscenecontent
{
// Until the game's rider does so itself: its body box has no wheels to roll on, so the drive,
// which pushes along the wheel objects' forward axes, needs them facing along the run, and the
// box slides on the ground without friction (the minimum of the pair).
constexpr int32_t kMinimumCombine = 1;
constexpr float kQuarterTurnRadians = 1.5707964f;

bool RideAlongTheRun(SceneContent& scene, GameObject& rider)
{
    auto* box = rider.QueryComponent<BoxCollider>();
    Transform* body = rider.QueryComponent<Transform>();
    if (box == nullptr || body == nullptr)
    {
        ErrorString("The rider has no body box to ride on.");
        return false;
    }
    const Quaternionf alongRun = EulerToQuaternion(Vector3f(0.0f, kQuarterTurnRadians, 0.0f));
    for (size_t i = 0; i < body->GetChildrenCount(); ++i)
    {
        Transform& child = body->GetChild(i);
        const char* name = child.GetGameObject().GetName();
        if (std::strcmp(name, GameNames::Bike::kWheelObjectA) == 0 || std::strcmp(name, GameNames::Bike::kWheelObjectB) == 0)
            child.SetLocalRotation(alongRun);
    }
    auto& slide = ProduceContentObject<PhysicMaterial>();
    slide.SetName(GameNames::RidingScene::kRiderSlideMaterial);
    slide.m_DynamicFriction = slide.m_StaticFriction = 0.0f;
    slide.m_FrictionCombine = kMinimumCombine;
    box->SetMaterial(PPtr<PhysicMaterial>(&slide));
    return scene.AddSharedAsset(slide);
}

// The game's rider above the run-out, with its start marker.
bool AddRidingRig(SceneContent& scene)
{
    const Vector3f start(GameNames::Course::kRiderStartX, GameNames::Course::kRiderStartHeight, 0.0f);
    return AddGameRider(scene, start, &RideAlongTheRun) != nullptr;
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
