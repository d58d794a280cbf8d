// The toolkit fixture as the player runs it on a 64 x 64 headless GLES screen: the UI tree that
// CreateUIHierarchy makes (active height 320, scale 2/320, widgets in depth order), the pixels of
// a sprite, the background, a soft-clipped list with nothing past its clip edge and alpha falling
// across the soft edge, the title fading in to alpha 1 with one finish callback, the localized
// label in English and French with its text drawn inside its rectangle; and one
// frame's order: anchors and the widgets' per-frame hook in Update, the panel pass after them,
// each camera's render after that.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixturePlayer.h"
#include "Tools/ContentBuilder/SampleScripts/ToolkitFixture.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Internal/Localization.h"
#include "UIToolkit/UI/UIAnchor.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIRoot.h"
#include "UIToolkit/UI/UISprite.h"

namespace ToolkitFixtureTests
{
VORNA_DECLARE_ASSEMBLY(ToolkitFixtureTestAssembly)
VORNA_ASSEMBLY(ToolkitFixtureTestAssembly, "ToolkitFixtureTests.dll")

// What ran, in which frame, and the frame of the last panel pass at that moment.
struct OrderEntry
{
    std::string what;
    int32_t frame;
    int32_t panelPass;
};

inline std::vector<OrderEntry>& OrderJournal()
{
    static std::vector<OrderEntry> s_Entries;
    return s_Entries;
}

inline void NoteOrder(const std::string& what)
{
    OrderJournal().push_back({what, VornaEngine::Time::GetFrameCount(), UIPanel::GetLastUpdateFrame()});
}

// A sprite noting its per-frame hook and, through its render callback, each camera's render.
class OrderSprite : public UISprite
{
    VORNA_CLASS(OrderSprite, UISprite)
public:
    void OnFrame() override
    {
        NoteOrder("OnFrame");
        UISprite::OnFrame();
    }
    static void Rendered(VornaEngine::Material*)
    {
        NoteOrder("render " + System::String::ToUTF8(VornaEngine::Camera::GetCurrent()->GetName().Get()));
    }
};

// A legacy anchor noting its update.
class OrderAnchor : public UIAnchor
{
    VORNA_CLASS(OrderAnchor, UIAnchor)
public:
    void Update()
    {
        NoteOrder("anchor");
        UIAnchor::Update();
    }
};
}

VORNA_CLASS_BEGIN(ToolkitFixtureTests::OrderSprite, "ToolkitFixtureTests", "OrderSprite", ToolkitFixtureTests::ToolkitFixtureTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Rendered);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ToolkitFixtureTests::OrderAnchor, "ToolkitFixtureTests", "OrderAnchor", ToolkitFixtureTests::ToolkitFixtureTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Update);
VORNA_CLASS_END

namespace
{
using BmxSamples::ToolkitFixture;
using litfixture::kScreenSize;

constexpr int32_t kActiveHeight = 320;
// Virtual pixels per screen pixel on the 64-pixel-high screen.
constexpr float kVirtualPerPixel = float(kActiveHeight) / float(kScreenSize);
// Grey (0.5, 0.5, 0.5): the clear colour of a UI camera made where no other camera draws.
constexpr int32_t kBackground = 128;

struct Rgb
{
    int32_t r, g, b;
};

// The screen column or row (from the bottom) of a virtual coordinate around the centre.
int32_t ScreenOf(float virtualPixels)
{
    return int32_t(virtualPixels / kVirtualPerPixel + float(kScreenSize) * 0.5f);
}

bool Near(const Rgb& pixel, int32_t r, int32_t g, int32_t b)
{
    return std::abs(pixel.r - r) <= 1 && std::abs(pixel.g - g) <= 1 && std::abs(pixel.b - b) <= 1;
}

class ToolkitFixtureTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Folder = litfixture::BuildFixtureFolder(VORNA_CONTENT_BUILDER_PATH, "toolkit");
        ASSERT_FALSE(m_Folder.empty()) << "the content builder could not build the toolkit fixture";
        m_Player = std::make_unique<litfixture::InProcessPlayer>(m_Folder);
        ASSERT_TRUE(m_Player->IsRunning());
    }
    void TearDown() override
    {
        m_Player.reset();
        std::error_code ignored;
        if (!m_Folder.empty())
            std::filesystem::remove_all(m_Folder, ignored);
    }
    Rgb At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * kScreenSize + x) * 4;
        return {p[0], p[1], p[2]};
    }
    static Managed::Ref<VornaEngine::GameObject> Named(const char* name)
    {
        return VornaEngine::GameObject::Find(System::String::New(name).Get());
    }

    std::string m_Folder;
    std::unique_ptr<litfixture::InProcessPlayer> m_Player;
    std::vector<uint8_t> m_Pixels;
};
}

TEST_F(ToolkitFixtureTest, ThePlayerShowsTheFixturesUIAndItsTitleFadesIn)
{
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Player->RunFrame();
    ASSERT_TRUE(m_Player->ReadBackBuffer(m_Pixels));

    // The tree: one root at virtual pixels, its panel's widgets in depth order (the button and
    // the toggle undrawn widgets among them, the texture widget last).
    ASSERT_EQ(1, UIRoot::GetList().size);
    UIRoot& root = *UIRoot::GetList()[0];
    EXPECT_EQ(kActiveHeight, root.GetActiveHeight());
    EXPECT_FLOAT_EQ(2.0f / kActiveHeight, root.GetTransform()->GetLocalScale().x);
    Managed::Ref<UIPanel> panel = root.GetGameObject()->GetComponent<UIPanel>();
    ASSERT_TRUE(panel);
    ASSERT_EQ(7, panel->widgetList->size);
    for (int32_t i = 1; i < panel->widgetList->size; ++i)
        EXPECT_LE((*panel->widgetList)[i - 1]->depth, (*panel->widgetList)[i]->depth);

    // The sprite's colour inside its rectangle, the background around it.
    const VornaEngine::Vector4 sprite = ToolkitFixture::kSpriteArea;
    int32_t inside = 0, total = 0;
    for (int32_t y = ScreenOf(sprite.y); y < ScreenOf(sprite.w); ++y)
        for (int32_t x = ScreenOf(sprite.x); x < ScreenOf(sprite.z); ++x, ++total)
            inside += Near(At(x, y), 255, 128, 0) ? 1 : 0;
    EXPECT_EQ(total, inside) << "sprite pixel " << At(ScreenOf(sprite.x), ScreenOf(sprite.y)).g;
    for (int32_t y = ScreenOf(sprite.y); y < ScreenOf(sprite.w); ++y)
    {
        EXPECT_TRUE(Near(At(ScreenOf(sprite.x) - 1, y), kBackground, kBackground, kBackground)) << y;
        EXPECT_TRUE(Near(At(ScreenOf(sprite.z), y), kBackground, kBackground, kBackground)) << y;
    }
    EXPECT_TRUE(Near(At(kScreenSize / 2, kScreenSize / 2), kBackground, kBackground, kBackground));

    // The generated texture, texel for texel over two screen pixels each.
    const VornaEngine::Vector4 textureArea = ToolkitFixture::kTextureArea;
    for (int32_t y = ScreenOf(textureArea.y); y < ScreenOf(textureArea.w); ++y)
        for (int32_t x = ScreenOf(textureArea.x); x < ScreenOf(textureArea.z); ++x)
        {
            const VornaEngine::Color c = ToolkitFixture::TexelColor((x - ScreenOf(textureArea.x)) / 2, (y - ScreenOf(textureArea.y)) / 2);
            EXPECT_TRUE(Near(At(x, y), int32_t(c.r * 255.0f + 0.5f), int32_t(c.g * 255.0f + 0.5f), int32_t(c.b * 255.0f + 0.5f)))
                << "screen " << x << ", " << y << ": " << At(x, y).r << "/" << At(x, y).g << "/" << At(x, y).b;
        }
    EXPECT_TRUE(Near(At(ScreenOf(textureArea.z), ScreenOf(textureArea.y)), kBackground, kBackground, kBackground));

    // The list item: green inside the clip region, alpha falling over the soft edge, nothing past it.
    const float clipRight = ToolkitFixture::kClipRegion.x + ToolkitFixture::kClipRegion.z * 0.5f;
    const int32_t edge = ScreenOf(clipRight);
    const int32_t soft = int32_t(ToolkitFixture::kClipSoftness / kVirtualPerPixel);
    const int32_t row = (ScreenOf(ToolkitFixture::kListItemArea.y) + ScreenOf(ToolkitFixture::kListItemArea.w)) / 2;
    std::string line;
    for (int32_t x = ScreenOf(ToolkitFixture::kListItemArea.x); x < kScreenSize; ++x)
        line += std::to_string(At(x, row).r) + "/" + std::to_string(At(x, row).g) + " ";
    for (int32_t x = ScreenOf(ToolkitFixture::kListItemArea.x); x < edge - soft; ++x)
        EXPECT_TRUE(Near(At(x, row), 0, 255, 0)) << x << ": " << line;
    for (int32_t x = edge; x < kScreenSize; ++x)
        EXPECT_TRUE(Near(At(x, row), kBackground, kBackground, kBackground)) << x << ": " << line;
    // Green over grey: red rises from 0 to the background's as alpha falls to 0.
    for (int32_t x = edge - soft; x < edge; ++x)
    {
        EXPECT_LT(At(x - 1, row).r, At(x, row).r) << x << ": " << line;
        EXPECT_LT(At(x, row).r, kBackground - 1) << x << ": " << line;
    }

    // The title fades in on the unscaled clock to alpha 1, with one finish callback.
    Managed::Ref<VornaEngine::GameObject> titleObject = Named("Title");
    ASSERT_TRUE(titleObject);
    Managed::Ref<UISprite> title = titleObject->GetComponent<UISprite>();
    Managed::Ref<TweenAlpha> fade = titleObject->GetComponent<TweenAlpha>();
    Managed::Ref<ToolkitFixture> script = Named("Toolkit Fixture")->GetComponent<ToolkitFixture>();
    ASSERT_TRUE(title && fade && script);
    // The clock is real time: on a loaded machine the first frames can span the whole fade.
    float last = title->GetAlpha();
    if (fade->GetEnabled())
    {
        EXPECT_LT(last, 1.0f);
    }
    for (int32_t frame = 0; frame < 100000 && fade->GetEnabled(); ++frame)
    {
        m_Player->RunFrame();
        EXPECT_GE(title->GetAlpha(), last);
        last = title->GetAlpha();
    }
    EXPECT_FALSE(fade->GetEnabled());
    EXPECT_EQ(1.0f, title->GetAlpha());
    EXPECT_EQ(1, script->titleFadeFinishes);
    m_Player->RunFrame();
    EXPECT_EQ(1, script->titleFadeFinishes);
}

// A second UI camera draws the layer after the first; an anchor and a sprite with a render
// callback join the tree. In one frame the anchor and the sprite's hook run before the frame's
// panel pass, and each camera's render (whose OnWillRenderObject calls the callback and writes
// the clip values) after it, first camera first.
TEST_F(ToolkitFixtureTest, OneFrameRunsAnchorsAndHooksThenThePanelPassThenEachCamerasRender)
{
    using namespace ToolkitFixtureTests;
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Player->RunFrame();
    UIRoot& root = *UIRoot::GetList()[0];
    Managed::Ref<VornaEngine::Camera> first = root.GetGameObject()->GetComponentInChildrenDefault<VornaEngine::Camera>();
    ASSERT_TRUE(first);
    first->GetGameObject()->SetName(System::String::New("First Camera").Get());
    Managed::Ref<VornaEngine::Camera> second = XeloTools::AddChild(root.GetGameObject().Get())->AddComponentOfType<VornaEngine::Camera>();
    second->GetGameObject()->SetName(System::String::New("Second Camera").Get());
    second->SetOrthographic(true);
    second->SetOrthographicSize(1.0f);
    second->SetNearClipPlane(-10.0f);
    second->SetFarClipPlane(10.0f);
    second->SetCullingMask(first->GetCullingMask());
    second->SetClearFlags(3);
    second->SetDepth(first->GetDepth() + 1.0f);

    // Positioned every frame, not once.
    XeloTools::AddChild(root.GetGameObject().Get())->AddComponentOfType<OrderAnchor>()->positionOnce = false;
    Managed::Ref<UISprite> existing = Named("Sprite")->GetComponent<UISprite>();
    Managed::Ref<OrderSprite> sprite = XeloTools::AddChild(root.GetGameObject().Get())->AddComponentOfType<OrderSprite>();
    sprite->SetAtlas(existing->GetAtlas().Get());
    sprite->SetSpriteName(System::String::New("White").Get());
    sprite->SetDimensions(20, 20);
    sprite->SetRenderHandler(Managed::Cast<UIDrawCall::RenderHandler>(
        System::MulticastDelegate::Create(UIDrawCall::RenderHandler::StaticClass(), nullptr, *OrderSprite::StaticClass().FindMethod("Rendered"))
            .Get()));
    // A frame for the new components to start and join their draw calls.
    m_Player->RunFrame();
    OrderJournal().clear();
    m_Player->RunFrame();

    std::string order;
    for (const OrderEntry& entry : OrderJournal())
        order += entry.what + " (frame " + std::to_string(entry.frame) + ", pass " + std::to_string(entry.panelPass) + "); ";
    std::vector<std::string> kinds;
    for (const OrderEntry& entry : OrderJournal())
        kinds.push_back(entry.what);
    ASSERT_EQ(4u, kinds.size()) << order;
    // The two Update entries in either order, then the renders in camera order.
    EXPECT_TRUE((kinds[0] == "anchor" && kinds[1] == "OnFrame") || (kinds[0] == "OnFrame" && kinds[1] == "anchor")) << order;
    EXPECT_EQ("render First Camera", kinds[2]) << order;
    EXPECT_EQ("render Second Camera", kinds[3]) << order;
    const int32_t frame = OrderJournal()[0].frame;
    for (size_t i = 0; i < kinds.size(); ++i)
    {
        EXPECT_EQ(frame, OrderJournal()[i].frame) << order;
        EXPECT_EQ(i < 2 ? frame - 1 : frame, OrderJournal()[i].panelPass) << order;
    }
}

// The label's key comes from the string table in the fixture's resources: English at start,
// French after the language changes (the broadcast reaches its localize component); its text's
// pixels lie inside its rectangle, none in a band around it.
TEST_F(ToolkitFixtureTest, TheLocalizedLabelShowsItsKeyInTheChosenLanguageInsideItsRectangle)
{
    for (int32_t frame = 0; frame < 3; ++frame)
        m_Player->RunFrame();
    Managed::Ref<VornaEngine::GameObject> labelObject = Named("Label");
    ASSERT_TRUE(labelObject);
    Managed::Ref<UILabel> label = labelObject->GetComponent<UILabel>();
    ASSERT_TRUE(label && label->GetEffectiveDynamicFont());
    EXPECT_EQ("Ride", System::String::ToUTF8(label->GetWrappedText().Get()));
    Localization::set_language(System::String::New("French").Get());
    EXPECT_EQ("Rouler", System::String::ToUTF8(label->GetWrappedText().Get()));
    m_Player->RunFrame();
    ASSERT_TRUE(m_Player->ReadBackBuffer(m_Pixels));

    const VornaEngine::Vector4 area = ToolkitFixture::kLabelArea;
    const int32_t x0 = ScreenOf(area.x), x1 = ScreenOf(area.z), y0 = ScreenOf(area.y), y1 = ScreenOf(area.w);
    int32_t text = 0, stray = 0;
    for (int32_t y = y0 - 3; y < y1 + 3 && y < kScreenSize; ++y)
        for (int32_t x = x0 - 3; x < x1 + 3 && x < kScreenSize; ++x)
        {
            const bool drawn = !Near(At(x, y), kBackground, kBackground, kBackground);
            if (x >= x0 && x < x1 && y >= y0 && y < y1)
                text += drawn ? 1 : 0;
            else
                stray += drawn ? 1 : 0;
        }
    EXPECT_GT(text, 20) << "the text's pixels";
    EXPECT_EQ(0, stray);

    Localization::set_language(System::String::New("English").Get());
    EXPECT_EQ("Ride", System::String::ToUTF8(label->GetText().Get()));
    Localization::Clear();
}
