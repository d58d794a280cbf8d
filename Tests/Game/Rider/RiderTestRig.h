// The rider tests' scene: a bike body (rigid body, box collider, rider and trick controller)
// with two wheel trigger spheres and two body trigger boxes on layer 2, the named probe, marker
// and body objects, static blocks the cases place (ground on layer 13, layer-9 blocks), and a
// clock the frames advance: each frame runs the whole player loop with one fixed step.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Rider/WheelSensor.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"

class Rigidbody;

class RiderSceneTest : public testing::Test
{
protected:
    static constexpr float kFrame = 0.02f;
    static constexpr int kRigLayer = 2;
    static constexpr int kGroundLayer = 13;

    void SetUp() override;
    void TearDown() override;

    // Builds the rig with the bike body's centre at the position; its start-up runs in the first frame.
    void MakeRig(const Vector3f& position);
    // A static box (centre, size) on the layer.
    GameObject& MakeBlock(const Vector3f& center, const Vector3f& size, int layer);
    void RunFrames(int count);
    // Runs frames until the condition holds (at most the count); true when it did.
    template<class Condition>
    bool RunUntil(Condition condition, int maxFrames)
    {
        for (int i = 0; i < maxFrames; ++i)
        {
            if (condition())
                return true;
            RunFrames(1);
        }
        return condition();
    }
    static bool LayersCollide(int a, int b);

    RiderController* m_Rider = nullptr;
    TrickController* m_Tricks = nullptr;
    WheelSensor* m_WheelA = nullptr;
    WheelSensor* m_WheelB = nullptr;
    GroundSensor* m_BodyA = nullptr;
    GroundSensor* m_BodyB = nullptr;
    Rigidbody* m_Body = nullptr;
    GameObject* m_Bike = nullptr;
    std::vector<GameObject*> m_Objects;
    InMemoryPlayerPreferenceStore m_Preferences;
};
