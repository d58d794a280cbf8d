// The stock camera scripts over frames of 0.02 s: the orbit's pitch wrapped once and clamped and
// its yaw stepping by a fixed factor whatever the frame's time, the follow snapping its yaw the
// short way round and holding its distance and height, and the look-at camera finding its target
// by name (a missing one is the null-reference error) or turning straight at it.
#include <gtest/gtest.h>

#include "Game/GameNames.h"
#include "Game/StockScripts/CameraControlScripts.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Math/Vector2.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Rigidbody.h"
#include "Tests/Game/StockScripts/VectorExpectations.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "Tests/LogRecorderForTests.h"

namespace
{
using VornaEngine::Quaternion;
using VornaEngine::Vector3;
using stockscripttest::ExpectNear;

// The mouse axes read the pointer's movement at a sensitivity of 0.1.
constexpr float kPixelsPerAxisUnit = 10.0f;

class CameraControlScriptTest : public WorldTest
{
protected:
    static float Yaw(VornaEngine::Transform& transform) { return transform.GetEulerAngles().y; }
};

TEST_F(CameraControlScriptTest, TheOrbitAngleWrapsOnceThenClamps)
{
    struct Case
    {
        float angle, min, max, expected;
    };
    const Case cases[] = {
        {400.0f, -20.0f, 80.0f, 40.0f}, {-400.0f, -20.0f, 80.0f, -20.0f}, {30.0f, -20.0f, 80.0f, 30.0f},
        {-370.0f, -360.0f, 360.0f, -10.0f}, {800.0f, -360.0f, 360.0f, 360.0f}, {100.0f, -20.0f, 80.0f, 80.0f},
    };
    for (const Case& c : cases)
        EXPECT_FLOAT_EQ(c.expected, MouseOrbitCamera::ClampOrbitAngle(c.angle, c.min, c.max)) << c.angle;
}

TEST_F(CameraControlScriptTest, TheOrbitStepsFiveDegreesPerAxisUnitAndCircleTheTargetAtItsDistance)
{
    InputManager& input = UseInputManager();
    VornaEngine::GameObject& targetObject = MakeObject("Orbit Target");
    targetObject.GetTransform()->SetPosition(Vector3{1.0f, 2.0f, 3.0f});
    VornaEngine::GameObject& cameraObject = MakeObject("Orbiting Camera");
    cameraObject.GetTransform()->SetEulerAngles(Vector3{10.0f, 20.0f, 0.0f});
    cameraObject.AddComponentOfType<VornaEngine::Rigidbody>();
    MouseOrbitCamera& orbit = *cameraObject.AddComponentOfType<MouseOrbitCamera>();
    orbit.target = targetObject.GetTransform();
    RunFrames(1);
    EXPECT_NEAR(20.0f, orbit.orbitX, 1e-3f) << "the start takes the transform's yaw";
    EXPECT_NEAR(10.0f, orbit.orbitY, 1e-3f);

    input.SetMouseDelta(Vector2f(kPixelsPerAxisUnit, 0.0f));
    RunFrames(1);
    EXPECT_NEAR(25.0f, orbit.orbitX, 1e-3f) << "250 x 0.02 for one axis unit";
    const Quaternion rotation = Quaternion::EulerFromVector(Vector3{orbit.orbitY, orbit.orbitX, 0.0f});
    ExpectNear(cameraObject.GetTransform()->GetPosition(), Vector3::Add(rotation * Vector3{0.0f, 0.0f, -10.0f}, Vector3{1.0f, 2.0f, 3.0f}));

    // Pulling the pointer down far pitches up to the limit and no further.
    input.SetMouseDelta(Vector2f(0.0f, -100.0f * kPixelsPerAxisUnit));
    RunFrames(1);
    EXPECT_FLOAT_EQ(80.0f, orbit.orbitY);
}

TEST_F(CameraControlScriptTest, TheFollowTurnsTheShortWayAndSitsBehindAtItsDistanceAndHeight)
{
    VornaEngine::GameObject& targetObject = MakeObject("Follow Target");
    targetObject.GetTransform()->SetPosition(Vector3{0.0f, 1.0f, 0.0f});
    targetObject.GetTransform()->SetEulerAngles(Vector3{0.0f, 350.0f, 0.0f});
    VornaEngine::GameObject& cameraObject = MakeObject("Following Camera");
    cameraObject.GetTransform()->SetPosition(Vector3{0.0f, 1.0f, -10.0f});
    SmoothFollowCamera& follow = *cameraObject.AddComponentOfType<SmoothFollowCamera>();
    follow.target = targetObject.GetTransform();
    // Half way in one frame of 0.02 s: from 0 toward 350 the short way is −10, so half is −5.
    follow.rotationDamping = 25.0f;
    follow.heightDamping = 0.0f;
    RunFrames(1);
    EXPECT_NEAR(355.0f, Yaw(*cameraObject.GetTransform()), 0.05f);
    EXPECT_NEAR(1.0f, cameraObject.GetTransform()->GetPosition().y, 1e-4f) << "no height damping keeps the height";

    // Damping times the frame's time of at least 1 snaps the yaw and the height.
    follow.rotationDamping = 50.0f;
    follow.heightDamping = 50.0f;
    RunFrames(1);
    EXPECT_NEAR(350.0f, Yaw(*cameraObject.GetTransform()), 0.05f);
    const Quaternion yaw = Quaternion::EulerFromVector(Vector3{0.0f, 350.0f, 0.0f});
    const Vector3 behind = Vector3::Subtract(Vector3{0.0f, 1.0f, 0.0f}, Vector3::MultiplyByScalar(yaw * Vector3::GetForward(), 10.0f));
    ExpectNear(cameraObject.GetTransform()->GetPosition(), Vector3{behind.x, 6.0f, behind.z});
}

TEST_F(CameraControlScriptTest, TheLookAtCameraFindsItsTargetByNameAndTurnsStraightAtItUnsmoothed)
{
    VornaEngine::GameObject& targetObject = MakeObject(GameNames::StockScripts::kLookAtTargetObject);
    targetObject.GetTransform()->SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    VornaEngine::GameObject& cameraObject = MakeObject("Looking Camera");
    SmoothLookAtCamera& look = *cameraObject.AddComponentOfType<SmoothLookAtCamera>();
    look.smooth = false;
    RunFrames(1);
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(look.target.Get()));
    ExpectNear(cameraObject.GetTransform()->GetForwardAxis(), Vector3{1.0f, 0.0f, 0.0f});

    // Smoothed, each frame turns part of the way (damping 6 × 0.02 of the remaining turn).
    targetObject.GetTransform()->SetPosition(Vector3{0.0f, 0.0f, 10.0f});
    look.smooth = true;
    RunFrames(1);
    const float yaw = Yaw(*cameraObject.GetTransform());
    EXPECT_GT(yaw, 1.0f);
    EXPECT_LT(yaw, 89.0f);
}

TEST_F(CameraControlScriptTest, ALookAtCameraWithoutItsTargetObjectFailsAtStartWithTheNullReferenceError)
{
    VornaEngine::GameObject& cameraObject = MakeObject("Lonely Camera");
    cameraObject.AddComponentOfType<SmoothLookAtCamera>();
    LogRecorderForTests log;
    RunFrames(1);
    bool found = false;
    for (const LoggedMessageForTests& entry : log.entries)
        found = found || entry.message.find("NullReferenceException") != std::string::npos;
    EXPECT_TRUE(found) << "the start's error is logged as the script's exception";
}
}
