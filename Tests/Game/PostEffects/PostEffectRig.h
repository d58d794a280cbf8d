// The post-effects' rig: the image effects' GLES rig with the device's capability record faked
// per test (and put back after), the post-effects' shaders and a log recorder.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "Game/GameNames.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "Tests/Game/ImageEffects/ImageEffectRig.h"
#include "Tools/ContentBuilder/Assets/PostEffectShaderContent.h"

namespace posteffecttest
{
using namespace imageeffecttest;
namespace PostNames = GameNames::PostEffects;

// Looks the template up by its text, not by pointer. ADD_FAILURE marks the test failed without
// leaving the function, so the first template is returned to give the reference something to bind
// to; the list must not be empty.
inline const ShaderTemplate& PostShaderTemplate(const char* name)
{
    for (const ShaderTemplate* shader : GetPostEffectShaders())
        if (std::string(shader->name) == name)
            return *shader;
    ADD_FAILURE() << "no shader " << name;
    return *GetPostEffectShaders().front();
}

// A float image of its own size, stored as the 8-bit frame stores it.
struct FloatImage
{
    int32_t width, height;
    std::vector<Rgb> texels;
    // Coordinates outside the image take the nearest edge texel, so At(-1, 0) is At(0, 0). Sample
    // relies on this when its neighbours fall past a border.
    Rgb At(int32_t x, int32_t y) const
    {
        return texels[size_t(std::clamp(y, 0, height - 1) * width + std::clamp(x, 0, width - 1))];
    }
    // Bilinear sampling with texel centres at half-integers: for width 4, u = 0.5 gives x = 1.5,
    // so x0 = 1 and fx = 0.5, the mean of texels 1 and 2.
    Rgb Sample(float u, float v) const
    {
        const float x = u * float(width) - 0.5f;
        const float y = v * float(height) - 0.5f;
        // floor is needed because a plain cast rounds towards zero: u = 0 gives x = -0.5, which
        // must become texel -1 with fraction 0.5, not texel 0 with fraction -0.5.
        const int32_t x0 = int32_t(std::floor(x));
        const int32_t y0 = int32_t(std::floor(y));
        const float fx = x - float(x0);
        const float fy = y - float(y0);
        auto mix = [&](float a, float b, float c, float d) { return (a * (1 - fx) + b * fx) * (1 - fy) + (c * (1 - fx) + d * fx) * fy; };
        const Rgb a = At(x0, y0), b = At(x0 + 1, y0), c = At(x0, y0 + 1), d = At(x0 + 1, y0 + 1);
        return Rgb{mix(a.r, b.r, c.r, d.r), mix(a.g, b.g, c.g, d.g), mix(a.b, b.b, c.b, d.b)};
    }
};

inline float Stored(float v)
{
    return float(ToByte(v)) / 255.0f;
}

// Works like a full-screen draw: texel is called with each output texel's centre, 0.125, 0.375 and
// so on for width 4. Each result is rounded to 8 bits, so chained passes lose precision at every
// step as frames in 8-bit targets do.
template<class Texel>
inline FloatImage Pass(int32_t width, int32_t height, Texel texel)
{
    FloatImage out{width, height, std::vector<Rgb>(size_t(width * height))};
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            const Rgb t = texel((float(x) + 0.5f) / float(width), (float(y) + 0.5f) / float(height));
            out.texels[size_t(y * width + x)] = Rgb{Stored(t.r), Stored(t.g), Stored(t.b)};
        }
    return out;
}

// Three taps a quarter, a half and a quarter, (du, dv) apart in texture units.
inline FloatImage ThreeTapBlur(const FloatImage& in, float du, float dv)
{
    // The weights sum to 1, so a flat image keeps its brightness. Taps go through Sample, so
    // offsets may fall between texels, and taps beyond a border repeat the edge.
    return Pass(in.width, in.height, [&](float u, float v) {
        const Rgb a = in.Sample(u - du, v - dv), b = in.Sample(u, v), c = in.Sample(u + du, v + dv);
        return Rgb{a.r * 0.25f + b.r * 0.5f + c.r * 0.25f, a.g * 0.25f + b.g * 0.5f + c.g * 0.25f, a.b * 0.25f + b.b * 0.5f + c.b * 0.25f};
    });
}

// The rig's source image as floats.
inline FloatImage ImageOf(const std::vector<Pixel>& texels)
{
    // The size is fixed, so the list must hold kSize × kSize texels row by row, or At would index
    // past its end. Alpha is dropped.
    FloatImage image{kSize, kSize, {}};
    for (const Pixel& p : texels)
        image.texels.push_back(Rgb{p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f});
    return image;
}

// Pixels off the reference by more than the tolerance, the first of them described.
template<class Reference>
int32_t WrongPixels(const std::vector<Pixel>& pixels, Reference reference, int32_t tolerance, std::string& first)
{
    int32_t wrong = 0;
    for (int32_t y = 0; y < kSize; ++y)
        for (int32_t x = 0; x < kSize; ++x)
        {
            const Rgb want = reference(x, y);
            const Pixel wanted{ToByte(want.r), ToByte(want.g), ToByte(want.b), 255};
            const Pixel got = pixels[size_t(y * kSize + x)];
            // The counter moves only when Near fails, because && stops early otherwise. Thus first
            // describes the earliest miss in row order and is left untouched when there is none.
            if (!Near(got, wanted, tolerance) && wrong++ == 0)
                first = std::to_string(x) + "," + std::to_string(y) + ": " + Describe(got) + " for " + Describe(wanted);
        }
    return wrong;
}

// Collects log messages for as long as it lives. The callback is registered with this object's
// address, so the recorder must not be moved or copied in between.
class PostLogRecorder
{
public:
    PostLogRecorder() { RegisterLogMessageCallback(&Record, this); }
    ~PostLogRecorder() { UnregisterLogMessageCallback(&Record, this); }
    bool Has(const std::string& text) const
    {
        for (const std::string& message : messages)
            if (message.find(text) != std::string::npos)
                return true;
        return false;
    }
    std::vector<std::string> messages;

private:
    // Static, as the callback is a plain function: the object comes back as the const pointer
    // given at registration, hence the cast before adding to its list.
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        static_cast<PostLogRecorder*>(const_cast<void*>(self))->messages.push_back(message);
    }
};

class PostEffectGLESTest : public ImageEffectGLESTest
{
protected:
    void SetUp() override
    {
        ImageEffectGLESTest::SetUp();
        // Saved after the base SetUp, because Caps() needs a current device, and for the same
        // reason put back before the base TearDown.
        m_SavedCaps = Caps();
    }
    void TearDown() override
    {
        Caps() = m_SavedCaps;
        ImageEffectGLESTest::TearDown();
    }
    // Gives the live record by reference, so a test's writes are seen by code that reads the
    // device's capabilities afterwards.
    static DeviceCapabilities& Caps() { return CurrentGfxDevice()->GetMutableCapabilities(); }

    VornaEngine::Shader* PostShader(const char* name) { return Wrap<VornaEngine::Shader>(ShaderOf(PostShaderTemplate(name))); }
    // A shader the device cannot run: it has no program.
    VornaEngine::Shader* UnsupportedShader()
    {
        auto* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(shader);
        return Wrap<VornaEngine::Shader>(*shader);
    }
    // The effect on a camera's game object of its own.
    template<class Effect>
    Effect& MakePostEffect()
    {
        // A new object per call keeps one effect's disabling or depth mode from reaching another.
        // The camera is added first, so it is already there when the effect is added.
        VornaEngine::GameObject& object = NewEffectObject();
        object.AddComponentOfType<VornaEngine::Camera>();
        return *object.AddComponentOfType<Effect>();
    }
    VornaEngine::Camera& CameraOf(VornaEngine::Component& effect) { return *effect.GetComponent<VornaEngine::Camera>(); }
    // One frame through the effect into the target, read back; every temporary it takes goes back.
    template<class Effect>
    std::vector<Pixel> Frame(Effect& effect, RenderTexture& source, const std::string& name)
    {
        // Compared with the count afterwards instead of with zero, so temporaries already held
        // elsewhere do not matter.
        const size_t inUse = GetTemporaryRenderTexturePool().GetInUseCount();
        effect.OnRenderImage(Wrap<VornaEngine::RenderTexture>(source), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(inUse, GetTemporaryRenderTexturePool().GetInUseCount()) << name << ": every temporary returned";
        return ReadBackFrame(name.c_str());
    }

    DeviceCapabilities m_SavedCaps;
};
} // namespace posteffecttest
