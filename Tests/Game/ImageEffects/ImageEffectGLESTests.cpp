// The one-material image effects on llvmpipe: a 64 × 64 source filled from a CPU image is drawn
// through each effect's shader (the content builder's template, compiled in memory) into the
// forward loop's target and read back against the effect's formula over the same texels (±1,
// ±2 where the twirl samples between texels); with the support check, the material made on
// demand and after a switch off, and the values the distortion and edges hand their shaders.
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
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tools/ContentBuilder/Assets/ImageEffectShaderContent.h"
#include "Tools/ContentBuilder/Assets/ShaderContent.h"
#include "Tools/ContentBuilder/Builder/ShaderTemplate.h"

namespace
{
using forwardlooptest::Describe;
using forwardlooptest::PassDescription;
using forwardlooptest::Pixel;
namespace Names = GameNames::ImageEffects;

constexpr int32_t kSize = 64;

struct Rgb
{
    float r, g, b;
};

// An 8 × 8 checker of colours, each block 8 texels wide.
std::vector<Pixel> ColourChecker()
{
    std::vector<Pixel> texels(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const int32_t b = (y / 8) * 8 + x / 8;
            texels[size_t(y * kSize + x)] = Pixel{uint8_t((b * 37) % 256), uint8_t((b * 91 + 40) % 256), uint8_t((b * 53 + 200) % 256), 255};
        }
    return texels;
}

uint8_t ToByte(float v)
{
    return uint8_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}

// GL's bilinear sampling of the clamped texels at (u, v).
Rgb Sample(const std::vector<Pixel>& texels, float u, float v)
{
    const float x = u * kSize - 0.5f;
    const float y = v * kSize - 0.5f;
    const int32_t x0 = int32_t(std::floor(x));
    const int32_t y0 = int32_t(std::floor(y));
    const float fx = x - x0;
    const float fy = y - y0;
    auto at = [&](int32_t tx, int32_t ty, int32_t c) {
        tx = std::clamp(tx, 0, kSize - 1);
        ty = std::clamp(ty, 0, kSize - 1);
        return texels[size_t(ty * kSize + tx)][size_t(c)] / 255.0f;
    };
    float out[3];
    for (int32_t c = 0; c < 3; ++c)
        out[c] = (at(x0, y0, c) * (1 - fx) + at(x0 + 1, y0, c) * fx) * (1 - fy) + (at(x0, y0 + 1, c) * (1 - fx) + at(x0 + 1, y0 + 1, c) * fx) * fy;
    return Rgb{out[0], out[1], out[2]};
}

bool Near(const Pixel& pixel, const Pixel& expected, int32_t tolerance)
{
    for (int32_t c = 0; c < 3; ++c)
        if (std::abs(int32_t(pixel[size_t(c)]) - int32_t(expected[size_t(c)])) > tolerance)
            return false;
    return true;
}

const ShaderTemplate& EffectShaderTemplate(const char* name)
{
    for (const ShaderTemplate* shader : GetImageEffectShaders())
        if (std::string(shader->name) == name)
            return *shader;
    ADD_FAILURE() << "no shader " << name;
    return *GetImageEffectShaders().front();
}

class ImageEffectGLESTest : public GLESContextTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        StartForwardLoop(kSize, kSize);
        InstallManagedCameraCallbacks();
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(m_Mapper);
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
    }
    void TearDown() override
    {
        for (Managed::Ref<VornaEngine::GameObject>& object : m_EffectObjects)
            VornaEngine::Object::DestroyImmediateDefault(object.Get());
        m_EffectObjects.clear();
        SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
        DestroySceneAndStop(m_Objects, m_Assets);
    }

    // The template's one pass compiled for this device.
    Shader& ShaderOf(const ShaderTemplate& shader)
    {
        m_Sources.push_back(MakeGlesProgramText(shader.passes[0], {}));
        PassDescription pass{m_Sources.back().c_str(), Lumisyn::kLightModeAlways, false};
        pass.fullScreen = true;
        return m_Scene.NewShader({pass});
    }
    template<class T>
    T* Wrap(Object& object)
    {
        return static_cast<T*>(GetOrCreateScriptingWrapper(&object));
    }
    RenderTexture& NewRenderTexture()
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(texture);
        texture->Reset();
        texture->SetWidth(kSize);
        texture->SetHeight(kSize);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return *texture;
    }
    // A render texture holding the texels (copied through a pass that samples them at their centres).
    RenderTexture& SourceOf(const std::vector<Pixel>& texels)
    {
        RenderTexture& source = NewRenderTexture();
        // Clamped at its edges, as the references sample it.
        source.SetWrapMode(kTexWrapClamp);
        Texture2D& image = m_Scene.NewTexture(kSize, kSize, texels);
        static const std::string kCopy =
            "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nout vec2 uv;\n"
            "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; }\n#endif\n"
            "#ifdef FRAGMENT\nprecision highp float;\nuniform sampler2D _MainTex;\nin vec2 uv;\nout vec4 color;\n"
            "void main() { color = texture(_MainTex, uv); }\n#endif\n";
        PassDescription copy{kCopy.c_str(), Lumisyn::kLightModeAlways, false};
        copy.fullScreen = true;
        BlitWithMaterial(*GetGlobalShaderPassContext(), &image, &source, m_Scene.NewMaterial(m_Scene.NewShader({copy}), nullptr, Vector4f(1, 1, 1, 1)),
                         -1, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        return source;
    }
    // The effect on a game object of its own, its shader set and its start run.
    template<class Effect>
    Effect& MakeEffect(const char* shaderName)
    {
        Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
        object->ConstructNamed(System::String::New("Effect").Get());
        m_EffectObjects.push_back(object);
        Effect& effect = *object->AddComponentOfType<Effect>();
        if (shaderName != nullptr)
            effect.effectShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(shaderName)));
        effect.Start();
        return effect;
    }
    template<class Effect>
    std::vector<Pixel> Render(Effect& effect, RenderTexture& source, const char* frameName)
    {
        effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        const std::vector<Pixel> pixels = ReadBack();
        std::vector<uint8_t> frame;
        for (const Pixel& pixel : pixels)
            frame.insert(frame.end(), pixel.begin(), pixel.end());
        EXPECT_TRUE(WriteFramePNG(std::string("ImageEffect") + frameName, kSize, kSize, frame));
        return pixels;
    }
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
    std::vector<std::string> m_Sources;
    std::vector<Managed::Ref<VornaEngine::GameObject>> m_EffectObjects;
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
};

Pixel SepiaOf(const std::vector<Pixel>& texels, int32_t x, int32_t y)
{
    const Pixel& t = texels[size_t(y * kSize + x)];
    const float l = (0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2]) / 255.0f;
    return Pixel{ToByte(l + 0.191f), ToByte(l - 0.054f), ToByte(l - 0.221f), 255};
}
} // namespace

TEST_F(ImageEffectGLESTest, SepiaTonesEachTexelByItsLuminance)
{
    const std::vector<Pixel> texels = ColourChecker();
    auto& sepia = MakeEffect<ImageEffects::SepiaEffect>(Names::kSepiaShader);
    ASSERT_TRUE(sepia.GetEnabled());
    const std::vector<Pixel> pixels = Render(sepia, SourceOf(texels), "Sepia");
    std::string first;
    EXPECT_EQ(0, CountWrong(pixels, &SepiaOf, texels, 1, first)) << first;
}

TEST_F(ImageEffectGLESTest, ATwirlTurnsTheInsideOfItsRadiusAndLeavesTheRestAlone)
{
    const std::vector<Pixel> texels = ColourChecker();
    auto& twirl = MakeEffect<ImageEffects::TwirlEffect>(Names::kTwirlShader);
    const std::vector<Pixel> pixels = Render(twirl, SourceOf(texels), "Twirl");
    // The shader's turn worked on the CPU: 50 degrees about (0.5, 0.5), fading out at 0.3.
    const float a = 50.0f * 0.017453292f;
    int32_t wrong = 0;
    int32_t moved = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const float u = (x + 0.5f) / kSize - 0.5f;
            const float v = (y + 0.5f) / kSize - 0.5f;
            const float inside = std::clamp(1.0f - std::sqrt((u / 0.3f) * (u / 0.3f) + (v / 0.3f) * (v / 0.3f)), 0.0f, 1.0f);
            const float tu = std::cos(a) * u - std::sin(a) * v;
            const float tv = std::sin(a) * u + std::cos(a) * v;
            const Rgb s = Sample(texels, 0.5f + u + (tu - u) * inside, 0.5f + v + (tv - v) * inside);
            const Pixel want{ToByte(s.r), ToByte(s.g), ToByte(s.b), 255};
            moved += inside > 0.0f && !Near(want, texels[size_t(y * kSize + x)], 1);
            if (inside == 0.0f && !Near(At(pixels, x, y), texels[size_t(y * kSize + x)], 1) && wrong++ == 0)
                first = "outside " + std::to_string(x) + "," + std::to_string(y);
            if (!Near(At(pixels, x, y), want, 2) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(want);
        }
    EXPECT_EQ(0, wrong) << first;
    EXPECT_GT(moved, 100) << "the turn shows";
}

TEST_F(ImageEffectGLESTest, TheDistortionHandsItsShaderTheTurnMirroredOnAnUpsideDownSource)
{
    auto& twirl = MakeEffect<ImageEffects::TwirlEffect>(Names::kTwirlShader);
    twirl.centrePoint = VornaEngine::Vector2(0.5f, 0.2f);
    struct Case
    {
        bool upsideDown;
        float twist;
        float angle;
        float centreY;
    };
    const Case cases[] = {{false, 50.0f, 50.0f, 0.2f}, {true, 50.0f, -50.0f, 0.8f}, {false, 0.0f, 0.0f, 0.2f}};
    for (const Case& c : cases)
    {
        RenderTexture& source = SourceOf(ColourChecker());
        if (c.upsideDown)
        {
            // A device without the GL conventions draws textures upside down and says so in the texel height.
            DeviceCapabilities& caps = m_Device->GetMutableCapabilities();
            const bool conventions = caps.usesOpenGLConventions;
            caps.usesOpenGLConventions = false;
            source.SetTexelSizeFlip(false);
            caps.usesOpenGLConventions = conventions;
        }
        ASSERT_EQ(c.upsideDown, source.GetTexelSize().y < 0.0f);
        twirl.twistDegrees = c.twist;
        twirl.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        VornaEngine::Material& material = *twirl.GetEffectMaterial();
        EXPECT_FLOAT_EQ(c.angle * 0.017453292f, material.GetFloatByName(System::String::New(Names::kAngle).Get())) << c.upsideDown;
        const VornaEngine::Vector4 centre = material.GetVectorByName(System::String::New(Names::kCenterRadius).Get());
        EXPECT_FLOAT_EQ(c.centreY, centre.y) << c.upsideDown;
        EXPECT_FLOAT_EQ(0.3f, centre.z);
    }
}

TEST_F(ImageEffectGLESTest, AnEffectWithoutItsShaderSwitchesOffAndAMaterialIsMadeAgainAfterASwitchOff)
{
    auto& missing = MakeEffect<ImageEffects::SepiaEffect>(nullptr);
    EXPECT_FALSE(missing.GetEnabled()) << "no shader: off at start";

    auto& sepia = MakeEffect<ImageEffects::SepiaEffect>(Names::kSepiaShader);
    VornaEngine::Material* first = sepia.GetEffectMaterial();
    ASSERT_NE(nullptr, first);
    EXPECT_EQ(first, sepia.GetEffectMaterial()) << "kept while the effect runs";
    EXPECT_EQ(ImageEffects::kEffectMaterialHideFlags, first->GetHideFlags());
    auto& other = MakeEffect<ImageEffects::SepiaEffect>(Names::kSepiaShader);
    EXPECT_NE(first, other.GetEffectMaterial()) << "each instance owns its own";
    sepia.SetEnabled(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(first)) << "destroyed when switched off";
    sepia.SetEnabled(true);
    VornaEngine::Material* second = sepia.GetEffectMaterial();
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(second));
    EXPECT_NE(first, second);
}

TEST_F(ImageEffectGLESTest, EdgesSendTheSquareOfTheirThresholdAndDarkenOnlyAColourSplit)
{
    std::vector<Pixel> split(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            split[size_t(y * kSize + x)] = x < kSize / 2 ? Pixel{200, 40, 40, 255} : Pixel{40, 40, 200, 255};
    auto& edges = MakeEffect<ImageEffects::EdgeDetectionEffect>(Names::kEdgeDetectionShader);
    edges.edgeThreshold = 0.5f;
    const std::vector<Pixel> pixels = Render(edges, SourceOf(split), "Edges");
    EXPECT_FLOAT_EQ(0.25f, edges.GetEffectMaterial()->GetFloatByName(System::String::New(Names::kEdgeThreshold).Get()));
    for (int32_t x = 0; x < kSize; ++x)
    {
        const bool atSplit = x == kSize / 2 - 1 || x == kSize / 2;
        const Pixel want = atSplit ? Pixel{0, 0, 0, 255} : split[size_t(32 * kSize + x)];
        EXPECT_TRUE(Near(At(pixels, x, 32), want, 1)) << x << ": " << Describe(At(pixels, x, 32));
    }
}

namespace
{
// A point-filtered ramp of 256 texels: (i, i / 2, 255 − i).
std::vector<Pixel> RampTexels()
{
    std::vector<Pixel> ramp;
    for (int32_t i = 0; i < 256; ++i)
        ramp.push_back(Pixel{uint8_t(i), uint8_t(i / 2), uint8_t(255 - i), 255});
    return ramp;
}

const Pixel& RampAt(float u)
{
    static const std::vector<Pixel> ramp = RampTexels();
    return ramp[size_t(std::clamp(int32_t(std::floor(u * 256.0f)), 0, 255))];
}

Pixel GrayscaleOf(const std::vector<Pixel>& texels, int32_t x, int32_t y)
{
    const Pixel& t = texels[size_t(y * kSize + x)];
    const Pixel& r = RampAt((0.299f * t[0] + 0.587f * t[1] + 0.114f * t[2]) / 255.0f + 0.1f);
    return Pixel{r[0], r[1], r[2], 255};
}

Pixel ColorRampOf(const std::vector<Pixel>& texels, int32_t x, int32_t y)
{
    const Pixel& t = texels[size_t(y * kSize + x)];
    return Pixel{RampAt(t[0] / 255.0f)[0], RampAt(t[1] / 255.0f)[1], RampAt(t[2] / 255.0f)[2], 255};
}
} // namespace

TEST_F(ImageEffectGLESTest, GrayscaleAndTheColourRampLookTheirTexelsUpInTheRamp)
{
    const std::vector<Pixel> texels = ColourChecker();
    Texture2D& ramp = m_Scene.NewTexture(256, 1, RampTexels());
    RenderTexture& source = SourceOf(texels);
    std::string first;

    auto& gray = MakeEffect<ImageEffects::GrayscaleEffect>(Names::kGrayscaleShader);
    gray.rampTexture = Wrap<VornaEngine::Texture>(ramp);
    gray.rampShift = 0.1f;
    EXPECT_EQ(0, CountWrong(Render(gray, source, "Grayscale"), &GrayscaleOf, texels, 1, first)) << first;

    auto& remap = MakeEffect<ImageEffects::ColorCorrectionRampEffect>(Names::kColorRampShader);
    remap.rampTexture = Wrap<VornaEngine::Texture>(ramp);
    EXPECT_EQ(0, CountWrong(Render(remap, source, "ColorRamp"), &ColorRampOf, texels, 1, first)) << first;
}

TEST_F(ImageEffectGLESTest, AVortexTurnsMostNearItsCentre)
{
    const std::vector<Pixel> texels = ColourChecker();
    auto& vortex = MakeEffect<ImageEffects::VortexEffect>(Names::kVortexShader);
    const std::vector<Pixel> pixels = Render(vortex, SourceOf(texels), "Vortex");
    const float angle = 50.0f * 0.017453292f;
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const float u = (x + 0.5f) / kSize - 0.5f;
            const float v = (y + 0.5f) / kSize - 0.5f;
            const float a = angle * std::clamp(1.0f - std::sqrt((u / 0.4f) * (u / 0.4f) + (v / 0.4f) * (v / 0.4f)), 0.0f, 1.0f);
            const Rgb s = Sample(texels, 0.5f + std::cos(a) * u - std::sin(a) * v, 0.5f + std::sin(a) * u + std::cos(a) * v);
            const Pixel want{ToByte(s.r), ToByte(s.g), ToByte(s.b), 255};
            if (!Near(At(pixels, x, y), want, 2) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(want);
        }
    EXPECT_EQ(0, wrong) << first;
}

namespace
{
// A white 16 × 16 block at (24, 24) on black.
std::vector<Pixel> WhiteBlock()
{
    std::vector<Pixel> texels(size_t(kSize * kSize), Pixel{0, 0, 0, 255});
    for (int32_t y = 24; y < 40; ++y)
        for (int32_t x = 24; x < 40; ++x)
            texels[size_t(y * kSize + x)] = Pixel{255, 255, 255, 255};
    return texels;
}

// The blur without spread passes: four taps a source texel to each side of every quarter-size
// texel's centre, rounded to 8 bits, then that quarter-size image stretched back with bilinear
// filtering.
std::vector<Pixel> QuarterBlurOf(const std::vector<Pixel>& texels)
{
    constexpr int32_t q = kSize / 4;
    std::vector<Pixel> quarter(size_t(q * q));
    for (int32_t j = 0; j < q; ++j)
        for (int32_t i = 0; i < q; ++i)
        {
            const float u = (i + 0.5f) / q;
            const float v = (j + 0.5f) / q;
            float sum = 0.0f;
            static const float kTaps[4][2] = {{-1.0f, -1.0f}, {-1.0f, 1.0f}, {1.0f, 1.0f}, {1.0f, -1.0f}};
            for (const float (&o)[2] : kTaps)
                sum += Sample(texels, u + o[0] / kSize, v + o[1] / kSize).r * 0.25f;
            quarter[size_t(j * q + i)] = Pixel{ToByte(sum), ToByte(sum), ToByte(sum), 255};
        }
    std::vector<Pixel> out(size_t(kSize * kSize));
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const float fx = (x + 0.5f) / kSize * q - 0.5f;
            const float fy = (y + 0.5f) / kSize * q - 0.5f;
            const int32_t x0 = int32_t(std::floor(fx));
            const int32_t y0 = int32_t(std::floor(fy));
            auto at = [&](int32_t tx, int32_t ty) { return quarter[size_t(std::clamp(ty, 0, q - 1) * q + std::clamp(tx, 0, q - 1))][0] / 255.0f; };
            const float wx = fx - x0;
            const float wy = fy - y0;
            const float value = (at(x0, y0) * (1 - wx) + at(x0 + 1, y0) * wx) * (1 - wy) + (at(x0, y0 + 1) * (1 - wx) + at(x0 + 1, y0 + 1) * wx) * wy;
            out[size_t(y * kSize + x)] = Pixel{ToByte(value), ToByte(value), ToByte(value), 255};
        }
    return out;
}
} // namespace

TEST_F(ImageEffectGLESTest, TheBlurWithoutSpreadPassesIsItsQuarterSizeDownsampleStretchedBack)
{
    // The stretch back is a plain blit: the engine's copy under its name.
    static const std::string kCopy = MakeGlesProgramText(shadercontent::ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);"), {});
    PassDescription copy{kCopy.c_str(), Lumisyn::kLightModeAlways, false};
    copy.fullScreen = true;
    m_Mapper->AddShader(&m_Scene.NewShader({copy}), "Hidden/BlitCopy");
    const std::vector<Pixel> texels = WhiteBlock();
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("Blur").Get());
    m_EffectObjects.push_back(object);
    auto& blur = *object->AddComponentOfType<ImageEffects::BlurEffect>();
    blur.filterShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kBlurShader)));
    blur.iterationCount = 0;
    blur.Start();
    ASSERT_TRUE(blur.GetEnabled());
    EXPECT_EQ(ImageEffects::kSharedBlurMaterialHideFlags, blur.GetBlurMaterial()->GetHideFlags());
    const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
    const std::vector<Pixel> pixels = Render(blur, SourceOf(texels), "Blur");
    EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << "every temporary returned";
    const std::vector<Pixel> expected = QuarterBlurOf(texels);
    int32_t wrong = 0;
    std::string first;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
            if (!Near(At(pixels, x, y), expected[size_t(y * kSize + x)], 2) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(At(pixels, x, y)) + " for " + Describe(expected[size_t(y * kSize + x)]);
    EXPECT_EQ(0, wrong) << first;

    // A second blur shares the material; switching either off destroys it for both.
    auto& second = *object->AddComponentOfType<ImageEffects::BlurEffect>();
    second.filterShader = blur.filterShader;
    EXPECT_EQ(blur.GetBlurMaterial(), second.GetBlurMaterial());
    VornaEngine::Material* shared = blur.GetBlurMaterial();
    second.SetEnabled(false);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(shared));
    EXPECT_TRUE(VornaEngine::Object::OperatorBool(blur.GetBlurMaterial())) << "made again on the next use";
}

TEST_F(ImageEffectGLESTest, TheGlowClampsItsSettingsEachFrameAndReturnsItsTemporaries)
{
    static const std::string kCopy = MakeGlesProgramText(shadercontent::ImagePass("    SV_Target0 = texture(_MainTex, vs_TEXCOORD0);"), {});
    PassDescription copy{kCopy.c_str(), Lumisyn::kLightModeAlways, false};
    copy.fullScreen = true;
    m_Mapper->AddShader(&m_Scene.NewShader({copy}), "Hidden/BlitCopy");
    Managed::Ref<VornaEngine::GameObject> object = Managed::New<VornaEngine::GameObject>();
    object->ConstructNamed(System::String::New("Glow").Get());
    m_EffectObjects.push_back(object);
    auto& glow = *object->AddComponentOfType<ImageEffects::GlowEffect>();
    glow.Start();
    EXPECT_FALSE(glow.GetEnabled()) << "no downsample shader";
    glow.SetEnabled(true);
    glow.downsampleShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowDownsampleShader)));
    glow.blurShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowBlurShader)));
    glow.compositeShader = Wrap<VornaEngine::Shader>(ShaderOf(EffectShaderTemplate(Names::kGlowCompositeShader)));
    glow.Start();
    ASSERT_TRUE(glow.GetEnabled());
    RenderTexture& source = SourceOf(WhiteBlock());
    struct Case
    {
        float strength;
        float spread;
        int32_t passes;
        float readStrength;
        float readSpread;
        float blurAlpha;
    };
    const Case cases[] = {{12.0f, 0.2f, 3, 10.0f, 0.5f, 1.25f}, {5.0f, 1.5f, 40, 5.0f, 1.0f, 1.25f}, {1.0f, 0.7f, 0, 1.0f, 0.7f, 0.25f}};
    for (const Case& c : cases)
    {
        glow.glowStrength = c.strength;
        glow.blurTapSpread = c.spread;
        glow.blurPassCount = c.passes;
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        glow.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << c.strength;
        EXPECT_FLOAT_EQ(c.readStrength, glow.glowStrength);
        EXPECT_FLOAT_EQ(c.readSpread, glow.blurTapSpread);
        EXPECT_LE(glow.blurPassCount, 30);
        const VornaEngine::Color blurColour = glow.GetBlurMaterial()->GetColorByName(System::String::New("_Color").Get());
        EXPECT_FLOAT_EQ(c.blurAlpha, blurColour.a) << c.strength;
    }
    // The last frame, without spread passes, adds over the unchanged image: the block stays white,
    // its surround brightens and the far corners stay dark.
    const std::vector<Pixel> pixels = ReadBack();
    EXPECT_TRUE(Near(At(pixels, 32, 32), Pixel{255, 255, 255, 255}, 1)) << Describe(At(pixels, 32, 32));
    EXPECT_GT(At(pixels, 22, 32)[0], 0) << "the glow spreads past the block";
    EXPECT_EQ(0, At(pixels, 2, 2)[0]) << "far corners stay dark";
}
