/*
 * Builds the animator tests' clips and small transform trees from the fixture's MakeClip and
 * MakeObject; a clip gets its curves first, is then baked and is woken last.
 */
#include "Tests/Runtime/Animation/AnimatorTestSupport.h"

#include "Runtime/Animation/Animator/GenericClipBaker.h"
#include "Runtime/Transform/Transform.h"

AnimationClip& AnimatorTest::MakeGenericClip(const char* name, const std::function<void(AnimationClip&)>& addCurves)
{
    AnimationClip& clip = MakeClip(name);
    addCurves(clip);
    // A gtest ASSERT needs a function returning void, so a failed bake is reported here and the
    // clip returned all the same.
    EXPECT_TRUE(BakeGenericMuscleClip(clip)) << name;
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return clip;
}

Transform& AnimatorTest::AddChild(Transform& parent, const char* name)
{
    Transform& child = TransformOf(MakeObject(name));
    child.SetParent(&parent, false);
    return child;
}

Transform& AnimatorTest::MakeRoot(const char* name)
{
    return TransformOf(MakeObject(name));
}

void AnimatorTest::AddScale(AnimationClip& clip, const char* path, const Vector3f& from, const Vector3f& to)
{
    Vector3Curve& record = clip.m_ScaleCurves.emplace_back();
    record.path = path;
    record.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, from));
    record.curve.AddKey(KeyframeTpl<Vector3f>(1.0f, to));
}
