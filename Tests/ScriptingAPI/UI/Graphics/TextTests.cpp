// The text element over a real dynamic font (DejaVu Sans) and a bitmap-sized one: the font
// settings' load-time clamps, the rebuild tracker's lists and its hook on the font class, the
// settings properties' marks, font pixels per canvas unit, anchors, the generated quads (the
// generator's closing four left out) and their pixel-perfect offset, font rebuild notices during
// the text's own mesh building and during the graphic pass, and the measured sizes.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/UI/Canvas.h"
#include "ScriptingAPI/Text/Font.h"
#include "ScriptingAPI/Text/TextGenerator.h"
#include "ScriptingAPI/UI/Canvas.h"
#include "ScriptingAPI/UI/Graphics/CanvasRebuildRegistry.h"
#include "ScriptingAPI/UI/Graphics/FontRebuildTracker.h"
#include "ScriptingAPI/UI/Graphics/FontSettings.h"
#include "ScriptingAPI/UI/Graphics/Text.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"
#include "Tests/UIToolkit/UI/DejaVuTestFont.h"

using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::UI::FontRebuildTracker;
using VornaEngine::UI::FontSettings;
using VornaEngine::UI::Text;
using VornaEngine::UI::VertexHelper;
using UIFrameworkTests::CallCounter;
using UIFrameworkTests::TestText;

namespace
{
// Each test starts with one canvas holding a 200 x 50 text and an empty VertexHelper. Tests either
// call Build to read the text's quads at once, or run Frame to let the canvas passes rebuild
// whatever is marked stale, and count the rebuilds through TestText's populated. The rebuild
// tracker and the font class's handler are static, so they are shared between tests, and each test
// must leave them as it found them.
class TextTest : public UIFrameworkScene
{
protected:
    void SetUp() override
    {
        UIFrameworkScene::SetUp();
        ASSERT_TRUE(m_Font.Make());
        m_Canvas = MakeCanvas("canvas");
        m_Text = MakeWith<TestText>("text", m_Canvas->GetGameObject().Get());
        m_Text->GetOwnRectTransform()->SetSizeDelta(Vector2{200, 50});
        m_Vertices = VertexHelper::Make();
    }
    // The scene goes before the font, so that the texts are gone while the font they use still
    // exists. The tracker is checked last: a text that failed to take itself off the list is
    // caught in the test that left it there, not in a later one.
    void TearDown() override
    {
        m_Vertices->ReleaseStreams();
        UIFrameworkScene::TearDown();
        m_Font.Destroy();
        EXPECT_EQ(FontRebuildTracker::GetFontCount(), 0) << "a text stayed listed with the rebuild tracker";
    }
    static Managed::Ref<System::String> Str(const char* text) { return System::String::New(text); }
    // The handler delegate is null while nobody is subscribed, which counts as 0 here.
    static int32_t StaticHandlers()
    {
        return VornaEngine::Font::s_TextureRebuiltHandlers != nullptr ? VornaEngine::Font::s_TextureRebuiltHandlers->GetInvocationCount() : 0;
    }
    // TextsOf gives null for a font that has no entry, so 0 here covers both no list and an empty
    // one. A test that must tell them apart asks TextsOf itself.
    static int32_t Listed(VornaEngine::Font* font)
    {
        FontRebuildTracker::TextList* texts = FontRebuildTracker::TextsOf(font);
        return texts != nullptr ? texts->GetCount() : 0;
    }
    // A font of a fixed bitmap size (not dynamic).
    Managed::Ref<VornaEngine::Font> BitmapFont(int32_t size)
    {
        // m_Bitmap holds one font at a time and TearDown does not destroy it. A test that calls
        // this ends with DestroyBitmapFont, after its texts have been disabled or moved off the
        // font.
        m_Bitmap = static_cast<Font*>(Object::Produce(Font::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Bitmap->Reset();
        m_Bitmap->m_FontSize = size;
        return Managed::Ref<VornaEngine::Font>(static_cast<VornaEngine::Font*>(GetOrCreateScriptingWrapper(m_Bitmap)));
    }
    void DestroyBitmapFont()
    {
        DestroySingleObject(m_Bitmap);
        m_Bitmap = nullptr;
    }
    // The text's quads as it builds them now.
    VertexHelper& Build()
    {
        // Populates the helper directly, without waiting for a canvas pass. Each call replaces the
        // quads of the one before, so values from an earlier build must be copied out first.
        m_Text->OnPopulateMesh(m_Vertices.Get());
        return *m_Vertices;
    }

    DejaVuTestFont m_Font;
    Font* m_Bitmap = nullptr;
    Managed::Ref<VornaEngine::Canvas> m_Canvas;
    Managed::Ref<TestText> m_Text;
    Managed::Ref<VertexHelper> m_Vertices;
};
}

TEST_F(TextTest, FontSettingsAreClampedAfterALoadOnly)
{
    struct Case
    {
        int32_t size, minimum, maximum;
        int32_t expectedSize, expectedMinimum, expectedMaximum;
    };
    // The size is held to 0 to 300 and the minimum to 0 up to the clamped size: with size -5 and
    // minimum 7, the size becomes 0 and pulls the minimum down to 0. The maximum is held to 300
    // but raised when it falls too low: with 400, 500 and 20 the first two become 300 and the 20
    // follows them up to 300. The last case is already in range and stays as it is.
    for (const Case& c : {Case{400, 500, 20, 300, 300, 300}, Case{-5, 7, 400, 0, 0, 300}, Case{-5, -1, -9, 0, 0, 0}, Case{14, 10, 40, 14, 10, 40}})
    {
        Managed::Ref<FontSettings> settings = FontSettings::CreateDefault();
        settings->SetTextSize(c.size);
        settings->SetAutoSizeMin(c.minimum);
        settings->SetAutoSizeMax(c.maximum);
        settings->OnAfterDeserialize();
        EXPECT_EQ(settings->GetTextSize(), c.expectedSize) << c.size;
        EXPECT_EQ(settings->GetAutoSizeMin(), c.expectedMinimum) << c.size;
        EXPECT_EQ(settings->GetAutoSizeMax(), c.expectedMaximum) << c.size;
    }
    Managed::Ref<FontSettings> settings = FontSettings::CreateDefault();
    // The setter stores what it is given. 1000 survives because OnAfterDeserialize, where the
    // clamping happens, is not called on these settings.
    settings->SetTextSize(1000);
    EXPECT_EQ(settings->GetTextSize(), 1000);
    EXPECT_TRUE(settings->GetMarkupEnabled());
    EXPECT_EQ(settings->GetLineHeightScale(), 1.0f);
}

TEST_F(TextTest, TheTrackerListsEachTextOnceUnderItsFontAndHooksItsHandlerWhileAFontIsListed)
{
    EXPECT_EQ(StaticHandlers(), 0);
    Managed::Ref<TestText> second = MakeWith<TestText>("second", m_Canvas->GetGameObject().Get());
    m_Text->SetFontAsset(m_Font.font.Get());
    // Setting the font has already listed the text, so this second registration must add nothing
    // and the count stays 1.
    FontRebuildTracker::Register(m_Text.Get());
    EXPECT_EQ(Listed(m_Font.font.Get()), 1);
    EXPECT_EQ(StaticHandlers(), 1);
    second->SetFontAsset(m_Font.font.Get());
    EXPECT_EQ(Listed(m_Font.font.Get()), 2);
    // One handler on the font class serves every listed text, so a second text adds no second
    // handler.
    EXPECT_EQ(StaticHandlers(), 1);

    // A notice for a font nobody uses reaches nobody.
    Managed::Ref<VornaEngine::Font> bitmap = BitmapFont(16);
    // This frame works off the rebuilds that setting the fonts asked for, so that the counts below
    // change only through the notices.
    Frame();
    const int32_t before = m_Text->populated;
    VornaEngine::Font::InvokeTextureRebuilt_Internal(bitmap.Get());
    Frame();
    EXPECT_EQ(m_Text->populated, before);
    VornaEngine::Font::InvokeTextureRebuilt_Internal(m_Font.font.Get());
    Frame();
    EXPECT_EQ(m_Text->populated, before + 1);

    // Disabled, a text leaves the list; moving to another font moves its entry.
    m_Text->SetEnabled(false);
    EXPECT_EQ(Listed(m_Font.font.Get()), 1);
    EXPECT_EQ(StaticHandlers(), 1);
    second->SetFontAsset(bitmap.Get());
    // When its last text leaves, a font loses its whole entry: the result is null, not an empty
    // list.
    EXPECT_EQ(FontRebuildTracker::TextsOf(m_Font.font.Get()), nullptr);
    EXPECT_EQ(Listed(bitmap.Get()), 1);
    second->SetEnabled(false);
    EXPECT_EQ(FontRebuildTracker::GetFontCount(), 0);
    // The handler is taken off together with the last font, which leaves the static state as the
    // first line of the test found it.
    EXPECT_EQ(StaticHandlers(), 0);
    DestroyBitmapFont();
}

TEST_F(TextTest, SettingsPropertiesMarkGeometryAndLayoutOnlyWhenTheyChange)
{
    Frame();
    Managed::Ref<CallCounter> geometry = Managed::New<CallCounter>(), layout = Managed::New<CallCounter>();
    m_Text->AddGeometryDirtiedListener(geometry->Callback().Get());
    m_Text->AddLayoutDirtiedListener(layout->Callback().Get());
    struct Setter
    {
        const char* name;
        void (*set)(Text&, bool second);
    };
    // With false each lambda sets the value a new text already has, such as size 14 or markup on,
    // and with true a different one. A changed default must be matched here, or the check on the
    // current value fails.
    const Setter setters[] = {
        {"markup", [](Text& t, bool s) { t.SetMarkupEnabled(!s); }},
        {"auto size", [](Text& t, bool s) { t.SetAutoSize(s); }},
        {"auto size min", [](Text& t, bool s) { t.SetAutoSizeMin(s ? 12 : 10); }},
        {"auto size max", [](Text& t, bool s) { t.SetAutoSizeMax(s ? 30 : 40); }},
        {"anchor", [](Text& t, bool s) { t.SetAnchor(s ? 4 : 0); }},
        {"size", [](Text& t, bool s) { t.SetTextSize(s ? 20 : 14); }},
        {"width overflow", [](Text& t, bool s) { t.SetWidthOverflow(VornaEngine::UI::WidthOverflowMode(s)); }},
        {"height overflow", [](Text& t, bool s) { t.SetHeightOverflow(VornaEngine::UI::HeightOverflowMode(s)); }},
        {"line height", [](Text& t, bool s) { t.SetLineHeightScale(s ? 1.5f : 1.0f); }},
        {"style", [](Text& t, bool s) { t.SetTextStyle(s ? 1 : 0); }},
    };
    for (const Setter& setter : setters)
    {
        // The counters run on through the whole table, so each setter is compared with the counts
        // just before it.
        const int32_t g = geometry->calls, l = layout->calls;
        setter.set(*m_Text, false);
        EXPECT_EQ(geometry->calls, g) << setter.name << ": the current value";
        setter.set(*m_Text, true);
        EXPECT_EQ(geometry->calls, g + 1) << setter.name;
        EXPECT_EQ(layout->calls, l + 1) << setter.name;
    }
    const int32_t g = geometry->calls, l = layout->calls;
    m_Text->SetAlignToGlyphBounds(true);
    EXPECT_EQ(geometry->calls, g + 1);
    // Aligning by glyph bounds redraws the text but leaves its measured size alone, so no layout
    // mark is expected.
    EXPECT_EQ(layout->calls, l);

    // Emptying the text marks only the geometry; null again, or the same text, nothing.
    m_Text->SetShownText(Str("abc").Get());
    EXPECT_EQ(layout->calls, l + 1);
    m_Text->SetShownText(Str("abc").Get());
    // Null is stored as the empty string, as the next check reads back.
    m_Text->SetShownText(nullptr);
    EXPECT_STREQ(m_Text->GetShownText()->ToUTF8().c_str(), "");
    // The three marks are the glyph alignment, the first "abc" and the emptying. The repeated
    // "abc" adds none.
    EXPECT_EQ(geometry->calls, g + 3);
    EXPECT_EQ(layout->calls, l + 1);
    m_Text->SetShownText(nullptr);
    EXPECT_EQ(geometry->calls, g + 3);
    Frame();
}

TEST_F(TextTest, GlyphPixelsFollowTheCanvasScaleForADynamicFontAndTheFontsOwnSizeOtherwise)
{
    // No canvas: one pixel a unit.
    Managed::Ref<TestText> loose = MakeWith<TestText>("loose");
    EXPECT_EQ(loose->GetGlyphPixelsPerUnit(), 1.0f);
    m_Text->SetFontAsset(m_Font.font.Get());
    m_Text->SetShownText(Str("ab").Get());
    EXPECT_EQ(m_Text->GetGlyphPixelsPerUnit(), 1.0f);
    m_Canvas->SetScaleFactor(2.0f);
    EXPECT_EQ(m_Text->GetGlyphPixelsPerUnit(), 2.0f);
    const VornaEngine::TextGenerationSettings scaled = m_Text->BuildGenerationSettings(Vector2{0, 0});
    // The font size stays in canvas units and the canvas scale travels separately in scaleFactor,
    // so size 14 at scale 2 is not turned into 28 here.
    EXPECT_EQ(scaled.fontSize, 14);
    EXPECT_EQ(scaled.scaleFactor, 2.0f);
    Build();
    // Two letters at four vertices each. The generator's own list is longer by its closing four,
    // so the loop below compares only the first 8.
    ASSERT_EQ(m_Vertices->GetVertexCount(), 8);
    // Generated in pixels at twice the size, then halved into canvas units.
    Managed::Ref<VornaEngine::TextGenerator::ListOf<VornaEngine::UIVertex>> generated = m_Text->GetDisplayGenerator()->GetVertexList();
    for (int32_t i = 0; i < 8; ++i)
        EXPECT_EQ(m_Vertices->Positions()[i], (*generated)[i].position * 0.5f) << i;
    m_Canvas->SetScaleFactor(1.0f);

    Managed::Ref<VornaEngine::Font> bitmap = BitmapFont(32);
    m_Text->SetFontAsset(bitmap.Get());
    m_Text->SetTextSize(16);
    // The font's own 32 pixels over the wanted 16 units give 2, whatever the canvas scale is.
    EXPECT_EQ(m_Text->GetGlyphPixelsPerUnit(), 2.0f);
    const VornaEngine::TextGenerationSettings settings = m_Text->BuildGenerationSettings(Vector2{200, 50});
    // A font that is not dynamic gets no size requests: all three sizes are 0 and the wanted size
    // is reached through scaleFactor alone.
    EXPECT_EQ(settings.fontSize, 0);
    EXPECT_EQ(settings.bestFitMinSize, 0);
    EXPECT_EQ(settings.bestFitMaxSize, 0);
    EXPECT_EQ(settings.scaleFactor, 2.0f);
    m_Text->SetTextSize(0);
    // A text size of 0 would mean dividing 32 by 0; the answer is 1 instead.
    EXPECT_EQ(m_Text->GetGlyphPixelsPerUnit(), 1.0f);
    // The text lets go of the bitmap font before it is destroyed, so the closing frame does not
    // build with it.
    m_Text->SetFontAsset(nullptr);
    DestroyBitmapFont();
    Frame();
}

TEST_F(TextTest, AnchorsMapToPivotsRowByRowAndAnyOtherValueToTheLowerLeft)
{
    // Anchors count from the upper left, three to a row, with y falling from 1 to 0. Anchor 5 is
    // the third column of the second row, hence (1, 0.5). The last two entries, for 9 and -1, lie
    // outside the nine anchors.
    const Vector2 expected[] = {{0, 1}, {0.5f, 1}, {1, 1}, {0, 0.5f}, {0.5f, 0.5f}, {1, 0.5f}, {0, 0}, {0.5f, 0}, {1, 0}, {0, 0}, {0, 0}};
    const int32_t anchors[] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, -1};
    for (size_t i = 0; i < 11; ++i)
        EXPECT_EQ(Text::AnchorToPivot(anchors[i]), expected[i]) << anchors[i];
}

TEST_F(TextTest, TheGeneratorsQuadsAreDrawnWithoutItsClosingFourAndMoveTogetherOntoAPixel)
{
    m_Text->SetFontAsset(m_Font.font.Get());
    // Even an empty text makes the generator produce its closing four vertices. They are left out,
    // so nothing is drawn.
    EXPECT_EQ(Build().GetVertexCount(), 0);
    EXPECT_EQ(m_Text->GetDisplayGenerator()->GetVertexList()->GetCount(), 4);
    m_Text->SetShownText(Str("ab").Get());
    EXPECT_EQ(Build().GetVertexCount(), 8);
    // Two letters give 2 x 4 vertices plus the closing four.
    EXPECT_EQ(m_Text->GetDisplayGenerator()->GetVertexList()->GetCount(), 12);
    // Two quads of six indices each; that this equals the generator's 12 vertices is a
    // coincidence.
    EXPECT_EQ(m_Vertices->GetIndexCount(), 12);

    // The anchor point (the rect's lower left corner) 10.3 pixels from the screen's left edge.
    VornaEngine::RectTransform* rect = m_Text->GetOwnRectTransform();
    rect->SetAnchorMin(Vector2{0, 0});
    rect->SetAnchorMax(Vector2{0, 0});
    rect->SetPivot(Vector2{0, 0});
    rect->SetAnchoredPosition(Vector2{10.3f, 20.0f});
    // Anchor 6 is the lower left, the same corner as the pivot, so the point that gets rounded is
    // the anchored position itself.
    m_Text->SetAnchor(6);
    Build();
    // A copy, because the next Build refills the same streams.
    const std::vector<Vector3> loose(m_Vertices->Positions().begin(), m_Vertices->Positions().end());
    NativeCanvas(m_Canvas.Get()).SetPixelPerfect(true);
    Build();
    ASSERT_EQ(size_t(m_Vertices->GetVertexCount()), loose.size());
    for (size_t i = 0; i < loose.size(); ++i)
    {
        // At scale 1 a unit is a pixel, so 10.3 rounds to 10 and every vertex moves by -0.3. The y
        // of 20 is already whole and must not move at all.
        EXPECT_NEAR(m_Vertices->Positions()[int32_t(i)].x - loose[i].x, -0.3f, 1e-4f) << i;
        EXPECT_EQ(m_Vertices->Positions()[int32_t(i)].y, loose[i].y) << i;
    }
    NativeCanvas(m_Canvas.Get()).SetPixelPerfect(false);
    Frame();
}

TEST_F(TextTest, ARebuildNoticeIsIgnoredByTheTextBuildingItsMeshAndRebuildsAnotherAtOnceInTheGraphicPass)
{
    Managed::Ref<TestText> other = MakeWith<TestText>("other", m_Canvas->GetGameObject().Get());
    m_Text->SetFontAsset(m_Font.font.Get());
    other->SetFontAsset(m_Font.font.Get());
    m_Text->SetShownText(Str("first").Get());
    other->SetShownText(Str("second").Get());
    Frame();
    m_Text->populated = other->populated = 0;
    // The notice is raised from inside m_Text's own mesh building, as happens when generating
    // glyphs makes the font rebuild its texture. Only m_Text is marked below, so anything that
    // happens to the other text comes from this notice.
    m_Text->duringSettings = [&] { VornaEngine::Font::InvokeTextureRebuilt_Internal(m_Font.font.Get()); };
    m_Text->MarkGeometryDirty();
    Frame();
    // One build only: had the text answered its own notice, it would have been populated again or
    // left stale.
    EXPECT_EQ(m_Text->populated, 1);
    EXPECT_EQ(other->populated, 1);
    EXPECT_FALSE(m_Text->IsGeometryStale());
    // The other text was rebuilt on the spot, not put in the queue for later.
    EXPECT_EQ(VornaEngine::UI::CanvasRebuildRegistry::GetShared().GraphicQueue().GetCount(), 0);

    // Outside the passes the notice queues the texts instead.
    VornaEngine::Font::InvokeTextureRebuilt_Internal(m_Font.font.Get());
    // The notice only marks the texts here; the count moves on with the next frame.
    EXPECT_EQ(m_Text->populated, 1);
    EXPECT_TRUE(m_Text->IsGeometryStale() && other->IsGeometryStale());
    Frame();
    EXPECT_EQ(m_Text->populated, 2);
}

TEST_F(TextTest, IdealSizesAreMeasuredInCanvasUnitsWithoutDisturbingTheDisplay)
{
    m_Text->SetFontAsset(m_Font.font.Get());
    m_Text->SetShownText(Str("Hello there").Get());
    Frame();
    // Measuring works in the layout generator. The display generator's vertex count is kept here
    // to show later that measuring left it alone.
    const int32_t shown = m_Text->GetDisplayGenerator()->GetVertexCount();
    const float width = m_Text->GetIdealWidth();
    EXPECT_GT(width, 40.0f);
    // Being under the rectangle's 200 units also means the text fits on one line, which oneLine
    // below relies on.
    EXPECT_LT(width, 200.0f);
    EXPECT_GT(m_Text->GetIdealHeight(), 10.0f);
    // A rect narrower than the text wraps it onto more lines.
    const float oneLine = m_Text->GetIdealHeight();
    m_Text->GetOwnRectTransform()->SetSizeDelta(Vector2{width / 2.0f, 50});
    // Two lines are about twice as high as one, so 1.5 separates wrapped from unwrapped without
    // depending on the exact line height.
    EXPECT_GT(m_Text->GetIdealHeight(), oneLine * 1.5f);
    EXPECT_EQ(m_Text->GetDisplayGenerator()->GetVertexCount(), shown);
    // At twice the scale the text is measured in twice the pixels, then halved.
    m_Canvas->SetScaleFactor(2.0f);
    const float scaled = m_Text->GetIdealWidth();
    // The extents belong to the measurement made by GetIdealWidth just above, so that call has to
    // come first.
    EXPECT_EQ(scaled, m_Text->GetLayoutGenerator()->GetRectExtents().width / 2.0f);
    // Glyphs measured at double the pixels need not halve to exactly the same widths, hence the
    // tolerance of 3 units.
    EXPECT_NEAR(scaled, width, 3.0f);
    m_Canvas->SetScaleFactor(1.0f);
    EXPECT_EQ(m_Text->GetMinimumWidth(), 0.0f);
    EXPECT_EQ(m_Text->GetGrowHeight(), -1.0f);
}
