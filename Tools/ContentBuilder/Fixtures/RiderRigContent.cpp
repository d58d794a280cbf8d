/*
 * Builds a small riding area: a bike with sensors, a start marker, a ground box and the game data
 * object. AddRiderRigBike makes the bike and its parts without placing them, so that AddRiderRig
 * can put one more script on it before AddHierarchy takes the whole tree. The other pieces are
 * roots of their own, placed after the bike. The steps are chained, so the first failure stops the
 * rest.
 */
#include "Tools/ContentBuilder/Fixtures/RiderRigContent.h"

#include "Game/GameNames.h"
#include "Game/Progress/GameDataManager.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/WheelSensor.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Physics/BoxCollider.h"
#include "Runtime/Physics/Rigidbody.h"
#include "Runtime/Physics/SphereCollider.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentScripts.h"
#include "Tools/ContentBuilder/Builder/SceneContent.h"
#include "Tools/ContentBuilder/SampleScripts/RiderFlags.h"

namespace
{
constexpr int kRiderRigLayer = 2;
constexpr int kRiderRigGroundLayer = 13;
// Pitch (about z) and the run's plane only.
constexpr int32_t kRiderRigConstraints = 8 | 16 | 32;

// Makes a child at an offset from the bike's centre, on the bike's layer. The probe and pose
// objects stay bare like this; the sensors get their components in AddRigSensor.
GameObject& AddRigPart(SceneContent& scene, GameObject& bike, const char* name, const Vector3f& local)
{
    GameObject& part = scene.CreateGameObject(name, &bike, local);
    part.SetLayer(kRiderRigLayer);
    return part;
}

// The flag picks shape and script together: a sphere with WheelSensor, or a box with GroundSensor.
// A failure is not logged here, since AddRiderRigBike logs once for all the sensors.
bool AddRigSensor(SceneContent& scene, GameObject& bike, const char* name, const Vector3f& local, bool wheel)
{
    GameObject& part = AddRigPart(scene, bike, name, local);
    Collider* collider = nullptr;
    if (wheel)
    {
        auto* sphere = static_cast<SphereCollider*>(AddComponentByClassID(part, SphereCollider::kClassID));
        if (sphere != nullptr)
            sphere->SetRadius(0.3f);
        collider = sphere;
    }
    else
    {
        auto* box = static_cast<BoxCollider*>(AddComponentByClassID(part, BoxCollider::kClassID));
        if (box != nullptr)
            box->SetSize(Vector3f(0.4f, 0.4f, 0.4f));
        collider = box;
    }
    const Managed::Class& sensor = wheel ? WheelSensor::StaticClass() : GroundSensor::StaticClass();
    if (collider == nullptr || AddContentScriptComponent(scene.GetBuild(), part, &sensor) == nullptr)
        return false;
    // As a trigger the collider reports overlaps without holding the bike up, which leaves the
    // weight to the body's box.
    collider->SetIsTrigger(true);
    return true;
}

bool AddRiderRigGround(SceneContent& scene)
{
    // The centre lies at 1.0 - 1.5 = -0.5, and the box is 1 high, so its top is at y 0. The bike's
    // 0.4 high box is centred at 1, so its underside starts 0.8 above the ground.
    GameObject& ground = scene.CreateGameObject("Rider Rig Ground", nullptr, kRiderRigPosition - Vector3f(0.0f, 1.5f, 0.0f));
    ground.SetLayer(kRiderRigGroundLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(ground, BoxCollider::kClassID));
    if (box == nullptr)
        return false;
    box->SetSize(Vector3f(8.0f, 1.0f, 4.0f));
    return scene.AddHierarchy(ground);
}

bool AddGameData(SceneContent& scene)
{
    GameObject& data = scene.CreateGameObject("Game Data", nullptr, Vector3f(0.0f, 0.0f, 0.0f));
    return AddContentScriptComponent(scene.GetBuild(), data, &GameDataManager::StaticClass()) != nullptr && scene.AddHierarchy(data);
}
}

GameObject* AddRiderRigBike(SceneContent& scene, const Vector3f& position)
{
    namespace Names = GameNames::Rider;
    GameObject& bike = scene.CreateGameObject(Names::kRiderObject, nullptr, position);
    bike.SetLayer(kRiderRigLayer);
    auto* box = static_cast<BoxCollider*>(AddComponentByClassID(bike, BoxCollider::kClassID));
    auto* body = static_cast<Rigidbody*>(AddComponentByClassID(bike, Rigidbody::kClassID));
    if (box == nullptr || body == nullptr)
    {
        ErrorString("The rider rig could not be made.");
        return nullptr;
    }
    box->SetSize(kRiderRigBodySize);
    body->SetConstraints(kRiderRigConstraints);
    AddRigPart(scene, bike, Names::kProbeOrigin, Vector3f(0.0f, -0.2f, 0.0f));
    AddRigPart(scene, bike, Names::kPoseObject, Vector3f(0.0f, 0.8f, 0.0f));
    // The wheel spheres reach 0.3 + 0.3 = 0.6 below the bike's centre and the body's box 0.2, so
    // on level ground they dip 0.4 into it. The body sensors span 0.3 to 0.7 above the centre,
    // clear of the box's top at 0.2.
    const bool made = AddRigSensor(scene, bike, Names::kWheelSensorA, Vector3f(kRiderRigWheelX, -0.3f, 0.0f), true) &&
                      AddRigSensor(scene, bike, Names::kWheelSensorB, Vector3f(-kRiderRigWheelX, -0.3f, 0.0f), true) &&
                      AddRigSensor(scene, bike, Names::kBodySensorA, Vector3f(0.5f, 0.5f, 0.0f), false) &&
                      AddRigSensor(scene, bike, Names::kBodySensorB, Vector3f(-0.5f, 0.5f, 0.0f), false) &&
                      AddContentScriptComponent(scene.GetBuild(), bike, &RiderController::StaticClass()) != nullptr;
    if (!made)
    {
        ErrorString("The rider rig's sensors and scripts could not be added.");
        return nullptr;
    }
    return &bike;
}

// For the rig at x 60 the marker stands at x 55, just off the ground box, which starts at x 56. It
// has no collider or body, so it stays there.
bool AddRiderRigStartMarker(SceneContent& scene, const Vector3f& position)
{
    return scene.AddHierarchy(scene.CreateGameObject(GameNames::Rider::kStartMarker, nullptr, position - Vector3f(5.0f, 0.0f, 0.0f)));
}

bool AddRiderRig(SceneContent& scene)
{
    GameObject* bike = AddRiderRigBike(scene, kRiderRigPosition);
    // The flags script goes on here and not in AddRiderRigBike, so other callers of that function
    // get a bike without it.
    if (bike == nullptr || AddContentScriptComponent(scene.GetBuild(), *bike, &BmxSamples::RiderFlags::StaticClass()) == nullptr)
    {
        ErrorString("The rider rig's sensors and scripts could not be added.");
        return false;
    }
    return scene.AddHierarchy(*bike) && AddRiderRigStartMarker(scene, kRiderRigPosition) && AddRiderRigGround(scene) &&
           AddGameData(scene);
}
