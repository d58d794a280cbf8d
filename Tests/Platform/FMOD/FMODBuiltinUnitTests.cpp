/*
 * Runs built-in DSP units on a loopback system and judges them by the samples it renders. The
 * filter test plays a looping sine, measures its level without a unit and then with one filter at
 * a time, and compares the two as a ratio, so the gain of the rest of the mix cancels out. The
 * echo test feeds in a single impulse and looks for its repeats at exact frames. The last test
 * renders nothing and checks how parameters and type numbers are accepted or refused.
 */
#include "Platform/FMOD/FMODBuiltinUnits.h"
#include "Platform/FMOD/FMODChannel.h"
#include "Platform/FMOD/FMODChannelGroup.h"
#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSound.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Tests/Platform/FMOD/FMODTestSupport.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace FMOD;

namespace
{
// One sample of 1 at the very start, silence after it.
Result ImpulseRead(DSPState* state, float*, float* out, uint32_t length, int32_t, int32_t channels)
{
    // The flag belongs to the test and is reached through the description's user data, so it
    // outlasts a single call. Without it each later block would begin with a new impulse and be
    // mistaken for an echo.
    bool& fired = *static_cast<bool*>(state->instance->m_UserData);
    std::fill(out, out + size_t(length) * channels, 0.0f);
    if (!fired)
        for (int32_t c = 0; c < channels; ++c)
            out[c] = 1.0f;
    fired = true;
    return kResultOK;
}

class FMODBuiltinUnitTest : public FMODLoopbackTest
{
protected:
    // A unit of `type` with its parameters set, at the head of the master group's chain.
    DSP* AddUnit(int32_t type, std::vector<float> parameters)
    {
        DSP* unit = nullptr;
        EXPECT_EQ(m_System->createDSPByType(type, &unit), kResultOK);
        for (size_t p = 0; unit && p < parameters.size(); ++p)
            EXPECT_EQ(unit->setParameter(int(p), parameters[p]), kResultOK);
        if (unit)
        {
            EXPECT_EQ(m_Master->addDSP(unit, nullptr), kResultOK);
        }
        return unit;
    }
    // Loops the sine so that it still sounds through the filter test's seven measurements of
    // twelve blocks. A failed ASSERT here leaves only this method, not the test that called it.
    void PlayWav(float frequency)
    {
        CreateSoundExInfo info;
        const std::vector<uint8_t> wav = MakeSineWav(1, 48000, frequency, 0.5f, 48000);
        info.length = uint32_t(wav.size());
        Sound* sound = nullptr;
        ASSERT_EQ(m_System->createSound(reinterpret_cast<const char*>(wav.data()),
                      kModeLoopNormal | kMode2D | kModeOpenMemory, &info, &sound),
            kResultOK);
        Channel* channel = nullptr;
        ASSERT_EQ(m_System->playSound(kChannelFree, sound, false, &channel), kResultOK);
    }
    // Rendering moves the system on, so a second call measures the next twelve blocks, with
    // whatever units are in the chain by then.
    double SteadyRMS()
    {
        std::vector<float> samples;
        EXPECT_EQ(m_System->renderBlocks(12, &samples), kResultOK);
        return StereoRMS(samples, 0, 4 * System::kBlockFrames);
    }
};

TEST_F(FMODBuiltinUnitTest, FiltersPassTheirBandAndStopTheOther)
{
    PlayWav(1000.0f);
    const double plain = SteadyRMS();
    // Stops the test when the sine is missing or faint, since the ratios below divide by this
    // level.
    ASSERT_GT(plain, 0.2);
    // The sine is at 1000 Hz, so a cutoff of 100 Hz (low-pass) or 10000 Hz (high-pass) puts it a
    // decade into the stopped band. A two-pole filter leaves about 0.01 there and a one-pole
    // filter about 0.1, so the bound of 0.015 tells them apart.
    struct
    {
        int32_t type;
        float cutoff, resonance;
        double low, high;
    } cases[] = {
        {kDSPTypeLowPass, 20000.0f, 1.0f, 0.98, 1.02},
        {kDSPTypeLowPass, 100.0f, 1.0f, 0.0, 0.015},
        {kDSPTypeLowPass, 1000.0f, 2.0f, 1.9, 2.1}, // the resonance is the gain at the cutoff
        {kDSPTypeHighPass, 30.0f, 1.0f, 0.98, 1.02},
        {kDSPTypeHighPass, 10000.0f, 1.0f, 0.0, 0.015},
        {kDSPTypeHighPass, 1000.0f, 2.0f, 1.9, 2.1},
    };
    for (const auto& c : cases)
    {
        DSP* unit = AddUnit(c.type, {c.cutoff, c.resonance});
        const double ratio = SteadyRMS() / plain;
        EXPECT_GE(ratio, c.low) << "type " << c.type << " at " << c.cutoff;
        EXPECT_LE(ratio, c.high) << "type " << c.type << " at " << c.cutoff;
        // Released before the next case, or the filters would stack in the chain and the next
        // ratio would be the product of both.
        unit->release();
    }
}

TEST_F(FMODBuiltinUnitTest, EchoRepeatsTheInputAfterItsDelayEachTimeDecayed)
{
    DSPDescription description;
    std::strncpy(description.name, "Impulse", sizeof(description.name) - 1);
    description.read = ImpulseRead;
    bool fired = false;
    description.userData = &fired;
    DSP* impulse = nullptr;
    ASSERT_EQ(m_System->createDSP(&description, &impulse), kResultOK);
    AddUnit(kDSPTypeEcho, {10.0f, 0.5f, 1.0f, 0.5f}); // 480 frames at 48 kHz
    Channel* channel = nullptr;
    ASSERT_EQ(m_System->playDSP(kChannelFree, impulse, false, &channel), kResultOK);
    std::vector<float> samples;
    ASSERT_EQ(m_System->renderBlocks(2, &samples), kResultOK);
    const float first = samples[0];
    ASSERT_GT(first, 0.1f);
    // Each repeat is half the one before: 0.5, 0.25, 0.125, 0.0625. The fifth would fall at frame
    // 2400, past the 2048 frames looked at here.
    const std::pair<size_t, float> expected[] = {{480, 0.5f}, {960, 0.25f}, {1440, 0.125f}, {1920, 0.0625f}};
    for (const auto& [frame, share] : expected)
        EXPECT_NEAR(samples[frame * 2] / first, share, 1e-5f) << frame;
    float elsewhere = 0.0f;
    // Samples are interleaved stereo, so frame * 2 is the first channel. Frame 0 (the impulse) and
    // the multiples of 480 are skipped; the rest must be exactly zero.
    for (size_t frame = 1; frame < 2048; ++frame)
        if (frame % 480 != 0)
            elsewhere = std::fmax(elsewhere, std::fabs(samples[frame * 2]));
    EXPECT_EQ(elsewhere, 0.0f);
    impulse->release();
}

TEST_F(FMODBuiltinUnitTest, ParametersAreHeldToTheirRangesAndUnknownTypesRefused)
{
    DSP* unit = nullptr;
    ASSERT_EQ(m_System->createDSPByType(kDSPTypeLowPass, &unit), kResultOK);
    float value = 0.0f;
    ASSERT_EQ(unit->getParameter(0, &value, nullptr, 0), kResultOK);
    EXPECT_EQ(value, 5000.0f) << "the default cutoff";
    // A value out of range is no error: the call succeeds and the nearest limit is stored.
    EXPECT_EQ(unit->setParameter(0, 1e9f), kResultOK);
    ASSERT_EQ(unit->getParameter(0, &value, nullptr, 0), kResultOK);
    EXPECT_EQ(value, 22000.0f);
    // NaN has no nearest limit, so it is refused instead of clamped.
    EXPECT_EQ(unit->setParameter(1, std::nanf("")), kErrInvalidFloat);
    EXPECT_EQ(unit->setParameter(2, 1.0f), kErrInvalidParam);
    unit->release();

    for (int32_t type : {0, 2, 4, 77})
    {
        DSP* none = nullptr;
        EXPECT_EQ(m_System->createDSPByType(type, &none), kErrUnsupported) << type;
        EXPECT_EQ(none, nullptr);
    }
}
} // namespace
