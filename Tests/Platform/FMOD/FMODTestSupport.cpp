/*
 * Builds the inputs and measures the outputs of the sound tests: a WAV image assembled byte by
 * byte, a loopback system ready for use, and the level of one side of a rendered stereo buffer.
 * The fixture creates its system through the same helper as the free-standing tests and releases
 * it after each case.
 */
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <cmath>
#include <cstring>

namespace
{
// Shifting writes the low byte first whatever the host's byte order, as RIFF requires: 44100
// (0xAC44) becomes 44 AC 00 00.
void PutU32(std::vector<uint8_t>& out, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out.push_back(uint8_t(value >> (8 * i)));
}

void PutU16(std::vector<uint8_t>& out, uint16_t value)
{
    out.push_back(uint8_t(value));
    out.push_back(uint8_t(value >> 8));
}
} // namespace

std::vector<uint8_t> MakeSineWav(int channels, int rate, float frequency, float amplitude, int frames)
{
    std::vector<uint8_t> out;
    const uint32_t dataBytes = uint32_t(frames * channels * 2);
    out.insert(out.end(), {'R', 'I', 'F', 'F'});
    // The RIFF size leaves out its own 8-byte chunk header, so the 44 header bytes count as 36.
    PutU32(out, 36 + dataBytes);
    out.insert(out.end(), {'W', 'A', 'V', 'E', 'f', 'm', 't', ' '});
    PutU32(out, 16);
    PutU16(out, 1);
    PutU16(out, uint16_t(channels));
    PutU32(out, uint32_t(rate));
    PutU32(out, uint32_t(rate * channels * 2));
    PutU16(out, uint16_t(channels * 2));
    PutU16(out, 16);
    out.insert(out.end(), {'d', 'a', 't', 'a'});
    PutU32(out, dataBytes);
    for (int i = 0; i < frames; ++i)
    {
        const double value = amplitude * std::sin(2.0 * M_PI * frequency * i / rate);
        // Each channel gets the same sample. The amplitude must stay within 1, or the scaled value
        // no longer fits 16 bits.
        for (int c = 0; c < channels; ++c)
            PutU16(out, uint16_t(int16_t(std::lround(value * 32767.0))));
    }
    return out;
}

FMOD::System* CreateLoopbackSystem(int channels, int softwareChannels)
{
    FMOD::System* system = nullptr;
    if (FMOD::System_Create(&system) != FMOD::kResultOK)
        return nullptr;
    // Output and software channels are set before init, which starts the system with them.
    system->setOutput(FMOD::kOutputLoopback);
    system->setSoftwareChannels(softwareChannels);
    if (system->init(channels, 0, nullptr) != FMOD::kResultOK)
    {
        system->release();
        return nullptr;
    }
    return system;
}

double StereoRMS(const std::vector<float>& samples, int side, size_t firstFrame)
{
    double sum = 0.0;
    size_t count = 0;
    // Frame f of a side sits at 2 * f + side: from frame 100 on side 1 the indices run 201, 203
    // and so on.
    for (size_t i = firstFrame * 2 + side; i < samples.size(); i += 2, ++count)
        sum += double(samples[i]) * samples[i];
    // A start beyond the end leaves no samples, and the result is 0 instead of a division by zero.
    return count ? std::sqrt(sum / count) : 0.0;
}

void FMODLoopbackTest::SetUp()
{
    m_System = CreateLoopbackSystem();
    ASSERT_NE(m_System, nullptr);
    ASSERT_EQ(m_System->getMasterChannelGroup(&m_Master), FMOD::kResultOK);
}

void FMODLoopbackTest::TearDown()
{
    // TearDown runs even when SetUp stopped at an assertion, so there may be no system to release.
    if (m_System)
        m_System->release();
}
