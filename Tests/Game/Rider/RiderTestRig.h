// The rider tests' scene: a bike body (rigid body, box collider, rider and trick controller)
// with two wheel trigger spheres and two body trigger boxes on layer 2, the named probe, marker
// and body objects, static blocks the cases place (ground on layer 13, layer-9 blocks), and a
// clock the frames advance: each frame runs the whole player loop with one fixed step.
#pragma once

#include <gtest/gtest.h>

#include <vector>

#include "Game/Bike/BikeAudio.h"
#include "Game/Controls/PlayerControls.h"
#include "Game/Rider/GroundSensor.h"
#include "Game/Rider/RiderController.h"
#include "Game/Rider/TrickController.h"
#include "Game/Rider/WheelSensor.h"
#include "Game/Scoring/ScoreManager.h"
#include "Game/UI/UIController.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Math/Vector3.h"
#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "ScriptingAPI/Core/GameObject.h"

class Animation;
class AnimationClip;
class Rigidbody;

namespace ridertest
{
// The managed wrapper of a native game object, and a script added to it (it wakes at once).
VornaEngine::GameObject& ManagedObject(GameObject& native);
template<class Script>
Script* AddScript(GameObject& native)
{
    return ManagedObject(native).AddComponentOfType<Script>().Get();
}
}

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
    // A legacy clip of the length (a float curve keyed at 0 and at the length).
    AnimationClip& MakeRigClip(const char* name, float length);
    // Each frame advances the clock by m_FrameSeconds (kFrame unless a fixture changes it).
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
    // How often the trick controller reported a flip of the first or the opposite kind: the
    // run's counts of the two flip entries.
    int FlipReportsA() { return m_Score->GetCounter(ScoreManager::kFlipA); }
    int FlipReportsB() { return m_Score->GetCounter(ScoreManager::kFlipB); }

    RiderController* m_Rider = nullptr;
    TrickController* m_Tricks = nullptr;
    WheelSensor* m_WheelA = nullptr;
    WheelSensor* m_WheelB = nullptr;
    GroundSensor* m_BodyA = nullptr;
    GroundSensor* m_BodyB = nullptr;
    // The trick controller's siblings: the input state, the bike sounds, and scoring (switched
    // off, so the cases drive it; its UI manager on an object of its own).
    PlayerControls* m_Controls = nullptr;
    BikeAudio* m_Audio = nullptr;
    ScoreManager* m_Score = nullptr;
    UIController* m_UI = nullptr;
    // The spin pivot, under it the tilt and under that the offset; the animation holder with the
    // rider's legacy animation, every trick's three clips (main 1 s, exit 0.5 s, end 0.8 s).
    GameObject* m_Pivot = nullptr;
    GameObject* m_Tilt = nullptr;
    GameObject* m_Offset = nullptr;
    Animation* m_Animation = nullptr;
    std::vector<AnimationClip*> m_Clips;
    Rigidbody* m_Body = nullptr;
    GameObject* m_Bike = nullptr;
    std::vector<GameObject*> m_Objects;
    InMemoryPlayerPreferenceStore m_Preferences;
    float m_FrameSeconds = kFrame;
};
