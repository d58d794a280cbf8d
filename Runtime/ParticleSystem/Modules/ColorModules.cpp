/*
 * Multiplies render colours in place by a gradient colour chosen per particle. Both Apply methods
 * build a small function that gives a particle's time on the gradient, from its age or from its
 * speed, and pass it to one shared template. The template picks the gradient mode once and runs
 * one tight loop over the particles. Random modes take their factor from the particle's stored
 * seed and the module's salt, so no generator state is touched.
 */
#include <algorithm>
#include <cmath>

#include "Runtime/ParticleSystem/MinMaxCurve.h"
#include "Runtime/ParticleSystem/Modules/ColorBySpeedModule.h"
#include "Runtime/ParticleSystem/Modules/ColorModule.h"
#include "Runtime/ParticleSystem/Modules/SpeedRangeFraction.h"
#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/XorShift128.h"

namespace colormodules
{
// Channel by channel c · (g + 1) / 256, truncated: a white module colour changes nothing.
inline ColorRGBA32 MultiplyColor(ColorRGBA32 c, ColorRGBA32 g)
{
    // The + 1 turns 255 into 256, so the shift divides exactly: 200 by 255 stays 200, 200 by 127
    // gives 200 * 128 / 256 = 100, and a factor of 0 gives 0 even for 255.
    return ColorRGBA32(uint8_t((uint32_t(c.r) * (uint32_t(g.r) + 1u)) >> 8), uint8_t((uint32_t(c.g) * (uint32_t(g.g) + 1u)) >> 8),
                       uint8_t((uint32_t(c.b) * (uint32_t(g.b) + 1u)) >> 8), uint8_t((uint32_t(c.a) * (uint32_t(g.a) + 1u)) >> 8));
}

// The mode is chosen once and the gradient tables built once for the call; timeOf(i) gives the
// particle's time on the gradient.
template<class TimeOf>
void ApplyGradient(const MinMaxGradient& gradient, const ParticleArrays& particles, ColorRGBA32* colors, uint32_t salt, TimeOf timeOf)
{
    const size_t count = particles.GetParticleCount();
    if (count == 0)
        return;
    const uint32_t* seeds = particles.randomSeed.data();
    OptimizedGradient lookups[2];
    switch (gradient.m_MinMaxState)
    {
        case kMinMaxGradientGradient:
            gradient.BuildLookups(lookups);
            for (size_t i = 0; i < count; ++i)
                colors[i] = MultiplyColor(colors[i], EvaluateGradientLookup(lookups[0], timeOf(i)));
            break;
        // Depends on the seed alone, not on time, so timeOf is not called here.
        case kMinMaxGradientRandomBetweenColors:
            for (size_t i = 0; i < count; ++i)
                colors[i] = MultiplyColor(colors[i], LerpColor32(gradient.m_MinColor, gradient.m_MaxColor, ParticleRandomByte(seeds[i], salt)));
            break;
        case kMinMaxGradientRandomBetweenGradients:
            gradient.BuildLookups(lookups);
            for (size_t i = 0; i < count; ++i)
            {
                const float t = timeOf(i);
                // Both gradients are read at the same time t, and one random byte per particle
                // sets the share between them.
                const ColorRGBA32 blended =
                    LerpColor32(EvaluateGradientLookup(lookups[1], t), EvaluateGradientLookup(lookups[0], t), ParticleRandomByte(seeds[i], salt));
                colors[i] = MultiplyColor(colors[i], blended);
            }
            break;
        // Any other mode is treated as one fixed colour.
        default:
            for (size_t i = 0; i < count; ++i)
                colors[i] = MultiplyColor(colors[i], gradient.m_MaxColor);
            break;
    }
}
} // namespace colormodules

ColorModule::ColorModule() : ParticleSystemModule(false)
{
    m_Gradient.m_MinMaxState = kMinMaxGradientGradient;
}

void ColorModule::Apply(const ParticleArrays& particles, ColorRGBA32* colors) const
{
    const float* age = particles.agePercent.data();
    // Age is stored in percent while the gradient expects 0 to 1: an age of 25 is read at 0.25.
    colormodules::ApplyGradient(m_Gradient, particles, colors, kRandomSalt, [age](size_t i) { return age[i] * 0.01f; });
}

ColorBySpeedModule::ColorBySpeedModule() : ParticleSystemModule(false), m_Range(0.0f, 1.0f)
{
    m_Gradient.m_MinMaxState = kMinMaxGradientGradient;
}

void ColorBySpeedModule::CheckConsistency()
{
    // Only the lower bound gives way: (5, 5) becomes (4.999, 5). The gap keeps the range from
    // having zero width when it is turned into a scale.
    m_Range.x = std::min(m_Range.x, m_Range.y - 0.001f);
}

void ColorBySpeedModule::Apply(const ParticleArrays& particles, ColorRGBA32* colors) const
{
    // Computed once for the call; the lambda then needs only the particle index.
    const std::pair<float, float> scaleOffset = SpeedRangeToScaleOffset(m_Range.x, m_Range.y);
    colormodules::ApplyGradient(m_Gradient, particles, colors, kRandomSalt, [&particles, scaleOffset](size_t i) {
        return SpeedRangeFraction(particles, i, scaleOffset);
    });
}
