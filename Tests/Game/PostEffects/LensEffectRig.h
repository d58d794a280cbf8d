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

inline Rgb RgbOf(const Pixel& p)
{
    return Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f};
}
} // namespace lenseffecttest
