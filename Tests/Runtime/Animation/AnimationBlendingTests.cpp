// Sampling the legacy player's states: layer weighting, per-curve masks, rotation sums,
// the additive pass, the all-states path and rebinding after a target goes.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Animation/LegacyBlendingTestSupport.h"

namespace
{
using AnimationBlendingTest = LegacyBlendingTest;


TEST_F(AnimationBlendingTest, ALoneStateWritesFullValuesAndLayersShareWhatIsLeft)
{
    AnimationClip& base = MakeEmptyClip("Base");
    AnimationClip& upper = MakeEmptyClip("Upper");
    AddPosition(base, "Arm", Vector3f(0, 0, 0), Vector3f(0, 0, 0));
    AddPosition(base, "Leg", Vector3f(0, 4, 0), Vector3f(0, 4, 0));
    AddPosition(upper, "Arm", Vector3f(8, 0, 0), Vector3f(8, 0, 0));
    Finish(base);
    Finish(upper);
    Animation& animation = MakeAnimation("Body", {&base, &upper});
    GameObject& arm = MakeChild(animation.GetGameObject(), "Arm");
    GameObject& leg = MakeChild(animation.GetGameObject(), "Leg");

    // A lone state at weight 0.2 drives its values fully.
    Enable(animation, "Upper", 0.2f, 0.5, 1);
    animation.Sample();
    ExpectNear(Vector3f(8, 0, 0), TransformOf(arm).GetLocalPosition());

    // Layer 1 at weight 1 hides layer 0; at 0.25 the values mix 25/75. The leg, which the
    // upper layer leaves alone, follows layer 0 fully.
    AnimationState& upperState = Enable(animation, "Upper", 1.0f, 0.5, 1);
    Enable(animation, "Base", 1.0f, 0.5, 0);
    animation.Sample();
    ExpectNear(Vector3f(8, 0, 0), TransformOf(arm).GetLocalPosition());
    upperState.SetWeight(0.25f);
    animation.Sample();
    ExpectNear(Vector3f(2, 0, 0), TransformOf(arm).GetLocalPosition());
    ExpectNear(Vector3f(0, 4, 0), TransformOf(leg).GetLocalPosition());

    // States of one layer share it by weight.
    upperState.SetLayer(0);
    upperState.SetWeight(1.0f);
    animation.Sample();
    ExpectNear(Vector3f(4, 0, 0), TransformOf(arm).GetLocalPosition());
}

// A state whose layer gets nothing left is not evaluated: even a broken curve of its (values that
// are not finite) leaves the values of the layer above as they are.
TEST_F(AnimationBlendingTest, AStateWhoseLayerGetsNothingLeftAddsNothing)
{
    const float infinite = std::numeric_limits<float>::infinity();
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    AnimationClip& base = MakeEmptyClip("Base");
    AnimationClip& upper = MakeEmptyClip("Upper");
    AddPosition(base, "Arm", Vector3f(infinite, 0, 0), Vector3f(0, -infinite, 0));
    AddRotation(base, "Arm", Quaternionf(infinite, 0, 0, 1), Quaternionf(0, 0, -infinite, 1));
    AddPosition(upper, "Arm", Vector3f(8, 0, 0), Vector3f(8, 0, 0));
    AddRotation(upper, "Arm", q, q);
    Finish(base);
    Finish(upper);
    Animation& animation = MakeAnimation("Body", {&base, &upper});
    GameObject& arm = MakeChild(animation.GetGameObject(), "Arm");
    Enable(animation, "Upper", 1.0f, 0.5, 1);
    Enable(animation, "Base", 1.0f, 0.5, 0);
    animation.Sample();
    ExpectNear(Vector3f(8, 0, 0), TransformOf(arm).GetLocalPosition());
    ExpectSameRotation(q, TransformOf(arm).GetLocalRotation());
}

TEST_F(AnimationBlendingTest, OppositeQuaternionsBlendToTheirRotation)
{
    const Quaternionf q = Normalize(Quaternionf(0.0f, 0.38268343f, 0.0f, 0.92387953f));
    const Quaternionf minusQ = q * -1.0f;
    AnimationClip& first = MakeEmptyClip("First");
    AnimationClip& second = MakeEmptyClip("Second");
    AddRotation(first, "", q, q);
    AddRotation(second, "", minusQ, minusQ);
    Finish(first);
    Finish(second);
    Animation& animation = MakeAnimation("Body", {&first, &second});
    Enable(animation, "First", 0.5f, 0.5);
    Enable(animation, "Second", 0.5f, 0.5);
    animation.Sample();
    ExpectSameRotation(q, TransformOf(animation).GetLocalRotation());
}

TEST_F(AnimationBlendingTest, AdditiveStatesAddTheirOffsetFromTheFirstKey)
{
    AnimationClip& pose = MakeEmptyClip("Pose");
    AnimationClip& lean = MakeEmptyClip("Lean");
    AddPosition(pose, "Arm", Vector3f(1, 0, 0), Vector3f(1, 0, 0));
    // Offset (0, 2, 0) at the end from the first key; the leg has no blended curve at all.
    AddPosition(lean, "Arm", Vector3f(5, 0, 0), Vector3f(5, 2, 0));
    AddPosition(lean, "Leg", Vector3f(0, 0, 0), Vector3f(0, 0, 1));
    AddEuler(lean, "Arm", Vector3f(0, 0, 0), Vector3f(0, 90, 0));
    Finish(pose);
    Finish(lean);
    Animation& animation = MakeAnimation("Body", {&pose, &lean});
    GameObject& arm = MakeChild(animation.GetGameObject(), "Arm");
    GameObject& leg = MakeChild(animation.GetGameObject(), "Leg");
    Enable(animation, "Pose", 1.0f, 0.5);
    AnimationState& additive = Enable(animation, "Lean", 0.5f, 1.0, 0, 1);
    animation.Sample();
    ExpectNear(Vector3f(1, 1, 0), TransformOf(arm).GetLocalPosition());
    ExpectSameRotation(EulerToQuaternion(Vector3f(0, 45, 0) * 0.017453292f), TransformOf(arm).GetLocalRotation(), 1e-4f);
    // A channel only additive states animate adds to what it holds, on every sample.
    ExpectNear(Vector3f(0, 0, 0.5f), TransformOf(leg).GetLocalPosition());
    animation.Sample();
    ExpectNear(Vector3f(0, 0, 1.0f), TransformOf(leg).GetLocalPosition());
    // At the first key the additive state adds nothing.
    additive.SetTime(0.0);
    animation.Sample();
    ExpectNear(Vector3f(1, 0, 0), TransformOf(arm).GetLocalPosition());
}

TEST_F(AnimationBlendingTest, MoreThanThirtyTwoParticipantsTakeTheAllStatesPath)
{
    // Every clip holds the arm at its own x; the last 32 in sort order take part first.
    std::vector<AnimationClip*> clips;
    std::vector<std::string> names;
    for (int32_t i = 0; i < 40; ++i)
    {
        names.push_back("Clip" + std::to_string(100 + i));
        AnimationClip& clip = MakeEmptyClip(names.back().c_str());
        AddPosition(clip, "Arm", Vector3f(float(i), 0, 0), Vector3f(float(i), 0, 0));
        Finish(clip);
        clips.push_back(&clip);
    }
    Animation& animation = MakeAnimation("Body", clips);
    GameObject& arm = MakeChild(animation.GetGameObject(), "Arm");
    // Names sort greatest first: clips 0..31 (names 100..131) are at the end of the list.
    float sum = 0.0f;
    for (int32_t i = 0; i < 32; ++i)
    {
        Enable(animation, names[size_t(i)].c_str(), 1.0f, 0.5);
        sum += float(i);
    }
    animation.Sample();
    ExpectNear(Vector3f(sum / 32.0f, 0, 0), TransformOf(arm).GetLocalPosition(), 1e-4f);
    Enable(animation, names[32].c_str(), 1.0f, 0.5);
    animation.Sample();
    ExpectNear(Vector3f((sum + 32.0f) / 33.0f, 0, 0), TransformOf(arm).GetLocalPosition(), 1e-4f);
}

TEST_F(AnimationBlendingTest, ADestroyedChildIsReboundAndTheRestKeepsAnimating)
{
    AnimationClip& clip = MakeEmptyClip("Ride");
    AddPosition(clip, "Arm", Vector3f(1, 0, 0), Vector3f(3, 0, 0));
    AddPosition(clip, "Leg", Vector3f(0, 1, 0), Vector3f(0, 3, 0));
    Finish(clip);
    Animation& animation = MakeAnimation("Body", {&clip});
    GameObject& arm = MakeChild(animation.GetGameObject(), "Arm");
    GameObject& leg = MakeChild(animation.GetGameObject(), "Leg");
    AnimationState& state = Enable(animation, "Ride", 1.0f, 0.0);
    animation.Sample();
    ASSERT_EQ(2u, animation.GetAffectedTransforms().size());
    DestroyObjectHighLevel(&arm);
    state.SetTime(1.0);
    animation.Sample();
    ExpectNear(Vector3f(0, 3, 0), TransformOf(leg).GetLocalPosition());
    ASSERT_EQ(1u, animation.GetAffectedTransforms().size());
    EXPECT_EQ(&TransformOf(leg), animation.GetAffectedTransforms()[0]);
}

TEST_F(AnimationBlendingTest, FloatCurvesDriveScriptFieldsAndGameObjectFields)
{
    AnimationClip& clip = MakeEmptyClip("Tune");
    Animation& animation = MakeAnimation("Body", {&clip});
    GameObject& deck = MakeChild(animation.GetGameObject(), "Deck");
    GameBehaviour& tuner = AddScript(deck, "Tuner");
    const int32_t script = tuner.GetScriptPPtr().GetInstanceID();
    AddFloat(clip, "Deck", 114, "m_Lean", 2.0f, 2.0f, script);
    AddFloat(clip, "Deck", 114, "m_Grind", 1.0f, 1.0f, script);
    AddFloat(clip, "Deck", 114, "m_Offset.z", -3.0f, -3.0f, script);
    // A crafted float curve naming a transform channel must not be read as a vector curve.
    AddFloat(clip, "Deck", 4, "m_LocalPosition", 7.0f, 7.0f);
    Finish(clip);
    Enable(animation, "Tune", 1.0f, 0.5);
    animation.Sample();
    auto* fields = reinterpret_cast<AnimationTests::Tuner*>(tuner.GetInstance());
    EXPECT_EQ(2.0f, fields->m_Lean);
    EXPECT_TRUE(fields->m_Grind);
    EXPECT_EQ(-3.0f, fields->m_Offset.z);
    ExpectNear(Vector3f(0, 0, 0), TransformOf(deck).GetLocalPosition());
    // One run of writes on one object: the script hears of it once per sample.
    AnimationScriptNotes().clear();
    animation.Sample();
    EXPECT_EQ(std::vector<std::string>{"Tuner.Applied"}, AnimationScriptNotes());
}
}
