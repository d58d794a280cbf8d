// The image effects' GLES rig: a 64 × 64 forward-loop target, the effects' shaders from the content
// builder's templates compiled in memory, sources filled from CPU images and GL's sampling worked
// on the CPU for the references.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <deque>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <string>
#include <vector>
#include "Game/GameNames.h"
#include "Game/ImageEffects/BlurEffects.h"
#include "Game/ImageEffects/ColorEffects.h"
#include "Game/ImageEffects/DistortionEffects.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/ScriptBindings/CameraBindings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/GLTextureSettings.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/ManagedGameObjectsForTests.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace imageeffecttest
{
using forwardlooptest::Describe;
using forwardlooptest::PassDescription;
using forwardlooptest::Pixel;
namespace Names = GameNames::ImageEffects;

// The side of the target and of the CPU images. The helpers that index by it expect exactly 64 ×
// 64 = 4096 texels, stored row by row.
constexpr int32_t kSize = 64;

// A sampled colour in 0 to 1, kept unrounded so that callers round once, through ToByte. Alpha is
// left out.
struct Rgb
{
    float r, g, b;
};

// An 8 × 8 checker of colours, each block 8 texels wide.
inline std::vector<Pixel> ColourChecker()
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            // The block's number, 0 to 63. The multipliers are odd, so no two blocks share a value
            // in any channel, and a sample from the wrong block shows. Block 0 is (0, 40, 200) and
            // block 1 is (37, 131, 253).
            const int32_t b = (y / 8) * 8 + x / 8;
            texels[size_t(y * kSize + x)] = Pixel{uint8_t((b * 37) % 256), uint8_t((b * 91 + 40) % 256), uint8_t((b * 53 + 200) % 256), 255};
        }
    return texels;
}

// Rounds to the nearest step, so 0.5 gives 128. The clamp comes first, because a value outside 0
// to 1 would wrap round in the cast.
inline uint8_t ToByte(float v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// GL's bilinear sampling of the clamped texels at (u, v).
inline Rgb Sample(const std::vector<Pixel>& texels, float u, float v)
{
    // Texel centres lie at half steps, so u = (x + 0.5) / 64 comes back as exactly x with no
    // fraction, and the sample is that texel alone.
    const float x = u * kSize - 0.5f;
    const float y = v * kSize - 0.5f;
    // Floor and not a plain cast, which rounds towards zero: −0.25 must give texel −1 with weight
    // 0.75, not texel 0 with a negative weight.
    const int32_t x0 = int32_t(std::floor(x));
    const int32_t y0 = int32_t(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    auto at = [&](int32_t tx, int32_t ty, int32_t c) {
        // Neighbours outside the image repeat the edge texel, matching the clamp wrap mode that
        // SourceOf sets.
        tx = std::clamp(tx, 0, kSize - 1);
        ty = std::clamp(ty, 0, kSize - 1);
        return texels[size_t(ty * kSize + tx)][size_t(c)] / 255.0f;
    };
    float out[3];
    for (int32_t c = 0; c < 3; ++c)
        out[c] = (at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx) * (1 - fy) + (at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx) * fy;
    return Rgb{out[0], out[1], out[2]};
}

// Compares red, green and blue only, so a wrong alpha goes unnoticed. The bytes are widened first
// to let the difference be negative, and a difference equal to the tolerance still passes.
inline bool Near(const Pixel& pixel, const Pixel& expected, int32_t tolerance)
{
    for (int32_t c = 0; c < 3; ++c)
        if (std::abs(int32_t(pixel[size_t(c)]) - int32_t(expected[size_t(c)])) > tolerance)
            return false;
    return true;
}

inline const ShaderTemplate& EffectShaderTemplate(const char* name)
{
    for (const ShaderTemplate* shader : GetImageEffectShaders())
        if (std::string(shader->name) == name)
            return *shader;
    // An unknown name fails the test without stopping it. The first template is returned so that
    // the caller still has a valid reference, which needs a list that is not empty.
    ADD_FAILURE() << "no shader " << name;
    return *GetImageEffectShaders().front();
}

// The test framework builds a new instance for each test, so the lists below start empty. What a
// test makes through the helpers is recorded in them and destroyed in TearDown.
class ImageEffectGLESTest : public GLESContextTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        // The context comes first, since the forward loop and the shaders made after it need a
        // device.
        GLESContextTest::SetUp();
        StartForwardLoop(kSize, kSize);
        InstallManagedCameraCallbacks();
        // Saved before the rig's own mapper takes the slot, so that TearDown can put it back.
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(m_Mapper);
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
        // Plain blits draw through the engine's copy, found under its name.
        static const std::string kCopy = MakeGlesProgramText(shadercontent::ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);"), {});
        // The description holds only a pointer to the program text, so the text is static and
        // outlives it.
        PassDescription copy{kCopy.c_str(), Lumisyn::kLightModeAlways, false};
        copy.fullScreen = true;
        m_Mapper->AddShader(&m_Scene.NewShader({copy}), "Hidden/BlitCopy");
    }
    void TearDown() override
    {
        // The effects go first, while the mapper and the scene they draw with still exist.
        for (Managed::Ref<VornaEngine::GameObject>& object : m_EffectObjects)
            VornaEngine::Object::DestroyImmediateDefault(object.Get());
        m_EffectObjects.clear();
        // Must come before the next line: the rig's mapper is among the assets destroyed there,
        // and the slot would be left pointing at it.
        SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
        DestroySceneAndStop(m_Objects, m_Assets);
    }

    // The template's passes compiled for this device, each blending as its state says.
    Shader& ShaderOf(const ShaderTemplate& shader)
    {
        std::vector<PassDescription> passes;
        for (const ShaderTemplatePass& each : shader.passes)
        {
            // The text is stored in the fixture because the pass keeps a bare pointer to it. A
            // deque does not move its elements when it grows, so pointers from earlier passes stay
            // valid.
            m_Sources.push_back(MakeGlesProgramText(each, {}));
            const std::string state(each.state.c_str());
            // Blending is read from the state's text, so the spacing and case must match exactly.
            // A pass with neither phrase draws without blending.
            PassDescription pass{m_Sources.back().c_str(), Lumisyn::kLightModeAlways, state.find("Blend SrcAlpha OneMinusSrcAlpha") != std::string::npos};
            pass.fullScreen = true;
            pass.additive = state.find("Blend One One") != std::string::npos;
            passes.push_back(pass);
        }
        return m_Scene.NewShader(passes);
    }
    template<class T>
    T* Wrap(Object& object)
    {
        // The cast is unchecked, so T has to be the scripting class that belongs to the object.
        return static_cast<T*>(GetOrCreateScriptingWrapper(&object));
    }
    RenderTexture& NewRenderTexture(int32_t width = kSize, int32_t height = kSize)
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        // Recorded at once, which hands its destruction to TearDown.
        m_Assets.push_back(texture);
        texture->Reset();
        texture->SetWidth(width);
        texture->SetHeight(height);
        // Comes last, so the texture wakes with its size already set.
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return *texture;
    }
    // A render texture holding the texels (copied through a pass that samples them at their centres).
    RenderTexture& SourceOf(const std::vector<Pixel>& texels, int32_t width = kSize, int32_t height = kSize)
    {
        // The texels must number width × height. Each call makes a new texture, shader and
        // material that stay until TearDown.
        RenderTexture& source = NewRenderTexture(width, height);
        // Clamped at its edges, as the references sample it.
        source.SetWrapMode(kTexWrapClamp);
        Texture2D& image = m_Scene.NewTexture(width, height, texels);
        static const std::string kCopy =
            GLES_TEST_PROGRAM(GLES_TEST_UV_VERTEX, GLES_TEST_TEXTURE_FRAGMENT);
        PassDescription copy{kCopy.c_str(), Lumisyn::kLightModeAlways, false};
        copy.fullScreen = true;
        BlitWithMaterial(*GetGlobalShaderPassContext(), &image, &source, m_Scene.NewMaterial(m_Scene.NewShader({copy}), nullptr, Vector4f(1, 1, 1, 1)),
                         -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        return source;
    }
    // A game object of the test's, destroyed at its end.
    VornaEngine::GameObject& NewEffectObject()
    {
        return MakeManagedGameObject(m_EffectObjects, "Effect");
    }
    // The effect on a game object of its own, its shader set and its start run.
    template<class Effect>
    Effect& MakeEffect(const char* shaderName)
    {
        // Works for effects that keep their shader in effectShader. The shader is set before
        // Start, because Start switches off an effect that lacks one.
        Effect& effect = *NewEffectObject().AddComponentOfType<Effect>();
        if (shaderName != nullptr)
            effect.effectShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(shaderName)));
        effect.Start();
        return effect;
    }
    template<class Effect>
    std::vector<Pixel> Render(Effect& effect, RenderTexture& source, const char* frameName)
    {
        // Draws straight into the rig's target and reads it back, so the pixels belong to this
        // effect's frame.
        effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        const std::vector<Pixel> pixels = ReadBack();
        std::vector<uint8_t> frame;
        // Flattens the pixels into one run of bytes for the picture, which is written under the
        // frame's name: "Sepia" becomes "ImageEffectSepia".
        for (const Pixel& pixel : pixels)
            frame.insert(frame.end(), pixel.begin(), pixel.end());
        EXPECT_TRUE(WriteFramePNG(std::string("ImageEffect") + frameName, kSize, kSize, frame));
        return pixels;
    }
    // Compares the whole frame with a per-texel reference and returns the number of misses. The
    // message is written at the first miss only and is left untouched when there is none.
    int32_t CountWrong(const std::vector<Pixel>& pixels, Pixel (*expected)(const std::vector<Pixel>&, int32_t, int32_t),
                       const std::vector<Pixel>& texels, int32_t tolerance, std::string& first)
    {
        int32_t wrong = 0;
        for (int32_t y = 0; y < kSize; ++y)
            for (int32_t x = 0; x < kSize; ++x)
            {
                const Pixel want = expected(texels, x, y);
                if (!Near(At(pixels, x, y), want, tolerance) && wrong++ == 0)
                    first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(want);
            }
        return wrong;
    }

    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    // Program texts that shader passes point into, so nothing may be removed while the test runs.
    std::deque<std::string> m_Sources;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_EffectObjects;
    // Takes references to the two lists above, which therefore have to be declared before it.
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
    // Not owned here: it is destroyed through m_Assets.
    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
};

// A white 16 × 16 block at (24, 24) on black.
inline std::vector<Pixel> WhiteBlock()
{
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    // Rows and columns 24 to 39, leaving 24 black texels on each side. The edges fall on multiples
    // of 4, so a quarter-size texel covers either white or black and never a mix.
    for (int32_t y = 24; y < 40; ++y)
        for (int32_t x = 24; x < 40; ++x)
            texels[size_t(y * kSize + x)] = Pixel{255, 255, 255, 255};
    return texels;
}
} // namespace imageeffecttest
