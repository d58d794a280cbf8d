// Render textures made and borrowed by scripts: the constructors' description and colour space,
// the script-made surface flags, the depth-bits table, the temporary pool's arguments, the
// refused resize of a created texture, the buffers of a destroyed texture and activation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "ScriptingAPI/Graphics/RenderTexture.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/Runtime/Graphics/TextureTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using Managed::Ref;

// Owns a test device and remembers each texture built through Made, so that the native halves can
// be destroyed after the test. Textures borrowed from the temporary pool are not tracked here; the
// tests hand those back themselves.
class RenderTextureBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // Has to happen before a test makes its first texture, because the constructors run
        // against this device's caps.
        AllowRenderTextures(m_Scope.device.MutableCaps());
    }
    void TearDown() override
    {
        // Unbinds whatever a test left active before the loop destroys it, so that the active
        // target does not point at a dead texture.
        RenderTexture::SetActive(nullptr, 0, -1, 0, 0);
        for (Ref<VornaEngine::RenderTexture>& texture : m_Made)
            if (Object* native = static_cast<Object*>(texture->GetCachedPtr()))
                DestroySingleObject(native);
    }

    // Allocation and construction are separate steps: the first gives a managed object alone, the
    // second makes and binds the native texture. The object is recorded only after its constructor
    // has returned, so one that throws leaves nothing in m_Made.
    Ref<VornaEngine::RenderTexture> Made(int32_t width, int32_t height, int32_t depth)
    {
        Ref<VornaEngine::RenderTexture> texture(
            static_cast<VornaEngine::RenderTexture*>(ScriptingObjectNew(&VornaEngine::RenderTexture::StaticClass())));
        texture->ConstructWithDepth(width, height, depth);
        m_Made.push_back(texture);
        return texture;
    }
    static RenderTexture& Native(VornaEngine::Texture* texture)
    {
        // The untyped cached pointer is read as an Object first and only then narrowed to the
        // concrete type. There is no null check, so the native texture must still be alive.
        return *static_cast<RenderTexture*>(static_cast<Object*>(texture->GetCachedPtr()));
    }
    size_t SurfaceFlagCalls() const
    {
        // Counts over the whole life of the device, so a test that creates several textures sees
        // the sum.
        return size_t(std::count(m_Scope.device.calls.begin(), m_Scope.device.calls.end(), "SetSurfaceFlagsBackend"));
    }

    ScopedShaderTestDevice m_Scope;
    std::vector<Ref<VornaEngine::RenderTexture>> m_Made;
};

TEST_F(RenderTextureBindingsTest, AScriptsTextureIsBoundDescribedAndMarksItsSurfacesWhenCreated)
{
    Ref<VornaEngine::RenderTexture> texture = Made(64, 32, 24);
    RenderTexture& native = Native(texture.Get());
    EXPECT_EQ(texture.Get(), native.GetCachedScriptingObject());
    EXPECT_TRUE(native.GetCreatedFromScript());
    EXPECT_EQ(64, texture->GetWidth());
    EXPECT_EQ(32, texture->GetHeight());
    EXPECT_EQ(kDepthFormat24, native.GetDepthFormat());
    EXPECT_EQ(int32_t(m_Scope.device.GetDefaultRenderTextureFormat()), texture->GetFormat());
    // The test device holds no sRGB surfaces, so the colour space is gamma.
    EXPECT_FALSE(native.GetSRGBReadWrite());
    // Construction only fills in the description; the surfaces do not exist yet.
    EXPECT_FALSE(native.IsCreated());

    // Both surfaces of a script's texture get the script-made flags.
    const VornaEngine::RenderBuffer color = texture->GetColorBufferValue();
    // Asking for the colour buffer created the surfaces as a side effect, since the buffer has to
    // carry a real surface pointer.
    EXPECT_TRUE(native.IsCreated());
    EXPECT_EQ(native.GetInstanceID(), color.m_RenderTextureInstanceID);
    EXPECT_EQ(static_cast<void*>(native.GetColorSurface()), color.m_BufferPtr);
    EXPECT_EQ(static_cast<void*>(native.GetDepthSurface()), texture->GetDepthBufferValue().m_BufferPtr);
    // One call for colour and one for depth. The depth buffer request in between adds none,
    // because the texture was already created.
    EXPECT_EQ(2u, SurfaceFlagCalls());

    // Once created the description stays; the engine says why.
    LogCapture log;
    // The refusal is a log message, not an exception, so a script carries on with the old width of
    // 64.
    texture->SetWidth(128);
    EXPECT_EQ(64, texture->GetWidth());
    EXPECT_NE(log.messages.end(), std::find(log.messages.begin(), log.messages.end(),
                                           "Setting width of already created render texture is not supported!"));
    // Release drops the surfaces but keeps the native object, which makes the description editable
    // again.
    texture->Release();
    EXPECT_FALSE(native.IsCreated());
    texture->SetWidth(128);
    EXPECT_EQ(128, texture->GetWidth());
}

TEST_F(RenderTextureBindingsTest, ALinearColourSpaceGivesSRGBReadsAndWrites)
{
    // The player's settings ask for linear colour, the device can do it, and shaders render so.
    static const PlayerSettingsGraphicsHooks s_LinearHooks = {[] { return true; }, [] { return true; }, nullptr};
    // Lives on the stack, so it must be taken out of the manager context before the test returns.
    PlayerSettings settings(kMemManager, kCreateObjectDefault);
    SetShaderColorSpaceQuery([]() -> int32_t { return 1; });
    settings.m_ActiveColorSpace = 1;
    SetManagerInContext(kPlayerSettingsSlot, &settings);
    SetPlayerSettingsGraphicsHooks(&s_LinearHooks);
    m_Scope.device.MutableCaps().hasSRGBReadWrite = true;
    // The colour space is settled while the constructor runs, so the hooks, the settings, the
    // shader query and the caps all have to be in place before this call.
    Ref<VornaEngine::RenderTexture> texture = Made(16, 16, 0);
    // The hooks, the context slot and the query are global. They can be cleared before the check
    // because the texture keeps its own flag.
    SetPlayerSettingsGraphicsHooks(nullptr);
    SetManagerInContext(kPlayerSettingsSlot, nullptr);
    SetShaderColorSpaceQuery(nullptr);
    EXPECT_TRUE(Native(texture.Get()).GetSRGBReadWrite());
}

TEST_F(RenderTextureBindingsTest, DepthBitsBecomeNoneSixteenOrTwentyFourBits)
{
    // The rows sit on both sides of each limit: 0 and below give no depth, 1 to 16 give sixteen
    // bits, and 17 upwards gives twenty-four. Odd counts are thus rounded up, as 1 becomes 16 and
    // 17 becomes 24.
    const struct
    {
        int32_t bits;
        int32_t format;
    } cases[] = {{-1, kDepthFormatNone}, {0, kDepthFormatNone}, {1, kDepthFormat16},
                 {16, kDepthFormat16},   {17, kDepthFormat24},  {24, kDepthFormat24}};
    Ref<VornaEngine::RenderTexture> texture = Made(8, 8, 0);
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    for (const auto& c : cases)
    {
        EXPECT_EQ(c.format, ScriptDepthBitsToDepthFormat(c.bits)) << c.bits;
        // The same texture can be changed in each pass because nothing here creates its surfaces.
        texture->SetDepth(c.bits);
        EXPECT_EQ(c.format, Native(texture.Get()).GetDepthFormat()) << c.bits;
        Ref<VornaEngine::RenderTexture> borrowed = VornaEngine::RenderTexture::GetTemporaryWithDepth(32, 32, c.bits);
        ASSERT_NE(nullptr, borrowed.Get());
        EXPECT_EQ(c.format, Native(borrowed.Get()).GetDepthFormat()) << c.bits;
        // Handed back within the pass, so the pool holds no borrowed texture from this loop when
        // it is cleaned up.
        VornaEngine::RenderTexture::ReleaseTemporary(borrowed.Get());
    }
    // Empties the pool while the fixture's device still exists, since the pooled textures were
    // made against it.
    pool.Cleanup();
}

TEST_F(RenderTextureBindingsTest, ATemporaryComesFromThePoolLazilyAndGoesBackToIt)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    // The pool is shared, so the test compares against the count it found instead of assuming
    // zero.
    const size_t inUse = pool.GetInUseCount();
    Ref<VornaEngine::RenderTexture> borrowed = VornaEngine::RenderTexture::GetTemporarySized(256, 256);
    ASSERT_NE(nullptr, borrowed.Get());
    RenderTexture& native = Native(borrowed.Get());
    EXPECT_EQ(inUse + 1, pool.GetInUseCount());
    EXPECT_EQ(256, borrowed->GetWidth());
    // The short overload fills in the rest: no depth, the device's default colour format and one
    // sample.
    EXPECT_EQ(kDepthFormatNone, native.GetDepthFormat());
    EXPECT_EQ(int32_t(m_Scope.device.GetDefaultRenderTextureFormat()), native.GetColorFormat());
    EXPECT_EQ(1, native.GetAntiAliasing());
    // Asked lazily: made on first use, not by the pool.
    EXPECT_FALSE(native.IsCreated());
    VornaEngine::RenderTexture::ReleaseTemporary(borrowed.Get());
    EXPECT_EQ(inUse, pool.GetInUseCount());
    // Null is accepted and ignored, unlike the calls on a destroyed texture, which throw.
    VornaEngine::RenderTexture::ReleaseTemporary(nullptr);
    // Anti-aliasing the pool refuses gives null.
    EXPECT_EQ(nullptr, VornaEngine::RenderTexture::GetTemporary(64, 64, 0, 7, 0, 3).Get());
    pool.Cleanup();
}

TEST_F(RenderTextureBindingsTest, ADestroyedTexturesBuffersAreEmptyWhileItsOtherCallsThrow)
{
    Ref<VornaEngine::RenderTexture> texture = Made(8, 8, 16);
    // Destroys the native half only. The managed object stays alive through the Ref, which is the
    // state a script sees when it holds on to a destroyed texture.
    DestroySingleObject(&Native(texture.Get()));
    const VornaEngine::RenderBuffer color = texture->GetColorBufferValue();
    // The buffer getters answer with id 0 and a null pointer instead of throwing, so callers have
    // to check the pointer.
    EXPECT_EQ(0, color.m_RenderTextureInstanceID);
    EXPECT_EQ(nullptr, color.m_BufferPtr);
    EXPECT_EQ(nullptr, texture->GetDepthBufferValue().m_BufferPtr);
    EXPECT_THROW(texture->GetWidth(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(texture->DiscardContents(), Managed::Thrown<System::NullReferenceException>);
    // The static entry point takes the object as an argument, and a null one is reported just like
    // a destroyed one.
    EXPECT_THROW(VornaEngine::RenderTexture::Internal_SetHeight(nullptr, 4), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(RenderTextureBindingsTest, SettingTheActiveTextureBindsItAndNullTheBackBuffer)
{
    Ref<VornaEngine::RenderTexture> texture = Made(16, 16, 0);
    VornaEngine::RenderTexture::SetActive(texture.Get());
    // Binding needs surfaces, so activation creates a texture that was only described until then.
    EXPECT_TRUE(Native(texture.Get()).IsCreated());
    EXPECT_EQ(Native(texture.Get()).GetColorSurface(), m_Scope.device.lastSetup.color[0]);
    VornaEngine::RenderTexture::SetActive(nullptr);
    // Only shows that the device has moved off the texture's surface; it does not pin down which
    // surface took its place.
    EXPECT_NE(Native(texture.Get()).GetColorSurface(), m_Scope.device.lastSetup.color[0]);
}

TEST_F(RenderTextureBindingsTest, OnlyARenderTexturesSizeCanBeSetFromScripts)
{
    // Allocated but never constructed, so it has no native texture and need not be recorded for
    // TearDown.
    Ref<VornaEngine::Texture2D> plain(static_cast<VornaEngine::Texture2D*>(ScriptingObjectNew(&VornaEngine::Texture2D::StaticClass())));
    EXPECT_THROW(plain->SetWidth(4), Managed::Thrown<System::Exception>);
    Ref<VornaEngine::RenderTexture> texture = Made(8, 8, 0);
    // Going through the base reference shows that the setter finds the render texture's version.
    // It is allowed because the texture has not been created yet.
    VornaEngine::Texture& base = *texture.Get();
    base.SetHeight(12);
    EXPECT_EQ(12, base.GetHeight());
}
}
