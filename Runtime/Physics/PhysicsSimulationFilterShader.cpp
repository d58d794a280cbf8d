/*
 * Turns the two shapes' filter words into the kit's answer for their pair: suppressed, or
 * simulated as a trigger or contact pair with the report bits either shape carries.
 */
#include "Runtime/Physics/PhysicsSimulationFilterShader.h"

#include "Runtime/Physics/PhysicsManager.h"

namespace
{
constexpr physx::PxU32 kFilterNoCollisionBit = 0x10;
constexpr physx::PxU32 kFilterTriggerPairFlags = physx::kPxPairNotifyTouchFound | physx::kPxPairNotifyTouchLost;
constexpr physx::PxU32 kFilterContactPairFlags = physx::kPxPairDetectDiscreteContact | physx::kPxPairSolveContact;
constexpr physx::PxU32 kFilterContinuousPairFlags = physx::kPxPairDetectContinuousContact | physx::kPxPairSolveContact;
}

physx::PxFilterFlags PhysicsSimulationFilterShader(physx::PxFilterObjectAttributes attributes0, physx::PxFilterData data0,
                                                   physx::PxFilterObjectAttributes attributes1, physx::PxFilterData data1,
                                                   physx::PxPairFlags& pairFlags, const void*, physx::PxU32)
{
    const PhysicsManager* manager = TryGetPhysicsManager();
    // Bits 0-7 of word0 are a shape's layer. Without a manager no layer pair is ignored.
    const bool layersIgnored =
        manager != nullptr && manager->GetIgnoreLayerCollision(int32_t(data0.word0 & 0xFF), int32_t(data1.word0 & 0xFF));
    const bool pairIgnored = PhysicsManager::IsPairIgnored(data0, data1);
    if ((data0.word2 & kFilterNoCollisionBit) != 0 || layersIgnored || pairIgnored || (data1.word2 & kFilterNoCollisionBit) != 0)
        return physx::kPxFilterSuppress;

    const bool trigger = ((attributes0 | attributes1) & physx::kPxFilterObjectTrigger) != 0;
    // One object's continuous-collision bits (word2 bits 2-3) meeting the other's actor kind (bits 0-1).
    const bool continuous = (((data0.word2 & (data1.word2 >> 2)) | (data1.word2 & (data0.word2 >> 2))) & 0x3FF3) != 0;
    // A request from either side is enough: word0 0x21C00 on one shape puts 0x21C in the pair
    // flags. The continuous flags come on top of the others; word2 0x1 against 0x4 sets them,
    // since 0x1 & (0x4 >> 2) is 1.
    pairFlags = (((data0.word0 | data1.word0) >> 8) & 0xFFFF) | (trigger ? kFilterTriggerPairFlags : kFilterContactPairFlags) |
                (continuous ? kFilterContinuousPairFlags : 0u);
    return physx::kPxFilterDefault;
}
