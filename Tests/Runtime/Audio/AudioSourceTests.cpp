/*
 * Checks an audio source through its stored settings, without starting playback: defaults, setter
 * limits, a write-and-read round trip, and the upgrade of older layouts. Plain structs stand for
 * the older layouts and write the field names and version number of their format. StoreAndRead
 * turns such a struct into a type tree and a byte image, then reads both into a real source
 * through the converting reader. The fixture builds on AudioManagerTest, whose log the pitch cases
 * search for warnings.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "Runtime/Audio/AudioClip.h"
#include "Runtime/Audio/AudioSource.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Tests/Runtime/Audio/AudioTestSupport.h"

namespace
{
// Version-1 data: a volume range and a rolloff factor instead of curves.
struct AudioSourceVersion1Data
{
    PPtr<AudioClip> clip;
    bool playOnAwake = false;
    float volume = 0.8f;
    float pitch = 1.5f;
    // The version-one test repeats 0.8, 0.1, 0.7 and 0.5 as literals when it builds the expected
    // curve, so a change to these defaults must be made there too.
    float minVolume = 0.1f;
    float maxVolume = 0.7f;
    float rolloffFactor = 0.5f;
    bool loop = true;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version goes into the stored layout, which is how the reader can tell this data from
        // the current format.
        transfer.SetVersion(1);
        transfer.Transfer(clip, "m_audioClip");
        transfer.Transfer(playOnAwake, "m_PlayOnAwake");
        // Pads after the one-byte flag so the floats that follow start aligned. The same Transfer
        // runs once for the type tree and once for the bytes, which keeps the two in step.
        transfer.Align();
        transfer.Transfer(volume, "m_Volume");
        transfer.Transfer(pitch, "m_Pitch");
        transfer.Transfer(minVolume, "m_MinVolume");
        transfer.Transfer(maxVolume, "m_MaxVolume");
        transfer.Transfer(rolloffFactor, "m_RolloffFactor");
        transfer.Transfer(loop, "Loop");
        transfer.Align();
    }
};

// Version-2 data: curves over distances, and a pitch out of range.
struct AudioSourceVersion2Data
{
    // This is the divisor for the stored curve times: with 50, a key at 25 ends up at 0.5.
    float maxDistance = 50.0f;
    float pitch = 7.0f;
    // The curves start without keys; the test has to fill them before it calls StoreAndRead.
    AnimationCurve rolloff{kMemTempAlloc};
    AnimationCurve panLevel{kMemTempAlloc};
    AnimationCurve reverb{kMemTempAlloc};
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Just the fields under test are stored, so volume, clip and loop have no stored value in
        // this data.
        transfer.SetVersion(2);
        transfer.Transfer(maxDistance, "MaxDistance");
        transfer.Transfer(pitch, "m_Pitch");
        transfer.Transfer(rolloff, "rolloffCustomCurve");
        transfer.Transfer(panLevel, "panLevelCustomCurve");
        transfer.Transfer(reverb, "reverbZoneMixCustomCurve");
    }
};

// Holds one source and one clip for TearDown to destroy. A test that needs a further object
// produces it itself and must destroy it before it ends.
class AudioSourceTest : public AudioManagerTest
{
protected:
    // Call this at most once in a test: m_Source keeps one pointer, and a second call would
    // replace it.
    AudioSource& MakeSource()
    {
        m_Source = static_cast<AudioSource*>(Object::Produce(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return *m_Source;
    }
    AudioClip& MakeClip()
    {
        m_Clip = static_cast<AudioClip*>(Object::Produce(AudioClip::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        return *m_Clip;
    }
    // Reads a struct of an older layout into the source as if it were a saved AudioSource. The
    // struct is transferred twice, first to describe its layout and then to write its values, so
    // its Transfer must visit the same fields in the same order both times.
    template<class T>
    void StoreAndRead(T& stored, AudioSource& source)
    {
        TypeTree tree(kMemTypeTree);
        TypeTreeBuildTransfer build(tree, 0);
        build.TransferRoot(stored, "AudioSource");
        dynamic_array<uint8_t> bytes(kMemTempAlloc);
        MemoryCacheWriter sink(bytes);
        BinaryWriteTransfer write(0);
        write.GetWriter().InitWrite(sink);
        write.TransferRoot(stored, "AudioSource");
        // The writer must be completed before the reader is set up, because bytes.size() is taken
        // below as the extent of the data.
        write.GetWriter().CompleteWriting();
        MemoryCacheReader reader(bytes);
        ConvertingReadTransfer read;
        // The reader gets the layout from the tree rather than from the source's own fields, so
        // the tree has to outlive the read.
        read.SetupReadTypeTree(tree.Root(), 0, bytes.size(), 0, kMemTempAlloc);
        read.GetReader().InitRead(reader, 0, bytes.size());
        source.TransferSafeRead(read);
        // The tests look at the source after this step, so a value out of range may be corrected
        // either during the read or here.
        source.CheckConsistency();
    }
    void TearDown() override
    {
        // A test may have made neither object, hence the null checks. Both go before the base
        // class cleans up the audio manager.
        if (m_Source)
            DestroySingleObject(m_Source);
        if (m_Clip)
            DestroySingleObject(m_Clip);
        AudioManagerTest::TearDown();
    }
    AudioSource* m_Source = nullptr;
    AudioClip* m_Clip = nullptr;
};

// A pan level of 1 is 3D and 0 is 2D. Construction leaves the pan key at 1 and the rolloff curve
// empty, while Reset sets pan to 0 and adds a rolloff falling from 1 to 0 at time 1.
TEST_F(AudioSourceTest, ConstructedSourceIsThreeDAndResetSourceIsTwoD)
{
    AudioSource& source = MakeSource();
    EXPECT_EQ(source.GetRolloffCustomCurve().GetKeyCount(), 0);
    // An assertion that ends the test, because the next line reads key 0 and needs it to exist.
    ASSERT_EQ(source.GetPanLevelCustomCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetPanLevelCustomCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetPriority(), 128);
    EXPECT_EQ(source.GetMaxDistance(), 500.0f);
    EXPECT_TRUE(source.GetPlayOnAwake());

    // Moves the volume off its default so that the 1.0 seen below must come from Reset.
    source.SetVolume(0.3f);
    source.Reset();
    EXPECT_EQ(source.GetVolume(), 1.0f);
    ASSERT_EQ(source.GetPanLevelCustomCurve().GetKeyCount(), 1);
    EXPECT_EQ(source.GetPanLevelCustomCurve().GetKey(0).value, 0.0f);
    ASSERT_EQ(source.GetRolloffCustomCurve().GetKeyCount(), 2);
    EXPECT_EQ(source.GetRolloffCustomCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetRolloffCustomCurve().GetKey(1).time, 1.0f);
    EXPECT_EQ(source.GetRolloffCustomCurve().GetKey(1).value, 0.0f);
    EXPECT_EQ(source.GetReverbZoneMixCustomCurve().GetKey(0).value, 1.0f);
    EXPECT_EQ(source.GetSpreadCustomCurve().GetKey(0).value, 0.0f);
}

TEST_F(AudioSourceTest, SettersClampTheirValues)
{
    AudioSource& source = MakeSource();
    // The rows lie above, below and inside the ranges, which are 0 to 256 for priority, 0 to 1 for
    // volume and 0 to 5 for the Doppler level.
    const struct
    {
        int32_t priority;
        int32_t wantPriority;
        float volume;
        float wantVolume;
        float doppler;
        float wantDoppler;
    } cases[] = {
        {300, 256, 2.0f, 1.0f, 9.0f, 5.0f},
        {-5, 0, -1.0f, 0.0f, -1.0f, 0.0f},
        {100, 100, 0.5f, 0.5f, 2.5f, 2.5f},
    };
    for (const auto& c : cases)
    {
        source.SetPriority(c.priority);
        source.SetVolume(c.volume);
        source.SetDopplerLevel(c.doppler);
        EXPECT_EQ(source.GetPriority(), c.wantPriority);
        EXPECT_EQ(source.GetVolume(), c.wantVolume);
        EXPECT_EQ(source.GetDopplerLevel(), c.wantDoppler);
    }
    source.SetMinDistance(-2.0f);
    EXPECT_EQ(source.GetMinDistance(), 0.0f);
    // The order matters: with the minimum already at 10, a maximum of 4 is raised to 10 so that
    // the range never turns inside out.
    source.SetMinDistance(10.0f);
    source.SetMaxDistance(4.0f);
    EXPECT_EQ(source.GetMaxDistance(), 10.0f);
}

TEST_F(AudioSourceTest, PitchRefusesInfiniteNaNAndNegativeOnCompressedClips)
{
    AudioSource& source = MakeSource();
    AudioClip& clip = MakeClip();
    source.SetAudioClip(&clip);
    source.SetPitch(2.0f);
    const struct
    {
        float pitch;
        int32_t compression;
        int32_t loadType;
        float want;
        const char* warning;
    } cases[] = {
        {std::numeric_limits<float>::infinity(), 0, 0, 2.0f, "Attempt to set pitch to infinite value in AudioSource::SetPitch ignored!"},
        {std::numeric_limits<float>::quiet_NaN(), 0, 0, 2.0f, "Attempt to set pitch to NaN value in AudioSource::SetPitch ignored!"},
        {-1.0f, 1, AudioClip::kCompressedInMemory, 2.0f, "Attempt to set pitch to a negative value in AudioSource::SetPitch ignored!"},
        {-1.0f, 0, AudioClip::kCompressedInMemory, -1.0f, nullptr},
    };
    for (const auto& c : cases)
    {
        // A negative pitch is refused for format 1 kept compressed in memory; the last row has the
        // same load type with format 0, and there -1 is accepted.
        clip.m_CompressionFormat = c.compression;
        clip.m_LoadType = c.loadType;
        // Starts each row from 2, so a refused value shows up as 2 and an accepted one from an
        // earlier row cannot carry over.
        source.SetPitch(2.0f);
        source.SetPitch(c.pitch);
        EXPECT_EQ(source.GetPitch(), c.want);
        // The log is kept for the whole test, but the three warnings have different texts, so one
        // row cannot pass on the message of another.
        if (c.warning != nullptr)
        {
            EXPECT_TRUE(LogContains(c.warning)) << c.warning;
        }
    }
}

TEST_F(AudioSourceTest, WriteAndReadKeepEverySetting)
{
    AudioSource& source = MakeSource();
    // Reset gives two rolloff keys and a pan level of 0, where a newly produced source has no
    // rolloff keys and a pan level of 1. The checks below can therefore tell data that was read
    // from defaults.
    source.Reset();
    source.SetVolume(0.25f);
    source.SetPitch(-2.0f);
    source.SetPriority(7);
    source.SetMinDistance(3.0f);
    source.SetMaxDistance(30.0f);
    source.SetLoop(true);
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(source, bytes, 0);
    // The second source is not held by the fixture, so the test destroys it at the end.
    AudioSource& read = *static_cast<AudioSource*>(Object::Produce(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    ReadObjectFromMemory(read, bytes, 0);
    EXPECT_EQ(read.GetVolume(), 0.25f);
    EXPECT_EQ(read.GetPitch(), -2.0f);
    EXPECT_EQ(read.GetPriority(), 7);
    EXPECT_EQ(read.GetMinDistance(), 3.0f);
    EXPECT_EQ(read.GetMaxDistance(), 30.0f);
    EXPECT_TRUE(read.GetLoop());
    EXPECT_EQ(read.GetRolloffCustomCurve().GetKeyCount(), 2);
    EXPECT_EQ(read.GetPanLevelCustomCurve().GetKey(0).value, 0.0f);
    EXPECT_FALSE(read.NeedsLegacy2DUpgrade());
    DestroySingleObject(&read);
}

TEST_F(AudioSourceTest, VersionOneDataBuildsTheRolloffCurve)
{
    AudioSource& source = MakeSource();
    AudioSourceVersion1Data stored;
    StoreAndRead(stored, source);
    EXPECT_TRUE(source.NeedsLegacy2DUpgrade());
    EXPECT_EQ(source.GetRolloffMode(), AudioSource::kRolloffCustom);
    EXPECT_EQ(source.GetVolume(), 0.8f);
    EXPECT_EQ(source.GetPitch(), 1.5f);
    EXPECT_TRUE(source.GetLoop());
    // A constructed source plays on awake, so false here shows that the stored flag was read.
    EXPECT_FALSE(source.GetPlayOnAwake());

    AnimationCurve want(kMemTempAlloc);
    // Version-one data has no maximum distance, so the curve ends at the source's default of 500.
    AudioSource::BuildLegacyRolloffCurve(want, 0.8f, 0.1f, 0.7f, 0.5f, 500.0f);
    const AnimationCurve& curve = source.GetRolloffCustomCurve();
    // The count is one key at 0, thirteen from 0.1 to 0.1 * 4096 = 409.6, and one at 500, which
    // makes 15.
    ASSERT_EQ(curve.GetKeyCount(), want.GetKeyCount());
    // 0, 0.1 … 409.6 doubling, then 500.
    EXPECT_EQ(curve.GetKeyCount(), 15);
    EXPECT_EQ(curve.GetKey(curve.GetKeyCount() - 1).time, 500.0f);
    // g(0): 1 + (0 - 1) * 0.5 = 0.5, 0.8 / 0.5 = 1.6 lowered to the maximum volume 0.7.
    EXPECT_FLOAT_EQ(curve.GetKey(0).value, 0.7f);
    // Far away the gain is raised to the minimum volume.
    EXPECT_FLOAT_EQ(curve.GetKey(curve.GetKeyCount() - 1).value, 0.1f);
    // Times and slopes are compared with a curve from the same builder; the literals above are
    // what pin down the builder's own result.
    for (int i = 0; i < curve.GetKeyCount(); ++i)
    {
        EXPECT_EQ(curve.GetKey(i).time, want.GetKey(i).time);
        EXPECT_EQ(curve.GetKey(i).inSlope, want.GetKey(i).inSlope);
    }
}

TEST_F(AudioSourceTest, VersionTwoDataRescalesCurveTimesAndClampsPitch)
{
    AudioSource& source = MakeSource();
    AudioSourceVersion2Data stored;
    Keyframe far(50.0f, 0.0f);
    // Slopes scale the opposite way to times: time 50 / 50 = 1, and slope -0.02 * 50 = -1, so the
    // curve keeps its shape.
    far.inSlope = -0.02f;
    const Keyframe rolloff[2] = {Keyframe(0.0f, 1.0f), far};
    stored.rolloff.Assign(rolloff, rolloff + 2);
    const Keyframe pan[2] = {Keyframe(0.0f, 1.0f), Keyframe(25.0f, 0.5f)};
    stored.panLevel.Assign(pan, pan + 2);
    const Keyframe reverb(0.0f, 3.0f);
    stored.reverb.Assign(&reverb, &reverb + 1);
    StoreAndRead(stored, source);
    EXPECT_TRUE(source.NeedsLegacy2DUpgrade());
    // The stored pitch of 7 is lowered to the upper limit of 3.
    EXPECT_EQ(source.GetPitch(), 3.0f);
    EXPECT_FLOAT_EQ(source.GetRolloffCustomCurve().GetKey(1).time, 1.0f);
    EXPECT_FLOAT_EQ(source.GetRolloffCustomCurve().GetKey(1).inSlope, -1.0f);
    EXPECT_FLOAT_EQ(source.GetPanLevelCustomCurve().GetKey(1).time, 0.5f);
    // A single reverb key is clamped to 1.1.
    EXPECT_FLOAT_EQ(source.GetReverbZoneMixCustomCurve().GetKey(0).value, 1.1f);
}

TEST_F(AudioSourceTest, OlderDataWithATwoDClipBecomesTwoD)
{
    AudioClip& clip = MakeClip();
    for (const bool legacy3D : {false, true})
    {
        // A constructed source is 3D; the upgrade turns it 2D unless its clip is a 3D clip.
        AudioSource& source = *static_cast<AudioSource*>(Object::Produce(AudioSource::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // The flag is set before the read so that the upgrade finds it already in place.
        clip.m_Legacy3D = legacy3D;
        AudioSourceVersion1Data stored;
        stored.clip = PPtr<AudioClip>(&clip);
        StoreAndRead(stored, source);
        // Version-one data stores neither curve, so 1 is the constructed value left alone and 0 is
        // the work of the upgrade.
        const float want = legacy3D ? 1.0f : 0.0f;
        EXPECT_EQ(source.GetPanLevelCustomCurve().GetKey(0).value, want);
        EXPECT_EQ(source.GetReverbZoneMixCustomCurve().GetKey(0).value, want);
        DestroySingleObject(&source);
    }
}
} // namespace
