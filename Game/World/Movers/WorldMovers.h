// The scenes' simple movers and look-at helpers: an orbit about a target (switched for all at
// once by a class-wide flag), a random spin with a steady drift, and three ways of facing:
// straight at a target, at the current camera on the level, and a smooth turn toward a target.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class Transform;
}

class OrbitAroundTarget : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(OrbitAroundTarget, VornaEngine::GameBehaviour)
public:
    static bool s_OrbitEnabled;
    void Construct();
    void Start();
    void Update();

    float orbitSpeed;
    Managed::Ref<VornaEngine::Transform> orbitTarget;
};

class RandomSpinMover : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(RandomSpinMover, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Start();
    void Update();

    float moveSpeed;
    VornaEngine::Vector3 spinAxes;
    VornaEngine::Vector3 moveDirection;
};

class LookAtTransform : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LookAtTransform, VornaEngine::GameBehaviour)
public:
    void Update();

    Managed::Ref<VornaEngine::Transform> lookTarget;
};

class FlatCameraFacer : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FlatCameraFacer, VornaEngine::GameBehaviour)
public:
    void Update();
};

class SmoothLookAt : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SmoothLookAt, VornaEngine::GameBehaviour)
public:
    void Construct();
    void Awake();
    void Update();

    int32_t level;
    Managed::Ref<VornaEngine::Transform> lookTarget;
    float turnSpeed;
    Managed::Ref<VornaEngine::Transform> cachedTransform;
};
