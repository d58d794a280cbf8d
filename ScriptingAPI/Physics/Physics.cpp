/*
 * Offers scripts the raycast overloads and reduces them to three engine calls: a yes-or-no test, a
 * search that fills in one hit, and one that returns an array of hits. The short forms only supply
 * defaults, namely infinite distance, kDefaultRaycastLayers and 0 for the trigger interaction, and
 * rays are split into origin and direction. No state is kept between queries apart from the bound
 * call objects. Since managed overloads share a name, each has its own C++ name and they are
 * joined again in the registration at the end.
 */
#include "ScriptingAPI/Physics/Physics.h"

#include <limits>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
namespace
{
// Distance for the overloads that take none, which leaves the length of the ray unlimited.
constexpr float kPhysicsInfinity = std::numeric_limits<float>::infinity();
}

// Answers only whether something was hit, for callers that need no details. The full argument list
// is required here; defaults are filled in by the public forms.
bool Physics::Internal_RaycastTest(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
{
    static Managed::InternalCall<bool(Vector3*, Vector3*, float, int32_t, int32_t)> s_Call(
        "VornaEngine.Physics::INTERNAL_CALL_Internal_RaycastTest(VornaEngine.Vector3&,VornaEngine.Vector3&,System.Single,System.Int32,"
        "VornaEngine.QueryTriggerInteraction)");
    // The call wants mutable pointers, so both vectors are copied and the caller's const
    // references are not exposed. The direction is passed as it came, without being normalised on
    // this side.
    Vector3 from = origin, along = direction;
    return s_Call(&from, &along, maxDistance, layerMask, triggerInteraction);
}

// Every overload with a hit parameter ends here, so a change to this call affects the point and
// ray forms alike.
bool Physics::Internal_Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                               int32_t triggerInteraction)
{
    static Managed::InternalCall<bool(Vector3*, Vector3*, RaycastHit*, float, int32_t, int32_t)> s_Call(
        "VornaEngine.Physics::INTERNAL_CALL_Internal_Raycast(VornaEngine.Vector3&,VornaEngine.Vector3&,VornaEngine.RaycastHit&,System.Single,"
        "System.Int32,VornaEngine.QueryTriggerInteraction)");
    Vector3 from = origin, along = direction;
    // Unlike the two vectors, the hit is not copied: its address is the caller's own struct, so
    // the engine's result lands there directly. Callers should rely on the returned bool before
    // reading it.
    return s_Call(&from, &along, &hit, maxDistance, layerMask, triggerInteraction);
}

// Both ray forms of RaycastAll come through this one, which is also registered as an overload
// itself. The array is the engine's, returned without any sorting or filtering here.
Managed::Ref<System::Array> Physics::RaycastAllFromPoints(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                                                          int32_t triggerInteraction)
{
    static Managed::InternalCall<System::Array*(Vector3*, Vector3*, float, int32_t, int32_t)> s_Call(
        "VornaEngine.Physics::INTERNAL_CALL_RaycastAll(VornaEngine.Vector3&,VornaEngine.Vector3&,System.Single,System.Int32,"
        "VornaEngine.QueryTriggerInteraction)");
    Vector3 from = origin, along = direction;
    return s_Call(&from, &along, maxDistance, layerMask, triggerInteraction);
}

// The layer numbers are forwarded without a range check. These are layer indices, not the bit
// masks that the raycasts take.
void Physics::IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore)
{
    static Managed::InternalCall<void(int32_t, int32_t, bool)> s_Call(
        "VornaEngine.Physics::IgnoreLayerCollision(System.Int32,System.Int32,System.Boolean)");
    s_Call(layer1, layer2, ignore);
}

bool Physics::RaycastTestWithDistance(const Vector3& origin, const Vector3& direction, float maxDistance)
{
    // The distance is the caller's, while the layers and the trigger interaction take the defaults
    // shared by the shorter forms.
    return Internal_RaycastTest(origin, direction, maxDistance, kDefaultRaycastLayers, 0);
}

bool Physics::RaycastTest(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
{
    return Internal_RaycastTest(origin, direction, maxDistance, layerMask, triggerInteraction);
}

bool Physics::RaycastWithHitDefaults(const Vector3& origin, const Vector3& direction, RaycastHit& hit)
{
    // The only point form without a distance, so the ray has no end; RaycastRayWithHit does the
    // same for a ray.
    return Internal_Raycast(origin, direction, hit, kPhysicsInfinity, kDefaultRaycastLayers, 0);
}

bool Physics::RaycastWithHitAndDistance(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance)
{
    return Internal_Raycast(origin, direction, hit, maxDistance, kDefaultRaycastLayers, 0);
}

bool Physics::RaycastFromPoints(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask)
{
    // The caller's mask replaces the default layers entirely; it is not combined with them.
    return Internal_Raycast(origin, direction, hit, maxDistance, layerMask, 0);
}

bool Physics::RaycastWithHit(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                             int32_t triggerInteraction)
{
    return Internal_Raycast(origin, direction, hit, maxDistance, layerMask, triggerInteraction);
}

bool Physics::RaycastRayWithHit(const Ray& ray, RaycastHit& hit)
{
    // Goes directly to Internal_Raycast instead of through RaycastWithHitDefaults, so the defaults
    // are written out in both and must be changed together.
    return Internal_Raycast(ray.origin, ray.direction, hit, kPhysicsInfinity, kDefaultRaycastLayers, 0);
}

bool Physics::RaycastRayWithHitDistance(const Ray& ray, RaycastHit& hit, float maxDistance)
{
    return Internal_Raycast(ray.origin, ray.direction, hit, maxDistance, kDefaultRaycastLayers, 0);
}

bool Physics::RaycastRayWithHitMask(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask)
{
    return Internal_Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, 0);
}

bool Physics::RaycastRayWithHitFull(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
{
    return Internal_Raycast(ray.origin, ray.direction, hit, maxDistance, layerMask, triggerInteraction);
}

Managed::Ref<System::Array> Physics::RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask)
{
    // Has no default for distance or mask; only the trigger interaction is filled in, with 0.
    return RaycastAllFromPoints(ray.origin, ray.direction, maxDistance, layerMask, 0);
}

Managed::Ref<System::Array> Physics::RaycastAllRayFull(const Ray& ray, float maxDistance, int32_t layerMask, int32_t triggerInteraction)
{
    return RaycastAllFromPoints(ray.origin, ray.direction, maxDistance, layerMask, triggerInteraction);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Physics, "VornaEngine", "Physics", VornaEngine::GetEngineAssembly, Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_METHOD("Raycast", RaycastTestWithDistance);
    // The entries named Raycast share one managed name and differ in their parameter lists, so two
    // of them must not end up with the same parameter types.
    VORNA_NAMED_METHOD("Raycast", RaycastTest);
    VORNA_NAMED_METHOD("Raycast", RaycastWithHitDefaults);
    VORNA_NAMED_METHOD("Raycast", RaycastWithHitAndDistance);
    VORNA_NAMED_METHOD("Raycast", RaycastFromPoints);
    VORNA_NAMED_METHOD("Raycast", RaycastWithHit);
    VORNA_NAMED_METHOD("Raycast", RaycastRayWithHit);
    VORNA_NAMED_METHOD("Raycast", RaycastRayWithHitDistance);
    VORNA_NAMED_METHOD("Raycast", RaycastRayWithHitMask);
    VORNA_NAMED_METHOD("Raycast", RaycastRayWithHitFull);
    VORNA_NAMED_METHOD("RaycastAll", RaycastAll);
    VORNA_NAMED_METHOD("RaycastAll", RaycastAllRayFull);
    // Takes origin and direction separately, whereas the two entries before it take a ray.
    VORNA_NAMED_METHOD("RaycastAll", RaycastAllFromPoints);
    VORNA_NAMED_METHOD("IgnoreLayerCollision", IgnoreLayerCollision);
    // The internal forms are registered under their own names too, so managed code can reach them
    // without an overload in between.
    VORNA_NAMED_METHOD("Internal_RaycastTest", Internal_RaycastTest);
    VORNA_NAMED_METHOD("Internal_Raycast", Internal_Raycast);
VORNA_CLASS_END
