/*
 * Writes clips to bytes and reads them back through the native, byte-swapped and converting
 * transfers, then checks what survives. The native and swapped reads expect the exact current
 * layout, while the converting read is guided by a type tree that describes the stored bytes,
 * which is how the small structs for earlier layouts reach the upgrade code. Most tests follow one
 * path: build a clip, write it, read it into a second clip and compare. The rest cover the stored
 * field order, compressed rotations, rebuilt bindings, the visiting order of references and the
 * dropping of damaged muscle clips.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "Runtime/Animation/AnimationClip.h"
#include "Runtime/Animation/AnimationClipTransfer.h"
#include "Runtime/Animation/Kinetra/ClipMuscleConstant.h"
#include "Runtime/Animation/Kinetra/GenericValueNames.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"
#include "Tests/Runtime/Animation/KinetraClipTestSupport.h"

namespace
{
// Returns a copy, since the temporary buffer ends with the function. The flags change which fields
// are written, so a native read of the result has to be given the same flags.
std::vector<uint8_t> WriteClip(AnimationClip& clip, uint32_t flags = 0)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(flags);
    transfer.GetWriter().InitWrite(sink);
    clip.TransferWrite(transfer);
    // Writing must be completed before the buffer is copied; until then the writer may still hold
    // bytes that have not reached the sink.
    transfer.GetWriter().CompleteWriting();
    return ToVector(buffer);
}

// The bytes carry no description of their layout here, so flags that differ from those of the
// write would make the fields after a left-out one be read from the wrong place.
template<class Transfer>
void ReadClip(AnimationClip& clip, const std::vector<uint8_t>& bytes, uint32_t flags = 0)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    Transfer transfer(flags, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    // The branch not taken is discarded at compile time, so each transfer type needs just the
    // member function that accepts it.
    if constexpr (std::is_same_v<Transfer, SwappedBinaryReadTransfer>)
        clip.TransferReadSwapped(transfer);
    else
        clip.TransferRead(transfer);
}

std::string ClipTypeTree(AnimationClip& clip, uint32_t flags = 0)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, flags);
    clip.TransferGenerateTypeTree(build);
    return DescribeTypeTree(tree);
}

// Reads bytes stored with the tree given into the clip through the converting read.
void ConvertBytesIntoClip(TypeTree& tree, const std::vector<uint8_t>& bytes, AnimationClip& clip)
{
    MemoryCacheReader source(bytes.data(), bytes.size());
    ConvertingReadTransfer transfer;
    // The tree describes the stored bytes, not the clip being filled, and must stay alive through
    // the read. It is set up before the reader starts on the data.
    transfer.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    clip.TransferSafeRead(transfer);
}

// Reads data stored with its own tree (an older layout) into the clip.
template<class Stored>
void ConvertIntoClip(Stored& stored, AnimationClip& clip)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    // Tree and bytes come from the same object, so a field that its Transfer leaves out is missing
    // from both and the two stay in step. The root is named like a real clip so that it is read as
    // one.
    build.TransferRoot(stored, "AnimationClip");
    ConvertBytesIntoClip(tree, ToVector(WriteToBuffer(stored)), clip);
}

// Reads the clip's bytes into read through the converting read, with the current tree as stored.
void ConvertCurrentClip(AnimationClip& clip, const std::vector<uint8_t>& bytes, AnimationClip& read)
{
    TypeTree tree;
    TypeTreeBuildTransfer build(tree, 0);
    // The tree is built with flags 0, as in WriteClip's default, so it fits bytes written without
    // special flags only.
    clip.TransferGenerateTypeTree(build);
    ConvertBytesIntoClip(tree, bytes, read);
}

KeyframeTpl<Quaternionf> RotationKey(float time, const Quaternionf& value)
{
    return KeyframeTpl<Quaternionf>(time, value);
}

// One curve of each kind and one event.
void FillSmallClip(AnimationClip& clip)
{
    QuaternionCurve& rotation = clip.m_RotationCurves.emplace_back();
    rotation.path = "frame/bars";
    rotation.curve.AddKey(RotationKey(0.0f, Quaternionf(0, 0, 0, 1)));
    // The key times 0.5 and 1.25 are whole hundredths of a second, which the compressed form can
    // hold. (0, 0.6, 0, 0.8) already has length 1, but the next value has a squared length of 0.95
    // and needs the Normalize.
    rotation.curve.AddKey(RotationKey(0.5f, Normalize(Quaternionf(0, 0.6f, 0, 0.8f))));
    rotation.curve.AddKey(RotationKey(1.25f, Normalize(Quaternionf(0.3f, 0.1f, -0.2f, 0.9f))));
    Vector3Curve& position = clip.m_PositionCurves.emplace_back();
    position.path = "frame";
    position.curve.AddKey(KeyframeTpl<Vector3f>(0.0f, Vector3f(0, 1, 0)));
    // The Euler and scale curves get a path and no keys, so curves without keys take part in the
    // round trips too.
    clip.m_EulerCurves.emplace_back().path = "wheel";
    clip.m_ScaleCurves.emplace_back().path = "rider";
    FloatCurve& property = clip.m_FloatCurves.emplace_back();
    property.attribute = "m_Speed";
    property.classID = 114;
    property.curve.AddKey(Keyframe(0.25f, 3.0f));
    PPtrCurve& reference = clip.m_PPtrCurves.emplace_back();
    reference.attribute = "m_Sprite";
    reference.curve.push_back({0.5f, PPtr<Object>(0)});
    AnimationEvent& event = clip.m_Events.emplace_back();
    event.time = 0.75f;
    event.functionName = "Land";
    event.floatParameter = 2.0f;
    clip.m_SampleRate = 30.0f;
    clip.m_WrapMode = 2;
    clip.m_Bounds = AABB(Vector3f(1, 2, 3), Vector3f(4, 5, 6));
}

// Most expected values are the literals from FillSmallClip, so the two functions must be changed
// together; the bounds and the name alone are taken from the written clip. Rotation curves are
// left to the callers, because compression alters them. A failed ASSERT here ends this helper but
// not the calling test.
void ExpectSameCurves(const AnimationClip& read, const AnimationClip& written)
{
    ASSERT_EQ(read.m_PositionCurves.size(), 1u);
    EXPECT_EQ(read.m_PositionCurves[0].curve.GetKey(0).value, Vector3f(0, 1, 0));
    EXPECT_EQ(read.m_EulerCurves[0].path, "wheel");
    EXPECT_EQ(read.m_ScaleCurves[0].path, "rider");
    ASSERT_EQ(read.m_FloatCurves.size(), 1u);
    EXPECT_EQ(read.m_FloatCurves[0].attribute, "m_Speed");
    EXPECT_EQ(read.m_FloatCurves[0].classID, 114);
    EXPECT_EQ(read.m_PPtrCurves[0].curve[0].time, 0.5f);
    ASSERT_EQ(read.m_Events.size(), 1u);
    EXPECT_EQ(read.m_Events[0].functionName, "Land");
    EXPECT_EQ(read.m_Events[0].floatParameter, 2.0f);
    EXPECT_EQ(read.m_SampleRate, 30.0f);
    EXPECT_EQ(read.m_WrapMode, 2);
    EXPECT_EQ(read.m_Bounds, written.m_Bounds);
    EXPECT_STREQ(read.GetName(), written.GetName());
}

class AnimationClipTransferTest : public AnimationTest
{
};

TEST_F(AnimationClipTransferTest, StoredFieldsInOrderWithTheirFlags)
{
    AnimationClip& clip = MakeClip();
    const std::string tree = ClipTypeTree(clip);
    // The order of this list is the order of the fields in the stored bytes, and the numbers after
    // the types are their flags. Moving, adding or renaming a field changes what a native read
    // expects, so a difference here means a changed format.
    EXPECT_EQ(TopLevelFields(tree),
              "m_Name string 8000\nm_Legacy bool\nm_Compressed bool 10\nm_UseHighQualityCurve bool 4010\n"
              "m_RotationCurves vector 8001\nm_CompressedRotationCurves vector 8001\nm_EulerCurves vector 8001\n"
              "m_PositionCurves vector 8001\nm_ScaleCurves vector 8001\nm_FloatCurves vector 8001\nm_PPtrCurves vector 8001\n"
              "m_SampleRate float\nm_WrapMode int\nm_Bounds AABB\nm_MuscleClipSize unsigned int\n"
              "m_MuscleClip ClipMuscleConstant 8000 v2\nm_ClipBindingConstant AnimationClipBindingConstant\nm_Events vector 8001\n");
    // The top-level list shows no nested fields, so the start of the binding record is checked
    // separately in the full tree.
    EXPECT_NE(tree.find("m_ClipBindingConstant AnimationClipBindingConstant\n.genericBindings vector\n..Array Array\n...size int\n...data GenericBinding\n....path unsigned int\n....attribute unsigned int\n....script PPtr<Object>\n"), std::string::npos)
        << tree;

    clip.m_Compressed = true;
    // The flag removes the field even though the clip is compressed, and the next check shows that
    // without the flag it is there.
    EXPECT_EQ(ClipTypeTree(clip, kTransferLeaveOutCompressedRotationCurves).find("m_CompressedRotationCurves"), std::string::npos);
    EXPECT_NE(ClipTypeTree(clip).find("m_CompressedRotationCurves"), std::string::npos);
}

TEST_F(AnimationClipTransferTest, UncompressedClipsRoundTripUnchangedInBothByteOrders)
{
    AnimationClip& clip = MakeClip("Bunnyhop");
    FillSmallClip(clip);
    const std::vector<uint8_t> bytes = WriteClip(clip);
    AnimationClip& native = MakeClip();
    ReadClip<BinaryReadTransfer>(native, bytes);
    ExpectSameCurves(native, clip);
    ASSERT_EQ(native.m_RotationCurves.size(), 1u);
    // Without compression the values are stored as floats, so exact equality is right here, unlike
    // the tolerance used for compressed clips.
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(native.m_RotationCurves[0].curve.GetKey(i).value, clip.m_RotationCurves[0].curve.GetKey(i).value);
    // A clip that is not compressed keeps its rotations in the plain list and stores nothing in
    // the compressed one.
    EXPECT_TRUE(native.m_CompressedRotationCurves.empty());
    // Written again, the read clip gives the same bytes.
    EXPECT_EQ(WriteClip(native), bytes);
}

// With m_Compressed set the rotations travel in the compressed list, and the read has to turn them
// back into ordinary curves. Everything other than the rotations must still match exactly.
TEST_F(AnimationClipTransferTest, CompressedClipsRebuildTheirRotationsWithinQuantisation)
{
    AnimationClip& clip = MakeClip("Tailwhip");
    FillSmallClip(clip);
    clip.m_Compressed = true;
    const std::vector<uint8_t> bytes = WriteClip(clip);
    AnimationClip& read = MakeClip();
    ReadClip<BinaryReadTransfer>(read, bytes);
    ExpectSameCurves(read, clip);
    ASSERT_EQ(read.m_RotationCurves.size(), 1u);
    const AnimationCurveQuat& rebuilt = read.m_RotationCurves[0].curve;
    ASSERT_EQ(rebuilt.GetKeyCount(), 3);
    EXPECT_EQ(read.m_RotationCurves[0].path, "frame/bars");
    for (int i = 0; i < 3; ++i)
    {
        const float hundredths = rebuilt.GetKey(i).time * 100.0f;
        // Rebuilt times lie on a grid of hundredths: 1.25 becomes 125 and must round to itself
        // within 0.001. Comparing with the original time alone would not show the grid.
        EXPECT_NEAR(hundredths, std::round(hundredths), 1e-3);
        EXPECT_NEAR(rebuilt.GetKey(i).time, clip.m_RotationCurves[0].curve.GetKey(i).time, 0.01);
        // 2/511 is one step when the range from -1 to 1 is divided into 511 steps. One and a half
        // steps, about 0.0059, is the error allowed per component.
        for (int c = 0; c < 4; ++c)
            EXPECT_NEAR(rebuilt.GetKey(i).value[c], clip.m_RotationCurves[0].curve.GetKey(i).value[c], 1.5 * 2.0 / 511.0);
    }
    EXPECT_TRUE(read.m_Compressed);

    // Bit 25 leaves the compressed list out; a read with it keeps the rotations as they were.
    const std::vector<uint8_t> without = WriteClip(clip, kTransferLeaveOutCompressedRotationCurves);
    EXPECT_LT(without.size(), bytes.size());
    AnimationClip& kept = MakeClip();
    // A marker curve is placed in the target before the read. If the read cleared or rebuilt the
    // rotations, the marker would be gone.
    kept.m_RotationCurves.emplace_back().path = "kept";
    ReadClip<BinaryReadTransfer>(kept, without, kTransferLeaveOutCompressedRotationCurves);
    ASSERT_EQ(kept.m_RotationCurves.size(), 1u);
    EXPECT_EQ(kept.m_RotationCurves[0].path, "kept");
    ExpectSameCurves(kept, clip);
}

TEST_F(AnimationClipTransferTest, NegativeKeyTimesAreReportedOncePerWrite)
{
    AnimationClip& clip = MakeClip("Drop");
    clip.m_Compressed = true;
    // Two curves with a key at -1 show that the warning is given once for the clip and not once
    // per curve.
    for (const char* path : {"a", "b"})
    {
        QuaternionCurve& curve = clip.m_RotationCurves.emplace_back();
        curve.path = path;
        curve.curve.AddKey(RotationKey(-1.0f, Quaternionf(0, 0, 0, 1)));
        curve.curve.AddKey(RotationKey(0.0f, Quaternionf(0, 0, 0, 1)));
    }
    LogRecorder log;
    WriteClip(clip);
    EXPECT_EQ(log.Count("Animation Clip Drop contains negative time keys. This may cause your animation to look wrong, as negative "
                        "time keys are not supported in compressed animation clips!"),
              1);
    WriteClip(clip);
    // The recorder was not cleared, so 2 is the total over both writes: the warning comes again
    // with each write and is not suppressed after the first.
    EXPECT_EQ(log.Count("contains negative time keys"), 2);
}

TEST_F(AnimationClipTransferTest, TheMuscleClipIsStoredWithFullCapacitiesAndReadIntoTheClipsBlock)
{
    AnimationClip& clip = MakeClip();
    // The size given here is stored with the clip, and the read reserves that much up front. The
    // block count and block size checked below depend on it.
    Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(8192);
    muscle.m_StopTime = 2.5f;
    muscle.m_LoopTime = true;
    // Eight constant curves, so that channel 154 may use curve 7.
    const std::vector<AnimationCurve> constants(8, MakeCurve({{0.0f, 1.0f, 0.0f}}));
    muscle.m_Clip.Set(Kinetra::BuildClip(constants.data(), 8, {}, nullptr, clip.GetAllocator()));
    // The index names one of the eight curves, 0 to 7. A larger one would make the read treat the
    // muscle clip as damaged and drop it.
    muscle.m_IndexArray[154] = 7;
    muscle.m_DeltaPose.m_DoFArray[51] = 0.25f;
    muscle.m_DeltaPose.m_GoalArray[3].m_WeightT = 0.5f;
    const std::vector<uint8_t> bytes = WriteClip(clip);
    AnimationClip& read = MakeClip();
    ReadClip<BinaryReadTransfer>(read, bytes);
    const Kinetra::ClipMuscleConstant* back = read.GetMuscleClip();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->m_StopTime, 2.5f);
    EXPECT_TRUE(back->m_LoopTime);
    // This field was not touched by the test, so the value is the default carried through the
    // write and read. The -1 below is likewise the default of a channel that uses no curve.
    EXPECT_TRUE(back->m_KeepOriginalPositionY);
    EXPECT_EQ(back->m_IndexArray[154], 7);
    EXPECT_EQ(back->m_IndexArray[0], -1);
    EXPECT_EQ(back->m_DeltaPose.m_DoFArray[51], 0.25f);
    EXPECT_EQ(back->m_DeltaPose.m_GoalArray[3].m_WeightT, 0.5f);
    ASSERT_FALSE(back->m_Clip.IsNull());
    ASSERT_FALSE(back->m_Clip->m_Binding.IsNull());
    // The nested data was read into the one reserved block. A second block would mean that the
    // stored size was too small or was not reserved first.
    EXPECT_EQ(read.GetAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(read.GetAllocator().GetLastBlockSize(), 8192u);
    // The length comes from the muscle clip: stop 2.5 minus the default start of 0.
    EXPECT_FLOAT_EQ(read.GetLength(), 2.5f);

    // Counts of the fixed arrays as stored: 4 goals, 20 finger values per hand, 52 muscles, 7
    // translations, 155 channels.
    Kinetra::ClipMuscleConstant defaults;
    Kinetra::memory::ChainedAllocator allocator;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    // The write itself needs an allocator, because a muscle clip with a null m_Clip is given an
    // empty one while it is transferred. The scope supplies it for this transfer.
    Kinetra::TransferAllocatorScope scope(transfer, allocator);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(defaults, "Test");
    transfer.GetWriter().CompleteWriting();
    // One hand pose takes 40 + 4 + 80 + 16 = 140 bytes. The 4 is the stored count in front of the
    // 20 finger values.
    const size_t handPose = 40 + 4 + 20 * 4 + 16;
    // The sum is 72 for the leading fields and the goal count, 4 · 64 = 256 for the goals, 280 for
    // the hands, 212 for the muscles and 88 for the translations: 908 bytes.
    const size_t humanPose = 40 + 12 + 16 + 4 + 4 * (40 + 8 + 12 + 4) + 2 * handPose + 4 + 52 * 4 + 4 + 7 * 12;
    const size_t clipBlob = (4 + 4) + (16 + 4) + 4 + 4;
    // With 908 for the human pose and 36 for the empty clip the total is 1744 bytes. Because the
    // arrays are stored at full capacity, the size does not depend on how many entries are in use;
    // the channels alone take 4 + 155 · 4 = 624.
    EXPECT_EQ(buffer.size(), humanPose + 3 * 40 + 12 + clipBlob + 24 + 4 + 155 * 4 + 4 + 4 + 12);
    // The object was created with a null clip, so this pointer shows that writing changes the
    // object being written.
    EXPECT_FALSE(defaults.m_Clip.IsNull());
}

// The muscle clip as older versions stored it.
struct MuscleClipVersion1
{
    bool m_LoopBlend = true;
    // The name matches the current type, so the stored tree is taken for the same record and only
    // version and fields differ.
    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(m_LoopBlend, "m_LoopBlend");
        // The bool takes one byte; the alignment pads it so that whatever follows starts on a
        // boundary.
        transfer.Align();
    }
};

// Carries version 2 but stores a single field, so the conversion has to leave the missing m_Clip
// null and the test can watch the next write fill it in.
struct MuscleClipWithoutClip
{
    float m_StopTime = 3.0f;
    static const char* GetTypeString() { return "ClipMuscleConstant"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(2);
        transfer.Transfer(m_StopTime, "m_StopTime");
    }
};

TEST_F(AnimationClipTransferTest, OlderMuscleClipsAreUpgraded)
{
    Kinetra::memory::ChainedAllocator allocator;
    MuscleClipVersion1 older;
    Kinetra::ClipMuscleConstant looped;
    ConvertRecord(older, looped, &allocator);
    EXPECT_TRUE(looped.m_LoopBlend);
    // The stored record has m_LoopBlend and no m_LoopTime, yet both flags must be true afterwards:
    // the upgrade from version 1 derives the second from the first.
    EXPECT_TRUE(looped.m_LoopTime);

    MuscleClipWithoutClip noClip;
    Kinetra::ClipMuscleConstant read;
    ConvertRecord(noClip, read, &allocator);
    EXPECT_EQ(read.m_StopTime, 3.0f);
    EXPECT_TRUE(read.m_Clip.IsNull());
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    Kinetra::TransferAllocatorScope scope(transfer, allocator);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(read, "Test");
    transfer.GetWriter().CompleteWriting();
    // Writing replaced the null pointer with an empty clip from the scope's allocator. Its sample
    // count of 0 shows that it holds no dense data.
    ASSERT_FALSE(read.m_Clip.IsNull());
    EXPECT_EQ(read.m_Clip->m_DenseClip.m_SampleCount, 0u);
}

// The clip layouts of older versions, as much of them as the upgrades read.
template<int kVersion>
struct OlderClip
{
    core::string m_Name = "Old";
    FloatCurves m_FloatCurves;
    int32_t m_AnimationType = 2;
    // This switch is not stored itself. It removes m_AnimationType from tree and bytes alike,
    // which is how the test produces data without that field.
    bool storeAnimationType = true;

    static const char* GetTypeString() { return "AnimationClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version is a template parameter, so one layout can stand for several versions; the
        // tests below use 5 for the animation type and 4 for the renamed motion curves.
        transfer.SetVersion(kVersion);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_FloatCurves, "m_FloatCurves", 1);
        if (storeAnimationType)
            transfer.Transfer(m_AnimationType, "m_AnimationType");
    }
};

TEST_F(AnimationClipTransferTest, ConvertingReadsUpgradeOlderClips)
{
    struct Case
    {
        const char* name;
        int32_t animationType;
        bool stored;
        bool legacy;
    };
    // Only the stored type 2 gives a clip that is not legacy. A missing type counts as legacy too;
    // the 0 in that case is never written.
    for (const Case& c : {Case{"type 2", 2, true, false}, Case{"type 1", 1, true, true}, Case{"type missing", 0, false, true}})
    {
        SCOPED_TRACE(c.name);
        OlderClip<5> stored;
        stored.m_AnimationType = c.animationType;
        stored.storeAnimationType = c.stored;
        AnimationClip& clip = MakeClip();
        ConvertIntoClip(stored, clip);
        EXPECT_EQ(clip.IsLegacy(), c.legacy);
        EXPECT_STREQ(clip.GetName(), "Old");
    }

    OlderClip<4> motion;
    // Two curves share the attribute and differ in class ID. Only the one with 95 is renamed to
    // RootQ.w; the one with 4 and the unrelated m_Speed curve must come through unchanged.
    for (int32_t classID : {95, 4})
    {
        FloatCurve& curve = motion.m_FloatCurves.emplace_back();
        curve.attribute = "MotionQ.w";
        curve.classID = classID;
    }
    motion.m_FloatCurves.emplace_back().attribute = "m_Speed";
    AnimationClip& renamed = MakeClip();
    ConvertIntoClip(motion, renamed);
    ASSERT_EQ(renamed.m_FloatCurves.size(), 3u);
    EXPECT_EQ(renamed.m_FloatCurves[0].attribute, "RootQ.w");
    EXPECT_EQ(renamed.m_FloatCurves[1].attribute, "MotionQ.w");
    EXPECT_EQ(renamed.m_FloatCurves[2].attribute, "m_Speed");

    // A humanoid clip keeps its motion curves.
    FloatCurve& muscle = motion.m_FloatCurves.emplace_back();
    // This fourth curve makes the clip humanoid and thereby switches the renaming off: curve 0,
    // which became RootQ.w above, now keeps MotionQ.w. The upgrade therefore has to look at the
    // curves as a whole before renaming any.
    muscle.attribute = "Spine Front-Back";
    muscle.classID = 95;
    AnimationClip& humanoid = MakeClip();
    ConvertIntoClip(motion, humanoid);
    EXPECT_TRUE(humanoid.IsHumanoidMotion());
    EXPECT_EQ(humanoid.m_FloatCurves[0].attribute, "MotionQ.w");
}

TEST_F(AnimationClipTransferTest, GenericBindingsAreRebuiltFromTheMuscleClipsBindingConstant)
{
    AnimationClip& clip = MakeClip();
    Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(4096);
    Kinetra::memory::Allocator& allocator = clip.GetAllocator();
    Kinetra::Clip* built = Kinetra::NewBlobElements<Kinetra::Clip>(allocator, 1);
    muscle.m_Clip.Set(built);
    // Four entries are made: three position channels that together describe one transform, and one
    // separate value. They should yield two bindings, not four.
    Kinetra::ValueArrayConstant* values = Kinetra::CreateValueArrayConstant(Kinetra::kValueTypeFloat, 4, allocator);
    built->m_Binding.Set(values);
    Kinetra::ValueConstant* entries = values->m_ValueArray.Get();
    for (int32_t i = 0; i < 3; ++i)
    {
        entries[i].m_ID = 1234;
        // Adding i relies on the X, Y and Z position values following one another in the
        // enumeration. The shared m_ID of 1234 marks the three entries as one transform.
        entries[i].m_TypeID = Kinetra::GetGenericValueID(Kinetra::kGenericValuePositionX + i);
    }
    entries[3].m_ID = 77;
    const std::vector<uint8_t> bytes = WriteClip(clip);

    // Current data read through the converting read (its stored tree is the current one).
    AnimationClip& read = MakeClip();
    ConvertCurrentClip(clip, bytes, read);
    // The position entries collapse into a binding whose path is their shared ID, with attribute 1
    // and class 4. The last entry becomes an animator binding: its ID 77 goes to the attribute,
    // the path is 0 and the class is 95.
    ASSERT_EQ(read.m_GenericBindings.size(), 2u);
    EXPECT_EQ(read.m_GenericBindings[0].path, 1234u);
    EXPECT_EQ(read.m_GenericBindings[0].attribute, 1u);
    EXPECT_EQ(read.m_GenericBindings[0].classID, 4);
    EXPECT_EQ(read.m_GenericBindings[1].path, 0u);
    EXPECT_EQ(read.m_GenericBindings[1].attribute, 77u);
    EXPECT_EQ(read.m_GenericBindings[1].classID, 95);

    // The native read takes the stored bindings as they are.
    AnimationClip& native = MakeClip();
    ReadClip<BinaryReadTransfer>(native, bytes);
    // The clip was written with no generic bindings, and this read leaves the list empty even
    // though the muscle clip holds the data to rebuild it. Rebuilding belongs to the converting
    // read.
    EXPECT_TRUE(native.m_GenericBindings.empty());
}

TEST_F(AnimationClipTransferTest, ASwappedReadGivesTheSameClip)
{
    AnimationClip& clip = MakeClip("Manual");
    FillSmallClip(clip);
    clip.CreateMuscleClip(512).m_StopTime = 1.5f;
    // FillSmallClip adds neither bindings nor a curve mapping, so both are added here; otherwise a
    // mistake in swapping them would go unnoticed.
    AnimationClipBinding binding;
    binding.path = 9;
    binding.classID = 4;
    clip.m_GenericBindings.push_back(binding);
    clip.m_PPtrCurveMapping.push_back(PPtr<Object>(0));
    const std::vector<uint8_t> swapped = ReversingWriter::Write(clip);
    AnimationClip& read = MakeClip();
    ReadClip<SwappedBinaryReadTransfer>(read, swapped);
    ExpectSameCurves(read, clip);
    ASSERT_NE(read.GetMuscleClip(), nullptr);
    EXPECT_EQ(read.GetMuscleClip()->m_StopTime, 1.5f);
    ASSERT_EQ(read.m_GenericBindings.size(), 1u);
    EXPECT_EQ(read.m_GenericBindings[0].path, 9u);
    EXPECT_EQ(read.m_GenericBindings[0].classID, 4);
    EXPECT_EQ(read.m_PPtrCurveMapping.size(), 1u);
    // Both clips are written in native order for this comparison, so equal bytes cover the stored
    // fields that are not checked one by one above.
    EXPECT_EQ(WriteClip(read), WriteClip(clip));
}
}

#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"

namespace
{
// Records the visits in order along with their flags, and answers with the ID plus 1000. The
// shifted answer lets the test see that new IDs are written back into the clip, not merely that
// they were asked for.
class ClipReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t metaFlags) override
    {
        visits.push_back({instanceID, metaFlags});
        return instanceID + 1000;
    }
    std::vector<std::pair<int32_t, uint32_t>> visits;
};

TEST_F(AnimationClipTransferTest, ReferencesAreVisitedCurvesBindingsMappingThenEvents)
{
    AnimationClip& clip = MakeClip();
    FloatCurve& property = clip.m_FloatCurves.emplace_back();
    // The IDs are numbered in the expected order of visits, so the expected list simply counts
    // from 1 to 6 and a wrong order shows at once.
    property.script.SetInstanceID(1);
    PPtrCurve& reference = clip.m_PPtrCurves.emplace_back();
    reference.curve.push_back({0.0f, PPtr<Object>(2)});
    // The script gets 3 and the key above gets 2, because within an object-reference curve the
    // keys are visited before the script.
    reference.script.SetInstanceID(3);
    AnimationClipBinding binding;
    // The binding holds its script as a plain integer and not as a PPtr, so its remapping has to
    // store the answer back: 4 must become 1004.
    binding.script = 4;
    clip.m_GenericBindings.push_back(binding);
    clip.m_PPtrCurveMapping.push_back(PPtr<Object>(5));
    clip.m_Events.emplace_back().objectReferenceParameter = PPtr<Object>(6);
    ClipReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&recorder);
    clip.TransferRemapReferences(remap);
    const std::vector<std::pair<int32_t, uint32_t>> expected = {{1, 1}, {2, 1}, {3, 1}, {4, 0}, {5, 0}, {6, 1}};
    EXPECT_EQ(recorder.visits, expected);
    EXPECT_EQ(clip.m_GenericBindings[0].script, 1004);
    EXPECT_EQ(clip.m_Events[0].objectReferenceParameter.GetInstanceID(), 1006);
}

// A stored muscle clip size the stream cannot back is not reserved whole.
TEST_F(AnimationClipTransferTest, AnImpossibleMuscleClipSizeReservesOnlyWhatTheStreamCouldFill)
{
    AnimationClip& small = MakeClip();
    // 0x1003 is an unusual size, chosen so that its bytes 03 10 00 00 can be found in the written
    // data without knowing the offset of the field.
    small.CreateMuscleClip(0x1003).m_StopTime = 2.0f;
    std::vector<uint8_t> bytes = WriteClip(small);
    const uint8_t stored[] = {0x03, 0x10, 0x00, 0x00};
    auto at = std::search(bytes.begin(), bytes.end(), std::begin(stored), std::end(stored));
    // The patch below writes through this position, so the test must stop here if the pattern was
    // not found.
    ASSERT_NE(at, bytes.end());
    const uint32_t huge = 0xFFFFFFF0u;
    // The field is overwritten byte by byte because its position in the vector need not be aligned
    // for a uint32_t.
    std::memcpy(&*at, &huge, 4);
    AnimationClip& read = MakeClip();
    ReadClip<BinaryReadTransfer>(read, bytes);
    ASSERT_NE(read.GetMuscleClip(), nullptr);
    EXPECT_EQ(read.GetMuscleClip()->m_StopTime, 2.0f);
    // The claimed size is close to 4 GiB while the data is small. The reservation has to be
    // limited by what is left in the stream, here below 1 MiB, and the real contents must still be
    // read in full.
    EXPECT_LT(read.GetAllocator().GetLastBlockSize(), size_t(1) << 20);
}
}

namespace
{
// Stores the compression flag under its former field name. The tree then holds no m_Compressed, so
// the converting read can find the value only through the table of renamed fields.
struct ClipWithOldCompressionFlag
{
    core::string m_Name = "Old";
    bool m_UseCompression = true;
    static const char* GetTypeString() { return "AnimationClip"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(6);
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_UseCompression, "m_UseCompression");
        transfer.Align();
    }
};

TEST_F(AnimationClipTransferTest, TheOldCompressionFlagIsFoundUnderItsNewName)
{
    ClipWithOldCompressionFlag stored;
    AnimationClip& clip = MakeClip();
    ConvertIntoClip(stored, clip);
    EXPECT_TRUE(clip.m_Compressed);
}

TEST_F(AnimationClipTransferTest, BindingRebuildStepsOverEachTransformChannelsEntries)
{
    AnimationClip& clip = MakeClip();
    Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(4096);
    Kinetra::memory::Allocator& allocator = clip.GetAllocator();
    Kinetra::Clip* built = Kinetra::NewBlobElements<Kinetra::Clip>(allocator, 1);
    muscle.m_Clip.Set(built);
    // Rotation (4 entries), scale (3), one animator value.
    Kinetra::ValueArrayConstant* values = Kinetra::CreateValueArrayConstant(Kinetra::kValueTypeFloat, 8, allocator);
    built->m_Binding.Set(values);
    Kinetra::ValueConstant* entries = values->m_ValueArray.Get();
    for (int32_t i = 0; i < 4; ++i)
        entries[i] = {55, Kinetra::GetGenericValueID(Kinetra::kGenericValueQuaternionX + i), Kinetra::kValueTypeQuaternion, uint32_t(i)};
    for (int32_t i = 0; i < 3; ++i)
        entries[4 + i] = {66, Kinetra::GetGenericValueID(Kinetra::kGenericValueScaleX + i), Kinetra::kValueTypeScale, uint32_t(i)};
    // The last entry gets an ID and nothing else, so it is not taken for a transform channel and
    // becomes an animator binding with its ID as the attribute.
    entries[7].m_ID = 20;
    const std::vector<uint8_t> bytes = WriteClip(clip);
    AnimationClip& read = MakeClip();
    ConvertCurrentClip(clip, bytes, read);
    ASSERT_EQ(read.m_GenericBindings.size(), 3u);
    EXPECT_EQ(read.m_GenericBindings[0].path, 55u);
    // Rotation is attribute 2 and scale is 3, next to the 1 for position in the earlier binding
    // test. The path comes from the entries' shared ID.
    EXPECT_EQ(read.m_GenericBindings[0].attribute, 2u);
    EXPECT_EQ(read.m_GenericBindings[1].path, 66u);
    EXPECT_EQ(read.m_GenericBindings[1].attribute, 3u);
    EXPECT_EQ(read.m_GenericBindings[2].attribute, 20u);
    EXPECT_EQ(read.m_GenericBindings[2].classID, 95);
    // An animator binding above the body root makes the clip humanoid.
    EXPECT_TRUE(read.IsHumanoidMotion());
}

TEST_F(AnimationClipTransferTest, AStoredMuscleClipSizeOfZeroReservesNothing)
{
    AnimationClip& clip = MakeClip();
    const std::vector<uint8_t> bytes = WriteClip(clip);
    AnimationClip& read = MakeClip();
    ReadClip<BinaryReadTransfer>(read, bytes);
    // The stored size is 0, so the clip reports no muscle clip after the read, although its
    // allocator holds one block of the default size, as after creation with size 0.
    EXPECT_EQ(read.GetMuscleClip(), nullptr);
    EXPECT_EQ(read.GetAllocator().GetBlockCount(), 1u);
    EXPECT_EQ(read.GetAllocator().GetLastBlockSize(), Kinetra::memory::ChainedAllocator::kDefaultBlockSize);
}
}

namespace
{
// A muscle clip with two streamed curves and one dense curve, driving the first channels.
Kinetra::ClipMuscleConstant& MakeSampledMuscleClip(AnimationClip& clip)
{
    Kinetra::ClipMuscleConstant& muscle = clip.CreateMuscleClip(4096);
    const std::vector<AnimationCurve> curves = {MakeCurve({{0.0f, 0.0f, 1.0f}, {1.0f, 1.0f, 1.0f}}), MakeCurve({{0.0f, 2.0f, 0.0f}, {1.0f, 3.0f, 0.0f}}),
                                                MakeCurve({{0.0f, 0.0f, 0.0f}, {1.0f, 5.0f, 0.0f}})};
    // The flags run parallel to the curves: the first two are streamed and the third is stored as
    // dense samples. Both forms are needed because the damage cases below attack one or the other.
    const bool dense[] = {false, false, true};
    Kinetra::ClipBuildSettings settings;
    settings.dense = dense;
    settings.denseSampleRate = 4.0f;
    settings.denseEndTime = 1.0f;
    muscle.m_Clip.Set(Kinetra::BuildClip(curves.data(), 3, settings, nullptr, clip.GetAllocator()));
    // Channels 0 to 2 use curves 0 to 2, so 3 is the first index past the end. The damage case
    // that sets a channel to 3 depends on this count.
    for (int32_t channel = 0; channel < 3; ++channel)
        muscle.m_IndexArray[channel] = channel;
    return muscle;
}

// Gives direct access to the streamed data as 32-bit words. As the cases below use it, word 1 is
// the number of keys in the first frame and word 2 the curve of its first key. The muscle clip
// must already have its m_Clip set.
uint32_t* FirstFrame(Kinetra::ClipMuscleConstant& muscle)
{
    return muscle.m_Clip->m_StreamedClip.m_Data.Get();
}
}

TEST_F(AnimationClipTransferTest, AMuscleClipThatCannotBeSampledSafelyIsDroppedWithOneError)
{
    struct Case
    {
        const char* damage;
        void (*apply)(Kinetra::ClipMuscleConstant&);
    };
    // Each entry breaks a single rule of an otherwise valid muscle clip, so a case that fails
    // names the check concerned. The first entry changes nothing and proves that the undamaged
    // clip is accepted; without it, a read that dropped every muscle clip would pass.
    const Case cases[] = {
        {"none", [](Kinetra::ClipMuscleConstant&) {}},
        {"a channel past the curves", [](Kinetra::ClipMuscleConstant& m) { m.m_IndexArray[154] = 3; }},
        {"a frame without keys", [](Kinetra::ClipMuscleConstant& m) { FirstFrame(m)[1] = 0; }},
        {"a frame longer than the data", [](Kinetra::ClipMuscleConstant& m) { FirstFrame(m)[1] = 1000; }},
        {"a key for a curve past the streamed ones", [](Kinetra::ClipMuscleConstant& m) { FirstFrame(m)[2] = 2; }},
        {"a stream cut inside a frame", [](Kinetra::ClipMuscleConstant& m) { m.m_Clip->m_StreamedClip.m_DataCount -= 3; }},
        {"a dense table of another size", [](Kinetra::ClipMuscleConstant& m) { m.m_Clip->m_DenseClip.m_FrameCount = 9; }},
        {"dense curves without frames", [](Kinetra::ClipMuscleConstant& m) { m.m_Clip->m_DenseClip.m_FrameCount = 0; }},
    };
    for (const Case& c : cases)
    {
        AnimationClip& clip = MakeClip("Wheelie");
        FillSmallClip(clip);
        // The damage is done in memory before the write, so it travels in the bytes and has to be
        // detected by the read.
        c.apply(MakeSampledMuscleClip(clip));
        const std::vector<uint8_t> bytes = WriteClip(clip);
        // The target is created without the name, so the 'Wheelie' in the message must come from
        // the data just read.
        AnimationClip& read = MakeClip();
        LogRecorder log;
        ReadClip<BinaryReadTransfer>(read, bytes);
        const bool sound = std::strcmp(c.damage, "none") == 0;
        EXPECT_EQ(read.GetMuscleClip() != nullptr, sound) << c.damage;
        EXPECT_EQ(log.Count("The animation clip 'Wheelie' holds a damaged muscle clip; it plays without it."), sound ? 0 : 1) << c.damage;
        // Losing the muscle clip must not cost the rest: the curves and events are still there, so
        // the clip stays usable.
        EXPECT_EQ(read.m_FloatCurves.size(), 1u) << c.damage;
        EXPECT_EQ(read.m_Events.size(), 1u) << c.damage;
    }
}
