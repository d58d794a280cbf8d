// BikePartsReset: a replica of the bike with rigid bodies of its own, hidden until the bike breaks
// away in a crash; then it takes the pose of five parts of the rig and half the bike's velocity.
#pragma once

#include <array>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Math/Vector3.h"

namespace VornaEngine
{
class GameObject;
class Rigidbody;
class Transform;
}

class BikePartsReset : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BikePartsReset, VornaEngine::GameBehaviour)
public:
    static constexpr int kPartCount = 5;

    void Start();
    void ShowReplica(const VornaEngine::Vector3& velocity);
    void HideReplica();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> replicaRoot;
    Managed::Ref<VornaEngine::Rigidbody> replicaBodyA;
    Managed::Ref<VornaEngine::Rigidbody> replicaBodyB;
    std::array<Managed::Ref<VornaEngine::Transform>, kPartCount> sourceParts;
    std::array<Managed::Ref<VornaEngine::Transform>, kPartCount> replicaParts;
};
