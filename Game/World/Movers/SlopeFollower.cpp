/*
 * Keeps each followed object at the clearance measured at start. The object, height and slope
 * lists run in parallel by index: Start refills the last two with one entry per object and Update
 * reads them by the same index, so the object list must keep its length and order afterwards. Both
 * cast the same downward ray, and the change in slope angle drives the turn.
 */
#include "Game/World/Movers/SlopeFollower.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Physics.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

using gamerequire::Require;
using VornaEngine::Vector3;

namespace slopefollower
{
// The ray from 20 units above the object straight down.
bool SurfaceBelow(VornaEngine::Transform& object, VornaEngine::RaycastHit& hit)
{
    // Starting above the object lets a surface it has sunk below still be found: an object at
    // height 3 finds ground at height 5, because the ray starts at 23.
    const Vector3 p = object.GetPosition();
    return VornaEngine::Physics::RaycastWithHitDefaults(Vector3{p.x, p.y + 20.0f, p.z}, Vector3{0.0f, -1.0f, 0.0f}, hit);
}
}

void SlopeFollower::Construct()
{
    followedObjects = Managed::New<System::Collections::Generic::List<Managed::Ref<VornaEngine::Transform>>>();
    heights = Managed::New<System::Collections::Generic::List<float>>();
    slopeAngles = Managed::New<System::Collections::Generic::List<float>>();
    turnFactor = 1.0f;
}

float SlopeFollower::SlopeAngle(const Vector3& normal)
{
    // Crossing with z gives a tangent in the xy plane: the normal (0, 1, 0) gives (1, 0, 0), an
    // angle of 0, and a normal leaning equally towards -x and +y gives +45.
    Vector3 tangent = Vector3::Cross(normal, Vector3{0.0f, 0.0f, 1.0f});
    // A normal along z is parallel to the first axis and yields a zero vector, which has no
    // direction to measure.
    if (tangent == Vector3::GetZero())
        tangent = Vector3::Cross(normal, Vector3{0.0f, 1.0f, 0.0f});
    const float angle = Vector3::AngleBetween(Vector3{1.0f, 0.0f, 0.0f}, tangent);
    return tangent.y < 0.0f ? -angle : angle;
}

void SlopeFollower::Start()
{
    auto& objects = Require(followedObjects);
    Require(heights).Clear();
    Require(slopeAngles).Clear();
    for (int32_t i = 0; i < objects.GetCount(); ++i)
    {
        VornaEngine::Transform& object = Require(objects[i]);
        VornaEngine::RaycastHit hit {};
        if (slopefollower::SurfaceBelow(object, hit))
        {
            heights->Add(object.GetPosition().y - hit.GetPoint().y);
            slopeAngles->Add(SlopeAngle(hit.GetNormal()));
        }
        else
        {
            // A miss still adds an entry, or later objects would read their neighbour's values. If
            // ground turns up later, the object is set right on it.
            heights->Add(0.0f);
            slopeAngles->Add(0.0f);
        }
    }
}

void SlopeFollower::Update()
{
    auto& objects = Require(followedObjects);
    for (int32_t i = 0; i < objects.GetCount(); ++i)
    {
        VornaEngine::Transform& object = Require(objects[i]);
        VornaEngine::RaycastHit hit {};
        if (!slopefollower::SurfaceBelow(object, hit))
            continue;
        const Vector3 p = object.GetPosition();
        object.SetPosition(Vector3{p.x, hit.GetPoint().y + Require(heights)[i], p.z});
        if (!alignToSlope)
            continue;
        const float a = SlopeAngle(hit.GetNormal());
        float& stored = Require(slopeAngles)[i];
        // Turning by the change alone keeps the object's own rotation: from a stored 10 to a slope
        // of 25 with a factor of 0.5 it turns 7.5 degrees.
        object.RotateAroundAxisInSpace(Vector3{0.0f, 0.0f, 1.0f}, (a - stored) * turnFactor, 0);
        stored = a;
    }
}

VORNA_CLASS_BEGIN(SlopeFollower, "", "SlopeFollower", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(followedObjects).Public();
    VORNA_FIELD(heights);
    VORNA_FIELD(slopeAngles);
    VORNA_FIELD(alignToSlope).Public();
    VORNA_FIELD(turnFactor).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
VORNA_CLASS_END
