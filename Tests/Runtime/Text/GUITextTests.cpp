// GUIText with the GUI element registry and the camera's GUILayer over hand-made glyphs: the
// stored form, the registry's queued operations, hit tests (viewport, layer 2, z order, edges),
// screen rectangles in both modes and the default-font texts.
#include <gtest/gtest.h>

#include <vector>

#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Cameras/CameraServices.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Text/GUIElementRegistry.h"
#include "Runtime/Text/GUILayer.h"
#include "Runtime/Text/GUIText.h"
#include "Runtime/Text/TextMeshGenerator.h"
#include "Runtime/Transform/Transform.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Text/GUILayerTestSupport.h"

namespace
{
class GUITextTest : public GUILayerTest
{
protected:
    void SetUp() override
    {
        GUILayerTest::SetUp();
        if (HasFatalFailure())
            return;
        m_Font->m_DefaultMaterial = NewObject<Material>();
        TextMeshGeneratorCache::Flush();
    }
    void TearDown() override
    {
        DestroyGameObjects();
        TextMeshGeneratorCache::Flush();
        GUILayerTest::TearDown();
    }
    GUIText& MakeText(const char* text, const Vector3f& position)
    {
        GameObject* gameObject = NewGameObject("Label");
        gameObject->GetTransform<Transform>()->SetLocalPosition(position);
        GUIText& label = *static_cast<GUIText*>(AddComponentByClassID(*gameObject, GUIText::kClassID));
        label.m_Text = text;
        label.SetFont(m_Font->GetInstanceID());
        return label;
    }
    bool Registered(const GUIElement& element) const
    {
        return GetGUIElementRegistry()->GetElements().count(element.GetInstanceID()) != 0;
    }

};

TEST_F(GUITextTest, TheStoredFormNamesItsFieldsInOrderAndRoundTrips)
{
    GUIText* text = NewObject<GUIText>();
    text->m_Text = "hello";
    text->m_PixelOffset = Vector2f(3.0f, -4.0f);
    text->m_Anchor = 8;
    text->m_PixelCorrect = false;
    text->m_Color = ColorRGBA32(9, 8, 7, 6);
    const TypeTree tree = BuildTypeTree(*text);
    EXPECT_EQ(3, tree.Root().GetNode().m_Version);
    const std::vector<std::pair<const char*, uint32_t>> fields = {
        {"m_GameObject", 0},    {"m_Enabled", 0},      {"m_Text", 0x800},       {"m_Anchor", 0x800},
        {"m_Alignment", 0x800}, {"m_PixelOffset", 0x200000}, {"m_LineSpacing", 0}, {"m_TabSize", 0},
        {"m_Font", 0},          {"m_Material", 0},     {"m_FontSize", 0},       {"m_FontStyle", 0},
        {"m_Color", 0},         {"m_PixelCorrect", 0}, {"m_RichText", 0}};
    ExpectStoredFields(tree, fields);
    const std::vector<uint8_t> bytes = WriteObject(*text);
    std::vector<uint8_t> swapped;
    EXPECT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    GUIText* read = NewObject<GUIText>();
    ReadObject(*read, bytes);
    EXPECT_EQ("hello", read->m_Text);
    EXPECT_EQ(-4.0f, read->m_PixelOffset.y);
    EXPECT_EQ(8, read->m_Anchor);
    EXPECT_FALSE(read->m_PixelCorrect);
    EXPECT_EQ(ColorRGBA32(9, 8, 7, 6), read->m_Color);
}

TEST_F(GUITextTest, TheRegistryAppliesQueuedAddsAndRemovesInOrderAtTheLayerRender)
{
    GUIText& label = MakeText("a", Vector3f(0.5f, 0.5f, 0.0f));
    EXPECT_FALSE(Registered(label));
    label.SetEnabled(false);
    label.SetEnabled(true);
    label.SetEnabled(false);
    const auto& pending = GetGUIElementRegistry()->GetPending();
    ASSERT_EQ(4u, pending.size());
    for (size_t i = 0; i < pending.size(); ++i)
    {
        EXPECT_EQ(i % 2 == 0 ? 1 : 0, pending[i].add) << i;
        EXPECT_EQ(label.GetInstanceID(), pending[i].instanceID);
    }
    ASSERT_NE(nullptr, GetCameraServices().renderGUILayer);
    GetCameraServices().renderGUILayer(*m_Camera);
    EXPECT_TRUE(GetGUIElementRegistry()->GetPending().empty());
    EXPECT_FALSE(Registered(label));
    label.SetEnabled(true);
    m_Layer->Render();
    EXPECT_TRUE(Registered(label));
}

TEST_F(GUITextTest, HitTestsTakeTheLargestZInsideTheViewportAndSkipLayerTwo)
{
    GUIText& back = MakeText("abc", Vector3f(0.5f, 0.5f, 0.0f));
    GUIText& front = MakeText("abc", Vector3f(0.5f, 0.5f, 1.0f));
    back.m_Anchor = front.m_Anchor = 4;
    m_Layer->Render();
    const Vector2f centre(100.0f, 50.0f);
    EXPECT_EQ(&front, m_Layer->HitTest(centre));
    front.GetGameObject().SetLayer(2);
    EXPECT_EQ(&back, m_Layer->HitTest(centre));
    front.GetGameObject().SetLayer(0);
    front.GetGameObject().GetTransform<Transform>()->SetLocalPosition(Vector3f(0.5f, 0.5f, 0.0f));
    GUIElement* lower = back.GetInstanceID() < front.GetInstanceID() ? static_cast<GUIElement*>(&back) : &front;
    EXPECT_EQ(lower, m_Layer->HitTest(centre));
    // Outside the viewport nothing is hit, even over an element.
    m_Camera->SetNormalizedViewportRect(Rectf(0.0f, 0.0f, 0.4f, 1.0f));
    EXPECT_EQ(nullptr, m_Layer->HitTest(centre));
}

TEST_F(GUITextTest, ScreenRectanglesInPixelCorrectModeCentreAndShiftByThePixelOffset)
{
    GUIText& label = MakeText("abcd", Vector3f(0.5f, 0.5f, 0.0f));
    label.m_Anchor = 4;
    const Rectf centred = label.GetScreenRect(Rectf());
    ASSERT_GT(centred.width, 0.0f);
    EXPECT_NEAR(100.0f, centred.x + centred.width / 2.0f, 0.5f);
    EXPECT_NEAR(50.0f, centred.y + centred.height / 2.0f, 0.5f);
    label.m_PixelOffset = Vector2f(10.0f, 0.0f);
    const Rectf shifted = label.GetScreenRect(Rectf());
    EXPECT_EQ(centred.x + 10.0f, shifted.x);
    EXPECT_EQ(centred.y, shifted.y);
    // The right and top edges are outside.
    EXPECT_TRUE(label.HitTest(Vector2f(shifted.x, shifted.y), Rectf()));
    EXPECT_FALSE(label.HitTest(Vector2f(shifted.x + shifted.width, shifted.y), Rectf()));
    EXPECT_FALSE(label.HitTest(Vector2f(shifted.x, shifted.y + shifted.height), Rectf()));

    // Upper left at (0, 1): the block hangs from the top-left corner.
    label.m_PixelOffset = Vector2f(0.0f, 0.0f);
    label.m_Anchor = 0;
    label.GetGameObject().GetTransform<Transform>()->SetLocalPosition(Vector3f(0.0f, 1.0f, 0.0f));
    const Rectf hanging = label.GetScreenRect(Rectf());
    EXPECT_EQ(0.0f, hanging.x);
    EXPECT_EQ(100.0f, hanging.y + hanging.height);
}

TEST_F(GUITextTest, WithoutPixelCorrectionTheLayoutScalesByTheTwentiethOfThePixelScale)
{
    GUIText& label = MakeText("ab", Vector3f(0.0f, 0.0f, 0.0f));
    label.m_PixelCorrect = false;
    const Rectf pixel = MakeText("ab", Vector3f(0.0f, 0.0f, 0.0f)).GetScreenRect(Rectf());
    const Rectf scaled = label.GetScreenRect(Rectf());
    EXPECT_NEAR(pixel.width * 0.05f * 200.0f, scaled.width, 1e-3f);
    EXPECT_NEAR(pixel.height * 0.05f * 100.0f, scaled.height, 1e-3f);
    EXPECT_GE(scaled.height, 0.0f);
}

TEST_F(GUITextTest, EmptyTextsAndMissingDefaultFontsGiveEmptyRectanglesWithThePlainText)
{
    GUIText& label = MakeText("", Vector3f(0.5f, 0.5f, 0.0f));
    EXPECT_EQ(0.0f, label.GetScreenRect(Rectf()).width);
    label.m_Text = "abc";
    label.SetFont(0);
    LogCapture log;
    const Rectf none = label.GetScreenRect(Rectf());
    EXPECT_EQ(0.0f, none.width);
    EXPECT_EQ(1, log.Count("Couldn't load default font!"));
    // A font of its own without a default material falls back to the default font, also missing.
    label.SetFont(m_Font->GetInstanceID());
    m_Font->m_DefaultMaterial = PPtr<Material>();
    Font* font = nullptr;
    Material* material = nullptr;
    label.GetFontAndMaterial(font, material);
    EXPECT_EQ(nullptr, font);
    EXPECT_EQ(nullptr, material);
    EXPECT_EQ(2, log.Count("Couldn't load default font!"));
}
}
