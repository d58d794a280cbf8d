#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODEncodedData.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace FMOD;

namespace
{
class FMODDecoderTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_System = CreateLoopbackSystem();
        ASSERT_NE(m_System, nullptr);
    }
    void TearDown() override { m_System->release(); }

    Result Create(const std::vector<uint8_t>& bytes, uint32_t mode, Sound** sound)
    {
        CreateSoundExInfo info;
        info.length = uint32_t(bytes.size());
        return m_System->createSound(reinterpret_cast<const char*>(bytes.data()), mode | kModeOpenMemory, &info, sound);
    }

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
        EXPECT_NEAR(double(length), 48000.0, 2400.0); // the encoder's padding frames
        EXPECT_NEAR(PlayRMS(sound, 6), 0.5 / std::sqrt(2.0), 0.03) << mode;
        sound->release();
    }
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
    EXPECT_GT(length, 48000u);
    EXPECT_GT(PlayRMS(sound, 8), 0.01);
    sound->release();
}

TEST_F(FMODDecoderTest, DataOfNoKnownFormatIsRefused)
{
    Sound* sound = nullptr;
    std::vector<uint8_t> ogg = EncodeSineOgg(0.5f, 4800);
    ogg.resize(40); // cut inside the first page
    EXPECT_EQ(Create(ogg, kModeDefault, &sound), kErrFormat);
    const std::vector<uint8_t> text(500, 'x');
    EXPECT_EQ(Create(text, kModeDefault, &sound), kErrFormat);
    std::vector<uint8_t> fakeMPEG(300, 0);
    fakeMPEG[0] = 0xFF;
    fakeMPEG[1] = 0xFB;
    EXPECT_EQ(Create(fakeMPEG, kModeDefault, &sound), kErrFormat);
    EXPECT_EQ(sound, nullptr);
}
} // namespace
