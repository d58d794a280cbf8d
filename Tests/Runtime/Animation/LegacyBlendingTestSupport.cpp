/*
 * Builds small hierarchies and hand-keyed clips for blending tests, and compares the resulting
 * vectors and rotations. A test usually takes an empty clip, adds curves to it, calls Finish to
 * awaken it, and then enables states by name on an Animation that holds the clip. The curve
 * helpers append one record keyed at 0 and 1, so a clip can drive several paths or properties. The
 * binding cache is created after the base setup and destroyed after the base teardown, so it
 * outlasts what the base fixture cleans up.
 */
#include "Tests/Runtime/Animation/LegacyBlendingTestSupport.h"

#include <cmath>

#include "Runtime/Animation/AnimationBindingCache.h"
#include "Runtime/Transform/Transform.h"

void LegacyBlendingTest::SetUp()
{
    LegacyAnimationTest::SetUp();
    CreateAnimationBindingCache();
}

void LegacyBlendingTest::TearDown()
{
    // The base teardown runs first, while the binding cache still exists; the reverse order would
    // take the cache away from objects that are still being cleaned up.
    LegacyAnimationTest::TearDown();
    DestroyAnimationBindingCache();
}

GameObject& LegacyBlendingTest::MakeChild(GameObject& parent, const char* name)
{
    GameObject& child = MakeObject(name);
    TransformOf(child).SetParent(&TransformOf(parent), false);
    return child;
}

Transform& LegacyBlendingTest::TransformOf(GameObject& gameObject)
{
    // The result is dereferenced unchecked, so the game object must already have a Transform.
    return *gameObject.QueryComponent<Transform>();
}

Transform& LegacyBlendingTest::TransformOf(Animation& animation)
{
    return TransformOf(animation.GetGameObject());
}

void LegacyBlendingTest::AddPosition(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to)
{
    Vector3Curve& record = clip.m_PositionCurves.emplace_back();
    record.path = path;
    record.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, from));
    record.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, to));
}

void LegacyBlendingTest::AddEuler(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to)
{
    Vector3Curve& record = clip.m_EulerCurves.emplace_back();
    record.path = path;
    record.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, from));
    record.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, to));
}

void LegacyBlendingTest::AddRotation(AnimationClip& clip, const char* path, const Quaternionf& from, const Quaternionf& to)
{
    QuaternionCurve& record = clip.m_RotationCurves.emplace_back();
    record.path = path;
    record.curve.AddKey(KeyframeTpl<Quaternionf>(0.0f, from));
    record.curve.AddKey(KeyframeTpl<Quaternionf>(1.0f, to));
}

void LegacyBlendingTest::AddFloat(AnimationClip& clip, const char* path, int32_t classID, const char* attribute, float from, float to,
                                  int32_t scriptInstanceID)
{
    FloatCurve& record = clip.m_FloatCurves.emplace_back();
    record.path = path;
    record.classID = classID;
    record.attribute = attribute;
    // Made from an instance ID; the default of 0 is for fields that belong to no script.
    record.script = PPtr<GameScript>(scriptInstanceID);
    record.curve.AddKey(Keyframe(0.0f, from));
    record.curve.AddKey(Keyframe(1.0f, to));
}

AnimationClip& LegacyBlendingTest::MakeEmptyClip(const char* name)
{
    AnimationClip& clip = MakeClip(name);
    clip.m_Legacy = true;
    return clip;
}

void LegacyBlendingTest::Finish(AnimationClip& clip)
{
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
}

AnimationState& LegacyBlendingTest::Enable(Animation& animation, const char* name, float weight, double time, int32_t layer,
                                           int32_t blendMode)
{
    AnimationState* state = animation.GetState(name);
    // The name must match a state of this component, since the pointer is used right below. A
    // fatal ASSERT does not compile here because the function returns a value.
    EXPECT_NE(nullptr, state) << name;
    state->SetEnabled(true);
    state->SetWeight(weight);
    state->SetTime(time);
    state->SetLayer(layer);
    state->SetBlendMode(blendMode);
    return *state;
}

void ExpectNear(const Vector3f& expected, const Vector3f& actual, float tolerance)
{
    EXPECT_NEAR(expected.x, actual.x, tolerance);
    EXPECT_NEAR(expected.y, actual.y, tolerance);
    EXPECT_NEAR(expected.z, actual.z, tolerance);
}

void ExpectSameRotation(const Quaternionf& expected, const Quaternionf& actual, float tolerance)
{
    // For unit quaternions the dot product is the cosine of half the angle between them, and the
    // absolute value makes q and -q equal. Identity against a quarter turn gives about 0.707 and
    // fails; the default tolerance of 1e-5 admits roughly half a degree.
    EXPECT_NEAR(1.0f, std::fabs(Dot(expected, actual)), tolerance)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ", " << actual.w << ")";
}
