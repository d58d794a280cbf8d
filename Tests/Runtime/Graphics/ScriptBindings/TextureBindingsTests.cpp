// The texture base through its managed class: the made size, sampling settings, the texel-size
// rule, the refused size setters and a destroyed texture.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Graphics/TextureFormat.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Transform/Transform.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"
#include "Tests/ScriptHostEnvironmentForTests.h"
#include "Tests/ScriptedGraphicsClassesForTests.h"

namespace
{
using Managed::Ref;

// The initialiser runs before main, so the environment is registered before the tests start.
// GoogleTest takes ownership of the object, so the pointer must not be deleted here.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new ScriptHostEnvironmentForTests(
    "TextureBindingsTests",
    &RegisterScriptedGraphicsClassesForTests));

class TextureBindingsTest : public testing::Test
{
protected:
    // The caller has to destroy the returned texture. The allocation is checked with EXPECT_TRUE
    // because the ASSERT macros cannot be used in a function that returns a value.
    Texture2D& NewTexture(int32_t width, int32_t height)
    {
        Texture2D* texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        texture->Reset();
        EXPECT_TRUE(texture->Allocate(width, height, kTexFormatRGBA32, 0, 1, -1, nullptr));
        return *texture;
    }

    ScopedShaderTestDevice m_Device;
};

TEST_F(TextureBindingsTest, SizesSamplingAndTexelSizeComeFromTheTexture)
{
    Texture2D& native = NewTexture(4, 8);
    // Held as the base Texture type although the native object is a Texture2D, so the calls below
    // go through the base members.
    Ref<VornaEngine::Texture> texture(static_cast<VornaEngine::Texture*>(GetOrCreateScriptingWrapper(&native)));
    ASSERT_NE(nullptr, texture.Get());
    EXPECT_EQ(4, texture->GetWidth());
    EXPECT_EQ(8, texture->GetHeight());
    // The texel size is one over the GPU size, not over the 4 x 8 reported to scripts, so the
    // expected values are taken from the native texture.
    const VornaEngine::Vector2 texel = texture->GetTexelSize();
    EXPECT_EQ(1.0f / float(native.GetGPUWidth()), texel.x);
    EXPECT_EQ(1.0f / float(native.GetGPUHeight()), texel.y);

    texture->SetFilterMode(kTexFilterNearest);
    texture->SetAnisoLevel(4);
    texture->SetWrapMode(kTexWrapClamp);
    // The native settings are read directly to show that the setters changed the texture itself.
    EXPECT_EQ(kTexFilterNearest, native.GetSettings().m_FilterMode);
    EXPECT_EQ(4, native.GetSettings().m_Aniso);
    EXPECT_EQ(kTexWrapClamp, native.GetSettings().m_WrapMode);

    // The base texture's size is fixed.
    EXPECT_NE("nothing raised", MessageRaisedBy<System::Exception>([&] { texture->SetWidth(2); }));
    EXPECT_NE("nothing raised", MessageRaisedBy<System::Exception>([&] { texture->SetHeight(2); }));
    // The refused setters must throw before changing anything.
    EXPECT_EQ(4, texture->GetWidth());

    // Only the native half goes; the Ref keeps the managed object usable for the calls that must
    // now throw.
    DestroySingleObject(&native);
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { texture->GetWidth(); }));
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { texture->GetTexelSize(); }));
    // Null passed to the static entry point takes the same path as a destroyed texture.
    EXPECT_EQ("", MessageRaisedBy<System::NullReferenceException>([&] { VornaEngine::Texture::Internal_GetHeight(nullptr); }));
}
}
