/*
 * Checks the animation curves against values worked out by hand from cubic Hermite segments. Small
 * builder functions make two-key curves whose result at any time is easy to derive, and the tests
 * then vary wrap modes, key layouts and edits around them. Evaluation fills a cache held inside
 * the curve, so several tests evaluate first and then read that cache to see which time span was
 * stored. The last tests cover vector and rotation curves and a write and read back through the
 * transfer helpers.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "Runtime/Math/AnimationCurve.h"
#include "Tests/Runtime/Math/TestTransfers.h"

namespace
{
const float kInf = std::numeric_limits<float>::infinity();

// Slopes default to flat. An infinite slope turns the segment it touches into a step.
Keyframe Key(float time, float value, float inSlope = 0.0f, float outSlope = 0.0f)
{
    Keyframe k(time, value);
    k.inSlope = inSlope;
    k.outSlope = outSlope;
    return k;
}

// Keys at 0 and 1 rising from 0 to 1 with slope 1 at both ends (a straight line).
AnimationCurve MakeLine(int32_t pre, int32_t post)
{
    AnimationCurve curve;
    curve.AddKey(Key(0.0f, 0.0f, 1.0f, 1.0f));
    curve.AddKey(Key(1.0f, 1.0f, 1.0f, 1.0f));
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

// A curved segment so that different times give clearly different values.
AnimationCurve MakeEaseCurve(int32_t pre, int32_t post)
{
    // With flat ends the value is 2 * (3t² - 2t³), so 0.25 gives 0.3125, 0.5 gives 1 and 0.75
    // gives 1.6875. A time wrapped or mirrored wrongly therefore shows up as a different value.
    AnimationCurve curve;
    curve.AddKey(Key(0.0f, 0.0f, 0.0f, 0.0f));
    curve.AddKey(Key(1.0f, 2.0f, 0.0f, 0.0f));
    curve.SetPreInfinity(pre);
    curve.SetPostInfinity(post);
    return curve;
}

TEST(AnimationCurve, EmptyAndSingleKeyCurves)
{
    AnimationCurve empty;
    EXPECT_EQ(empty.Evaluate(0.5f), 0.0f);
    EXPECT_EQ(empty.EvaluateClamp(0.5f), 0.0f);
    // The range of an empty curve is inverted, with its start above its end, so it can't be
    // mistaken for a real span.
    EXPECT_EQ(empty.GetRange().first, kInf);
    EXPECT_EQ(empty.GetRange().second, -kInf);
    EXPECT_FALSE(empty.IsValid());

    AnimationCurve one;
    one.AddKey(Keyframe(2.0f, 7.0f));
    for (float t : {-100.0f, 2.0f, 3.5f, 1e6f})
    {
        EXPECT_EQ(one.Evaluate(t), 7.0f);
        EXPECT_EQ(one.EvaluateClamp(t), 7.0f);
    }
    EXPECT_TRUE(one.IsValid());
}

TEST(AnimationCurve, HermiteSegmentsCachedAndUncachedAgree)
{
    AnimationCurve ease = MakeEaseCurve(kCurveWrapClamp, kCurveWrapClamp);
    EXPECT_NEAR(ease.Evaluate(0.5f), 1.0f, 1e-6f);
    // At t = 0.25 the weight is 0.1875 - 0.03125 = 0.15625, and the rise of 2 makes that 0.3125.
    EXPECT_NEAR(ease.Evaluate(0.25f), 2.0f * (3 * 0.0625f - 2 * 0.015625f), 1e-6f);
    EXPECT_EQ(ease.Evaluate(-3.0f), 0.0f);
    EXPECT_EQ(ease.Evaluate(5.0f), 2.0f);
    EXPECT_EQ(ease.EvaluateClamp(5.0f), 2.0f);

    // The uncached path (ping-pong) over the segment equals the cached polynomial.
    AnimationCurve pingPong = MakeEaseCurve(kCurveWrapPingPong, kCurveWrapPingPong);
    // Ping-pong repeats every 2 units here and runs forward from 2 to 3, so 2.3 samples the
    // segment at 0.3. The two paths do different arithmetic, hence the tolerance.
    for (float t : {0.1f, 0.3f, 0.6f, 0.9f})
        EXPECT_NEAR(pingPong.Evaluate(2.0f + t), ease.Evaluate(t), 1e-5f);
}

TEST(AnimationCurve, WrapModes)
{
    AnimationCurve repeat = MakeEaseCurve(kCurveWrapRepeat, kCurveWrapRepeat);
    AnimationCurve reference = MakeEaseCurve(kCurveWrapClamp, kCurveWrapClamp);
    EXPECT_NEAR(repeat.Evaluate(2.25f), reference.Evaluate(0.25f), 1e-5f);
    // The end time already belongs to the next repetition, so the result is the first key's 0 and
    // not the last key's 2.
    EXPECT_NEAR(repeat.Evaluate(1.0f), reference.Evaluate(0.0f), 1e-6f);
    EXPECT_NEAR(repeat.Evaluate(-0.75f), reference.Evaluate(0.25f), 1e-5f);
    EXPECT_NEAR(repeat.WrapTime(2.25f), 0.25f, 1e-6f);

    AnimationCurve pingPong = MakeEaseCurve(kCurveWrapPingPong, kCurveWrapPingPong);
    // On the way back the time is mirrored: 2 - 1.25 = 0.75.
    EXPECT_NEAR(pingPong.Evaluate(1.25f), reference.Evaluate(0.75f), 1e-5f);
    EXPECT_NEAR(pingPong.Evaluate(-0.25f), reference.Evaluate(0.25f), 1e-5f);
    EXPECT_NEAR(pingPong.WrapTime(1.25f), 0.75f, 1e-6f);
    EXPECT_NEAR(pingPong.WrapTime(2.25f), 0.25f, 1e-6f);

    // Unknown modes behave as repeat.
    AnimationCurve other = MakeEaseCurve(7, 9);
    EXPECT_NEAR(other.Evaluate(2.25f), reference.Evaluate(0.25f), 1e-5f);
    EXPECT_EQ(other.WrapTime(0.5f), 0.5f);

    AnimationCurve clamp = MakeEaseCurve(kCurveWrapClamp, kCurveWrapClamp);
    EXPECT_EQ(clamp.WrapTime(-4.0f), 0.0f);
    EXPECT_EQ(clamp.WrapTime(4.0f), 1.0f);
}

TEST(AnimationCurve, RepeatCacheCoversOneRepetition)
{
    AnimationCurve repeat = MakeLine(kCurveWrapRepeat, kCurveWrapRepeat);
    EXPECT_NEAR(repeat.Evaluate(3.5f), 0.5f, 1e-6f);
    // This is a reference to the curve's own cache, so it shows whatever the latest evaluation
    // left there. The span is in unwrapped time: 3.5 falls in the repetition from 3 to 4, and 3.75
    // can then reuse it.
    const AnimationCurve::Cache& cache = repeat.GetEvaluationCache();
    EXPECT_EQ(cache.time, 3.0f);
    EXPECT_EQ(cache.timeEnd, 4.0f);
    EXPECT_NEAR(repeat.Evaluate(3.75f), 0.75f, 1e-6f);
}

TEST(AnimationCurve, ClampedPreCacheReachesBack1000Units)
{
    AnimationCurve curve = MakeEaseCurve(kCurveWrapClamp, kCurveWrapClamp);
    curve.Evaluate(-5.0f);
    const AnimationCurve::Cache& cache = curve.GetEvaluationCache();
    EXPECT_EQ(cache.time, -1005.0f);
    EXPECT_EQ(cache.timeEnd, 0.0f);
    curve.Evaluate(-500.0f);
    // -500 lies inside the stored span, so the cache is kept; a refill would have moved its start
    // to -1500. The next call, at -2000, lies before -1005 and does refill it, to -2000 - 1000 =
    // -3000.
    EXPECT_EQ(cache.time, -1005.0f);
    EXPECT_EQ(curve.Evaluate(-2000.0f), 0.0f);
    EXPECT_EQ(cache.time, -3000.0f);

    curve.Evaluate(10.0f);
    EXPECT_EQ(cache.time, 1.0f);
    EXPECT_EQ(cache.timeEnd, kInf);

    // The clamped evaluation keeps its own cache the same way.
    const AnimationCurve::Cache& clampCache = curve.GetClampCache();
    EXPECT_EQ(curve.EvaluateClamp(-5.0f), 0.0f);
    EXPECT_EQ(clampCache.time, -1005.0f);
    EXPECT_EQ(clampCache.timeEnd, 0.0f);
    // The clamped evaluations above must leave the other cache as the call at 10 set it.
    EXPECT_EQ(cache.time, 1.0f);
    EXPECT_NEAR(curve.EvaluateClamp(0.5f), 1.0f, 1e-6f);
    EXPECT_EQ(clampCache.time, 0.0f);
    EXPECT_EQ(clampCache.timeEnd, 1.0f);
}

TEST(AnimationCurve, StepsAndCoincidentKeys)
{
    AnimationCurve step;
    step.AddKey(Key(0.0f, 1.0f, 0.0f, kInf));
    step.AddKey(Key(1.0f, 5.0f, 0.0f, 0.0f));
    EXPECT_EQ(step.Evaluate(0.5f), 1.0f);
    EXPECT_EQ(step.EvaluateClamp(0.99f), 1.0f);
    step.SetPostInfinity(kCurveWrapPingPong);
    // 1.5 mirrors back to 0.5, inside the step, which still holds the left key's value.
    EXPECT_EQ(step.Evaluate(1.5f), 1.0f); // uncached step

    // Two keys at one time: the cached path raises dx to 0.0001, the uncached one gives the left key.
    AnimationCurve same;
    same.Assign(nullptr, nullptr);
    // Assign is needed to build coincident keys, because AddKey refuses a time that is already
    // taken.
    const Keyframe keys[3] = {Key(0.0f, 0.0f), Key(1.0f, 3.0f, 5.0f, 5.0f), Key(1.0f, 4.0f, 5.0f, 5.0f)};
    same.Assign(keys, keys + 3);
    EXPECT_TRUE(std::isfinite(same.Evaluate(0.999f)));
    EXPECT_TRUE(std::isfinite(same.EvaluateClamp(0.5f)));
    AnimationCurve sameUncached;
    // Both keys share one time, so the curve has zero length and wrapping has no period to work
    // with. The result must still be finite.
    const Keyframe pair[2] = {Key(1.0f, 3.0f, 2.0f, 2.0f), Key(1.0f, 4.0f, 2.0f, 2.0f)};
    sameUncached.Assign(pair, pair + 2);
    sameUncached.SetPostInfinity(kCurveWrapPingPong);
    EXPECT_EQ(sameUncached.Evaluate(3.0f), 3.0f);
    sameUncached.SetPostInfinity(kCurveWrapRepeat);
    EXPECT_TRUE(std::isfinite(sameUncached.Evaluate(3.0f)));
}

TEST(AnimationCurve, NonFiniteEndsEvaluateToZero)
{
    AnimationCurve curve;
    // The infinite end time makes the whole curve evaluate to 0, even at 0.5, next to a finite key
    // of value 1.
    const Keyframe keys[2] = {Key(0.0f, 1.0f), Key(kInf, 2.0f)};
    curve.Assign(keys, keys + 2);
    EXPECT_EQ(curve.Evaluate(0.5f), 0.0f);
    EXPECT_FALSE(curve.IsValid());
}

TEST(AnimationCurve, FindIndexForSamplingAgreesWithABinarySearch)
{
    AnimationCurve curve;
    float time = 0.0f;
    for (int i = 0; i < 40; ++i)
    {
        curve.AddKey(Keyframe(time, static_cast<float>(i)));
        // The gaps cycle through 0.1, 0.15 and 0.2, so an index can't be worked out from the time
        // alone. The final time ends up past the last key, which makes the sweep below cover that
        // end too.
        time += 0.1f + 0.05f * static_cast<float>(i % 3);
    }
    AnimationCurve::Cache fresh;
    // An index of -1 offers no hint, so this cache supplies the reference answers. The hinted
    // caches start from every third key, both ahead of and behind the sampled times.
    fresh.index = -1;
    for (int hint = 0; hint < curve.GetKeyCount(); hint += 3)
    {
        AnimationCurve::Cache hinted;
        hinted.index = hint;
        for (float t = 0.0f; t < time; t += 0.037f)
        {
            int l0, r0, l1, r1;
            curve.FindIndexForSampling(fresh, t, l0, r0);
            curve.FindIndexForSampling(hinted, t, l1, r1);
            ASSERT_EQ(l0, l1) << "hint " << hint << " t " << t;
            ASSERT_EQ(r0, r1);
            EXPECT_LE(curve.GetKey(l0).time, t);
            EXPECT_EQ(r0, std::min(l0 + 1, curve.GetKeyCount() - 1));
        }
    }
}

TEST(AnimationCurve, EditingKeys)
{
    AnimationCurve curve;
    EXPECT_EQ(curve.AddKey(Keyframe(1.0f, 1.0f)), 0);
    EXPECT_EQ(curve.AddKey(Keyframe(3.0f, 3.0f)), 1);
    // Keys stay sorted by time and the return value is the insertion index: 2 goes between 1 and
    // 3, at index 1. A duplicate time returns -1 and leaves the existing key's value alone.
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 2.0f)), 1);
    EXPECT_EQ(curve.AddKey(Keyframe(2.0f, 9.0f)), -1);
    ASSERT_EQ(curve.GetKeyCount(), 3);
    EXPECT_EQ(curve.GetKey(1).value, 2.0f);

    // Editing empties the caches.
    curve.Evaluate(1.5f);
    EXPECT_EQ(curve.GetEvaluationCache().index, 0);
    curve.Evaluate(2.5f);
    EXPECT_EQ(curve.GetEvaluationCache().index, 1);
    Keyframe scaled(1.0f, 0.0f);
    scaled.inSlope = 4.0f;
    scaled.outSlope = 8.0f;
    curve.AddKey(Keyframe(10.0f, 0.0f));
    // A start time of infinity marks the cache as empty, so a span computed from the old keys
    // can't be reused.
    EXPECT_EQ(curve.GetEvaluationCache().time, kInf);

    // The end index is exclusive: of the keys at 1, 2, 3 and 10, those at 2 and 3 go.
    curve.RemoveKeys(1, 3);
    ASSERT_EQ(curve.GetKeyCount(), 2);
    EXPECT_EQ(curve.GetKey(1).time, 10.0f);

    AnimationCurve slopes;
    const Keyframe keys[2] = {Key(1.0f, 0.0f, 4.0f, 8.0f), Key(2.0f, 1.0f, 2.0f, 2.0f)};
    slopes.Assign(keys, keys + 2);
    // Doubling the times while the values stay put halves the slopes, 4 to 2 and 8 to 4, which
    // keeps the curve's shape.
    slopes.ScaleTime(2.0f);
    EXPECT_EQ(slopes.GetKey(0).time, 2.0f);
    EXPECT_EQ(slopes.GetKey(0).inSlope, 2.0f);
    EXPECT_EQ(slopes.GetKey(0).outSlope, 4.0f);
    EXPECT_EQ(slopes.GetKey(1).time, 4.0f);

    AnimationCurve invalid;
    // A key is dropped when either its time or its value isn't finite, and the remaining keys keep
    // their order.
    const Keyframe bad[4] = {Key(0.0f, 0.0f), Key(NAN, 1.0f), Key(2.0f, kInf), Key(3.0f, 3.0f)};
    invalid.Assign(bad, bad + 4);
    invalid.RemoveInvalidKeys();
    ASSERT_EQ(invalid.GetKeyCount(), 2);
    EXPECT_EQ(invalid.GetKey(1).time, 3.0f);
}

TEST(AnimationCurve, VectorAndRotationCurvesClamp)
{
    AnimationCurveVec3 vec;
    KeyframeTpl<Vector3f> a(0.0f, Vector3f(0, 0, 0)), b(2.0f, Vector3f(2, 4, 6));
    a.outSlope = Vector3f(1, 2, kInf); // z steps, x and y are straight lines
    b.inSlope = Vector3f(1, 2, 3);
    vec.AddKey(a);
    vec.AddKey(b);
    Vector3f mid = vec.EvaluateClamp(1.0f);
    EXPECT_NEAR(mid.x, 1.0f, 1e-6f);
    EXPECT_NEAR(mid.y, 2.0f, 1e-6f);
    // Each vector component steps on its own: z holds 0 while x and y reach their midpoints.
    EXPECT_EQ(mid.z, 0.0f);
    EXPECT_EQ(vec.EvaluateClamp(5.0f), Vector3f(2, 4, 6));
    EXPECT_EQ(AnimationCurveVec3().EvaluateClamp(1.0f), Vector3f(0, 0, 0));

    AnimationCurveQuat rot;
    KeyframeTpl<Quaternionf> qa(0.0f, Quaternionf(0, 0, 0, 1)), qb(1.0f, Quaternionf(0, 1, 0, 0));
    qa.outSlope = Quaternionf(0, kInf, 0, 0); // one component steps: the whole rotation steps
    qb.inSlope = Quaternionf(0, 1, 0, -1);
    rot.AddKey(qa);
    rot.AddKey(qb);
    EXPECT_EQ(rot.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
    // An empty rotation curve returns all zeros, not the identity rotation.
    EXPECT_EQ(AnimationCurveQuat().EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 0));
    EXPECT_EQ(rot.GetRotationOrder(), 4);
}

TEST(AnimationCurve, TransferFieldsAndRoundTrip)
{
    AnimationCurve curve = MakeEaseCurve(kCurveWrapRepeat, kCurveWrapPingPong);
    RecordingTransfer recorder;
    recorder.Transfer(curve, "curve");
    // Names, order, nesting and flags are compared exactly, so a change to the serialized layout
    // fails here.
    const std::vector<std::string> expected = {
        "curve:AnimationCurve v=2", "  m_Curve:vector flags=1", "    data:Keyframe", "      time:float", "      value:float",
        "      inSlope:float", "      outSlope:float", "  m_PreInfinity:int flags=1", "  m_PostInfinity:int flags=1",
        "  m_RotationOrder:int flags=1"};
    EXPECT_EQ(recorder.fields, expected);

    BinaryWriteTestTransfer writer;
    curve.Transfer(writer);
    // 4 bytes for the key count, two keys of four floats at 16 bytes each, and three 4-byte
    // integers make 48.
    EXPECT_EQ(writer.bytes.size(), 4u + 2 * 16 + 12);

    curve.Evaluate(0.5f);
    AnimationCurve back;
    // Evaluating before the read lets the check below confirm that reading leaves the cache empty.
    back.Evaluate(0.5f);
    BinaryReadTestTransfer reader(writer.bytes);
    back.Transfer(reader);
    EXPECT_EQ(back.GetEvaluationCache().time, kInf);
    EXPECT_EQ(back.GetKeyCount(), 2);
    EXPECT_EQ(back.GetPostInfinity(), kCurveWrapPingPong);
    EXPECT_EQ(back.Evaluate(0.3f), curve.Evaluate(0.3f));
}
}
