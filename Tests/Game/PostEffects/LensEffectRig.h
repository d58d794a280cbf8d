// The post-effects' rig with what the edge, lens and light effects' tests share: a frame that
// must hand back every temporary it took, the sizes the pool was left holding, textures the
// camera publishes and the parameters read back from a material.
#pragma once

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Tests/Game/PostEffects/PostEffectRig.h"

namespace lenseffecttest
{
using namespace posteffecttest;

class LensEffectGLESTest : public PostEffectGLESTest
{
protected:
    // One frame into the rig's target; the pool is emptied first so that what it holds after
    // is this frame's.
    template<class Effect>
    void Run(Effect& effect, RenderTexture& source, const std::string& name)
    {
        GetTemporaryRenderTexturePool().Cleanup();
        effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(0u, GetTemporaryRenderTexturePool().GetInUseCount()) << name << ": every temporary returned";
    }
    template<class Effect>
    std::vector<Pixel> Frame(Effect& effect, RenderTexture& source, const char* name)
    {
        Run(effect, source, name);
        return ReadBackFrame(name);
    }
    // Whether the pool holds a free texture of this size and format (taken and given back).
    bool PoolHolds(int32_t width, int32_t height, int32_t format)
    {
        const size_t free = GetTemporaryRenderTexturePool().GetFreeCount();
        Managed::Ref<VornaEngine::RenderTexture> texture = VornaEngine::RenderTexture::GetTemporaryWithFormat(width, height, 0, format);
        const bool reused = GetTemporaryRenderTexturePool().GetFreeCount() + 1 == free;
        VornaEngine::RenderTexture::ReleaseTemporary(texture.Get());
        return reused;
    }
    // A texture where the camera publishes it under the name.
    Texture2D& Publish(const char* name, const std::vector<Pixel>& texels, int32_t width = kSize, int32_t height = kSize)
    {
        Texture2D& texture = m_Scene.NewTexture(width, height, texels);
        const ShaderPropertyName property(name);
        GetGlobalShaderPassContext()->properties.SetTextureId(property.id, texture.GetTextureID(), kTexDim2D);
        return texture;
    }
    static VornaEngine::Vector4 VectorOf(VornaEngine::Material* material, const char* name)
    {
        return material->GetVectorByName(System::String::New(name).Get());
    }
    static float FloatOf(VornaEngine::Material* material, const char* name) { return material->GetFloatByName(System::String::New(name).Get()); }
};

inline Rgb Mix(const Rgb& a, const Rgb& b, float t)
{
    return Rgb{a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t};
}

// Bilinear sampling of a pool temporary, which repeats past its edges.
inline Rgb SampleRepeating(const FloatImage& in, float u, float v)
{
    const float x = u * float(in.width) - 0.5f;
    const float y = v * float(in.height) - 0.5f;
    const int32_t x0 = int32_t(std::floor(x));
    const int32_t y0 = int32_t(std::floor(y));
    const float fx = x - float(x0);
    const float fy = y - float(y0);
    auto at = [&](int32_t tx, int32_t ty) { return in.texels[size_t(((ty % in.height + in.height) % in.height) * in.width + (tx % in.width + in.width) % in.width)]; };
    const Rgb a = at(x0, y0), b = at(x0 + 1, y0), c = at(x0, y0 + 1), d = at(x0 + 1, y0 + 1);
    return Mix(Mix(a, b, fx), Mix(c, d, fx), fy);
}

// The three-tap blur over a repeating temporary.
inline FloatImage ThreeTapBlurRepeating(const FloatImage& in, float du, float dv)
{
    return Pass(in.width, in.height, [&](float u, float v) {
        const Rgb a = SampleRepeating(in, u - du, v - dv), b = SampleRepeating(in, u, v), c = SampleRepeating(in, u + du, v + dv);
        return Rgb{a.r * 0.25f + b.r * 0.5f + c.r * 0.25f, a.g * 0.25f + b.g * 0.5f + c.g * 0.25f, a.b * 0.25f + b.b * 0.5f + c.b * 0.25f};
    });
}

inline Rgb RgbOf(const Pixel& p)
{
    return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}
} // namespace lenseffecttest
