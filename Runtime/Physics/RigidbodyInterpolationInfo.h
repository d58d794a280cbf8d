// A body's record in the physics manager's interpolation list: the pose of the previous fixed
// step, from which the rendered pose is interpolated. Owned by the body, linked by the manager.
#pragma once

#include <cstdint>

#include "Runtime/Core/ListNode.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class Rigidbody;

struct RigidbodyInterpolationInfo : ListElement
{
    Vector3f previousPosition = Vector3f(0.0f, 0.0f, 0.0f);
    Quaternionf previousRotation = Quaternionf(0.0f, 0.0f, 0.0f, 1.0f);
    Rigidbody* body = nullptr;
    // Skipped until the next fixed step stores a pose; set again whenever the body is teleported.
    int32_t disabled = 1;
};
