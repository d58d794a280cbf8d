// The steps both blooms (BloomEffect, LensFlareBloomEffect) take alike: the frame's sizes and
// formats, the flare colours they start with and draw, and the last blend of the bloom over the
// source image.
#pragma once

#include <cstdint>

namespace VornaEngine
{
struct Color;
class Material;
class RenderTexture;
}

namespace PostEffects
{
// The flare colours both blooms start with, in the order of their fields A to D.
inline constexpr float kDefaultFlareColors[4][4] = {{0.4f, 0.4f, 0.8f, 0.75f}, {0.4f, 0.8f, 0.8f, 0.75f}, {0.8f, 0.4f, 0.8f, 0.75f}, {0.8f, 0.4f, 0.0f, 0.75f}};
void SetDefaultFlareColors(VornaEngine::Color& a, VornaEngine::Color& b, VornaEngine::Color& c, VornaEngine::Color& d);
// The flare material's four colours, each scaled by the intensity; then every flare pass.
void DrawFlares(VornaEngine::Material* material, const VornaEngine::Color (&colors)[4], float intensity, VornaEngine::RenderTexture* from,
                VornaEngine::RenderTexture* to);

// One bloom frame: the source's size and aspect, the format of the bloom's textures (half floats
// when the frame is HDR) and the blend's last pass (the HDR pass, else the chosen blend mode).
struct BloomFrame
{
    int32_t width;
    int32_t height;
    float aspect;
    int32_t format;
    int32_t finalPass;
};
BloomFrame MeasureBloomFrame(VornaEngine::RenderTexture& source, bool hdr, int32_t blendMode);

// The bloom at its intensity over the source, drawn into the destination with the blend
// material's pass.
void BlendBloomOver(VornaEngine::Material* blend, float intensity, VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* bloom,
                    VornaEngine::RenderTexture* destination, int32_t pass);
} // namespace PostEffects
