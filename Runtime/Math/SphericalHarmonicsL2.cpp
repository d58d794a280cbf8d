/*
 * Accumulates light into 27 coefficients, stored as three runs of nine, one per colour channel.
 * Every operation but Clear adds to what is there, so lights and probes can be summed in sequence
 * after one Clear. Alpha is ignored throughout.
 */
#include "Runtime/Math/SphericalHarmonicsL2.h"

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector3.h"

void SphericalHarmonicsL2::Clear()
{
    for (float& f : sh)
        f = 0.0f;
}

void SphericalHarmonicsL2::Add(const SphericalHarmonicsL2& other)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i];
}

void SphericalHarmonicsL2::AddWeighted(const SphericalHarmonicsL2& other, float weight)
{
    for (int i = 0; i < kFloatCount; ++i)
        sh[i] += other.sh[i] * weight;
}

void SphericalHarmonicsL2::AddAmbient(const ColorRGBAf& color)
{
    sh[0] += color.r;
    sh[kCoefficientCount] += color.g;
    sh[2 * kCoefficientCount] += color.b;
}

void SphericalHarmonicsL2::AddDirectionalLight(const Vector3f& d, const ColorRGBAf& colorRGBA)
{
    // Basis normalisation and the convolution weight of each band.
    static const float kNormalization[kCoefficientCount] = {
        0.2820948f, 0.48860252f, 0.48860252f, 0.48860252f, 1.0925485f, 1.0925485f, 0.9461747f, 1.0925485f, 0.54627424f};
    static const float kWeight[kCoefficientCount] = {
        0.28209478f, -0.32573497f, 0.32573497f, -0.32573497f, 0.2731371f, -0.2731371f, 0.07884789f, -0.2731371f, 0.13656855f};
    // The direction must be unit length, since the constant in the seventh term relies on it.
    // Negative signs here meet negative weights in kWeight and cancel, so change both together.
    // White light from (0, 1, 0) adds about 0.235 to coefficient 0 and 0.471 to coefficient 1 of
    // each channel.
    const float basis[kCoefficientCount] = {
        1.0f, -d.y, d.z, -d.x, d.x * d.y, -d.y * d.z, d.z * d.z - 0.33333334f, -d.x * d.z, d.x * d.x - d.y * d.y};

    const float color[kChannelCount] = {colorRGBA.r, colorRGBA.g, colorRGBA.b};
    for (int channel = 0; channel < kChannelCount; ++channel)
        for (int k = 0; k < kCoefficientCount; ++k)
            sh[channel * kCoefficientCount + k] += color[channel] * 2.956793f * basis[k] * kNormalization[k] * kWeight[k];
}
