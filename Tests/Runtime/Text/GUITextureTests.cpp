// GUITexture with the GUI element registry and the camera's GUILayer: the stored form in every
// transfer kind and its one reference, the reset values, screen rectangles from position, scale
// and inset, hit-test edges, ties and layer 2, viewports that do not cover the screen, and the
// property sheet's texture and scale by the texture-scale rule, rebuilt when the texture changes.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/RenderLoops/DrawGUITexture.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Serialize/ReferenceRemapTransfer.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUITexture.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Text/GUILayerTestSupport.h"

namespace
{
class GUITextureTest : public GUILayerTest
{
protected:
    GUITexture& MakeImage(const Vector3f& position, const Vector3f& scale)
    {
        GameObject* gameObject = NewGameObject("Image");
        Transform& transform = *gameObject->GetTransform<Transform>();
        transform.SetLocalPosition(position);
        transform.SetLocalScale(scale);
        return *static_cast<GUITexture*>(AddComponentByClassID(*gameObject, GUITexture::kClassID));
    }
    Texture2D& MakeTexture(int32_t width, int32_t height, bool mipChain = false)
    {
        Texture2D* texture = NewObject<Texture2D>();
        EXPECT_TRUE(texture->Allocate(width, height, kTexFormatRGBA32, mipChain ? kTextureAllocateMipChain : 0, 1, -1, nullptr));
        return *texture;
    }
};

class ReferenceRecorder : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        visited.push_back(instanceID);
        return instanceID;
    }
    std::vector<int32_t> visited;
};

TEST_F(GUITextureTest, TheStoredFormNamesItsFieldsInOrderRoundTripsAndRemapsOnlyItsTexture)
{
    GUITexture* image = NewObject<GUITexture>();
    EXPECT_EQ(ColorRGBAf(0.5f, 0.5f, 0.5f, 0.5f), image->GetColor());
    EXPECT_EQ(0, image->m_LeftBorder + image->m_RightBorder + image->m_TopBorder + image->m_BottomBorder);
    EXPECT_EQ(Rectf(), image->m_PixelInset);
    Texture2D& texture = MakeTexture(4, 4);
    image->m_Texture = PPtr<Texture>(&texture);
    image->SetColor(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f));
    image->m_PixelInset = Rectf(1.0f, -2.0f, 30.0f, 40.0f);
    image->m_LeftBorder = 1, image->m_RightBorder = 2, image->m_TopBorder = 3, image->m_BottomBorder = 4;

    const TypeTree tree = BuildTypeTree(*image);
    const std::vector<std::pair<const char*, uint32_t>> fields = {
        {"m_GameObject", 0},  {"m_Enabled", 0},    {"m_Texture", 0x800},  {"m_Color", 0x800},    {"m_PixelInset", 0},
        {"m_LeftBorder", 0}, {"m_RightBorder", 0}, {"m_TopBorder", 0}, {"m_BottomBorder", 0}};
    ExpectStoredFields(tree, fields);
    const TypeTreeIterator inset = tree.Root().FirstChild().NextSibling().NextSibling().NextSibling().NextSibling();
    EXPECT_STREQ("Rectf", inset.GetTypeName());
    EXPECT_EQ(2, inset.GetNode().m_Version);

    const std::vector<uint8_t> bytes = WriteObject(*image);
    std::vector<uint8_t> swapped;
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    for (bool swap : {false, true})
    {
        GUITexture* read = NewObject<GUITexture>();
        if (swap)
            ReadObjectSwapped(*read, swapped);
        else
            ReadObject(*read, bytes);
        EXPECT_EQ(&texture, read->GetTexture()) << swap;
        EXPECT_EQ(ColorRGBAf(0.25f, 0.5f, 0.75f, 1.0f), read->GetColor()) << swap;
        EXPECT_EQ(Rectf(1.0f, -2.0f, 30.0f, 40.0f), read->m_PixelInset) << swap;
        EXPECT_EQ(1, read->m_LeftBorder) << swap;
        EXPECT_EQ(2, read->m_RightBorder) << swap;
        EXPECT_EQ(3, read->m_TopBorder) << swap;
        EXPECT_EQ(4, read->m_BottomBorder) << swap;
    }

    ReferenceRecorder recorder;
    ReferenceRemapTransfer remap(0, false);
    remap.SetGenerateIDFunctor(&recorder);
    image->TransferRemapReferences(remap);
    EXPECT_EQ((std::vector<int32_t>{0, texture.GetInstanceID()}), recorder.visited);
}

TEST_F(GUITextureTest, ScreenRectanglesComeFromPositionScaleAndInsetInTheCameraSize)
{
    struct Case
    {
        const char* what;
        Vector3f position, scale;
        Rectf inset, camera, expected;
    } const cases[] = {
        {"centred half", {0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}, {}, {0, 0, 200, 100}, {50, 25, 100, 50}},
        {"camera offset unused", {0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 1.0f}, {}, {30, 40, 200, 100}, {50, 25, 100, 50}},
        {"zero scale, pixel inset", {0.25f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, {-8, -4, 16, 8}, {0, 0, 200, 100}, {42, 46, 16, 8}},
        {"inset moves and grows", {0.5f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f}, {10, 5, -20, 2}, {0, 0, 64, 64}, {10, 5, 44, 66}},
    };
    for (const Case& c : cases)
    {
        GUITexture& image = MakeImage(c.position, c.scale);
        image.m_PixelInset = c.inset;
        EXPECT_EQ(c.expected, image.GetScreenRect(c.camera)) << c.what;
    }
}

TEST_F(GUITextureTest, HitTestsExcludeTheFarEdgesPreferTheLargerZThenTheLowerIDAndNeverLayerTwo)
{
    GUITexture& back = MakeImage({0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    GUITexture& front = MakeImage({0.5f, 0.5f, 1.0f}, {0.5f, 0.5f, 1.0f});
    m_Layer->Render();
    const Rectf camera(0, 0, 200, 100);
    // The rectangle is (50, 25) .. (150, 75).
    struct Edge
    {
        Vector2f point;
        bool inside;
    } const edges[] = {{{50, 25}, true}, {{149.9f, 74.9f}, true}, {{150, 50}, false}, {{100, 75}, false}, {{49.9f, 50}, false}};
    for (const Edge& e : edges)
        EXPECT_EQ(e.inside, back.HitTest(e.point, camera)) << e.point.x << ", " << e.point.y;
    EXPECT_EQ(&front, m_Layer->HitTest({100, 50}));
    EXPECT_EQ(nullptr, m_Layer->HitTest({150, 50}));
    front.GetGameObject().SetLayer(2);
    EXPECT_EQ(&back, m_Layer->HitTest({100, 50}));
    front.GetGameObject().SetLayer(0);
    front.GetGameObject().GetTransform<Transform>()->SetLocalPosition({0.5f, 0.5f, 0.0f});
    GUIElement* lower = back.GetInstanceID() < front.GetInstanceID() ? static_cast<GUIElement*>(&back) : &front;
    EXPECT_EQ(lower, m_Layer->HitTest({100, 50}));
}

TEST_F(GUITextureTest, OnAPartViewportTheHitPointScalesTheViewportPositionByTheScreen)
{
    // The left half of the screen: screen x 50 is viewport x 0.5, tested as screen pixel 100,
    // while the element's rectangle is measured in the camera's 100-pixel width: (25 .. 75).
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.5f, 1.0f));
    GUITexture& image = MakeImage({0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 1.0f});
    m_Layer->Render();
    EXPECT_EQ(nullptr, m_Layer->HitTest({50, 50}));
    // Screen x 20: viewport 0.2, test point 40, inside 25 .. 75.
    EXPECT_EQ(&image, m_Layer->HitTest({20, 50}));
    // Outside the viewport nothing is hit.
    EXPECT_EQ(nullptr, m_Layer->HitTest({120, 50}));
}

TEST_F(GUITextureTest, TheSheetTakesTheTextureAndTheScaleRuleAndFollowsTextureChanges)
{
    // Restricted: only textures without mips keep a non-power-of-two size.
    m_Device.MutableCaps().npotSupport = 1;
    struct Case
    {
        const char* what;
        int32_t width, height;
        bool mips;
        int32_t mipSkip;
        Vector4f scaleOffset;
    } const cases[] = {
        {"power of two", 64, 32, false, 0, {1, 1, 0, 0}},
        {"non-power-of-two held at its size", 100, 60, false, 0, {1, 1, 0, 0}},
        {"non-power-of-two padded for its mips", 100, 60, true, 0, {100.0f / 128.0f, 60.0f / 64.0f, 0, 0}},
        {"padded with a mip skip", 100, 60, true, 1, {50.0f / 64.0f, 30.0f / 32.0f, 0, 0}},
    };
    const int32_t mainTex = ShaderPropertyName::Find("_MainTex");
    for (const Case& c : cases)
    {
        Texture::SetGlobalMipSkip(c.mipSkip, false);
        GUITexture& image = MakeImage({0.5f, 0.5f, 0.0f}, {1, 1, 1});
        Texture2D& texture = MakeTexture(c.width, c.height, c.mips);
        image.SetTexture(&texture);
        const ShaderPropertySheet* sheet = image.GetPropertySheet();
        ASSERT_NE(nullptr, sheet) << c.what;
        const TextureProperty* bound = sheet->GetTextureAtOffset(uint32_t(sheet->FindPropertyOffset(mainTex)));
        ASSERT_NE(nullptr, bound) << c.what;
        EXPECT_EQ(texture.GetTextureID(), bound->textureID) << c.what;
        EXPECT_EQ(c.scaleOffset, sheet->GetTextureScaleOffset(mainTex)) << c.what;
        float sx = 0, sy = 0;
        GetGUITextureScale(texture, sx, sy);
        EXPECT_EQ(Vector4f(sx, sy, 0, 0), sheet->GetTextureScaleOffset(mainTex)) << c.what;
    }
    Texture::SetGlobalMipSkip(0, false);
    // A null texture clears the reference and keeps the last sheet.
    GUITexture& image = MakeImage({0.5f, 0.5f, 0.0f}, {1, 1, 1});
    image.SetTexture(&MakeTexture(4, 4));
    const ShaderPropertySheet* sheet = image.GetPropertySheet();
    image.SetTexture(nullptr);
    EXPECT_EQ(nullptr, image.GetTexture());
    EXPECT_EQ(sheet, image.GetPropertySheet());
}
} // namespace
