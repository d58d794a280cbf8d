// The stock camera scripts: an orbit about a target under the two mouse axes with the pitch held
// between limits, a follow behind a target at a distance and height with damped yaw and height,
// and a smooth turn toward an object found by name. Their frame work runs in LateUpdate, after the
// scripts that move their targets.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"

namespace VornaEngine
{
class Transform;
}

class MouseOrbitCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MouseOrbitCamera, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void LateUpdate();
    // Wrapped once into (-360, 360] from either side, then clamped.
    static float ClampOrbitAngle(float angle, float min, float max);

    Managed::Ref<VornaEngine::Transform> target;
    float distance;
    float xSpeed;
    float ySpeed;
    int32_t yMinLimit;
    int32_t yMaxLimit;
    float orbitX;
    float orbitY;
};

class SmoothFollowCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SmoothFollowCamera, VornaEngine::GameBehaviour)
public:
    void Construct();
    void LateUpdate();

    Managed::Ref<VornaEngine::Transform> target;
    float distance;
    float height;
    float heightDamping;
    float rotationDamping;
};

class SmoothLookAtCamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SmoothLookAtCamera, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void LateUpdate();

    Managed::Ref<VornaEngine::Transform> target;
    float damping;
    bool smooth;
    VornaEngine::Quaternion initialRotation;
};
