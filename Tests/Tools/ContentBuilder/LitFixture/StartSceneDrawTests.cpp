// The start fixture's content as the player shows it, in this process on OpenGLES 3 (llvmpipe, EGL
// pbuffer) at the player's default 1024 x 768, where the sample GUI panels in the top left stay
// clear of the cube: the start scene's eye and sun are the lit fixture's, so the fixture
// cube's top face shows its four texels lit as the CPU reference of the lit texture shader says,
// times the tint of the main camera's sample image effect, where the camera projects them; the
// overlay canvas's swatch, a sample graphic of the engine UI framework drawing its quad in its
// tint colour with the default canvas material, reads back in that exact colour in the lower
// right corner, and in a new tint the frame after a script sets one; the label panel beside it
// keeps its nine-sliced frame and shows its label's ink; the immediate-mode GUI's glyphs lie in
// the built-in font's texture on the device as the rasteriser made them, each in a box of its own; the button left of it shows its white
// frame, and the pressed grey while a touch holds it; the scroll view in the upper right corner
// lays its column out at the scaled canvas's size and follows a touch drag, its bar and its value
// event with it; and the skinned bars, whose upper bone the ride clip turns, are in view and
// skinned, the one without a blend shape by the device.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <utility>
#include <vector>

#include "Classes/Input/TouchInput.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Platform/Shell/ShellTouchTracker.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Camera/Renderers/SkinnedMeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameObjectUtility/GameObjectLookup.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Graphics/GraphicElement.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/PngFilesForTests.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESTextureReadback.h"
#include "Tests/Tools/ContentBuilder/LitFixture/LitFixtureDrawTest.h"
#include "Tools/ContentBuilder/Fixtures/StartCanvasContent.h"
#include "Tools/ContentBuilder/Fixtures/StartScrollViewContent.h"
#include "Tools/ContentBuilder/Fixtures/LipBarContent.h"
#include "Tools/ContentBuilder/SampleScripts/ScreenTint.h"
#include "Tools/ContentBuilder/SampleScripts/ScrollReport.h"

namespace
{
using namespace litfixturetest;

constexpr int32_t kStartScreenWidth = 1024;
constexpr int32_t kStartScreenHeight = 768;

class StartSceneDraw : public testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        ASSERT_TRUE(s_Suite.Start(VORNA_CONTENT_BUILDER_PATH, "start", kStartScreenWidth, kStartScreenHeight))
            << "the content builder could not build the game's content";
    }
    static void TearDownTestSuite() { s_Suite.Stop(); }
    void SetUp() override
    {
        ASSERT_TRUE(s_Suite.IsRunning());
        // Start has run in the start-up frames; these batch the canvas and draw.
        ASSERT_TRUE(s_Suite.RunFramesAndRead(3, m_Pixels));
    }
    Rgba At(int32_t x, int32_t y) const
    {
        const uint8_t* p = m_Pixels.data() + (size_t(y) * kStartScreenWidth + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }

    static inline litfixture::FixtureSuite s_Suite;
    std::vector<uint8_t> m_Pixels;
};

// The scene's object of the name, and its component of T.
template<class T>
Managed::Ref<T> FindWith(const std::string& name)
{
    Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(name.c_str()).Get());
    return VornaEngine::Object::OperatorBool(object.Get()) ? object->GetComponent<T>() : nullptr;
}

// The rect's place measured from its parent's left and top edges (x from the left, y from the top
// down to the rect's top edge), and its size.
VornaEngine::Rect PlacedInParent(VornaEngine::RectTransform& child)
{
    auto* parent = Managed::As<VornaEngine::RectTransform>(child.GetParent().Get());
    const VornaEngine::Rect outer = parent->GetRect();
    const VornaEngine::Rect inner = child.GetRect();
    const VornaEngine::Vector3 local = child.GetLocalPosition();
    return VornaEngine::Rect{local.x + inner.x - outer.x, outer.y + outer.height - (local.y + inner.y + inner.height), inner.width, inner.height};
}

// A glyph's padded box in the font texture, in texels: [x0, x1) x [y0, y1).
struct GlyphBox
{
    int32_t x0, y0, x1, y1;
    bool Overlaps(const GlyphBox& other) const { return x0 < other.x1 && other.x0 < x1 && y0 < other.y1 && other.y0 < y1; }
};

GlyphBox BoxOf(const CharacterInfo& glyph, int32_t width, int32_t height)
{
    // uv.y is the box's far edge and its height negative.
    const Rectf& uv = glyph.uv;
    return {int32_t(std::lround(uv.x * float(width))), int32_t(std::lround((uv.y + uv.height) * float(height))),
            int32_t(std::lround((uv.x + uv.width) * float(width))), int32_t(std::lround(uv.y * float(height)))};
}

// The coverage the glyph's box must hold: the rasterised bitmap inside the padding (a wide one
// reflected about the anti-diagonal, as the font stores it), nothing in the padding.
std::vector<uint8_t> ExpectedGlyphBox(Font& font, const CharacterInfo& glyph, const GlyphBox& box)
{
    const int32_t boxWidth = box.x1 - box.x0, boxHeight = box.y1 - box.y0;
    std::vector<uint8_t> expected(size_t(boxWidth) * size_t(boxHeight), 0);
    TextRenderingPrivate::GlyphBitmap bitmap;
    const int32_t code = int32_t(glyph.index) + font.m_AsciiStartOffset;
    if (!font.GetCharacterBitmap(code, glyph.size, glyph.scale, glyph.style | int32_t(font.m_DefaultStyle), bitmap))
        return expected;
    const int32_t padding = font.m_CharacterPadding;
    const int32_t storedWidth = glyph.flipped ? bitmap.rows : bitmap.width;
    const int32_t storedRows = glyph.flipped ? bitmap.width : bitmap.rows;
    for (int32_t r = 0; r < storedRows && r + padding < boxHeight; ++r)
        for (int32_t c = 0; c < storedWidth && c + padding < boxWidth; ++c)
        {
            const int32_t sourceRow = glyph.flipped ? bitmap.rows - 1 - c : r;
            const int32_t sourceColumn = glyph.flipped ? bitmap.width - 1 - r : c;
            expected[size_t(r + padding) * size_t(boxWidth) + size_t(c + padding)] =
                bitmap.bytes[size_t(sourceRow) * size_t(bitmap.pitch) + size_t(sourceColumn)];
        }
    return expected;
}

// The main camera's sample image effect multiplies its image by the tint.
Rgba Tinted(const Rgba& color)
{
    const VornaEngine::Color& tint = BmxSamples::kScreenTintColor;
    const auto times = [](int32_t channel, float factor) { return int32_t(std::lround(float(channel) * factor)); };
    return {times(color.r, tint.r), times(color.g, tint.g), times(color.b, tint.b), times(color.a, tint.a)};
}
} // namespace

TEST_F(StartSceneDraw, TheFixtureCubesTopFaceShowsItsLitTexelsThroughTheCamerasTint)
{
    EXPECT_TRUE(WriteFramePNG("StartSceneTinted", kStartScreenWidth, kStartScreenHeight, m_Pixels));
    auto* camera = static_cast<Camera*>(FindMainCamera());
    ASSERT_NE(nullptr, camera);
    for (int32_t texelY = 0; texelY < 2; ++texelY)
        for (int32_t texelX = 0; texelX < 2; ++texelX)
        {
            // The top face (y 0.5) has u along +x and v along +z; the texel's centre.
            const Vector3f centre(0.5f * float(texelX) - 0.25f, 0.5f, 0.5f * float(texelY) - 0.25f);
            bool projected = false;
            const Vector3f screen = camera->WorldToScreenPoint(centre, &projected);
            ASSERT_TRUE(projected);
            const int32_t x = int32_t(screen.x), y = int32_t(screen.y);
            ASSERT_TRUE(x >= 0 && x < kStartScreenWidth && y >= 0 && y < kStartScreenHeight) << x << ", " << y;
            const Rgba lit = LitReferenceColor(kLitFixtureTexels[texelY * 2 + texelX], 1.0f);
            EXPECT_TRUE(Matches(Tinted(lit), At(x, y), 1))
                << "texel (" << texelX << ", " << texelY << ") at pixel (" << x << ", " << y << ")";
        }
}

TEST_F(StartSceneDraw, TheOverlaySwatchReadsBackItsColourExactly)
{
    const Rgba expected = {kStartSwatchColor.r, kStartSwatchColor.g, kStartSwatchColor.b, kStartSwatchColor.a};
    const int32_t x = kStartScreenWidth + int32_t(kStartSwatchOffset.x), y = int32_t(kStartSwatchOffset.y);
    const int32_t inset = int32_t(kStartSwatchHalfSize) - 1;
    for (const auto& [dx, dy] : {std::pair{0, 0}, std::pair{-inset, -inset}, std::pair{inset, inset}})
        EXPECT_TRUE(Matches(expected, At(x + dx, y + dy), 0)) << "pixel (" << x + dx << ", " << y + dy << ")";
    EXPECT_FALSE(Matches(expected, At(x + inset + 2, y), 0)) << "the swatch ends at its edge";
}

TEST_F(StartSceneDraw, TheSwatchShowsANewTintTheFrameAfterAScriptSetsIt)
{
    Managed::Ref<VornaEngine::GameObject> object = VornaEngine::GameObject::Find(System::String::New(kStartSwatchName).Get());
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(object.Get()));
    Managed::Ref<VornaEngine::UI::GraphicElement> swatch = object->GetComponent<VornaEngine::UI::GraphicElement>();
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(swatch.Get()));
    const VornaEngine::Color original = swatch->GetTintColor();
    swatch->SetTintColor(VornaEngine::Color{0.0f, 0.5f, 1.0f, 1.0f});
    ASSERT_TRUE(s_Suite.RunFramesAndRead(1, m_Pixels));
    swatch->SetTintColor(original);
    EXPECT_TRUE(WriteFramePNG("StartSceneSwatchRetinted", kStartScreenWidth, kStartScreenHeight, m_Pixels));
    const int32_t x = kStartScreenWidth + int32_t(kStartSwatchOffset.x), y = int32_t(kStartSwatchOffset.y);
    // 0.5 of 255 truncates to 127 in the vertex colour.
    EXPECT_TRUE(Matches(Rgba{0, 127, 255, 255}, At(x, y), 0)) << "pixel (" << x << ", " << y << ")";
}

// Both bars are in view and skinned; the GPU bar, which has no blend shape, is skinned by the
// device (the start fixture turns GPU skinning on), the only renderer the device skins.
TEST_F(StartSceneDraw, TheSkinnedBarsAreInViewAndTheGpuBarIsSkinnedByTheDevice)
{
    for (const char* name : {kLipBarName, kGpuBarName})
    {
        Managed::Ref<VornaEngine::GameObject> bar = VornaEngine::GameObject::Find(System::String::New(name).Get());
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(bar.Get())) << name;
        auto* native = static_cast<GameObject*>(GetCachedPtrFromScriptingObject(reinterpret_cast<ScriptingObjectPtr>(bar.Get())));
        ASSERT_NE(nullptr, native);
        SkinnedMeshRenderer* renderer = native->QueryComponent<SkinnedMeshRenderer>();
        ASSERT_NE(nullptr, renderer);
        EXPECT_TRUE(renderer->IsVisibleSkinned()) << name;
        EXPECT_NE(nullptr, renderer->GetSkinnedBuffer()) << name;
        // The GLES device's pose buffer has a pose method once the device has skinned with it.
        auto* poses = static_cast<const TransformFeedbackSkinPoseBuffer*>(renderer->GetGpuPoseBuffer());
        ASSERT_NE(nullptr, poses) << name;
        EXPECT_EQ(name == kGpuBarName, poses->GetMethod() != nullptr) << name;
    }
}

// The label panel is nine-sliced: its left edge keeps the frame's two edge texels unstretched,
// its rounded corner shows the background, and the label's ink sits in its middle only.
TEST_F(StartSceneDraw, TheLabelPanelKeepsItsFrameAndShowsItsLabelInTheBuiltInFont)
{
    EXPECT_TRUE(WriteFramePNG("StartSceneLabelPanel", kStartScreenWidth, kStartScreenHeight, m_Pixels));
    const int32_t left = kStartScreenWidth + int32_t(kStartPanelOffset.x - kStartPanelWidth / 2.0f);
    const int32_t bottom = int32_t(kStartPanelOffset.y - kStartPanelHeight / 2.0f);
    const int32_t middleY = bottom + int32_t(kStartPanelHeight / 2.0f);
    const Rgba edge{kStartPanelEdge.r, kStartPanelEdge.g, kStartPanelEdge.b, 255};
    const Rgba fill{kStartPanelFill.r, kStartPanelFill.g, kStartPanelFill.b, 255};
    EXPECT_TRUE(Matches(edge, At(left, middleY), 1));
    EXPECT_TRUE(Matches(edge, At(left + 1, middleY), 1));
    EXPECT_TRUE(Matches(fill, At(left + 3, middleY), 1));
    EXPECT_FALSE(Matches(edge, At(left, bottom), 24)) << "the corner is rounded off";
    EXPECT_FALSE(Matches(fill, At(left, bottom), 24));
    // Ink: pixels clearly darker than the fill inside the frame's edges.
    int32_t ink = 0, inkAtTheSides = 0;
    for (int32_t y = bottom + kStartPanelBorder; y < bottom + int32_t(kStartPanelHeight) - kStartPanelBorder; ++y)
        for (int32_t x = left + kStartPanelBorder; x < left + int32_t(kStartPanelWidth) - kStartPanelBorder; ++x)
            if (At(x, y).r < fill.r - 60)
            {
                ++ink;
                const bool side = x < left + 16 || x >= left + int32_t(kStartPanelWidth) - 16;
                inkAtTheSides += side ? 1 : 0;
            }
    EXPECT_GT(ink, 100);
    EXPECT_EQ(inkAtTheSides, 0);
}

// A touch held on the button shows its pressed look once the tint has faded (a tenth of a second
// of unscaled time): the white frame times the pressed grey, 200 of 255 per channel.
TEST_F(StartSceneDraw, AHeldTouchShowsTheButtonsPressedGreyOnItsWhiteFrame)
{
    const int32_t left = kStartScreenWidth + int32_t(kStartButtonOffset.x - kStartButtonWidth / 2.0f);
    const int32_t right = left + int32_t(kStartButtonWidth) - 1;
    const int32_t middleY = int32_t(kStartButtonOffset.y);
    // Inside the frame's edge, clear of the centred label.
    const std::pair<int32_t, int32_t> fill[] = {{left + 4, middleY}, {right - 4, middleY}};
    for (const auto& [x, y] : fill)
        EXPECT_TRUE(Matches(Rgba{255, 255, 255, 255}, At(x, y), 1)) << "pixel (" << x << ", " << y << ")";

    // Touches are in points from the top left at content scale 2.
    const ShellTouchPoint at{(kStartScreenWidth + kStartButtonOffset.x) / 2.0, (kStartScreenHeight - kStartButtonOffset.y) / 2.0};
    ShellTouchTracker touches;
    touches.SetCallback(&ForwardTouches);
    touches.SetView(&GetMainTouchView());
    ASSERT_TRUE(touches.Report(0, kShellTouchBegan, at, 0.0));
    touches.Flush();
    const auto pressed = std::chrono::steady_clock::now();
    while (std::chrono::steady_clock::now() - pressed < std::chrono::milliseconds(150))
        s_Suite.Player().RunFrame();
    ASSERT_TRUE(s_Suite.RunFramesAndRead(1, m_Pixels));
    EXPECT_TRUE(WriteFramePNG("StartSceneButtonPressed", kStartScreenWidth, kStartScreenHeight, m_Pixels));
    touches.Report(0, kShellTouchEnded, at, 0.2);
    touches.Flush();
    s_Suite.Player().RunFrame();
    for (const auto& [x, y] : fill)
        EXPECT_TRUE(Matches(Rgba{200, 200, 200, 255}, At(x, y), 1)) << "pixel (" << x << ", " << y << ")";
}

// The scroll view's canvas scales 1024 x 768 against its 800 x 600 design (1.28 on both axes); its
// bar takes its width and gap from the viewport, and the column stacks the tiles from the top
// inside its insets, as tall as they need. A touch dragged upwards over the tiles moves the
// column up by the distance dragged since the drag began, in canvas units, the bar's value and the reported scroll
// position fall from the top (1) with it, and the tile under the touch is drawn where it went.
TEST_F(StartSceneDraw, TheScrollViewLaysOutItsColumnAndATouchDragScrollsItWithItsBar)
{
    EXPECT_TRUE(WriteFramePNG("StartSceneScrollView", kStartScreenWidth, kStartScreenHeight, m_Pixels));
    Managed::Ref<VornaEngine::Canvas> canvas = FindWith<VornaEngine::Canvas>(kStartScrollCanvasName);
    Managed::Ref<VornaEngine::UI::ScrollRect> scroll = FindWith<VornaEngine::UI::ScrollRect>(kStartScrollViewName);
    Managed::Ref<VornaEngine::UI::Scrollbar> bar = FindWith<VornaEngine::UI::Scrollbar>(kStartScrollBarName);
    Managed::Ref<BmxSamples::ScrollReport> report = FindWith<BmxSamples::ScrollReport>(kStartScrollViewName);
    Managed::Ref<VornaEngine::RectTransform> viewport = FindWith<VornaEngine::RectTransform>(kStartScrollViewportName);
    Managed::Ref<VornaEngine::RectTransform> content = FindWith<VornaEngine::RectTransform>(kStartScrollContentName);
    ASSERT_TRUE(canvas != nullptr && scroll != nullptr && bar != nullptr && report != nullptr && viewport != nullptr && content != nullptr);
    const float scale = 1024.0f / kStartScrollDesign.x;
    EXPECT_FLOAT_EQ(canvas->GetScaleFactor(), scale);

    const float viewWidth = kStartScrollViewSize.x - kStartScrollBarWidth - kStartScrollBarGap;
    EXPECT_EQ(viewport->GetSizeDelta(), (VornaEngine::Vector2{-(kStartScrollBarWidth + kStartScrollBarGap), 0.0f}));
    const float columnHeight = 2.0f * kStartScrollInset + kStartScrollTileCount * kStartScrollTileHeight + (kStartScrollTileCount - 1) * kStartScrollGap;
    EXPECT_FLOAT_EQ(content->GetRect().height, columnHeight);
    EXPECT_FLOAT_EQ(content->GetRect().width, viewWidth);
    for (int32_t i = 0; i < kStartScrollTileCount; ++i)
    {
        Managed::Ref<VornaEngine::RectTransform> tile = FindWith<VornaEngine::RectTransform>(kStartScrollTilePrefix + std::to_string(i + 1));
        ASSERT_NE(tile, nullptr);
        const VornaEngine::Rect placed = PlacedInParent(*tile);
        EXPECT_FLOAT_EQ(placed.x, float(kStartScrollInset)) << i;
        EXPECT_FLOAT_EQ(placed.y, kStartScrollInset + i * (kStartScrollTileHeight + kStartScrollGap)) << i;
        EXPECT_FLOAT_EQ(placed.width, viewWidth - 2.0f * kStartScrollInset) << i;
        EXPECT_FLOAT_EQ(placed.height, kStartScrollTileHeight) << i;
    }
    EXPECT_FLOAT_EQ(bar->GetCurrentValue(), 1.0f);
    EXPECT_NEAR(bar->GetThumbSize(), kStartScrollViewSize.y / columnHeight, 1e-4f);
    EXPECT_FLOAT_EQ(scroll->GetVerticalFraction(), 1.0f);

    // The second tile's centre in pixels from the lower left corner.
    const float panelLeft = kStartScreenWidth + (kStartScrollViewOffset.x - kStartScrollViewSize.x) * scale;
    const float panelTop = kStartScreenHeight + kStartScrollViewOffset.y * scale;
    const float tileX = panelLeft + (kStartScrollInset + (viewWidth - 2.0f * kStartScrollInset) / 2.0f) * scale;
    const float tileY = panelTop - (kStartScrollInset + kStartScrollTileHeight + kStartScrollGap + kStartScrollTileHeight / 2.0f) * scale;
    const ColorRGBA32& second = kStartScrollTileColors[1];
    EXPECT_TRUE(Matches(Rgba{second.r, second.g, second.b, 255}, At(int32_t(tileX), int32_t(tileY)), 1));

    // Touches are in points from the top left at content scale 2: 8 points up is 16 pixels. The
    // first move passes the drag threshold and starts the drag there; the next three move it.
    const int32_t reportsBefore = report->m_Reports;
    const ShellTouchPoint from{tileX / 2.0, (kStartScreenHeight - tileY) / 2.0};
    ShellTouchTracker touches;
    touches.SetCallback(&ForwardTouches);
    touches.SetView(&GetMainTouchView());
    ASSERT_TRUE(touches.Report(0, kShellTouchBegan, from, 0.0));
    touches.Flush();
    s_Suite.Player().RunFrame();
    for (int32_t step = 1; step <= 4; ++step)
    {
        touches.Report(0, kShellTouchMoved, ShellTouchPoint{from.x, from.y - 8.0 * step}, 0.02 * step);
        touches.Flush();
        s_Suite.Player().RunFrame();
    }
    const float moved = content->GetAnchoredPosition().y;
    touches.Report(0, kShellTouchEnded, ShellTouchPoint{from.x, from.y - 32.0}, 0.1);
    touches.Flush();
    scroll->SetScrollVelocity(VornaEngine::Vector2{});
    ASSERT_TRUE(s_Suite.RunFramesAndRead(2, m_Pixels));
    EXPECT_TRUE(WriteFramePNG("StartSceneScrolled", kStartScreenWidth, kStartScreenHeight, m_Pixels));

    EXPECT_NEAR(moved, 48.0f / scale, 0.5f) << "the column follows the touch from where the drag began";
    EXPECT_LT(bar->GetCurrentValue(), 0.99f);
    EXPECT_NEAR(bar->GetCurrentValue(), scroll->GetVerticalFraction(), 1e-4f);
    EXPECT_GT(report->m_Reports, reportsBefore) << "the value event's stored call reported";
    EXPECT_NEAR(report->m_LastFraction.y, scroll->GetVerticalFraction(), 1e-4f);
    const float shift = content->GetAnchoredPosition().y * scale;
    EXPECT_TRUE(Matches(Rgba{second.r, second.g, second.b, 255}, At(int32_t(tileX), int32_t(tileY + shift)), 1)) << "the tile moved up";

    scroll->SetVerticalFraction(1.0f);
    s_Suite.Player().RunFrame();
}

// The sample GUI panels draw their texts in the built-in font, whose glyphs the player packs into
// the font's texture on the device as texts ask for them, the first while the first scene loads.
// Each glyph's box holds exactly the rasteriser's bitmap (a row skewed by the upload, a glyph
// written over another, a stale box would each show), and no two boxes share a texel.
TEST_F(StartSceneDraw, TheGUIsGlyphsLieInTheFontTextureAsRasterisedEachInABoxOfItsOwn)
{
    Font* font = GetBuiltinDefaultFont();
    ASSERT_NE(nullptr, font);
    ASSERT_TRUE(font->IsDynamic());
    for (const char* text : {"Sample panel", "Tap the button", "Rider name and speed", "Save"})
        for (const char* c = text; *c != 0; ++c)
            EXPECT_TRUE(font->HasCharacterInTexture(*c, 0, 0, 1.0f)) << "'" << *c << "' of \"" << text << "\"";

    Texture2D* texture = PPtr<Texture2D>(font->m_Texture.GetInstanceID()).Get();
    ASSERT_NE(nullptr, texture);
    const int32_t width = int32_t(font->GetPackedTextureWidth()), height = int32_t(font->GetPackedTextureHeight());
    const std::vector<uint8_t> texels =
        glestest::ReadTexture(GLuint(uintptr_t(CurrentGfxDevice()->GetNativeTexturePointer(texture->GetTextureID()))), width, height);
    // The read bound a frame buffer behind the device's cache.
    GLES::MarkShellBindingsChanged();
    ASSERT_EQ(size_t(width) * size_t(height) * 4, texels.size());
    // The alpha texture reads back in red when it is a one-channel texture, else in alpha.
    const auto coverage = [&](int32_t x, int32_t y) {
        const uint8_t* texel = &texels[(size_t(y) * size_t(width) + size_t(x)) * 4];
        return texel[1] == 0 && texel[2] == 0 ? texel[0] : texel[3];
    };
    // The texture as a grey picture with its first row at the top, where glyphs stand upright.
    std::vector<uint8_t> picture(texels.size());
    for (int32_t y = 0; y < height; ++y)
        for (int32_t x = 0; x < width; ++x)
        {
            uint8_t* pixel = &picture[(size_t(height - 1 - y) * size_t(width) + size_t(x)) * 4];
            pixel[0] = pixel[1] = pixel[2] = coverage(x, y);
            pixel[3] = 255;
        }
    EXPECT_TRUE(WriteFramePNG("StartSceneGUIFontTexture", width, height, picture));

    const dynamic_array<CharacterInfo>& glyphs = font->GetCharacterRects();
    ASSERT_FALSE(glyphs.empty());
    std::vector<GlyphBox> boxes;
    for (const CharacterInfo& glyph : glyphs)
    {
        const GlyphBox box = BoxOf(glyph, width, height);
        const char code = char(int32_t(glyph.index) + font->m_AsciiStartOffset);
        ASSERT_TRUE(box.x0 >= 0 && box.y0 >= 0 && box.x1 <= width && box.y1 <= height) << "'" << code << "'";
        for (size_t i = 0; i < boxes.size(); ++i)
            EXPECT_FALSE(box.Overlaps(boxes[i])) << "'" << code << "' overlaps glyph " << i;
        boxes.push_back(box);

        const std::vector<uint8_t> expected = ExpectedGlyphBox(*font, glyph, box);
        int32_t wrong = 0;
        for (int32_t y = box.y0; y < box.y1; ++y)
            for (int32_t x = box.x0; x < box.x1; ++x)
                wrong += coverage(x, y) != expected[size_t(y - box.y0) * size_t(box.x1 - box.x0) + size_t(x - box.x0)] ? 1 : 0;
        EXPECT_EQ(0, wrong) << "texels of '" << code << "' (size " << glyph.size << ") that differ from its bitmap";
    }
}
