// Second-order spherical harmonics: nine coefficients each for red, green and blue.
#pragma once

struct ColorRGBAf;
struct Vector3f;

struct SphericalHarmonicsL2
{
    enum { kCoefficientCount = 9, kChannelCount = 3, kFloatCount = 27 };

    // Red coefficients 0-8, then green, then blue.
    float sh[kFloatCount] = {};

    void Clear();
    void Add(const SphericalHarmonicsL2& other);
    void AddWeighted(const SphericalHarmonicsL2& other, float weight);
    // Adds the colour to the first coefficient of each channel.
    void AddAmbient(const ColorRGBAf& color);
    // Adds a directional light of the colour arriving from the unit direction.
    void AddDirectionalLight(const Vector3f& direction, const ColorRGBAf& color);
};
