/*
 * Builds planes, normalising the normal in each constructor, and intersects rays with them by
 * solving for the ray parameter.
 */
#include "ScriptingAPI/Math/Plane.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Math/Mathf.h"

namespace VornaEngine
{
Plane Plane::ConstructFromNormalAndPoint(const Vector3& normal, const Vector3& point)
{
    const Vector3 unit = Vector3::NormalizeVector(normal);
    // Uses the unit normal, not the one passed in: normal (0, 2, 0) with point (0, 3, 0) gives
    // distance -3, not -6.
    return Plane{unit, -Vector3::Dot(unit, point)};
}

Plane Plane::ConstructFromNormalAndDistance(const Vector3& normal, float distance)
{
    return Plane{Vector3::NormalizeVector(normal), distance};
}

Plane Plane::ConstructFromPoints(const Vector3& a, const Vector3& b, const Vector3& c)
{
    // The order of the points picks the side: swapping b and c reverses the normal.
    const Vector3 unit = Vector3::NormalizeVector(Vector3::Cross(Vector3::Subtract(b, a), Vector3::Subtract(c, a)));
    return Plane{unit, -Vector3::Dot(unit, a)};
}

bool Plane::RaycastRay(const Ray& ray, float& enter) const
{
    const float along = Vector3::Dot(ray.direction, normal);
    const float toPlane = -Vector3::Dot(ray.origin, normal) - distance;
    // Must precede the division by along.
    if (Mathf::NearlyEqual(along, 0.0f))
    {
        enter = 0.0f;
        return false;
    }
    // From (0, 5, 0) straight down to the plane y = 0: -5 / -1 = 5.
    enter = toPlane / along;
    return enter > 0.0f;
}
}

VORNA_VALUE_TYPE_BEGIN(VornaEngine::Plane, "VornaEngine", "Plane", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(normal).Public();
    VORNA_FIELD(distance).Public();
    VORNA_METHOD(RaycastRay);
VORNA_CLASS_END
