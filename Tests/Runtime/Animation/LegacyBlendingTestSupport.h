// What the binder and sampling tests share: hierarchies below an Animation component and
// clips of constant transform and field curves (a curve that holds one value over [0, 1]
// makes the blended result easy to state).
#pragma once

#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

class LegacyBlendingTest : public LegacyAnimationTest
{
protected:
    // The module start-up the test runtime skips: the binding cache exists while a test runs.
    void SetUp() override;
    void TearDown() override;

    // A child game object below parent's transform.
    GameObject& MakeChild(GameObject& parent, const char* name);
    Transform& TransformOf(GameObject& gameObject);
    Transform& TransformOf(Animation& animation);

    // Curves keyed at 0 and 1 (from, then to) on the transform at path.
    static void AddPosition(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to);
    static void AddEuler(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to);
    static void AddRotation(AnimationClip& clip, const char* path, const Quaternionf& from, const Quaternionf& to);
    static void AddFloat(AnimationClip& clip, const char* path, int32_t classID, const char* attribute, float from, float to,
                         int32_t scriptInstanceID = 0);
    // A legacy clip over [0, 1] with no curves yet; Finish wakes it after the curves are in.
    AnimationClip& MakeEmptyClip(const char* name);
    static void Finish(AnimationClip& clip);

    // Enables the state of that name with the values given.
    static AnimationState& Enable(Animation& animation, const char* name, float weight, double time, int32_t layer = 0,
                                  int32_t blendMode = 0);
};

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance = 1e-5f);
// q and -q name one rotation.
void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance = 1e-5f);
