// LagPosition and LagRotation: an object that trails its parent's movement or turning, moving
// toward where it would sit relative to the parent by a rate per second (on the unscaled clock
// when asked).
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

class LagPosition : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LagPosition, VornaEngine::GameBehaviour)
public:
    void Awake();
    void Start();
    void OnEnable();
    void Update();
    // Takes the current placement as the one kept relative to the parent.
    void ResetPlacement();
    void Interpolate(float delta);
    void SnapToTarget() { Interpolate(1000.0f); }

    VornaEngine::Vector3 followRate{10.0f, 10.0f, 10.0f};
    bool useRealTime = false;

private:
    Managed::Ref<VornaEngine::Transform> m_Transform;
    VornaEngine::Vector3 m_Relative{};
    VornaEngine::Vector3 m_Absolute{};
    bool m_Started = false;
};

class LagRotation : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(LagRotation, VornaEngine::GameBehaviour)
public:
    void Start();
    void Update();
    void Interpolate(float delta);
    void SnapToTarget() { Interpolate(1000.0f); }

    float followRate = 10.0f;
    bool useRealTime = false;

private:
    Managed::Ref<VornaEngine::Transform> m_Transform;
    VornaEngine::Quaternion m_Relative{};
    VornaEngine::Quaternion m_Absolute{};
};
