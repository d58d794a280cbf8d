#include "Tools/ContentBuilder/Scenes/GameRiderContent.h"

#include <utility>

#include "Game/Controls/PlayerControls.h"
#include "Game/Flow/LevelSelect.h"
#include "Game/GameNames.h"
#include "Game/Rider/BikePhysics.h"
#include "Game/Rider/ContactAngularDrag.h"
#include "Game/Rider/RecordingStore.h"
#include "Game/Rider/RiderAnimator.h"
#include "Game/Rider/RunRecordTarget.h"
#include "Game/Rider/RunRecorder.h"
#include "Game/Rider/TrickController.h"
#include "Game/Scoring/ChallengeManager.h"
#include "Game/Scoring/ScoreManager.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/PhysicMaterial.h"
#include "Runtime/Transform/Transform.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/Fixtures/LineTrailContent.h"
#include "Tools/ContentBuilder/Fixtures/RiderRigContent.h"
#include "Tools/ContentBuilder/Scenes/GameRiderCrash.h"
#include "Tools/ContentBuilder/Scenes/GameRiderEffects.h"
#include "Tools/ContentBuilder/Scenes/GameRiderModel.h"
#include "Tools/ContentBuilder/Scenes/GameRiderSkeleton.h"

namespace gameridercontent
{
constexpr float kDegreesToRadians = 0.01745329f;
constexpr int32_t kMinimumCombine = 1;
// The bike model on the body: facing +x (the bike physics' reset turns it so too), four fifths of
// the rig's size so that its wheels (1.5 apart at the rig's size) stand over the wheel sensors
// (1.2 apart), their bottoms on the body box's bottom, which carries the bike on the ground.
constexpr float kGameModelScale = 0.8f;
const RiderBone& kFrameRest = kRiderSkeleton[RiderBones::kFrame];
const RiderModelPlacement kGamePlacement = {
    Vector3f(-(kFrameRest.z + 0.5f * (kRiderSkeleton[RiderBones::kWheelBack].z + kRiderSkeleton[RiderBones::kFork].z +
                                       kRiderSkeleton[RiderBones::kWheelFront].z)) *
                 kGameModelScale,
             -0.5f * kRiderRigBodySize.y - (kFrameRest.y - kRiderRigWheelRadius) * kGameModelScale, 0.0f),
    EulerToQuaternion(Vector3f(0.0f, 90.0f * kDegreesToRadians, 0.0f)), kGameModelScale};
// The garage preview stands at the skeleton's rest pose.
const RiderModelPlacement kGaragePlacement = {Vector3f(kRiderSkeleton[RiderBones::kBikeModel].x, kRiderSkeleton[RiderBones::kBikeModel].y,
                                                       kRiderSkeleton[RiderBones::kBikeModel].z),
                                              Quaternionf(0.0f, 0.0f, 0.0f, 1.0f), 1.0f};

// The scripts on the rider that ride it, each finding the others on the rider at start. The
// challenge judge starts before the score manager: on a scene started without a level chosen it
// makes the scene's default level current, whose objectives the score manager then reads.
bool AddRidingScripts(SceneContent& scene, GameObject& rider, const RiderModel& model)
{
    ContentBuild& build = scene.GetBuild();
    TrickController* tricks = nullptr;
    RiderAnimator* animator = nullptr;
    const bool added = AddContentScriptOf<PlayerControls>(build, rider) != nullptr && AddContentScriptOf<ChallengeManager>(build, rider) != nullptr &&
                       AddContentScriptOf<ScoreManager>(build, rider) != nullptr &&
                       (tricks = AddContentScriptOf<TrickController>(build, rider)) != nullptr &&
                       (animator = AddContentScriptOf<RiderAnimator>(build, rider)) != nullptr &&
                       AddContentScriptOf<BikePhysics>(build, rider) != nullptr && AddContentScriptOf<LevelSelect>(build, rider) != nullptr &&
                       AddContentScriptOf<ContactAngularDrag>(build, rider) != nullptr;
    if (!added)
    {
        ErrorString("The rider's riding scripts could not be added.");
        return false;
    }
    tricks->TiltTransform = ScriptingWrapperOf<VornaEngine::Transform>(*model.tilt->GetTransform<Transform>());
    tricks->OffsetTransform = ScriptingWrapperOf<VornaEngine::Transform>(*model.offset->GetTransform<Transform>());
    animator->bodyBone = ScriptingWrapperOf<VornaEngine::GameObject>(*model.bones[RiderBones::kSpine]);
    return true;
}

// The demo-run recorder with the tracked-object list and the store it fills: off until a
// developer switches recording on, it writes what was ridden when the 0 key is released.
bool AddRunRecorder(SceneContent& scene, GameObject& rider)
{
    ContentBuild& build = scene.GetBuild();
    RunRecorder* recorder = AddContentScriptOf<RunRecordTarget>(build, rider) != nullptr && AddContentScriptOf<RecordingStore>(build, rider) != nullptr
                                ? AddContentScriptOf<RunRecorder>(build, rider)
                                : nullptr;
    if (recorder == nullptr)
    {
        ErrorString("The rider's run recorder could not be added.");
        return false;
    }
    recorder->fileName = System::String::New(GameNames::Recording::kRideRecording);
    return true;
}

// The two small trigger boxes the run menu's triggers wait for.
bool AddEntrantSensors(SceneContent& scene, GameObject& rider)
{
    for (const char* name : {GameNames::RunEnd::kRunMenuEntrant, GameNames::RunEnd::kModeSelectEntrant})
    {
        GameObject& sensor = scene.CreateGameObject(name, &rider, Vector3f(0.0f, 0.3f, 0.0f));
        auto* box = static_cast<BoxCollider*>(AddComponentByClassID(sensor, BoxCollider::kClassID));
        if (box == nullptr)
        {
            ErrorString(FormatString("The rider's sensor '%s' could not be made.", name).c_str());
            return false;
        }
        box->SetSize(Vector3f(0.3f, 0.3f, 0.3f));
        box->SetIsTrigger(true);
    }
    return true;
}
} // namespace gameridercontent

GameObject* AddGarageRider(SceneContent& scene, GameObject* parent, const Vector3f& position)
{
    using namespace gameridercontent;
    GameObject& root = scene.CreateGameObject(GameNames::GameRider::kGarageRider, parent, position);
    const Material* paint = AddTrailMaterial(scene);
    RiderModel model;
    ContentBuild& build = scene.GetBuild();
    if (paint == nullptr || !AddRiderModel(scene, root, kGaragePlacement, *paint, nullptr, model) || AddContentScriptOf<RunRecordTarget>(build, root) == nullptr ||
        AddContentScriptOf<RecordingStore>(build, root) == nullptr)
    {
        ErrorString("The garage rider could not be made.");
        return nullptr;
    }
    return &root;
}

GameObject* AddGameRider(SceneContent& scene, const Vector3f& start, GameRiderExtras extras)
{
    using namespace gameridercontent;
    namespace Bike = GameNames::Bike;
    GameObject* rider = AddRiderRigBike(scene, start);
    if (rider == nullptr)
        return nullptr;
    // The body's box is the bike's frame: the photo zone knows the bike by the frame's layer.
    rider->SetLayer(GameNames::DataFolder::kBikeFrameLayer);
    // The drive pushes along the wheels' forward axes: they face along the run.
    const Quaternionf alongRun = EulerToQuaternion(Vector3f(0.0f, 90.0f * kDegreesToRadians, 0.0f));
    for (const auto& [name, x] : {std::pair {Bike::kWheelObjectA, kRiderRigWheelX}, std::pair {Bike::kWheelObjectB, -kRiderRigWheelX}})
        scene.CreateGameObject(name, rider, Vector3f(x, -0.3f, 0.0f)).GetTransform<Transform>()->SetLocalRotation(alongRun);
    // The body's box has no wheels to roll on: it slides without friction (the pair's minimum).
    PhysicMaterial& slide = ProduceContentObject<PhysicMaterial>();
    slide.SetName(GameNames::GameRider::kBodySlide);
    slide.m_DynamicFriction = slide.m_StaticFriction = 0.0f;
    slide.m_FrictionCombine = kMinimumCombine;
    rider->QueryComponent<BoxCollider>()->SetMaterial(PPtr<PhysicMaterial>(&slide));
    // The trails keep the trail paint; the rider, the bike and their crash pieces cast shadows.
    Material* paint = AddTrailMaterial(scene);
    Material* body = AddCastingPaintMaterial(scene);
    Mesh* cube = AddRiderPartCube(scene);
    RiderModel model;
    const bool made = scene.AddSharedAsset(slide) && paint != nullptr && body != nullptr && cube != nullptr && AddRiderModel(scene, *rider, kGamePlacement, *body, &AddRiderBodyParts, model) &&
                      AddRidingScripts(scene, *rider, model) && AddRunRecorder(scene, *rider) && AddRiderBodyPhysics(scene, *rider, model) &&
                      AddRiderEffects(scene, *rider, *paint) && AddRiderSounds(scene, *rider) && AddEntrantSensors(scene, *rider) &&
                      AddRigidbodyPreset(scene, *rider, model) && (extras == nullptr || extras(scene, *rider)) && AddRiderRigStartMarker(scene, start) && scene.AddHierarchy(*rider) &&
                      AddRiderCrashCompanions(scene, model, start, *cube, *body);
    if (!made)
    {
        ErrorString("The game's rider could not be made.");
        return nullptr;
    }
    return rider;
}
