// VornaEngine.Physics: 3D ray casts and the layer collision switch. The short forms fill in the
// defaults (maximum distance +infinity, layer mask -5: every layer but "Ignore Raycast", trigger
// interaction 0: the project setting) and split a Ray into origin and direction; normalising
// the direction and filling the hit records is the engine's.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/RaycastHit.h"

namespace VornaEngine
{
class Physics : public System::Object
{
    VORNA_CLASS(Physics, System::Object)
public:
    static constexpr int32_t kDefaultRaycastLayers = -5;

    static bool RaycastTestWithDistance(const Vector3& origin, const Vector3& direction, float maxDistance);
    static bool RaycastTest(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask, int32_t triggerInteraction);
    static bool RaycastWithHitDefaults(const Vector3& origin, const Vector3& direction, RaycastHit& hit);
    static bool RaycastWithHitAndDistance(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance);
    static bool RaycastFromPoints(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask);
    static bool RaycastWithHit(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                               int32_t triggerInteraction);
    static bool RaycastRayWithHit(const Ray& ray, RaycastHit& hit);
    static bool RaycastRayWithHitDistance(const Ray& ray, RaycastHit& hit, float maxDistance);
    static bool RaycastRayWithHitMask(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask);
    static bool RaycastRayWithHitFull(const Ray& ray, RaycastHit& hit, float maxDistance, int32_t layerMask, int32_t triggerInteraction);
    static Managed::Ref<System::Array> RaycastAll(const Ray& ray, float maxDistance, int32_t layerMask);
    static Managed::Ref<System::Array> RaycastAllRayFull(const Ray& ray, float maxDistance, int32_t layerMask, int32_t triggerInteraction);
    static Managed::Ref<System::Array> RaycastAllFromPoints(const Vector3& origin, const Vector3& direction, float maxDistance,
                                                            int32_t layerMask, int32_t triggerInteraction);
    static void IgnoreLayerCollision(int32_t layer1, int32_t layer2, bool ignore);

    // The full forms the others forward to.
    static bool Internal_RaycastTest(const Vector3& origin, const Vector3& direction, float maxDistance, int32_t layerMask,
                                     int32_t triggerInteraction);
    static bool Internal_Raycast(const Vector3& origin, const Vector3& direction, RaycastHit& hit, float maxDistance, int32_t layerMask,
                                 int32_t triggerInteraction);
};
}
