// PrefabActivator: the rider ragdoll of eleven parts. It records the parts' rest poses at start,
// wakes them at the live rider's bone poses with the rider's motion tripled, and puts them back
// to rest, hidden. The three per-part tables are parallel: index i names one body part.
#pragma once

#include <array>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class GameObject;
class Rigidbody;
class Transform;
}

class PrefabActivator : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(PrefabActivator, VornaEngine::GameBehaviour)
public:
    static constexpr int kPartCount = 11;

    void Start();
    void Update();
    void Activate(const VornaEngine::Vector3& velocity, const VornaEngine::Vector3& angularVelocity);
    void Deactivate();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> ragdollRoot;
    Managed::Ref<VornaEngine::Rigidbody> rootBody;
    std::array<Managed::Ref<VornaEngine::Transform>, kPartCount> boneSources;
    std::array<Managed::Ref<VornaEngine::Transform>, kPartCount> ragdollParts;
    std::array<Managed::Ref<VornaEngine::Rigidbody>, kPartCount> ragdollBodies;
    std::array<VornaEngine::Vector3, kPartCount> restPositions {};
    std::array<VornaEngine::Quaternion, kPartCount> restRotations {};
    Managed::Ref<VornaEngine::Transform> scaledPart;
};
