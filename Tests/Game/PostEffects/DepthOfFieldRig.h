// What the depth-of-field tests share: a depth texture whose left half lies at the focal
// distance and whose right half lies at the far plane, the camera's depth conversion published as
// the camera would, and RGBA images with the passes' arithmetic for the references.
#pragma once

#include <array>

#include "Runtime/GfxDevice/BuiltinShaderParams.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace posteffecttest
{
// The camera of the depth-of-field tests: near 1, far 11, focused 4 units ahead, so that the
// focus lies at 0.3 of the far plane.
constexpr float kDofNear = 1.0f;
constexpr float kDofFar = 11.0f;
constexpr float kDofFocalPoint = 4.0f;
constexpr int32_t kDofSplit = kSize / 2;

// Images as the 8-bit targets hold them, alpha included, sampled clamped.
struct RgbaImage
{
    int32_t width, height;
    std::vector<std::array<float, 4>> texels;
    std::array<float, 4> At(int32_t x, int32_t y) const
    {
        return texels[size_t(std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1))];
    }
    std::array<float, 4> Sample(float u, float v) const
    {
        const float x = u * float(width) - 0.5f, y = v * float(height) - 0.5f;
        const int32_t x0 = int32_t(std::floor(x)), y0 = int32_t(std::floor(y));
        const float fx = x - float(x0), fy = y - float(y0);
        std::array<float, 4> out{};
        for (size_t c = 0; c < 4; ++c)
            out[c] = (At(x0, y0)[c] * (1 - fx) + At(x0 + 1, y0)[c] * fx) * (1 - fy) + (At(x0, y0 + 1)[c] * (1 - fx) + At(x0 + 1, y0 + 1)[c] * fx) * fy;
        return out;
    }
};

template<class Texel>
RgbaImage RgbaPass(int32_t width, int32_t height, Texel texel)
{
    RgbaImage out{width, height, std::vector<std::array<float, 4>>(size_t(width * height))};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            std::array<float, 4> t = texel((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            for (float& c : t)
                c = Stored(c);
            out.texels[size_t(y * width + x)] = t;
        }
    return out;
}

inline std::array<float, 4> Mix(const std::array<float, 4>& a, const std::array<float, 4>& b, float t)
{
    return {a[0] + (b[0] - a[0]) * t, a[1] + (b[1] - a[1]) * t, a[2] + (b[2] - a[2]) * t, a[3] + (b[3] - a[3]) * t};
}

// Three taps a quarter, a half and a quarter, (du, dv) apart in texture units.
inline RgbaImage ThreeTaps(const RgbaImage& in, float du, float dv)
{
    return RgbaPass(in.width, in.height, [&](float u, float v) {
        const auto a = in.Sample(u - du, v - dv), b = in.Sample(u, v), c = in.Sample(u + du, v + dv);
        return std::array<float, 4>{a[0] * 0.25f + b[0] * 0.5f + c[0] * 0.25f, a[1] * 0.25f + b[1] * 0.5f + c[1] * 0.25f,
                                    a[2] * 0.25f + b[2] * 0.5f + c[2] * 0.25f, a[3] * 0.25f + b[3] * 0.5f + c[3] * 0.25f};
    });
}

// The device depth of 0…1 far-plane depth z01 for the test camera, as the 8-bit texture holds it.
inline uint8_t DeviceDepth(float z01)
{
    return ToByte((1.0f / z01 - kDofFar / kDofNear) / (1.0f - kDofFar / kDofNear));
}

inline float Depth01(uint8_t stored)
{
    return 1.0f / ((1.0f - kDofFar / kDofNear) * (float(stored) / 255.0f) + kDofFar / kDofNear);
}

class DepthOfFieldGLESTest : public PostEffectGLESTest
{
protected:
    // The depth texture of the split scene, and the camera's depth conversion for it.
    void PublishSplitDepth()
    {
        const float focal01 = (kDofFocalPoint - kDofNear) / (kDofFar - kDofNear);
        std::vector<Pixel> texels(size_t(kSize * kSize));
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const uint8_t d = x < kDofSplit ? DeviceDepth(focal01) : 255;
                texels[size_t(y * kSize + x)] = Pixel{d, d, d, 255};
            }
        m_Depth = texels;
        Texture2D& texture = m_Scene.NewTexture(kSize, kSize, texels);
        static const ShaderPropertyName s_Name(PostNames::kCameraDepthTexture);
        GetGlobalShaderPassContext()->properties.SetTextureId(s_Name.id, texture.GetTextureID(), kTexDim2D);
        const float ratio = kDofFar / kDofNear;
        CurrentGfxDevice()->GetBuiltinParamValues().vectors[BuiltinShaderParams::FindByName("_ZBufferParams")] =
            BuiltinVector4{1.0f - ratio, ratio, (1.0f - ratio) / kDofFar, ratio / kDofFar};
    }
    void SetUpCamera(VornaEngine::Component& effect)
    {
        VornaEngine::Camera& camera = CameraOf(effect);
        camera.SetNearClipPlane(kDofNear);
        camera.SetFarClipPlane(kDofFar);
        camera.SetAspect(1.0f);
    }
    float StoredDepth01(int32_t x, int32_t y) const { return Depth01(m_Depth[size_t(y * kSize + x)][0]); }
    // Left of the split the checker's own texels, right of it the reference within the rounding of the
    // chain's eight 8-bit stages, both away from the split.
    template<class Reference>
    void ExpectSharpLeftBlurredRight(const std::vector<Pixel>& pixels, const std::vector<Pixel>& checker, Reference reference, int32_t margin)
    {
        int32_t wrong = 0;
        std::string first;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                if (x >= kDofSplit - margin && x < kDofSplit + margin)
                    continue;
                const bool left = x < kDofSplit;
                Pixel wanted = checker[size_t(y * kSize + x)];
                if (!left)
                {
                    const std::array<float, 4> want = reference(x, y);
                    wanted = Pixel{ToByte(want[0]), ToByte(want[1]), ToByte(want[2]), 255};
                }
                if (!Near(At(pixels, x, y), wanted, left ? 0 : 3) && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(wanted);
            }
        EXPECT_EQ(0, wrong) << first;
        int32_t changed = 0;
        for (int32_t y = 0; y < kSize; ++y)
            changed += !Near(At(pixels, kSize - 12, y), checker[size_t(y * kSize + kSize - 12)], 4);
        EXPECT_GT(changed, kSize / 4) << "the far side is blurred";
    }

    std::vector<Pixel> m_Depth;
};
} // namespace posteffecttest
