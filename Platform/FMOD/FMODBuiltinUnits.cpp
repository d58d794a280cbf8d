/*
 * Supplies the callbacks and parameter tables behind the built-in DSP units. DescribeBuiltinUnit
 * hands them out in a description; from then on a unit lives through its DSPState, whose
 * pluginData points to a Biquad or an Echo from create until release. The read callbacks work on
 * interleaved float frames and size their history when they first see a channel count, since
 * create does not know it. Setting a parameter goes through HoldToRange and then refreshes
 * whatever was derived from the value: filter coefficients or the length of the delay line.
 */
#include "Platform/FMOD/FMODBuiltinUnits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

#include "Platform/FMOD/FMODDSP.h"
#include "Platform/FMOD/FMODSystem.h"
#include "Runtime/Memory/Allocation.h"

namespace FMOD
{
namespace
{
constexpr double kPi = 3.14159265358979323846;

// The rate starts at the default, so that value stands if the system leaves it unwritten. Units
// read the rate once, at creation, and keep it.
int UnitSampleRate(DSPState* state)
{
    int rate = System::kDefaultRate;
    state->instance->m_System->getSoftwareFormat(&rate, nullptr, nullptr, nullptr, nullptr, nullptr);
    return rate;
}

// A value of the parameter's range: NaN and infinities are refused, others held to the range.
Result HoldToRange(const DSPParameterDesc& desc, float& value)
{
    // This test has to come first: fmax ignores a NaN operand, so a NaN would otherwise come out
    // as the range's minimum and be accepted.
    if (!std::isfinite(value))
        return kErrInvalidFloat;
    value = std::fmin(std::fmax(value, desc.min), desc.max);
    return kResultOK;
}

// Every built-in unit keeps its values in `parameters` and its state in the unit's plug-in data.
template<class Unit>
Result UnitGetParameter(DSPState* state, int32_t index, float* value, char* valueText)
{
    // The index is used unchecked, so it must be below the unit's parameter count.
    const float parameter = static_cast<Unit*>(state->pluginData)->parameters[index];
    if (value)
        *value = parameter;
    // The text buffer must hold 16 bytes; longer text is cut to 15 characters and a terminator.
    if (valueText)
        std::snprintf(valueText, 16, "%.2f", parameter);
    return kResultOK;
}

// Unit must be the type that create allocated, because the cast picks the destructor that frees
// the history vector.
template<class Unit>
Result UnitRelease(DSPState* state)
{
    VORNA_DELETE(static_cast<Unit*>(state->pluginData), kMemFMOD);
    state->pluginData = nullptr;
    return kResultOK;
}

// --- Biquads (the cookbook low-pass and high-pass forms, transposed direct form II) ---
const DSPParameterDesc kFilterParameters[] = {
    {10.0f, 22000.0f, 5000.0f, "Cutoff freq", "Hz", "The corner frequency."},
    {1.0f, 10.0f, 1.0f, "Resonance", "", "The filter's Q."},
};

struct Biquad
{
    bool highPass;
    int sampleRate;
    float parameters[2];
    double b0, b1, b2, a1, a2;
    std::vector<double> z; // two per channel
};

// Coefficients are stored already divided by a0, so the read loop needs no division. For a
// low-pass at 48000 Hz with cutoff 12000 and resonance 1, the cosine is 0, alpha 0.5 and a0 1.5,
// giving b0 = b2 = 1/3, b1 = 2/3, a1 = 0 and a2 = 1/3; a constant input then passes at gain 1.
void ComputeBiquad(Biquad& filter)
{
    // Kept below the Nyquist frequency of the output rate.
    const double cutoff = std::fmin(filter.parameters[0], 0.49 * filter.sampleRate);
    const double w0 = 2.0 * kPi * cutoff / filter.sampleRate;
    const double cosine = std::cos(w0);
    const double alpha = std::sin(w0) / (2.0 * filter.parameters[1]);
    const double a0 = 1.0 + alpha;
    const double edge = filter.highPass ? (1.0 + cosine) / 2.0 : (1.0 - cosine) / 2.0;
    filter.b0 = edge / a0;
    filter.b1 = (filter.highPass ? -2.0 * edge : 2.0 * edge) / a0;
    filter.b2 = edge / a0;
    filter.a1 = -2.0 * cosine / a0;
    filter.a2 = (1.0 - alpha) / a0;
}

// The form, rate and both parameters must be set before ComputeBiquad reads them. The history
// stays empty until the first read.
Result CreateBiquad(DSPState* state, bool highPass)
{
    Biquad* filter = VORNA_NEW(Biquad, kMemFMOD)();
    filter->highPass = highPass;
    filter->sampleRate = UnitSampleRate(state);
    filter->parameters[0] = kFilterParameters[0].defaultValue;
    filter->parameters[1] = kFilterParameters[1].defaultValue;
    ComputeBiquad(*filter);
    state->pluginData = filter;
    return kResultOK;
}

Result CreateLowPass(DSPState* state)
{
    return CreateBiquad(state, false);
}

Result CreateHighPass(DSPState* state)
{
    return CreateBiquad(state, true);
}

Result BiquadRead(DSPState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    Biquad& f = *static_cast<Biquad*>(state->pluginData);
    // A new channel count restarts the history from silence, since the old values belong to
    // another layout.
    if (f.z.size() != size_t(channels) * 2)
        f.z.assign(size_t(channels) * 2, 0.0);
    for (uint32_t frame = 0; frame < length; ++frame)
        for (int32_t c = 0; c < channels; ++c)
        {
            const size_t i = size_t(frame) * channels + c;
            double& z1 = f.z[size_t(c) * 2];
            double& z2 = f.z[size_t(c) * 2 + 1];
            // The input is read before the output is written, so both may be the same buffer, as
            // Channel::Generate passes them.
            const double x = in[i];
            const double y = f.b0 * x + z1;
            // z1 takes the previous z2, so it must be updated before z2 is overwritten.
            z1 = f.b1 * x - f.a1 * y + z2;
            z2 = f.b2 * x - f.a2 * y;
            out[i] = float(y);
        }
    return kResultOK;
}

// The history is kept through the change, so the filter goes on from its current state with the
// new coefficients.
Result BiquadSetParameter(DSPState* state, int32_t index, float value)
{
    Biquad& filter = *static_cast<Biquad*>(state->pluginData);
    if (HoldToRange(kFilterParameters[index], value) != kResultOK)
        return kErrInvalidFloat;
    filter.parameters[index] = value;
    ComputeBiquad(filter);
    return kResultOK;
}

Result BiquadReset(DSPState* state)
{
    Biquad& filter = *static_cast<Biquad*>(state->pluginData);
    std::fill(filter.z.begin(), filter.z.end(), 0.0);
    return kResultOK;
}


// --- Echo: a delay line per channel that feeds back its decayed output ---
const DSPParameterDesc kEchoParameters[] = {
    {10.0f, 5000.0f, 500.0f, "Delay", "ms", "The time between echoes."},
    {0.0f, 1.0f, 0.5f, "Decay", "", "The share of each echo fed back."},
    {0.0f, 1.0f, 1.0f, "Dry mix", "", "The level of the input."},
    {0.0f, 1.0f, 1.0f, "Wet mix", "", "The level of the echoes."},
};

// `position` is the frame of the line that is read next and then overwritten, which makes it the
// oldest one held.
struct Echo
{
    int sampleRate;
    float parameters[4];
    uint32_t delayFrames;
    uint32_t position;
    int32_t channels;
    std::vector<float> line; // delayFrames × channels, interleaved
};

// Turns the delay into frames, 500 ms at 48000 Hz being 24000, and clears the line, so echoes
// still sounding are lost. At least one frame is kept because EchoRead's wrap needs a position to
// return to.
void ResizeEcho(Echo& echo, int32_t channels)
{
    echo.delayFrames = uint32_t(std::lround(double(echo.parameters[0]) * echo.sampleRate / 1000.0));
    if (echo.delayFrames == 0)
        echo.delayFrames = 1;
    echo.channels = channels;
    echo.position = 0;
    echo.line.assign(size_t(echo.delayFrames) * size_t(channels), 0.0f);
}

Result CreateEcho(DSPState* state)
{
    Echo* echo = VORNA_NEW(Echo, kMemFMOD)();
    echo->sampleRate = UnitSampleRate(state);
    for (int p = 0; p < 4; ++p)
        echo->parameters[p] = kEchoParameters[p].defaultValue;
    // With zero channels the line is empty; the first read sees a different count and allocates
    // it.
    ResizeEcho(*echo, 0);
    state->pluginData = echo;
    return kResultOK;
}

Result EchoRead(DSPState* state, float* in, float* out, uint32_t length, int32_t, int32_t channels)
{
    Echo& e = *static_cast<Echo*>(state->pluginData);
    if (e.channels != channels)
        ResizeEcho(e, channels);
    const float decay = e.parameters[1];
    const float dry = e.parameters[2];
    const float wet = e.parameters[3];
    for (uint32_t frame = 0; frame < length; ++frame)
    {
        float* delayed = e.line.data() + size_t(e.position) * channels;
        for (int32_t c = 0; c < channels; ++c)
        {
            const size_t i = size_t(frame) * channels + c;
            const float echo = delayed[c];
            // The line stores the input plus the decayed echo, so with decay 0.5 and wet mix 1 a
            // single sample of 1.0 comes back as 1.0, 0.5, 0.25 and so on, one delay apart. At
            // decay 1 the echoes do not fade.
            delayed[c] = in[i] + echo * decay;
            out[i] = in[i] * dry + echo * wet;
        }
        e.position = e.position + 1 == e.delayFrames ? 0 : e.position + 1;
    }
    return kResultOK;
}

Result EchoSetParameter(DSPState* state, int32_t index, float value)
{
    Echo& echo = *static_cast<Echo*>(state->pluginData);
    if (HoldToRange(kEchoParameters[index], value) != kResultOK)
        return kErrInvalidFloat;
    // Compared after the value was held to its range. Resizing silences the line, so setting the
    // same delay again leaves the echoes ringing.
    const bool delayChanged = index == 0 && value != echo.parameters[0];
    echo.parameters[index] = value;
    if (delayChanged)
        ResizeEcho(echo, echo.channels);
    return kResultOK;
}

Result EchoReset(DSPState* state)
{
    Echo& echo = *static_cast<Echo*>(state->pluginData);
    std::fill(echo.line.begin(), echo.line.end(), 0.0f);
    return kResultOK;
}


// The last byte of the name is not written, so the description must arrive zeroed for a long name
// to be terminated.
void Name(DSPDescription& description, const char* name)
{
    std::strncpy(description.name, name, sizeof(description.name) - 1);
}
} // namespace

// Writes just the fields a unit needs and leaves the others as the caller set them. Each parameter
// count must match both its table and the unit's `parameters` array, as the callbacks index them
// directly.
bool DescribeBuiltinUnit(int32_t type, DSPDescription& description)
{
    switch (type)
    {
    case kDSPTypeMixer:
        Name(description, "Mixer");
        return true;
    case kDSPTypeLowPass:
    // Both filters share their callbacks; the create function alone records which form is
    // computed.
    case kDSPTypeHighPass:
        Name(description, type == kDSPTypeLowPass ? "Lowpass" : "Highpass");
        description.create = type == kDSPTypeLowPass ? CreateLowPass : CreateHighPass;
        description.release = UnitRelease<Biquad>;
        description.reset = BiquadReset;
        description.read = BiquadRead;
        description.numParameters = 2;
        description.paramDesc = kFilterParameters;
        description.setParameter = BiquadSetParameter;
        description.getParameter = UnitGetParameter<Biquad>;
        return true;
    case kDSPTypeEcho:
        Name(description, "Echo");
        description.create = CreateEcho;
        description.release = UnitRelease<Echo>;
        description.reset = EchoReset;
        description.read = EchoRead;
        description.numParameters = 4;
        description.paramDesc = kEchoParameters;
        description.setParameter = EchoSetParameter;
        description.getParameter = UnitGetParameter<Echo>;
        return true;
    default:
        return false;
    }
}
} // namespace FMOD
