/*
 * Checks what the decoders make of Ogg Vorbis, MPEG audio and tracker data held in memory. The
 * format tests go through createSound and playback, and compare the reported type, channels and
 * length, and the level of the rendered output, with what was encoded. The damage and chaining
 * tests call OpenSoundContents directly, where decoded frames can be counted and measured without
 * the mixer. Levels are compared instead of samples because the codecs are lossy: a sine of
 * amplitude 0.5 has an RMS of 0.5 / sqrt(2), about 0.354.
 */
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSoundDecoder.h"
#include "Platform/FMOD/FMODSoundLoader.h"
#include "Platform/FMOD/FMODSoundReader.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Tests/HexBytesForTests.h"
#include "Tests/Platform/FMOD/FMODEncodedData.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

using namespace FMOD;

namespace
{
// Gives each test a loopback system of its own, released in the tear-down. Tests release the
// sounds they create before that.
class FMODDecoderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_System = CreateLoopbackSystem();
        ASSERT_NE(m_System, nullptr);
    }
    void TearDown() override { m_System->release(); }

    // With kModeOpenMemory the name argument carries the data itself. It has no terminator, so the
    // size has to travel in info.length. The caller's mode says only whether to make a sample or a
    // stream.
    Result Create(const std::vector<uint8_t>& bytes, uint32_t mode, Sound** sound)
    {
        CreateSoundExInfo info;
        info.length = uint32_t(bytes.size());
        return m_System->createSound(reinterpret_cast<const char*>(bytes.data()), mode | kModeOpenMemory, &info, sound);
    }

    // Plays the sound on a free channel and measures the mixed output, so the result covers
    // decoding and mixing together. The channel is not stopped here; callers release the sound
    // afterwards.
    double PlayRMS(Sound* sound, uint32_t blocks)
    {
        Channel* channel = nullptr;
        EXPECT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kResultOK);
        std::vector<float> samples;
        m_System->renderBlocks(blocks, &samples);
        return StereoRMS(samples, 0, System::kBlockFrames);
    }

    System* m_System = nullptr;
};

TEST_F(FMODDecoderTest, VorbisAsSampleAndAsStream)
{
    const std::vector<uint8_t> ogg = EncodeSineOgg(0.5f, 48000);
    // A sample is decoded in one read and a stream in pieces while it plays, so the same bytes
    // take two different paths and must give the same format, length and level.
    for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
    {
        Sound* sound = nullptr;
        ASSERT_EQ(Create(ogg, mode, &sound), kResultOK) << mode;
        int32_t type = 0;
        int channels = 0;
        sound->getFormat(&type, nullptr, &channels, nullptr);
        EXPECT_EQ(type, kSoundTypeOggVorbis);
        EXPECT_EQ(channels, 1);
        uint32_t length = 0;
        sound->getLength(&length, kTimeUnitPCM);
        // Exact, unlike the MPEG length below: Ogg pages carry the position of their last frame,
        // so the encoder's padding can be trimmed.
        EXPECT_EQ(length, 48000u);
        EXPECT_NEAR(PlayRMS(sound, 6), 0.5 / std::sqrt(2.0), 0.02) << mode;
        sound->release();
    }
}

TEST_F(FMODDecoderTest, MPEGAudioAsSampleAndAsStream)
{
    const std::vector<uint8_t> mp3 = EncodeSineMP3(0.5f, 48000);
    for (uint32_t mode : {uint32_t(kModeCreateSample), uint32_t(kModeCreateStream)})
    {
        Sound* sound = nullptr;
        ASSERT_EQ(Create(mp3, mode, &sound), kResultOK) << mode;
        int32_t type = 0;
        int channels = 0;
        sound->getFormat(&type, nullptr, &channels, nullptr);
        EXPECT_EQ(type, kSoundTypeMPEG);
        EXPECT_EQ(channels, 1);
        float frequency = 0.0f;
        sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
        EXPECT_EQ(frequency, 48000.0f);
        uint32_t length = 0;
        sound->getLength(&length, kTimeUnitPCM);
        // An MPEG-1 Layer III frame holds 1152 samples, so the tolerance of 2400 leaves room for
        // two whole frames (2304) of padding.
        EXPECT_NEAR(double(length), 48000.0, 2400.0); // the encoder's padding frames
        EXPECT_NEAR(PlayRMS(sound, 6), 0.5 / std::sqrt(2.0), 0.03) << mode;
        sound->release();
    }
}

// MPEG audio with damaged frames, as the sound fuzz target found it (its seed is the sine of the
// encoded-data helpers): the decoder reports an error at a damaged frame and resyncs after it.
constexpr char kDamagedMPEGHex[] =
    "fffb744348558480020007eb808523ffe20a87c231c28210b041d500cfe9043977f7161226e08523ffe20a87c231c28210b0e9172fffe2a9"
    "62bbf92ce679eaa58af1896733cffffb74c45e801a99013db5dd003b70a0a83739b0025539ba4b1cdf7f0e6e93067c44433f06403fc44433"
    "f071717171717171717171717171717171717171717171717171717171717171717171717171717171717171717171717171717101700020"
    "0000000000ffffffffffffff99000000000000000000ffffffffffffffff0000185a00000000000000000000000000000000000000000000"
    "0000000100000000000000000000000000000000000000000000000000000000000100000000000000004e376f70656e6d707439696e7465"
    "7266616365320001000000000000000000000000000000000000000000000000000000000001000000000000000000000000000000000000"
    "0000000000000000000000010000000000000000000000000000000000000000000000000000000001000000000000000000000000000000"
    "00000000000000010000000000015b0000000000000000000000000000000000000000000000000000000000010000000000000000000000"
    "0000000000000000000000000000000000000100000000000000000000000000000000000000000000000000000000000100000000000000"
    "0000000000000000000000000000000000000000000001000000000000000000000000000000000000000000000000000001000000000000"
    "0000000000000000000000000000000000000000000000010000000000000000000000000000000000000000000000000000000000010000"
    "000000000000000000000000000000000000000006000000000000ff00000000000000000000000000000000000000000000000000000000"
    "0001000000000000000000000000000000000000000000000000000000000001000000000000000000000000000000000000000000000000"
    "000000000001000000000000000000000000000000000000004c540103048171e090abababababababababababababababababababababab"
    "abababababababababababababababababababababababababababababababababababababababababababababababababababababababab"
    "ababababababababababababab55555555555555555555555555555555555555555555555555555555555555555555555555555555555555"
    "5555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555"
    "55555555557300abababababababababababababababababababab5555555555555555555555555555555555555555555555555555555555"
    "5555555555555555555555555555555555555555555555555555555555555555555555555546413055555555555555555555555555555555"
    "5555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555555"
    "5555555555555555555555555555555555555500000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000000004d2e4b2e01ac1000000000000000000000464c54000000000000000000000000000000000000"
    "0000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000001"
    "7400000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000000"
    "0000000000000000000000000000000077c282bfffffffffffffff5c22a0a0a0a0a0a0a0a0ffffffffffff03a0a0a0ababababababababab"
    "ab555555555555555555555555";

// The frames after a damaged one play as a sample (decoded in one read) as they do as a stream
// (read in pieces): the sample once ended at the first damaged frame.
TEST_F(FMODDecoderTest, MPEGAudioPlaysOnAfterADamagedFrame)
{
    const std::vector<uint8_t> mp3 = FromHex(kDamagedMPEGHex);
    SoundContents contents[2];
    // The first round opens the bytes as a sample, the second as a stream, each with a reader of
    // its own since reading moves the reader's position.
    for (int stream = 0; stream < 2; ++stream)
    {
        SoundOpenRequest request;
        request.mode = kModeOpenMemory | (stream ? kModeCreateStream : kModeCreateSample);
        request.reader = VORNA_NEW(SoundReader, kMemFMOD)();
        request.reader->OpenMemory(mp3.data(), 0, uint32_t(mp3.size()));
        ASSERT_EQ(OpenSoundContents(m_System, request, &contents[stream]), kResultOK);
    }
    std::vector<float> streamed(4096);
    uint64_t streamedFrames = 0;
    // Read counts in frames while the buffer is sized in floats, hence the division: 4096 frames
    // fit for mono, 2048 for stereo. A return of 0 ends the stream, so a decoder that gave up at a
    // damaged frame would show here as a lower count.
    for (uint32_t got; (got = contents[1].decoder->Read(streamed.data(), 4096 / uint32_t(contents[1].channels))) > 0;)
        streamedFrames += got;
    // No Sound was made from these contents, so the test has to delete the stream's decoder
    // itself.
    VORNA_DELETE(contents[1].decoder, kMemFMOD);
    // Without this check two decoders that both produced nothing would count as agreeing.
    EXPECT_GT(streamedFrames, 0u);
    EXPECT_EQ(contents[0].lengthFrames, streamedFrames);
}

// The frames of a sample opened from the bytes, decoded whole.
SoundContents DecodeSample(System* system, const std::vector<uint8_t>& bytes)
{
    SoundContents contents;
    SoundOpenRequest request;
    request.mode = kModeOpenMemory | kModeCreateSample;
    request.reader = VORNA_NEW(SoundReader, kMemFMOD)();
    request.reader->OpenMemory(bytes.data(), 0, uint32_t(bytes.size()));
    // EXPECT, because gtest's ASSERT macros work only in functions returning void. Callers
    // therefore check the channels or the length of what comes back before they rely on it.
    EXPECT_EQ(OpenSoundContents(system, request, &contents), kResultOK);
    return contents;
}

// The RMS of one channel over a range of interleaved frames: with three channels, frame 2 of
// channel 1 is at index 2 * 3 + 1 = 7. Nothing is checked against the length, so the range must
// lie inside the decoded frames, and frames must not be 0.
double ChannelRMS(const SoundContents& contents, int channel, uint64_t firstFrame, uint64_t frames)
{
    double sum = 0.0;
    for (uint64_t i = firstFrame; i < firstFrame + frames; ++i)
        sum += double(contents.frames[size_t(i) * size_t(contents.channels) + size_t(channel)]) *
               contents.frames[size_t(i) * size_t(contents.channels) + size_t(channel)];
    return std::sqrt(sum / double(frames));
}

// A chained file plays its links in turn in the first link's channels: a mono link after a
// stereo one is heard on both, a stereo link after a mono one gives its first channel, and a
// stereo link after a three-channel one leaves the third silent (the decoder once read as many
// channels as the first link had from every link).
TEST_F(FMODDecoderTest, ChainedVorbisLinksOfOtherChannelCountsPlayInTheFirstLinksChannels)
{
    struct Case
    {
        int firstChannels;
        int secondChannels;
    };
    for (const Case& c : {Case{2, 1}, Case{1, 2}, Case{3, 2}})
    {
        // The two links differ in amplitude, 0.5 and then 0.25, so the level shows which link a
        // stretch of the output came from.
        std::vector<uint8_t> chain = EncodeSineOgg(0.5f, 120000, c.firstChannels, 1);
        const std::vector<uint8_t> second = EncodeSineOgg(0.25f, 120000, c.secondChannels, 2);
        chain.insert(chain.end(), second.begin(), second.end());
        const SoundContents contents = DecodeSample(m_System, chain);
        ASSERT_EQ(contents.channels, c.firstChannels);
        // Both links in full, 120000 + 120000 frames. This also keeps the ranges measured below
        // inside the decoded data.
        ASSERT_EQ(contents.lengthFrames, 240000u);
        for (int channel = 0; channel < c.firstChannels; ++channel)
        {
            // A mono second link is heard on all channels; otherwise only the channels it has are.
            // For {3, 2} channels 0 and 1 are heard and channel 2 must be silent.
            const bool heard = c.secondChannels == 1 || channel < c.secondChannels;
            // The ranges, frames 2000 to 102000 and 122000 to 222000, each lie within one link,
            // clear of its start and of the join at frame 120000. The expected levels are about
            // 0.354 and 0.177.
            EXPECT_NEAR(ChannelRMS(contents, channel, 2000, 100000), 0.5 / std::sqrt(2.0), 0.02) << c.firstChannels << channel;
            EXPECT_NEAR(ChannelRMS(contents, channel, 122000, 100000), heard ? 0.25 / std::sqrt(2.0) : 0.0, 0.02)
                << c.firstChannels << channel;
        }
    }
}

// One damaged byte in a page loses that page's frames only, with an error logged: the sample
// keeps the pages before it and, for a page inside the stream, the pages after it. (A damaged
// last page once passed silently, and a damaged page inside the stream ended the sound there.)
TEST_F(FMODDecoderTest, VorbisWithADamagedPageKeepsTheOtherPagesAndLogsTheLoss)
{
    const std::vector<uint8_t> ogg = EncodeSineOgg(0.5f, 240000);
    std::vector<size_t> pages;
    // Each Ogg page starts with the bytes "OggS", so the matches give the offsets of the pages in
    // file order.
    for (size_t i = 0; i + 4 <= ogg.size(); ++i)
        if (std::memcmp(ogg.data() + i, "OggS", 4) == 0)
            pages.push_back(i);
    ASSERT_GE(pages.size(), 5u); // two header pages and at least three of audio
    // The last page, then the one before it. With five pages these are indices 4 and 3, and index
    // 3 has audio pages on both sides, so the decoder must pick up again after it.
    for (const size_t page : {pages.back(), pages[pages.size() - 2]})
    {
        // A fresh copy each round, so that only one page is damaged at a time.
        std::vector<uint8_t> damaged = ogg;
        // The page still begins with "OggS", but its checksum covers this byte too and no longer
        // matches. XOR with a nonzero value is certain to change the byte, whatever the encoder
        // wrote there.
        damaged[page + 40] ^= 0x55;
        // Made before decoding so that it catches the messages of this round only.
        LogCapture log;
        const SoundContents contents = DecodeSample(m_System, damaged);
        ASSERT_EQ(contents.channels, 1);
        EXPECT_GT(contents.lengthFrames, 60000u) << page;
        EXPECT_LT(contents.lengthFrames, 240000u) << page;
        // The measurement below reads frames 2000 to 52000. The EXPECT above does not stop the
        // test, so this ASSERT keeps a shorter result from being read past its end.
        ASSERT_GE(contents.lengthFrames, 52000u);
        EXPECT_NEAR(ChannelRMS(contents, 0, 2000, 50000), 0.5 / std::sqrt(2.0), 0.02) << page;
        // Exactly one message: the loss has to be reported, and not repeated for the same page.
        ASSERT_EQ(log.messages.size(), 1u) << page;
        EXPECT_NE(log.messages[0].find("damaged"), std::string::npos) << log.messages[0];
    }
    // The undamaged file as a control: full length and no message, so the shorter lengths and the
    // errors above come from the changed byte alone.
    LogCapture log;
    EXPECT_EQ(DecodeSample(m_System, ogg).lengthFrames, 240000u);
    EXPECT_TRUE(log.messages.empty());
}

TEST_F(FMODDecoderTest, TrackerModuleRendersStereoAtTheMixRate)
{
    Sound* sound = nullptr;
    ASSERT_EQ(Create(MakeSquareModule(), kModeCreateStream, &sound), kResultOK);
    int32_t type = 0;
    int channels = 0;
    sound->getFormat(&type, nullptr, &channels, nullptr);
    EXPECT_EQ(type, kSoundTypeTracker);
    EXPECT_EQ(channels, 2);
    float frequency = 0.0f;
    sound->getDefaults(&frequency, nullptr, nullptr, nullptr);
    EXPECT_EQ(frequency, 48000.0f);
    uint32_t length = 0;
    sound->getLength(&length, kTimeUnitPCM);
    // More than one second at the 48000 Hz checked above.
    EXPECT_GT(length, 48000u);
    // Only shows that the module is audible; unlike the encoded sines, it has no exact level to
    // compare with.
    EXPECT_GT(PlayRMS(sound, 8), 0.01);
    sound->release();
}

TEST_F(FMODDecoderTest, DataOfNoKnownFormatIsRefused)
{
    // Shared by the three attempts and checked once at the end: a refusal must leave the caller's
    // pointer null.
    Sound* sound = nullptr;
    std::vector<uint8_t> ogg = EncodeSineOgg(0.5f, 4800);
    // The "OggS" at the start survives the cut, so that signature alone must not be enough for the
    // data to be accepted.
    ogg.resize(40); // cut inside the first page
    EXPECT_EQ(Create(ogg, kModeDefault, &sound), kErrFormat);
    const std::vector<uint8_t> text(500, 'x');
    EXPECT_EQ(Create(text, kModeDefault, &sound), kErrFormat);
    std::vector<uint8_t> fakeMPEG(300, 0);
    // 0xFF 0xFB reads as the start of an MPEG Layer III frame header, but only zeros follow. Two
    // matching bytes must not make arbitrary data pass for MPEG audio.
    fakeMPEG[0] = 0xFF;
    fakeMPEG[1] = 0xFB;
    EXPECT_EQ(Create(fakeMPEG, kModeDefault, &sound), kErrFormat);
    EXPECT_EQ(sound, nullptr);
}
} // namespace
