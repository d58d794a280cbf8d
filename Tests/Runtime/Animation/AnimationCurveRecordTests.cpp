/*
 * Checks the curve records of animation clips, from evaluating their keys to storing them and
 * reading them back. Small helpers build keys with chosen slopes; a record is then evaluated
 * directly, described as a type tree, or written to bytes and read again. The reads cover native
 * and swapped byte order as well as conversion from an older layout. Reading must replace keys,
 * empty the evaluation caches and keep a list's memory label. The last test follows the references
 * inside the records as they are remapped.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>

#include "Runtime/Animation/AnimationCurveRecords.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

namespace
{
// Builds a key with explicit slopes, so that a test decides the shape of the segment on both
// sides. Anything else in the key stays as its constructor leaves it.
template<class T>
KeyframeTpl<T> CurveKey(float time, const T& value, const T& inSlope, const T& outSlope)
{
    KeyframeTpl<T> key(time, value);
    key.inSlope = inSlope;
    key.outSlope = outSlope;
    return key;
}

template<class T>
void SetCurveKeys(AnimationCurveTpl<T>& curve, std::initializer_list<KeyframeTpl<T>> keys)
{
    curve.Assign(keys.begin(), keys.end());
}

// The cubic a curve segment evaluates with a spacing dx, zero slopes and values 0 → 1.
float ZeroSlopeSegment(float dx, float s)
{
    // Here s is the time since the left key, not a fraction of the segment. At s = dx the terms
    // give -2 + 3 = 1, and at half of dx they give -0.25 + 0.75 = 0.5.
    const float a = -2.0f / (dx * dx * dx);
    const float b = 3.0f / (dx * dx);
    return s * (s * (b + s * a));
}

const Vector3f kZero3(0, 0, 0);
// All four components are 0, so this is no rotation. It serves as a flat slope and as the expected
// answer of an empty rotation curve.
const Quaternionf kZeroQuat(0, 0, 0, 0);

// What the clip's player reads from a curve: the value at a time with both ends held.
TEST(AnimationCurveRecords, ClampedEvaluationOverTheEdgeCases)
{
    struct Case
    {
        const char* name;
        std::function<void()> check;
    };
    const Case cases[] = {
        {"one key holds its value before, at and after it",
         [] {
             AnimationCurve curve;
             // The slopes of 3 would show up as a drift away from 7 if the curve were extended
             // along them.
             SetCurveKeys(curve, {CurveKey(1.0f, 7.0f, 3.0f, 3.0f)});
             for (float t : {-5.0f, 1.0f, 9.0f})
                 EXPECT_EQ(curve.EvaluateClamp(t), 7.0f) << t;
         }},
        {"the last key time and later give the last value",
         [] {
             AnimationCurve curve;
             // The slopes of 5 at the last key must have no effect at 3 s, and the slopes of 1 at
             // the first key none at -1 s.
             SetCurveKeys(curve, {CurveKey(0.0f, 0.0f, 1.0f, 1.0f), CurveKey(1.0f, 2.0f, 5.0f, 5.0f)});
             EXPECT_EQ(curve.EvaluateClamp(1.0f), 2.0f);
             EXPECT_EQ(curve.EvaluateClamp(3.0f), 2.0f);
             EXPECT_EQ(curve.EvaluateClamp(-1.0f), 0.0f);
         }},
        {"a rotation stepped in one component holds all four",
         [] {
             // Only the z slope is infinite, although z is 0 in both keys. A single stepped
             // component freezes the whole rotation, since mixing held and interpolated components
             // would give a rotation that belongs to neither key.
             AnimationCurveQuat curve;
             SetCurveKeys(curve, {CurveKey(0.0f, Quaternionf(0, 0, 0, 1), kZeroQuat, Quaternionf(0, 0, INFINITY, 0)),
                                  CurveKey(1.0f, Quaternionf(1, 0.5f, 0, 0), kZeroQuat, kZeroQuat)});
             EXPECT_EQ(curve.EvaluateClamp(0.5f), Quaternionf(0, 0, 0, 1));
             // Even just short of the second key nothing of it shows; the step happens at the key
             // itself.
             EXPECT_EQ(curve.EvaluateClamp(0.99f), Quaternionf(0, 0, 0, 1));
         }},
        {"a position stepped in y alone interpolates x and z",
         [] {
             AnimationCurveVec3 curve;
             // Unlike a rotation, a vector is stepped per component: y holds 0, while x and z
             // follow the flat-sloped cubic to 0.5 at the midpoint.
             SetCurveKeys(curve, {CurveKey(0.0f, kZero3, kZero3, Vector3f(0, INFINITY, 0)),
                                  CurveKey(1.0f, Vector3f(1, 1, 1), kZero3, kZero3)});
             const Vector3f value = curve.EvaluateClamp(0.5f);
             EXPECT_FLOAT_EQ(value.x, 0.5f);
             EXPECT_EQ(value.y, 0.0f);
             EXPECT_FLOAT_EQ(value.z, 0.5f);
         }},
        {"keys 0.00001 s apart are interpolated as if 0.0001 s apart",
         [] {
             AnimationCurve curve;
             SetCurveKeys(curve, {CurveKey(0.0f, 0.0f, 0.0f, 0.0f), CurveKey(0.00001f, 1.0f, 0.0f, 0.0f)});
             const float t = 0.000005f;
             // Halfway between the real keys the cubic would give 0.5. With the spacing raised to
             // 0.0001 the time is only 0.05 of the segment, so the value is 3 * 0.0025 - 2 *
             // 0.000125 = 0.00725, below the limit of 0.01.
             EXPECT_FLOAT_EQ(curve.EvaluateClamp(t), ZeroSlopeSegment(0.0001f, t));
             EXPECT_LT(curve.EvaluateClamp(t), 0.01f);
         }},
        {"a curve without keys answers 0",
         [] {
             EXPECT_EQ(AnimationCurve().EvaluateClamp(0.3f), 0.0f);
             EXPECT_EQ(AnimationCurveVec3().EvaluateClamp(0.3f), kZero3);
             // The empty rotation curve answers four zeros, not the identity, so a caller cannot
             // use the result as a rotation unchecked.
             EXPECT_EQ(AnimationCurveQuat().EvaluateClamp(0.3f), kZeroQuat);
         }},
    };
    for (const Case& c : cases)
    {
        // The checks run inside lambdas, so without the trace a failure would not say which case
        // it came from.
        SCOPED_TRACE(c.name);
        c.check();
    }
}

TEST(AnimationCurveRecords, VectorAndRotationCurvesDescribeTheirKeysCompactly)
{
    QuaternionCurve rotation;
    // The value and both slopes carry 200001 on the composite and on its components, while the
    // time beside them carries 1. The rotation order is stored inside the curve, after the two
    // infinity modes.
    EXPECT_EQ(TypeTreeOf(rotation),
              "curve AnimationCurve v2\n"
              ".m_Curve vector 1\n"
              "..Array Array 1\n"
              "...size int 1\n"
              "...data Keyframe 1\n"
              "....time float 1\n"
              "....value Quaternionf 200001\n"
              ".....x float 200001\n.....y float 200001\n.....z float 200001\n.....w float 200001\n"
              "....inSlope Quaternionf 200001\n"
              ".....x float 200001\n.....y float 200001\n.....z float 200001\n.....w float 200001\n"
              "....outSlope Quaternionf 200001\n"
              ".....x float 200001\n.....y float 200001\n.....z float 200001\n.....w float 200001\n"
              ".m_PreInfinity int 1\n"
              ".m_PostInfinity int 1\n"
              ".m_RotationOrder int 1\n"
              "path string c000\n"
              ".Array Array 4001\n"
              "..size int 1\n"
              "..data char 1\n");
    Vector3Curve position;
    const std::string vector = TypeTreeOf(position);
    // The searched text runs on to inSlope, so it also proves that z is the last component of the
    // value.
    EXPECT_NE(vector.find("....value Vector3f 200001\n.....x float 200001\n.....y float 200001\n.....z float 200001\n....inSlope"),
              std::string::npos)
        << vector;
    FloatCurve property;
    const std::string plain = TypeTreeOf(property);
    // Plain float keys have no components, and all four fields carry the same 1 as the time.
    EXPECT_NE(plain.find("....time float 1\n....value float 1\n....inSlope float 1\n....outSlope float 1\n"), std::string::npos) << plain;
}

TEST(AnimationCurveRecords, PropertyRecordsListTheirFieldsInOrder)
{
    PPtrCurve references;
    const std::string tree = TypeTreeOf(references);
    EXPECT_EQ(TopLevelFields(tree), "curve vector\nattribute string c000\npath string c000\nclassID int\nscript PPtr<GameScript>\n");
    // Reference keys sit in a bare vector with a time and a reference each. There is no
    // AnimationCurve around them, hence no slopes, infinity modes or rotation order.
    EXPECT_NE(tree.find("curve vector\n.Array Array\n..size int\n..data PPtrKeyframe\n...time float\n...value PPtr<Object>\n"),
              std::string::npos)
        << tree;
    FloatCurve property;
    EXPECT_EQ(TopLevelFields(TypeTreeOf(property)),
              "curve AnimationCurve v2\nattribute string c000\npath string c000\nclassID int\nscript PPtr<GameScript>\n");
    Vector3Curve position;
    // A position curve is addressed by its path alone; attribute, class and script appear only in
    // the property records.
    EXPECT_EQ(TopLevelFields(TypeTreeOf(position)), "curve AnimationCurve v2\npath string c000\n");
}

// Byte counts of the stored forms: a key count, 10 or 13 floats per key, three modes, the path.
TEST(AnimationCurveRecords, BinaryFormHoldsTheKeyFloatsAndReadsBackInBothByteOrders)
{
    Vector3Curve position;
    position.path = "ab";
    SetCurveKeys(position.curve, {CurveKey(0.5f, Vector3f(1, 2, 3), Vector3f(4, 5, 6), Vector3f(7, 8, 9))});
    position.curve.SetPreInfinity(1);
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(position));
    // One key of 10 floats takes 40 bytes. The path takes 4 bytes for its length and 4 for "ab"
    // padded to a four-byte boundary, 64 bytes in all.
    ASSERT_EQ(bytes.size(), 4u + 40u + 12u + 4u + 4u);
    float floats[10];
    // Skips the key count. The floats follow as time, value, in slope and out slope, so the first
    // is the time 0.5 and the last is the z of the out slope.
    std::memcpy(floats, bytes.data() + 4, sizeof(floats));
    EXPECT_EQ(floats[0], 0.5f);
    EXPECT_EQ(floats[9], 9.0f);

    QuaternionCurve rotation;
    rotation.path = "spine/arm";
    SetCurveKeys(rotation.curve, {CurveKey(0.0f, Quaternionf(0, 0, 0, 1), kZeroQuat, kZeroQuat),
                                  CurveKey(1.0f, Quaternionf(0, 1, 0, 0), Quaternionf(1, 2, 3, 4), Quaternionf(5, 6, 7, 8))});
    // Two keys of 13 floats take 104 bytes, and the nine characters of the path are padded to 12,
    // which gives 136 in all.
    EXPECT_EQ(WriteToBuffer(rotation).size(), 4u + 2 * 52u + 12u + 4u + 12u);

    // The byte-swapped read of the other machine's bytes gives the same record.
    const std::vector<uint8_t> swapped = ReversingWriter::Write(rotation);
    QuaternionCurve native, reversed;
    // The temporary vector lives until the end of this statement, so its data stays valid for the
    // whole read.
    ReadFromBytes<BinaryReadTransfer>(native, ToVector(WriteToBuffer(rotation)).data(), WriteToBuffer(rotation).size());
    ReadFromBytes<SwappedBinaryReadTransfer>(reversed, swapped.data(), swapped.size());
    for (const QuaternionCurve* read : {&native, &reversed})
    {
        ASSERT_EQ(read->curve.GetKeyCount(), 2);
        EXPECT_EQ(read->path, "spine/arm");
        // The slope components are all different, so exchanged slopes or components in the wrong
        // order cannot pass.
        EXPECT_EQ(read->curve.GetKey(1).outSlope, Quaternionf(5, 6, 7, 8));
        EXPECT_EQ(read->curve.GetKey(1).inSlope, Quaternionf(1, 2, 3, 4));
    }

    PPtrCurve references;
    references.attribute = "m_Sprite";
    references.path = "body";
    references.classID = 212;
    references.script.SetInstanceID(42);
    references.curve.push_back({0.25f, PPtr<Object>(7)});
    references.curve.push_back({0.75f, PPtr<Object>(9)});
    PPtrCurve back;
    const std::vector<uint8_t> stored = ToVector(WriteToBuffer(references));
    // Count, two (time, file ID, path ID) keys, attribute, path, class, script.
    EXPECT_EQ(stored.size(), 4u + 2 * 16u + 12u + 8u + 4u + 12u);
    ReadFromBytes<BinaryReadTransfer>(back, stored.data(), stored.size());
    ASSERT_EQ(back.curve.size(), 2u);
    EXPECT_EQ(back.curve[1].time, 0.75f);
    EXPECT_EQ(back.curve[1].value.GetInstanceID(), 9);
    EXPECT_EQ(back.attribute, "m_Sprite");
    EXPECT_EQ(back.classID, 212);
    EXPECT_EQ(back.script.GetInstanceID(), 42);
}

TEST(AnimationCurveRecords, EveryReadEmptiesBothEvaluationCaches)
{
    // The stored keys form the straight line from 0 to 2 with slope 1, so the value at any time
    // between them equals the time.
    FloatCurve stored;
    SetCurveKeys(stored.curve, {CurveKey(0.0f, 0.0f, 1.0f, 1.0f), CurveKey(2.0f, 2.0f, 1.0f, 1.0f)});
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
    const std::vector<uint8_t> swapped = ReversingWriter::Write(stored);
    for (int kind = 0; kind < 3; ++kind)
    {
        FloatCurve read;
        SetCurveKeys(read.curve, {CurveKey(0.0f, 5.0f, 0.0f, 0.0f), CurveKey(1.0f, 6.0f, 0.0f, 0.0f)});
        // Evaluating before the read fills the caches with segments of the old keys. On a fresh
        // curve the checks below would prove nothing.
        read.curve.EvaluateClamp(0.5f);
        read.curve.Evaluate(0.5f);
        if (kind == 0)
            ReadFromBytes<BinaryReadTransfer>(read, bytes.data(), bytes.size());
        else if (kind == 1)
            ReadFromBytes<SwappedBinaryReadTransfer>(read, swapped.data(), swapped.size());
        else
            ConvertRecord(stored, read);
        SCOPED_TRACE(kind);
        // An infinite time marks a cache as empty. These checks must precede the evaluation below,
        // which may fill a cache again.
        EXPECT_EQ(read.curve.GetClampCache().time, INFINITY);
        EXPECT_EQ(read.curve.GetEvaluationCache().time, INFINITY);
        // The old keys would give 6 at this time, so a stale segment could not be mistaken for the
        // new line.
        EXPECT_FLOAT_EQ(read.curve.EvaluateClamp(1.0f), 1.0f);
    }
}

// The key list as it was stored, before the curve gained its rotation order.
struct CurveWithoutRotationOrder
{
    dynamic_array<KeyframeTpl<Vector3f>> m_Curve{kMemTempAlloc};
    int32_t m_PreInfinity = 0;
    int32_t m_PostInfinity = 1;

    // Gives the name of the real curve type, so the converting read sees an AnimationCurve that
    // merely lacks one field.
    static const char* GetTypeString() { return "AnimationCurve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The current curve is also at version 2, so the version cannot reveal the older layout;
        // only the absent field does.
        transfer.SetVersion(2);
        transfer.Transfer(m_Curve, "m_Curve");
        transfer.Transfer(m_PreInfinity, "m_PreInfinity");
        transfer.Transfer(m_PostInfinity, "m_PostInfinity");
    }
};

// Wraps the older curve under the field names of the current record, so that curve and path are
// matched as usual.
struct OlderVector3Curve
{
    CurveWithoutRotationOrder curve;
    core::string path;

    static const char* GetTypeString() { return "Vector3Curve"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(curve, "curve");
        transfer.Transfer(path, "path");
        transfer.Align();
    }
};

TEST(AnimationCurveRecords, ConvertingReadWithoutRotationOrderKeepsTheCurrentOne)
{
    AnimationListHolder<AnimationCurveList<OlderVector3Curve>> stored;
    // The first element stays without keys and the second is filled, so the read has to get past
    // an empty curve to reach the one that is checked.
    stored.list.resize(2);
    stored.list[1].curve.m_Curve.push_back(CurveKey(0.5f, Vector3f(1, 2, 3), kZero3, kZero3));
    stored.list[1].path = "hips";
    AnimationListHolder<Vector3Curves> holder;
    ConvertRecord(stored, holder);
    const Vector3Curves& read = holder.list;
    ASSERT_EQ(read.size(), 2u);
    // Nothing stored matches the rotation order, so the new element keeps the 4 it was built with
    // instead of being reset to 0.
    EXPECT_EQ(read[1].curve.GetRotationOrder(), 4);
    EXPECT_EQ(read[1].curve.GetPreInfinity(), 0);
    // The stored modes differ, 0 before and 1 after, so swapping them would be noticed.
    EXPECT_EQ(read[1].curve.GetPostInfinity(), 1);
    EXPECT_EQ(read[1].path, "hips");
    ASSERT_EQ(read[1].curve.GetKeyCount(), 1);
    EXPECT_EQ(read[1].curve.GetKey(0).value, Vector3f(1, 2, 3));
}

TEST(AnimationCurveRecords, ListReadsResizeToTheStoredCountAndKeepTheListLabel)
{
    // The target starts with two elements, so a stored count of 1 makes it shrink and 3 makes it
    // grow.
    for (size_t storedCount : {size_t(1), size_t(3)})
    {
        AnimationListHolder<FloatCurves> stored;
        stored.list.resize(storedCount);
        stored.list.back().attribute = "m_Speed";
        AnimationListHolder<FloatCurves> read;
        read.list.resize(2);
        read.list[0].classID = 99;
        const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(stored));
        ReadFromBytes<BinaryReadTransfer>(read, bytes.data(), bytes.size());
        ASSERT_EQ(read.list.size(), storedCount);
        // The 99 put into the first element before the read must be gone: elements that survive
        // the resize are overwritten, not skipped.
        EXPECT_EQ(read.list[0].classID, 0);
        EXPECT_EQ(read.list.back().attribute, "m_Speed");
        EXPECT_EQ(read.list.get_memory_label(), kMemAnimation);
    }
    // An empty list stores only its count. Reading it must not cost the target its memory label
    // either.
    AnimationListHolder<FloatCurves> empty;
    AnimationListHolder<FloatCurves> read;
    const std::vector<uint8_t> bytes = ToVector(WriteToBuffer(empty));
    ReadFromBytes<BinaryReadTransfer>(read, bytes.data(), bytes.size());
    EXPECT_EQ(read.list.get_memory_label(), kMemAnimation);
}

// Notes each ID in the order it is visited and answers with the ID plus 100, so the test can check
// both the order and that the answer is written back.
class AnimationReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        return instanceID + 100;
    }
    std::vector<int32_t> visited;
};

TEST(AnimationCurveRecords, ReferenceVisitsGoKeysFirstThenTheScript)
{
    AnimationListHolder<PPtrCurves> curves;
    curves.list.resize(1);
    curves.list[0].curve.push_back({0.0f, PPtr<Object>(3)});
    curves.list[0].curve.push_back({1.0f, PPtr<Object>(4)});
    curves.list[0].script.SetInstanceID(5);
    AnimationListHolder<FloatCurves> floats;
    floats.list.resize(1);
    floats.list[0].script.SetInstanceID(6);
    // One recorder serves both passes, so its list shows the order across the two records: keys 3
    // and 4, script 5, then script 6.
    AnimationReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    remap.TransferRoot(curves, "Test");
    remap.TransferRoot(floats, "Test");
    EXPECT_EQ(recorder.visited, (std::vector<int32_t>{3, 4, 5, 6}));
    // The remap changes the records in place: the second key's 4 becomes 104 and the float curve's
    // script 6 becomes 106.
    EXPECT_EQ(curves.list[0].curve[1].value.GetInstanceID(), 104);
    EXPECT_EQ(floats.list[0].script.GetInstanceID(), 106);
}
}
