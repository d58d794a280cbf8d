// VornaEngine.Plane: a unit normal and the signed distance of the plane from the origin
// against it; p lies on the plane when dot(normal, p) + distance = 0.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
struct Plane
{
    Vector3 normal;
    float distance;

    static Plane ConstructFromNormalAndPoint(const Vector3& normal, const Vector3& point);
    static Plane ConstructFromNormalAndDistance(const Vector3& normal, float distance);
    static Plane ConstructFromPoints(const Vector3& a, const Vector3& b, const Vector3& c);
    // Where the ray meets the plane: false with enter 0 for a ray along the plane, false
    // with a negative enter for a plane behind the origin.
    bool RaycastRay(const Ray& ray, float& enter) const;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Plane)
