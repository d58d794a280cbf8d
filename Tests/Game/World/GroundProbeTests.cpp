// Ground probes on Bullet: a child measured 1.5 above flat ground keeps 1.5 − 0.2 over the ground
// under its new place; a child over nothing keeps its place and measures 0; the snap-all start
// places the probes under it and tilts their children to a slope.
#include "Game/World/Movers/GroundOffset.h"
#include "Game/World/Movers/GroundSnapAll.h"
#include "Game/World/Triggers/WheelGroundProbe.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
class GroundProbeTest : public WorldTest
{
protected:
    // A static box whose top face is at height top, over x in [x0, x1].
    void MakeGround(float x0, float x1, float top, float tiltDegrees = 0.0f)
    {
        VornaEngine::GameObject& ground = MakeObject("Ground");
        const VornaEngine::Quaternion tilt = VornaEngine::Quaternion::EulerFromAngles(0.0f, 0.0f, tiltDegrees);
        // Half the box's height below the top face's middle, along the face's normal.
        const VornaEngine::Vector3 normal = tilt * VornaEngine::Vector3::GetUp();
        ground.GetTransform()->SetPosition(VornaEngine::Vector3{0.5f * (x0 + x1), top, 0.0f} - 0.5f * normal);
        ground.GetTransform()->SetRotation(tilt);
        ground.AddComponentOfType<VornaEngine::BoxCollider>()->SetSize(VornaEngine::Vector3{x1 - x0, 1.0f, 10.0f});
    }
    // A probe with one child at the position.
    WheelGroundProbe& MakeProbe(const VornaEngine::Vector3& childPosition, VornaEngine::Transform** child)
    {
        VornaEngine::GameObject& probeObject = MakeObject("Probe");
        VornaEngine::GameObject& childObject = MakeObject("Prop");
        childObject.GetTransform()->SetParentWithDefaults(probeObject.GetTransform().Get());
        childObject.GetTransform()->SetPosition(childPosition);
        *child = childObject.GetTransform().Get();
        return *probeObject.AddComponentOfType<WheelGroundProbe>();
    }
};
}

TEST_F(GroundProbeTest, AMeasuredChildKeepsItsHeightLessTheClearanceOverTheNewGround)
{
    MakeGround(-10.0f, 0.0f, 0.0f);
    MakeGround(0.0f, 10.0f, 3.0f);
    VornaEngine::Transform* child = nullptr;
    WheelGroundProbe& probe = MakeProbe(VornaEngine::Vector3{-5.0f, 1.5f, 0.0f}, &child);
    probe.measureNow = true;
    probe.MeasureAll();
    EXPECT_FALSE(probe.measureNow);
    ASSERT_TRUE(child->GetComponent<GroundOffset>());
    EXPECT_NEAR(child->GetComponent<GroundOffset>()->get_Offset(), -1.5f, 1e-4f);
    child->SetPosition(VornaEngine::Vector3{5.0f, 8.0f, 0.0f});
    probe.SnapAll();
    EXPECT_NEAR(child->GetPosition().y, 3.0f + 1.3f, 1e-4f);
    EXPECT_EQ(child->GetPosition().x, 5.0f);
}

TEST_F(GroundProbeTest, AChildOverNothingKeepsItsPlaceAndMeasuresZero)
{
    MakeGround(-10.0f, 0.0f, 0.0f);
    VornaEngine::Transform* child = nullptr;
    WheelGroundProbe& probe = MakeProbe(VornaEngine::Vector3{50.0f, 2.0f, 0.0f}, &child);
    probe.MeasureOffset(child);
    EXPECT_EQ(child->GetComponent<GroundOffset>()->get_Offset(), 0.0f);
    probe.SnapAll();
    probe.alignToSlope = true;
    probe.AlignAll(true);
    EXPECT_EQ(child->GetPosition(), (VornaEngine::Vector3{50.0f, 2.0f, 0.0f}));
    EXPECT_EQ(child->GetRotation(), VornaEngine::Quaternion::GetIdentity());
}

TEST_F(GroundProbeTest, SnapAllPlacesUnmeasuredChildrenAndTiltsThemToTheSlope)
{
    MakeGround(-10.0f, 10.0f, 0.0f, 20.0f);
    VornaEngine::GameObject& root = MakeObject("Props");
    VornaEngine::Transform* child = nullptr;
    WheelGroundProbe& probe = MakeProbe(VornaEngine::Vector3{0.0f, 5.0f, 0.0f}, &child);
    probe.GetTransform()->SetParentWithDefaults(root.GetTransform().Get());
    probe.alignToSlope = true;
    probe.slopeFactor = 0.5f;
    root.AddComponentOfType<GroundSnapAll>()->Start();
    // No offset: the child sits the clearance below the ground at its x, turned half the slope.
    EXPECT_NEAR(child->GetPosition().y, 0.0f - 0.2f, 1e-3f);
    EXPECT_NEAR(child->GetEulerAngles().z, 10.0f, 1e-2f);
}
