// VornaEngine.Ray: an origin and a direction (unit length when built by Construct).
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
struct Ray
{
    Vector3 origin;
    Vector3 direction;

    // The direction is normalised (zero when not longer than 1e-5).
    static Ray Construct(const Vector3& origin, const Vector3& direction) { return Ray{origin, direction.GetNormalized()}; }
    Vector3 GetOrigin() const { return origin; }
    Vector3 GetDirection() const { return direction; }
    Vector3 GetPointAtDistance(float distance) const { return Vector3::Add(origin, Vector3::MultiplyByScalar(direction, distance)); }
    Managed::Ref<System::String> FormatComponents() const;
};
}
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Ray)
