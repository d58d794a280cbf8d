/*
 * Fills the device's built-in shader vectors for time, frame deltas and colour-space constants.
 * SetShaderTimeParameters gathers the inputs from the time manager and the colour-space setting,
 * then WriteShaderTimeParameters computes the vectors from those arguments alone.
 */
#include "Runtime/Shaders/ShaderTimeParameters.h"

#include <algorithm>
#include <cmath>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/ShaderColorSpace.h"

namespace shadertimeparameters
{
// Indices into BuiltinShaderParamValues::vectors; they must agree with that table's layout.
enum : int
{
    kVecTime = 70,
    kVecSinTime = 71,
    kVecCosTime = 72,
    kVecPiTime = 73,
    kVecDeltaTime = 74,
    kVecColorSpaceGrey = 84,
    kVecColorSpaceDouble = 85,
    kVecColorSpaceLuminance = 86,
    kVecColorSpaceDielectricSpec = 97,
};
constexpr float kPi = 3.1415927f;

// Keeps the reciprocals finite and between 5 and 200: a delta of 0 becomes 0.005, whose reciprocal
// is 200.
float ClampDelta(float delta)
{
    return std::min(std::max(delta, 0.005f), 0.2f);
}
}

void WriteShaderTimeParameters(BuiltinShaderParamValues& values, float t, float deltaTime, float smoothDeltaTime,
                               bool linear)
{
    using namespace shadertimeparameters;
    // At t = 20 this is (1, 20, 40, 60).
    values.vectors[kVecTime] = {t * 0.05f, t, 2.0f * t, 3.0f * t};
    values.vectors[kVecSinTime] = {std::sin(t / 8.0f), std::sin(t / 4.0f), std::sin(t / 2.0f), std::sin(t)};
    values.vectors[kVecCosTime] = {std::cos(t / 8.0f), std::cos(t / 4.0f), std::cos(t / 2.0f), std::cos(t)};
    // Each multiple wraps at pi: t = 4 gives about 0.858 in x.
    values.vectors[kVecPiTime] = {std::fmod(t, kPi), std::fmod(2.0f * t, kPi), std::fmod(3.0f * t, kPi),
                                  std::fmod(4.0f * t, kPi)};
    const float d = ClampDelta(deltaTime);
    const float s = ClampDelta(smoothDeltaTime);
    values.vectors[kVecDeltaTime] = {d, 1.0f / d, s, 1.0f / s};
    const float g = linear ? 0.21404114f : 0.5f;
    const float e = linear ? 4.594794f : 2.0f;
    const float c = linear ? 0.039999984f : 0.2209163f;
    values.vectors[kVecColorSpaceGrey] = {g, g, g, 0.5f};
    values.vectors[kVecColorSpaceDouble] = {e, e, e, 2.0f};
    values.vectors[kVecColorSpaceLuminance] = linear ? BuiltinVector4{0.039681915f, 0.4580218f, 0.0060965396f, 1.0f}
                                                     : BuiltinVector4{0.22f, 0.707f, 0.071f, 0.0f};
    // The fourth component is the complement of the others: about 0.96 in linear space, 0.779
    // otherwise.
    values.vectors[kVecColorSpaceDielectricSpec] = {c, c, c, 1.0f - c};
}

// A negative t asks for the time since level load, or 0 without a time manager; other values are
// used as given. Without a device nothing is written.
void SetShaderTimeParameters(float t)
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    const TimeManager* timeManager = static_cast<const TimeManager*>(GetManagerFromContext(kTimeManagerSlot));
    float deltaTime = 0.0f;
    float smoothDeltaTime = 0.0f;
    if (timeManager != nullptr)
    {
        deltaTime = timeManager->GetDeltaTime();
        smoothDeltaTime = timeManager->GetSmoothDeltaTime();
        if (t < 0.0f)
            t = float(timeManager->GetTimeSinceLevelLoad());
    }
    else if (t < 0.0f)
        t = 0.0f;
    WriteShaderTimeParameters(device->GetBuiltinParamValues(), t, deltaTime, smoothDeltaTime,
                              IsShaderColorSpaceLinear());
}
