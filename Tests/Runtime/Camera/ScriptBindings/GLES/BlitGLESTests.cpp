// Blits and image effects on llvmpipe into a 64 x 64 render texture: Graphics.Blit copies a 2 x 2
// texture's texels through the copy shader the script mapper names (none named: logged, and the
// next blit finds it), every pass of a material adds up, a pass the material lacks draws nothing,
// a source rendered upside down reads upside down, and a camera's two script effects run in
// component order, an opaque-stage one first.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/ScriptBindings/CameraBindings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Graphics/Graphics.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Serialization/SerializationAttributes.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopTarget.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"

namespace ImageEffectTests
{
VORNA_DECLARE_ASSEMBLY(ImageEffectTestAssembly)
VORNA_ASSEMBLY(ImageEffectTestAssembly, "ImageEffectTests.dll")

// The material each effect blits through, set by the test.
inline VornaEngine::Material* s_InvertMaterial = nullptr;
// Both effects read their pointer each time OnRenderImage runs, so the test has to set them before
// it renders a camera that carries the effects.
inline VornaEngine::Material* s_TintMaterial = nullptr;

// Holds no state of its own: the effect is a single blit from source to destination, and its look
// comes entirely from the material.
class InvertEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(InvertEffect, VornaEngine::GameBehaviour)
public:
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
    {
        VornaEngine::Graphics::BlitWithMaterial(source, destination, s_InvertMaterial);
    }
};

class TintEffect : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(TintEffect, VornaEngine::GameBehaviour)
public:
    void OnRenderImage(VornaEngine::RenderTexture* source, VornaEngine::RenderTexture* destination)
    {
        VornaEngine::Graphics::BlitWithMaterial(source, destination, s_TintMaterial);
    }
};

// The same tint, run after opaque geometry.
class OpaqueTintEffect : public TintEffect
{
    VORNA_CLASS(OpaqueTintEffect, TintEffect)
};
}

VORNA_CLASS_BEGIN(ImageEffectTests::InvertEffect, "ImageEffectTests", "InvertEffect", ImageEffectTests::ImageEffectTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ImageEffectTests::TintEffect, "ImageEffectTests", "TintEffect", ImageEffectTests::ImageEffectTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnRenderImage);
VORNA_CLASS_END
VORNA_CLASS_BEGIN(ImageEffectTests::OpaqueTintEffect, "ImageEffectTests", "OpaqueTintEffect", ImageEffectTests::ImageEffectTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(OnRenderImage).Attribute<VornaEngine::ImageEffectOpaque>();
// The body is inherited from TintEffect, but the attribute sits on this class's own method entry.
// TintEffect's entry stays without it, so the same code runs at a different stage depending on
// which class is added.
VORNA_CLASS_END

namespace
{
using forwardlooptest::PassDescription;
using forwardlooptest::Describe;
using forwardlooptest::Pixel;

// texture(_MainTex, uv) through a function of the texel; uv scaled and offset by _MainTex_ST.
std::string ImageSource(const char* output)
{
    // The argument is pasted in after "color = ", so it has to be one vec4 expression, and it may
    // use t and _Color. The closing text ends main and the preprocessor block that the macro
    // opened.
    return std::string(GLES_TEST_PROGRAM_UP_TO_FRAGMENT(GLES_TEST_SCALED_UV_VERTEX)
                       "precision highp float;\nuniform sampler2D _MainTex;\nuniform vec4 _Color;\nin vec2 uv;\nout vec4 color;\n"
                       "void main() { vec4 t = texture(_MainTex, uv); color = ") +
           output + "; }\n#endif\n";
}

// Kept at file scope because ImageShader takes pointers to these strings and passes their
// character data on.
const std::string kCopySource = ImageSource("t");
const std::string kTintSource = ImageSource("t * _Color");
const std::string kInvertSource = ImageSource("vec4(1.0 - t.rgb, t.a)");
// Alpha is 0 in both constant colours, so passes that add up change only red and green.
const std::string kRedQuarterSource = ImageSource("vec4(0.25, 0.0, 0.0, 0.0)");
const std::string kGreenHalfSource = ImageSource("vec4(0.0, 0.5, 0.0, 0.0)");

// Allows each colour channel to be off by one for rounding, such as 127 or 128 for one half. Alpha
// is not compared.
bool Near(const Pixel& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel[0] - r) <= 1 && std::abs(pixel[1] - g) <= 1 && std::abs(pixel[2] - b) <= 1;
}

// Collects the objects and assets a test creates in two lists, which TearDown destroys together.
// It also puts its own script mapper in the manager slot, so a test decides which shaders can be
// found by name.
class BlitGLESTest : public GLESContextTest, protected forwardlooptest::ForwardLoopTarget
{
protected:
    void SetUp() override
    {
        GLESContextTest::SetUp();
        StartForwardLoop();
        InstallManagedCameraCallbacks();
        // Saved before the slot is overwritten, so TearDown can put it back.
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        m_Mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(m_Mapper);
        SetManagerInContext(kScriptMapperSlot, m_Mapper);
    }
    void TearDown() override
    {
        // The slot is restored first, because the fixture's mapper is among the assets destroyed
        // next and would otherwise be left in it.
        SetManagerInContext(kScriptMapperSlot, m_PreviousMapper);
        DestroySceneAndStop(m_Objects, m_Assets);
    }

    // Makes one full-screen pass per source, in the order given. The additive flag applies to all
    // the passes, which lets each one add to what the earlier ones drew.
    Shader& ImageShader(const std::vector<const std::string*>& passes, bool additive = false)
    {
        std::vector<PassDescription> descriptions;
        for (const std::string* source : passes)
        {
            PassDescription pass{source->c_str(), Lumisyn::kLightModeAlways, false};
            pass.fullScreen = true;
            pass.additive = additive;
            descriptions.push_back(pass);
        }
        return m_Scene.NewShader(descriptions);
    }
    // White is the neutral colour for the tint source. No texture is set, as the blit provides the
    // source image.
    Material& ImageMaterial(Shader& shader, const Vector4f& color = Vector4f(1, 1, 1, 1))
    {
        return m_Scene.NewMaterial(shader, nullptr, color);
    }
    // The copy shader under the name the blits look up.
    void MapCopyShader() { m_Mapper->AddShader(&ImageShader({&kCopySource}), "Hidden/BlitCopy"); }
    // Same size as the target, so a blit between the two maps pixel to pixel.
    RenderTexture& NewRenderTexture()
    {
        auto* texture = static_cast<RenderTexture*>(Object::Produce(RenderTexture::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Assets.push_back(texture);
        // Defaults come first, then the size, and the awake call last, so that it sees the final
        // values.
        texture->Reset();
        texture->SetWidth(m_Width);
        texture->SetHeight(m_Height);
        texture->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        return *texture;
    }
    // The cast is unchecked, so the type asked for has to match the object's own managed class or
    // a base of it.
    template<class Managed>
    Managed* Wrap(Object& object)
    {
        return static_cast<Managed*>(GetOrCreateScriptingWrapper(&object));
    }
    ShaderPassContext& Context() { return *GetGlobalShaderPassContext(); }
    void Fill(RenderTexture& texture, const Pixel& color)
    {
        // A solid fill made by stretching a one-texel texture over the target. It builds its own
        // copy shader, so it works without MapCopyShader, and what it creates lives until
        // TearDown.
        BlitWithMaterial(Context(), &m_Scene.NewTexture(1, 1, {color}), &texture, ImageMaterial(ImageShader({&kCopySource})), -1, true, -1,
                         Vector2f(1, 1), Vector2f(0, 0));
    }

    std::vector<GameObject*> m_Objects;
    std::vector<Object*> m_Assets;
    // Built from the two vectors above and so declared after them, since members are initialised
    // in declaration order.
    forwardlooptest::ForwardLoopScene m_Scene{m_Objects, m_Assets};
    ScriptMapper* m_Mapper = nullptr;
    Object* m_PreviousMapper = nullptr;
};

TEST_F(BlitGLESTest, GraphicsBlitCopiesATexturesTexelsOnceTheCopyShaderIsNamed)
{
    const std::vector<Pixel> texels = {Pixel{255, 0, 0, 255}, Pixel{0, 255, 0, 255}, Pixel{0, 0, 255, 255}, Pixel{255, 255, 255, 255}};
    Texture2D& texture = m_Scene.NewTexture(2, 2, texels);
    {
        // The recorder's scope ends before the second blit. The comparison with a one-element list
        // demands that the first blit logs this message once and nothing else.
        LogRecorderForTests log;
        VornaEngine::Graphics::Blit(Wrap<VornaEngine::Texture>(texture), Wrap<VornaEngine::RenderTexture>(*m_Target));
        EXPECT_EQ(log.Messages(), std::vector<std::string>{"Unable to use Blit. Shader is not yet initialized!"});
    }
    MapCopyShader();
    VornaEngine::Graphics::Blit(Wrap<VornaEngine::Texture>(texture), Wrap<VornaEngine::RenderTexture>(*m_Target));
    const std::vector<Pixel> pixels = ReadBack();
    // Mismatches are counted so that a failure gives one line with two sample pixels, not
    // thousands of them.
    int32_t wrong = 0;
    // Each texel covers 32 x 32 pixels, rows counted from the bottom: pixel (40, 8) gives 0 * 2 +
    // 1, texel 1, green. The comparison is exact, so blending between neighbouring texels would
    // fail it.
    for (int32_t y = 0; y < m_Height; ++y)
        for (int32_t x = 0; x < m_Width; ++x)
            wrong += At(pixels, x, y) != texels[size_t((y / 32) * 2 + x / 32)];
    EXPECT_EQ(0, wrong) << Describe(At(pixels, 8, 8)) << " / " << Describe(At(pixels, 40, 40));
}

TEST_F(BlitGLESTest, PassMinusOneDrawsEveryPassAndAPassTheMaterialLacksDrawsNothing)
{
    Material& material = ImageMaterial(ImageShader({&kRedQuarterSource, &kGreenHalfSource}, true));
    // The name appears in the expected messages.
    material.SetName("Two Adds");
    struct Case
    {
        int32_t pass;
        int32_t red, green;
        const char* message;
    };
    // Pass -1 draws both passes: 0.25 * 255 is about 64 and 0.5 * 255 about 128. Pass 1 draws the
    // green one alone. With two passes, 2 is one past the end, and -2 shows that -1 is the only
    // negative number with a meaning.
    const Case cases[] = {
        {-1, 64, 128, nullptr},
        {1, 0, 128, nullptr},
        {2, 0, 0, "Invalid pass number (2) for Graphics.Blit (Material \"Two Adds\" with 2 passes)"},
        {-2, 0, 0, "Invalid pass number (-2) for Graphics.Blit (Material \"Two Adds\" with 2 passes)"},
    };
    for (const Case& c : cases)
    {
        // The passes add to what is already there, so every case starts from black. The fill comes
        // before the recorder, which keeps its log output out of the comparison.
        Fill(*m_Target, Pixel{0, 0, 0, 255});
        LogRecorderForTests log;
        // No source is needed, as both passes write constant colours.
        BlitWithMaterial(Context(), nullptr, m_Target, material, c.pass, true, -1, Vector2f(1, 1), Vector2f(0, 0));
        EXPECT_EQ(log.Messages(), c.message != nullptr ? std::vector<std::string>{c.message} : std::vector<std::string>{}) << c.pass;
        const Pixel centre = At(ReadBack(), 32, 32);
        EXPECT_TRUE(Near(centre, c.red, c.green, 0)) << c.pass << ": " << Describe(centre);
    }
}

TEST_F(BlitGLESTest, ASourceRenderedUpsideDownReadsUpsideDown)
{
    MapCopyShader();
    // Bottom row red, top row blue.
    Texture2D& texture = m_Scene.NewTexture(1, 2, {Pixel{255, 0, 0, 255}, Pixel{0, 0, 255, 255}});
    RenderTexture& source = NewRenderTexture();
    Blit(Context(), &texture, &source);
    // A device without the GL conventions renders textures upside down and says so in the texel height.
    DeviceCapabilities& caps = m_Device->GetMutableCapabilities();
    // The capability is switched only around SetTexelSizeFlip and restored before the next draw,
    // so nothing but the texel size sees the changed value.
    const bool conventions = caps.usesOpenGLConventions;
    caps.usesOpenGLConventions = false;
    source.SetTexelSizeFlip(false);
    caps.usesOpenGLConventions = conventions;
    // The colour checks below mean something only if the flip took effect, so the test stops here
    // otherwise.
    ASSERT_LT(source.GetTexelSize().y, 0.0f);
    Blit(Context(), &source, m_Target);
    const std::vector<Pixel> pixels = ReadBack();
    // The source holds red at the bottom and blue at the top. Read upside down, target row 8 takes
    // its colour from about source row 55, which is blue, and row 56 from the red half.
    EXPECT_TRUE(Near(At(pixels, 32, 8), 0, 0, 255)) << Describe(At(pixels, 32, 8));
    EXPECT_TRUE(Near(At(pixels, 32, 56), 255, 0, 0)) << Describe(At(pixels, 32, 56));
}

TEST_F(BlitGLESTest, ACamerasScriptEffectsRunInComponentOrderAndAnOpaqueOneFirst)
{
    MapCopyShader();
    ImageEffectTests::s_InvertMaterial = Wrap<VornaEngine::Material>(ImageMaterial(ImageShader({&kInvertSource})));
    // The three factors differ, so a swapped channel changes the result.
    ImageEffectTests::s_TintMaterial = Wrap<VornaEngine::Material>(ImageMaterial(ImageShader({&kTintSource}), Vector4f(0.5f, 1.0f, 0.25f, 1.0f)));
    // The scene: a quad of (200, 100, 40) over the whole view.
    Shader& unlit = m_Scene.NewShader({{forwardlooptest::kUnlitSource, Lumisyn::kLightModeAlways, false}});
    // The quad stays in the scene for both cases, and each case adds its own camera to look at it.
    m_Scene.NewQuad(m_Scene.NewMaterial(unlit, &m_Scene.NewTexture(1, 1, {Pixel{200, 100, 40, 255}}), Vector4f(1, 1, 1, 1)), -1, -1, 1, 1, 5);
    struct Case
    {
        const char* name;
        bool opaqueTint;
        Pixel expected;
    };
    // Tint of invert: (55, 155, 215) x (0.5, 1, 0.25); invert of tint: 255 - (100, 100, 10).
    const Case cases[] = {{"TintOfInvert", false, Pixel{28, 155, 54, 255}}, {"InvertOfOpaqueTint", true, Pixel{155, 155, 245, 255}}};
    // Traced for the first case: the tint gives (27.5, 155, 53.75), which rounds to (28, 155, 54).
    // The two orders differ in red and blue by far more than the tolerance.
    for (const Case& c : cases)
    {
        Camera& camera = m_Scene.NewCamera(m_Target->GetInstanceID());
        Managed::Ref<VornaEngine::GameObject> eye = Wrap<VornaEngine::GameObject>(camera.GetGameObject());
        eye->AddComponentOfType<ImageEffectTests::InvertEffect>();
        // InvertEffect is added first in both cases. When the opaque tint still runs ahead of it,
        // its stage has taken precedence over component order.
        if (c.opaqueTint)
            eye->AddComponentOfType<ImageEffectTests::OpaqueTintEffect>();
        else
            eye->AddComponentOfType<ImageEffectTests::TintEffect>();
        RenderCamera(camera);
        const std::vector<Pixel> pixels = ReadBack();
        std::vector<uint8_t> frame;
        for (const Pixel& pixel : pixels)
            frame.insert(frame.end(), pixel.begin(), pixel.end());
        EXPECT_TRUE(WriteFramePNG(std::string("ImageEffects") + c.name, m_Width, m_Height, frame));
        EXPECT_TRUE(Near(At(pixels, 32, 32), c.expected[0], c.expected[1], c.expected[2])) << c.name << ": " << Describe(At(pixels, 32, 32));
        // The camera lives until TearDown, so it is disabled to keep it out of the next case.
        camera.SetEnabled(false);
    }
}
} // namespace
