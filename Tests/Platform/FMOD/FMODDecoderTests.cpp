#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <gtest/gtest.h>
#include <vorbis/vorbisenc.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace FMOD;

namespace
{
void AppendOggPage(std::vector<uint8_t>& out, const ogg_page& page)
{
    out.insert(out.end(), page.header, page.header + page.header_len);
    out.insert(out.end(), page.body, page.body + page.body_len);
}

// One second of a 1 kHz mono sine at 48000 Hz, Vorbis encoded.
std::vector<uint8_t> EncodeSineOgg(float amplitude, int frames)
{
    vorbis_info info;
    vorbis_info_init(&info);
    vorbis_encode_init_vbr(&info, 1, 48000, 0.6f);
    vorbis_comment comment;
    vorbis_comment_init(&comment);
    vorbis_dsp_state dsp;
    vorbis_block block;
    vorbis_analysis_init(&dsp, &info);
    vorbis_block_init(&dsp, &block);
    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    ogg_packet header, commentPacket, codePacket;
    vorbis_analysis_headerout(&dsp, &comment, &header, &commentPacket, &codePacket);
    ogg_stream_packetin(&stream, &header);
    ogg_stream_packetin(&stream, &commentPacket);
    ogg_stream_packetin(&stream, &codePacket);
    std::vector<uint8_t> out;
    ogg_page page;
    while (ogg_stream_flush(&stream, &page))
        AppendOggPage(out, page);
    for (int written = 0;;)
    {
        const int count = std::min(1024, frames - written);
        if (count > 0)
        {
            float** buffer = vorbis_analysis_buffer(&dsp, count);
            for (int i = 0; i < count; ++i)
                buffer[0][i] = amplitude * float(std::sin(2.0 * M_PI * 1000.0 * (written + i) / 48000.0));
        }
        vorbis_analysis_wrote(&dsp, count);
        written += count;
        while (vorbis_analysis_blockout(&dsp, &block) == 1)
        {
            vorbis_analysis(&block, nullptr);
            vorbis_bitrate_addblock(&block);
            ogg_packet packet;
            while (vorbis_bitrate_flushpacket(&dsp, &packet))
            {
                ogg_stream_packetin(&stream, &packet);
                while (ogg_stream_pageout(&stream, &page))
                    AppendOggPage(out, page);
            }
        }
        if (count == 0)
            break;
    }
    while (ogg_stream_flush(&stream, &page))
        AppendOggPage(out, page);
    ogg_stream_clear(&stream);
    vorbis_block_clear(&block);
    vorbis_dsp_clear(&dsp);
    vorbis_comment_clear(&comment);
    vorbis_info_clear(&info);
    return out;
}

// A 4-channel module: one looping square-wave sample played on channel 0 for one pattern.
std::vector<uint8_t> MakeSquareModule()
{
    std::vector<uint8_t> out(20 + 31 * 30 + 2 + 128 + 4, 0);
    std::memcpy(out.data(), "square", 6);
    uint8_t* sample = out.data() + 20;
    const int sampleBytes = 64;
    sample[22] = 0;
    sample[23] = sampleBytes / 2; // length in words
    sample[25] = 64;              // volume
    sample[28] = 0;
    sample[29] = sampleBytes / 2; // repeat length in words
    for (int i = 1; i < 31; ++i)
        out[20 + i * 30 + 29] = 1; // unused samples: repeat length 1
    out[950] = 1;                   // song length
    out[951] = 127;
    std::memcpy(out.data() + 1080, "M.K.", 4);
    std::vector<uint8_t> pattern(64 * 4 * 4, 0);
    // Row 0, channel 0: sample 1 at period 428 (C-2).
    pattern[0] = 0x01;
    pattern[1] = 0xAC;
    pattern[2] = 0x10;
    out.insert(out.end(), pattern.begin(), pattern.end());
    for (int i = 0; i < sampleBytes; ++i)
        out.push_back(i < sampleBytes / 2 ? 0x60 : 0xA0);
    return out;
}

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
