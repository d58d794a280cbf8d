// A script's render texture on llvmpipe: made active and cleared by the engine's clear helper, it
// comes back through ReadPixels into a script's texture, and through EncodeToPNG and LoadImage,
// as the clear colour in every pixel.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Graphics/GraphicsHelper.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureFixture.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedGraphicsClassesForTests.h"

namespace
{
using Managed::Ref;

// This initializer runs before main, so the environment is registered by the time the tests start.
// GoogleTest takes ownership of the pointer, and nothing here may delete it.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "TextureBindingsGLESTests",
    &RegisterScriptedGraphicsClassesForTests));

constexpr int32_t kTargetSize = 64;
// Exact in eight bits: 51, 102, 153, 255.
const float kClearColor[4] = {0.2f, 0.4f, 0.6f, 1.0f};

class RenderTextureBindingsGLESTest : public GLESTextureTest
{
protected:
    // The base fixture goes first because Device() is its own. The device installed until then is
    // kept so that TearDown can put it back.
    void SetUp() override
    {
        GLESTextureTest::SetUp();
        m_Previous = CurrentGfxDeviceUnchecked();
        InstallGfxDevice(&Device());
    }
    void TearDown() override
    {
        // The active render texture is unset first; otherwise it would still name an object that
        // the loop below destroys.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        // A script object whose Construct call never ran has no native object, and its null cached
        // pointer is skipped.
        for (Ref<VornaEngine::Object>& made : m_Made)
            if (Object* native = static_cast<Object*>(made->GetCachedPtr()))
                DestroySingleObject(native);
        m_Made.clear();
        InstallGfxDevice(m_Previous);
        GLESTextureTest::TearDown();
    }
    // Makes the script object only; the native one appears with the later Construct call.
    // Recording it before that call means TearDown covers it even when the test stops early.
    template<class T>
    Ref<T> Unbound()
    {
        Ref<T> made(static_cast<T*>(ScriptingObjectNew(&T::StaticClass())));
        m_Made.push_back(made);
        return made;
    }
    // Every texel of the texture is the clear colour.
    static void ExpectClearColor(VornaEngine::Texture2D& texture, const char* what)
    {
        Ref<System::Array> pixels = texture.GetPixelsDefault();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_EQ(kTargetSize * kTargetSize, pixels->GetLength()) << what;
        // Wrong texels are counted and reported once, rather than as up to 4096 separate failures.
        int32_t wrong = 0;
        for (int32_t i = 0; i < kTargetSize * kTargetSize; ++i)
        {
            const VornaEngine::Color& c = pixels->At<VornaEngine::Color>(i);
            // Adding a half before the cast rounds to the nearest byte: 0.2 * 255 + 0.5 is about
            // 51.5, which becomes 51.
            if (int32_t(c.r * 255.0f + 0.5f) != 51 || int32_t(c.g * 255.0f + 0.5f) != 102 || int32_t(c.b * 255.0f + 0.5f) != 153 ||
                c.a != 1.0f)
                ++wrong;
        }
        EXPECT_EQ(0, wrong) << what;
    }

    GfxDevice* m_Previous = nullptr;
    std::vector<Ref<VornaEngine::Object>> m_Made;
};

TEST_F(RenderTextureBindingsGLESTest, AClearedActiveRenderTextureReadsBackAndEncodesAsTheClearColour)
{
    Ref<VornaEngine::RenderTexture> target = Unbound<VornaEngine::RenderTexture>();
    target->ConstructWithDepth(kTargetSize, kTargetSize, 0);
    VornaEngine::RenderTexture::SetActive(target.Get());
    ASSERT_EQ(static_cast<Object*>(target->GetCachedPtr()), RenderTexture::GetActive());
    GraphicsHelper::Clear(GfxClearFlags::Color, kClearColor, 1.0f, 0, GetGlobalShaderPassContextForScripts());

    Ref<VornaEngine::Texture2D> copy = Unbound<VornaEngine::Texture2D>();
    copy->ConstructWithFormat(kTargetSize, kTargetSize, VornaEngine::Texture2D::kDefaultFormat, false);
    // The rectangle covers the whole active target, so no texel of the copy keeps its initial
    // content.
    copy->ReadPixels(VornaEngine::Rect{0.0f, 0.0f, float(kTargetSize), float(kTargetSize)}, 0, 0);
    ASSERT_EQ((GLenum)GL_NO_ERROR, glGetError());
    ExpectClearColor(*copy, "read back");

    Ref<System::Array> png = copy->EncodeToPNG();
    ASSERT_NE(nullptr, png.Get());
    // A PNG signature alone takes eight bytes, so a real image must be longer.
    ASSERT_GT(png->GetLength(), 8);
    EXPECT_EQ(0x89, png->At<uint8_t>(0));
    EXPECT_EQ('P', png->At<uint8_t>(1));
    Ref<VornaEngine::Texture2D> decoded = Unbound<VornaEngine::Texture2D>();
    // The 2 x 2 size differs from the image on purpose: LoadImage has to resize the texture to 64
    // before the checks below can pass.
    decoded->ConstructWithFormat(2, 2, VornaEngine::Texture2D::kDefaultFormat, false);
    ASSERT_TRUE(decoded->LoadImageDefault(png.Get()));
    EXPECT_EQ(kTargetSize, decoded->GetWidth());
    ExpectClearColor(*decoded, "decoded");
}
}
