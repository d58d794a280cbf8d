// 2-D textures made and painted by scripts: the constructors' defaults and refusal, pixels by
// point and block, the readable check, the bounded block reads, the read-back rectangle, and
// the PNG round trip.
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Graphics/ScriptBindings/TextureScriptBindings.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "Tests/ManagedExceptionTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
using Managed::Ref;

// Keeps the managed textures of a test and destroys their native halves at the end. The log
// capture runs for the whole test, so a test that counts messages has to compare with an earlier
// size or clear the list first.
class Texture2DBindingsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (Ref<VornaEngine::Texture2D>& texture : m_Made)
            if (Object* native = static_cast<Object*>(texture->GetCachedPtr()))
                DestroySingleObject(native);
    }

    // Gives a managed object with no native texture behind it, for tests that call a particular
    // constructor themselves.
    Ref<VornaEngine::Texture2D> Unbound()
    {
        return Ref<VornaEngine::Texture2D>(
            static_cast<VornaEngine::Texture2D*>(ScriptingObjectNew(&VornaEngine::Texture2D::StaticClass())));
    }
    // Records the texture only after construction succeeded. A refused constructor throws before
    // the push, and it binds nothing that would need destroying.
    Ref<VornaEngine::Texture2D> Made(int32_t width, int32_t height, int32_t format = 5, bool mipmap = false)
    {
        Ref<VornaEngine::Texture2D> texture = Unbound();
        texture->ConstructWithFormat(width, height, format, mipmap);
        m_Made.push_back(texture);
        return texture;
    }
    static Texture2D& Native(VornaEngine::Texture2D* texture)
    {
        // Needs a live native texture, as the cached pointer is used without a check.
        return *static_cast<Texture2D*>(static_cast<Object*>(texture->GetCachedPtr()));
    }

    ScopedShaderTestDevice m_Device;
    std::vector<Ref<VornaEngine::Texture2D>> m_Made;
    LogCapture m_Log;
};

TEST_F(Texture2DBindingsTest, TheConstructorsMakeABoundTextureOrRefuseWithTheText)
{
    Ref<VornaEngine::Texture2D> texture = Unbound();
    texture->ConstructSized(4, 16);
    // Built without Made, so it has to be recorded by hand or its native texture would outlive the
    // test.
    m_Made.push_back(texture);
    Texture2D& native = Native(texture.Get());
    EXPECT_EQ(texture.Get(), native.GetCachedScriptingObject());
    EXPECT_EQ(4, texture->GetWidth());
    EXPECT_EQ(16, texture->GetHeight());
    EXPECT_EQ(kTexFormatARGB32, native.GetTextureFormat());
    EXPECT_EQ(1, native.GetStoredColorSpace());
    // Mip 3 of 4 x 16 is 1 x 2.
    EXPECT_EQ(2, texture->GetPixelsMip(3)->GetLength());
    // The full top level, 4 x 16 = 64 colours. The mip read before it also shows that this
    // constructor makes a mip chain by default.
    EXPECT_EQ(64, texture->GetPixelsDefault()->GetLength());

    Ref<VornaEngine::Texture2D> linear = Unbound();
    linear->ConstructWithMipmapLinear(2, 2, 4, false, true);
    m_Made.push_back(linear);
    // The last constructor argument asks for linear data and is stored as 0, where the short
    // constructor stored 1.
    EXPECT_EQ(0, Native(linear.Get()).GetStoredColorSpace());

    Ref<VornaEngine::Texture2D> refused = Unbound();
    EXPECT_EQ("Failed to create texture because of invalid parameters.",
              MessageRaisedBy<VornaEngine::VornaException>([&] { refused->ConstructSized(20000, 1); }));
    // After a refusal the object stays unbound, so there is nothing to record for TearDown.
    EXPECT_EQ(nullptr, refused->GetCachedPtr());
}

TEST_F(Texture2DBindingsTest, PixelsGoInAndComeOutUntilTheTextureStopsBeingReadable)
{
    // The equality checks below need a format that gives these fractions back exactly. An 8-bit
    // channel would not: 0.25 would return as 64/255, about 0.251.
    Ref<VornaEngine::Texture2D> texture = Made(2, 2, 20);
    texture->SetPixel(1, 0, VornaEngine::Color{0.25f, 0.5f, 0.75f, 1.0f});
    const VornaEngine::Color read = texture->GetPixel(1, 0);
    EXPECT_EQ(0.25f, read.r);
    EXPECT_EQ(0.75f, read.b);

    // Each element gets its own red value, 0, 0.25, 0.5 and 0.75, so a changed order would show as
    // well as a lost value.
    Ref<System::Array> colors = System::Array::New(Managed::ClassOf<VornaEngine::Color>::Get(), 4);
    for (int32_t i = 0; i < 4; ++i)
        colors->At<VornaEngine::Color>(i) = VornaEngine::Color{float(i) / 4.0f, 0.0f, 0.0f, 1.0f};
    texture->SetPixelsDefault(colors.Get());
    Ref<System::Array> back = texture->GetPixelsDefault();
    ASSERT_EQ(4, back->GetLength());
    for (int32_t i = 0; i < 4; ++i)
        EXPECT_EQ(float(i) / 4.0f, back->At<VornaEngine::Color>(i).r);

    // The second argument gives up the CPU copy. That cannot be undone from here, so this comes
    // after all the checks that read pixels.
    texture->Apply(false, true);
    const std::string text =
        "Texture '' is not readable, the texture memory can not be accessed from scripts. You can make the texture readable in "
        "the Texture Import Settings.";
    EXPECT_EQ(text, MessageRaisedBy<VornaEngine::VornaException>([&] { texture->GetPixel(0, 0); }));
    // A further Apply is refused too, since there is no CPU copy left to upload.
    EXPECT_EQ(text, MessageRaisedBy<VornaEngine::VornaException>([&] { texture->ApplyDefault(); }));
    EXPECT_EQ(text, MessageRaisedBy<VornaEngine::VornaException>([&] { texture->EncodeToPNG(); }));
    EXPECT_EQ(text, MessageRaisedBy<VornaEngine::VornaException>(
                        [&] { texture->ReadPixels(VornaEngine::Rect{0, 0, 1, 1}, 0, 0); }));
}

TEST_F(Texture2DBindingsTest, BlockReadsAllocateOnlyWhatTheLevelHolds)
{
    Ref<VornaEngine::Texture2D> texture = Made(8, 8);
    // An 8 x 8 level holds 64 texels. 9 x 8 asks for 72, just too many, while 100000 x 100000 is
    // 10^10, which does not fit in 32 bits, so the size must be checked without overflowing. Each
    // refusal gives an empty array, not an exception.
    const struct
    {
        int32_t width;
        int32_t height;
    } refused[] = {{-1, 4}, {4, -1}, {100000, 100000}, {9, 8}};
    for (const auto& r : refused)
    {
        // Taken anew for each row, so every refused size has to log a message of its own.
        const size_t logged = m_Log.messages.size();
        EXPECT_EQ(0, texture->GetPixels(0, 0, r.width, r.height, 0)->GetLength()) << r.width << "x" << r.height;
        // The texture still names what is wrong.
        EXPECT_GT(m_Log.messages.size(), logged) << r.width << "x" << r.height;
    }
    m_Log.messages.clear();
    // A width of zero is a valid request for nothing: an empty array and no message. The block
    // after it returns 2 x 3 = 6 colours.
    EXPECT_EQ(0, texture->GetPixels(0, 0, 0, 5, 0)->GetLength());
    EXPECT_EQ(6, texture->GetPixels(1, 1, 2, 3, 0)->GetLength());
    EXPECT_TRUE(m_Log.messages.empty());
}

TEST_F(Texture2DBindingsTest, ReadRectanglesAreTruncatedSafelyAndTheScreenCanBeRefused)
{
    // Casting a float that is out of range or not a number to an integer is undefined in C++, so
    // those values need fixed answers: NaN gives 0 and the rest stop at the int32 limits. Ordinary
    // values are cut towards zero, so -1.5 gives -1 and not -2.
    const struct
    {
        float value;
        int32_t expected;
    } cases[] = {
        {0.9f, 0},
        {10.9f, 10},
        {-1.5f, -1},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {3.0e9f, std::numeric_limits<int32_t>::max()},
        {-3.0e9f, std::numeric_limits<int32_t>::min()},
        {std::numeric_limits<float>::infinity(), std::numeric_limits<int32_t>::max()},
    };
    for (const auto& c : cases)
        EXPECT_EQ(c.expected, TruncateReadPixelsCoordinate(c.value)) << c.value;

    Ref<VornaEngine::Texture2D> texture = Made(4, 4);
    SetScriptScreenReadAllowed(false);
    EXPECT_EQ("Reading from the screen is not allowed when you have used a downloaded texture without proper crossdomain.xml "
              "authorization",
              MessageRaisedBy<System::Security::SecurityException>(
                  [&] { texture->ReadPixels(VornaEngine::Rect{0, 0, 4, 4}, 0, 0); }));
    // The switch is global, so it is turned back on for the tests that follow.
    SetScriptScreenReadAllowed(true);
}

TEST_F(Texture2DBindingsTest, APngRoundTripKeepsThePixels)
{
    // Only two opposite corners are set, in different colours, so a picture turned by 180 degrees
    // on the way would be noticed.
    Ref<VornaEngine::Texture2D> texture = Made(2, 2, 4);
    texture->SetPixel(0, 0, VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    texture->SetPixel(1, 1, VornaEngine::Color{0.0f, 0.0f, 1.0f, 1.0f});
    Ref<System::Array> png = texture->EncodeToPNG();
    ASSERT_NE(nullptr, png.Get());
    // A PNG signature alone takes 8 bytes, so anything useful must be longer.
    ASSERT_GT(png->GetLength(), 8);
    EXPECT_EQ(0x89, png->At<uint8_t>(0));
    EXPECT_EQ('P', png->At<uint8_t>(1));

    // Starts as 1 x 1, so a width of 2 afterwards proves that loading resized the texture to fit
    // the image.
    Ref<VornaEngine::Texture2D> loaded = Made(1, 1, 4);
    EXPECT_TRUE(loaded->LoadImageDefault(png.Get()));
    EXPECT_EQ(2, loaded->GetWidth());
    // Exact comparison works here because 0 and 1 survive 8-bit channels without rounding.
    EXPECT_EQ(1.0f, loaded->GetPixel(0, 0).r);
    EXPECT_EQ(1.0f, loaded->GetPixel(1, 1).b);
    EXPECT_EQ(0.0f, loaded->GetPixel(1, 1).r);
}
}
