// Sprites through their managed classes: the stored values by member, the texture rectangle and
// its offset refused for a tightly packed sprite with the texts, and the data utility's UVs,
// padding and minimum size.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Graphics/Sprite.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Core/VornaException.h"
#include "ScriptingAPI/Graphics/DataUtility.h"
#include "ScriptingAPI/Graphics/Sprite.h"
#include "Tests/Runtime/Shaders/ShaderTestDevice.h"

namespace
{
// Builds a sprite whose stored numbers nearly all differ, so that a getter reading the wrong
// member is likely to show. The 128 x 64 texture is made but not attached; each test attaches it
// when it wants to compare the results without and with one.
class SpriteBindingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Texture = static_cast<Texture2D*>(Object::Produce(Texture2D::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Texture->Reset();
        ASSERT_TRUE(m_Texture->Allocate(128, 64, kTexFormatRGBA32, 0, 1, -1, nullptr));
        m_Sprite = static_cast<Sprite*>(Object::Produce(Sprite::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Sprite->m_Rect = Rectf(1.0f, 2.0f, 40.0f, 50.0f);
        m_Sprite->m_Border = Vector4f(10.0f, 20.0f, 30.0f, 40.0f);
        m_Sprite->m_PixelsToUnits = 32.0f;
        m_Sprite->GetRenderData().textureRect = Rectf(10.0f, 20.0f, 30.0f, 40.0f);
        m_Sprite->GetRenderData().textureRectOffset = Vector2f(4.0f, 6.0f);
    }
    void TearDown() override
    {
        // The sprite goes first because its render data may still point at the texture.
        DestroySingleObject(m_Sprite);
        DestroySingleObject(m_Texture);
    }
    // Wraps the native sprite on demand, so the tests can change m_Sprite directly and read the
    // result through the managed side.
    VornaEngine::Sprite& Managed() { return *static_cast<VornaEngine::Sprite*>(GetOrCreateScriptingWrapper(m_Sprite)); }

    ScopedShaderTestDevice m_Device;
    Texture2D* m_Texture = nullptr;
    Sprite* m_Sprite = nullptr;
};

// Turns the outcome into text that can be compared. Only VornaException is caught; another
// exception type leaves the helper and fails the test.
std::string SpriteMessageRaisedBy(const std::function<void()>& call)
{
    try
    {
        call();
    }
    catch (const Managed::Thrown<VornaEngine::VornaException>& e)
    {
        return e.Get()->GetMessage()->ToUTF8();
    }
    return "nothing raised";
}

TEST_F(SpriteBindingsTest, TheMembersReadTheSpritesValuesAndATightlyPackedSpriteHasNoTextureRectangle)
{
    VornaEngine::Sprite& sprite = Managed();
    EXPECT_EQ(40.0f, sprite.GetRect().width);
    EXPECT_EQ(32.0f, sprite.GetPixelsPerUnit());
    EXPECT_EQ(40.0f, sprite.GetBorder().w);
    EXPECT_EQ(nullptr, sprite.GetTexture().Get());
    m_Sprite->GetRenderData().texture = m_Texture;
    // Compared as Object pointers, since the managed side keeps the native address untyped.
    EXPECT_EQ(static_cast<Object*>(m_Texture), static_cast<Object*>(sprite.GetTexture()->GetCachedPtr()));
    EXPECT_EQ(nullptr, sprite.GetAssociatedAlphaSplitTexture().Get());
    EXPECT_EQ(20.0f, sprite.GetTextureRect().y);
    EXPECT_EQ(6.0f, sprite.GetTextureRectOffset().y);

    // In these raw settings bit 1 tells rectangle packing and the rotation starts at bit 2. The
    // value 1 leaves bit 1 clear, so both getters refuse; 2 | (3 << 2) = 14 has it set and carries
    // rotation 3.
    m_Sprite->GetRenderData().settingsRaw = 1;
    EXPECT_EQ("Sprite is not rectangle-packed. TextureRect is invalid.", SpriteMessageRaisedBy([&] { sprite.GetTextureRect(); }));
    EXPECT_EQ("Sprite is not rectangle-packed. TextureRectOffset is invalid.",
              SpriteMessageRaisedBy([&] { sprite.GetTextureRectOffset(); }));
    // Rectangle-packed with a rotation is fine.
    m_Sprite->GetRenderData().settingsRaw = 2u | (3u << 2);
    EXPECT_EQ(30.0f, sprite.GetTextureRect().width);
}

TEST_F(SpriteBindingsTest, TheDataUtilityGivesUVsPaddingAndTheMinimumSize)
{
    using VornaEngine::Sprites::DataUtility;
    VornaEngine::Sprite& sprite = Managed();
    const VornaEngine::Vector2 minimum = DataUtility::GetMinSize(&sprite);
    // The minimum size is the sum of opposite borders: 10 + 30 = 40 across and 20 + 40 = 60 up.
    EXPECT_EQ(40.0f, minimum.x);
    EXPECT_EQ(60.0f, minimum.y);
    const VornaEngine::Vector4 padding = DataUtility::GetPadding(&sprite);
    // The right padding is what the trimmed rectangle leaves over: width 40, less 30 for the
    // texture rectangle and 4 for its offset, gives 6.
    EXPECT_EQ(6.0f, padding.z);
    VornaEngine::Vector4 outer = DataUtility::GetOuterUV(&sprite);
    // With no texture there is no size to divide by, so the outer UVs fall back to the full 0 to 1
    // range.
    EXPECT_EQ(0.0f, outer.x);
    EXPECT_EQ(1.0f, outer.w);
    m_Sprite->GetRenderData().texture = m_Texture;
    outer = DataUtility::GetOuterUV(&sprite);
    // Texture rectangle edges over the texture size: left 10 of 128, top 20 + 40 = 60 of 64.
    EXPECT_EQ(10.0f / 128.0f, outer.x);
    EXPECT_EQ(60.0f / 64.0f, outer.w);
    // The border counts from the untrimmed edge, so the offset comes off first: 10 + (10 - 4) =
    // 16.
    EXPECT_EQ(16.0f / 128.0f, DataUtility::GetInnerUV(&sprite).x);
    EXPECT_THROW(DataUtility::GetMinSize(nullptr), Managed::Thrown<System::NullReferenceException>);
}
}
