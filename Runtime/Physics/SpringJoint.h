// Holds the two anchors within a distance band and pulls them together with a spring: a kit
// distance joint with the minimum, maximum and spring options on, kept (and given its settings
// again) when created again while unbroken. It has no axis of its own: the axis stays (1, 0, 0).
#pragma once

#include "Runtime/Physics/Joint.h"

class SpringJoint : public Vorna::Joint
{
    DECLARE_OBJECT_CLASS(SpringJoint, Vorna::Joint, 145)
public:
    static constexpr int32_t kSerializedVersion = 2;
    static constexpr float kSmallestTolerance = 1e-20f;

    SpringJoint(MemoryLabel label, ObjectCreationMode mode);

    void CheckConsistency() override;
    void Reset() override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    // Each clamps to [0, 3.4028233e38], stores and updates an unbroken kit joint.
    void SetSpring(float spring);
    float GetSpring() const { return m_Spring; }
    void SetDamper(float damper);
    float GetDamper() const { return m_Damper; }
    void SetMaxDistance(float distance);
    float GetMaxDistance() const { return m_MaxDistance; }

    float m_Spring;
    float m_Damper;
    float m_MinDistance;
    float m_MaxDistance;
    float m_Tolerance;

protected:
    void Create() override;

private:
    // The kit gets the smaller stored distance as its minimum and the larger as its maximum.
    void ApplyDistanceBand();
};
