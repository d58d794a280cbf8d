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

    // Stored as 27 floats named "sh[ 0]" … "sh[26]" (single digits padded with a blank).
    static const char* GetTypeString() { return "SphericalHarmonicsL2"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        static const char* const kNames[kFloatCount] = {
            "sh[ 0]", "sh[ 1]", "sh[ 2]", "sh[ 3]", "sh[ 4]", "sh[ 5]", "sh[ 6]", "sh[ 7]", "sh[ 8]",
            "sh[ 9]", "sh[10]", "sh[11]", "sh[12]", "sh[13]", "sh[14]", "sh[15]", "sh[16]", "sh[17]",
            "sh[18]", "sh[19]", "sh[20]", "sh[21]", "sh[22]", "sh[23]", "sh[24]", "sh[25]", "sh[26]"};
        for (int i = 0; i < kFloatCount; ++i)
            transfer.Transfer(sh[i], kNames[i]);
    }
};
