// The label over the test bitmap font (8 × 10 glyphs drawn 1 right and 2 down of the pen, "a"
// and "b" advancing 10, " " 5, "W" 30; size 16) and over DejaVu Sans: setters, processing with
// the overflow methods, the text engine settings it loads, its vertex tables with effects and
// pivot offsets, sizing, hit tests and the rebuilt-texture handler.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/UIToolkit/UI/DejaVuTestFont.h"
#include "Tests/UIToolkit/UI/XeloTextTestFont.h"
#include "UIToolkit/Internal/EventDelegate.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UIRoot.h"

using Managed::Ref;
using VornaEngine::Color32;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

namespace UILabelTests
{
// The listener needs an assembly of its own, because the class registration below names the
// assembly that its class belongs to.
VORNA_DECLARE_ASSEMBLY(UILabelTestAssembly)
VORNA_ASSEMBLY(UILabelTestAssembly, "UILabelTests.dll")

inline std::vector<int32_t>& FillStarts()
{
    // One list serves the static callback and the tests, since a static method has no instance to
    // store into. It outlives a test, so TearDown has to empty it.
    static std::vector<int32_t> s_Starts;
    return s_Starts;
}

// Stands in for user code hooked to a label's afterFill. It keeps only the start index of each
// call, in call order, so a test can check both how often the callback ran and where it was told
// to begin.
class FillListener : public System::Object
{
    VORNA_CLASS(FillListener, System::Object)
public:
    static void Filled(UIWidget*, int32_t start, GrowList<Vector3>*, GrowList<Vector2>*, GrowList<Color32>*) { FillStarts().push_back(start); }
};
}

// Listen finds the callback through FindMethod("Filled"), so the method must be registered here
// and under the same name as in that string.
VORNA_CLASS_BEGIN(UILabelTests::FillListener, "UILabelTests", "FillListener", UILabelTests::UILabelTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Filled);
VORNA_CLASS_END

namespace UILabelTests
{
// Fixture whose labels share one bitmap font and one geometry buffer. Many tests write fields such
// as width, pivot or text directly to avoid what the setters do besides, then call the step under
// test themselves.
class UILabelTest : public XeloTextScene
{
protected:
    // The recorded starts are emptied here because they are static: left alone, they would show up
    // in the next test's comparison.
    void TearDown() override
    {
        UILabelTests::FillStarts().clear();
        XeloTextScene::TearDown();
    }
    // A started label of that size on the bitmap font under the scene panel.
    Ref<UILabel> MakeLabel(const char16_t* text, int32_t w, int32_t h, UIWidget::Pivot pivot = UIWidget::Pivot::TopLeft, UIFont* font = nullptr)
    {
        // The order matters: font, pivot and size are in place before SetText, which refreshes the
        // text at once and so already lays it out with them. Start is called by hand at the end. A
        // null font means the fixture's shared one.
        Ref<UILabel> label = MakeObject("label", ScenePanel().GetGameObject().Get())->AddComponentOfType<UILabel>();
        label->SetBitmapFont(font != nullptr ? font : Font());
        label->SetPivotNoMove(pivot);
        label->width = w;
        label->height = h;
        label->SetText(Str(text).Get());
        label->Start();
        return label;
    }
    // Made on first use and then kept for the test, so each label built without a font of its own
    // holds the same object. The tests that compare font identity or mark the font as changed rely
    // on that.
    UIFont* Font()
    {
        if (!m_Font)
            m_Font = MakeBitmapFont();
        return m_Font.Get();
    }
    // The delegate gets a null target because Filled is static. Assigning it to afterFill replaces
    // whatever handler the label had.
    static void Listen(UILabel& label)
    {
        label.afterFill = Managed::Cast<UIWidget::FillHandler>(System::MulticastDelegate::Create(
            UIWidget::FillHandler::StaticClass(), nullptr, *UILabelTests::FillListener::StaticClass().FindMethod("Filled")).Get());
    }
    // Corners run from (x0, y0) up to (x0, y1), across to (x1, y1) and down again. Y is negative
    // below the label's top, so y0 is the lower edge. The argument first is a vertex index, so the
    // second quad is 4, not 1. Only x and y are compared.
    static void ExpectQuad(SpriteGeometry& g, int32_t first, float x0, float y0, float x1, float y1, const char* what)
    {
        const Vector3 expected[4] = {{x0, y0, 0.0f}, {x0, y1, 0.0f}, {x1, y1, 0.0f}, {x1, y0, 0.0f}};
        for (int32_t i = 0; i < 4; ++i)
        {
            EXPECT_FLOAT_EQ(expected[i].x, g.V(first + i).x) << what << " corner " << i;
            EXPECT_FLOAT_EQ(expected[i].y, g.V(first + i).y) << what << " corner " << i;
        }
    }
    // Clearing first makes the vertex counts and the start indices passed to afterFill count from
    // zero for each fill.
    void Fill(UILabel& label)
    {
        m_Geometry.Clear();
        label.FillGeometry(m_Geometry.verts.Get(), m_Geometry.uvs.Get(), m_Geometry.cols.Get());
    }
    static bool SameColor(Color32 a, Color32 b) { return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a; }

    Ref<UIFont> m_Font;
    SpriteGeometry m_Geometry;
};

TEST_F(UILabelTest, SettersClampStoreAndOnlyAChangeMarksTheText)
{
    // Starting from an empty text makes the null below the no-change case: null counts as empty
    // here.
    Ref<UILabel> label = MakeLabel(u"", 100, 20);
    EXPECT_EQ(u"", Units(label->GetText().Get()));
    // Reset by hand before a setter, so a true flag afterwards can only come from that setter.
    label->needsLayout = false;
    label->SetText(nullptr);
    EXPECT_FALSE(label->needsLayout) << "null on an empty text changes nothing";
    EXPECT_EQ(u"", Units(label->GetText().Get()));
    // The flag alone could not tell a refreshed text from an ignored one, as both leave it false.
    // The check of layoutText below shows that the layout did run.
    label->SetText(Str(u"ab").Get());
    EXPECT_FALSE(label->needsLayout) << "a change refreshes the text at once";
    EXPECT_EQ(u"ab", Units(label->layoutText.Get()));
    label->SetText(nullptr);
    EXPECT_EQ(u"", Units(label->GetText().Get()));

    struct SizeCase
    {
        int32_t set, stored;
    };
    // Sizes are held within 0 to 256. The loop ends on 40 rather than 16, so the later checks of
    // the default size can tell the label's own size from the bitmap font's 16.
    for (const SizeCase& c : {SizeCase{300, 256}, SizeCase{-5, 0}, SizeCase{40, 40}})
    {
        label->SetFontSize(c.set);
        EXPECT_EQ(c.stored, label->fontSize) << c.set;
    }
    label->SetMaxLineCount(-3);
    EXPECT_EQ(0, label->maxLineCount);
    // Single line is expressed as a line limit of 1, in the same field that SetMaxLineCount
    // writes, where 0 is the lowest value kept.
    label->SetMultiLine(false);
    EXPECT_EQ(1, label->maxLineCount);
    EXPECT_FALSE(label->GetMultiLine());
    // Passing false does not choose another overflow method: the label stays in ShrinkContent.
    // Tests that need another mode use SetOverflowMethod.
    label->SetShrinkToFit(false);
    EXPECT_EQ(UILabel::ShrinkContent, label->overflowMethod);
    EXPECT_TRUE(label->GetShrinkToFit());

    label->needsLayout = false;
    // The tint is visible only through an effect, so it is stored without a mark. Switching the
    // effect on is what asks for a new layout.
    label->SetEffectTint(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_FALSE(label->needsLayout) << "no effect: the tint does not mark";
    label->SetEffectKind(UILabel::Shadow);
    EXPECT_TRUE(label->needsLayout);

    // Each font setter clears the other font.
    DejaVuTestFont dejaVu;
    ASSERT_TRUE(dejaVu.Make());
    label->SetEffectiveDynamicFont(dejaVu.font.Get());
    EXPECT_FALSE(label->bitmapFont);
    EXPECT_EQ(dejaVu.font.Get(), label->activeFont.Get());
    // With a dynamic font the default size is the label's own fontSize; with a bitmap font, below,
    // it is the size of the font.
    EXPECT_EQ(label->fontSize, label->GetDefaultFontSize());
    label->SetAnyFont(Font());
    EXPECT_FALSE(label->dynamicFont);
    EXPECT_EQ(16, label->GetDefaultFontSize());
    label->SetEnabled(false);
    dejaVu.Destroy();
}

// An equal text (null equal only to null) does nothing at all; any other text resizes the
// collider, and only an actual change of the stored text rebuilds.
TEST_F(UILabelTest, TheTextSetterRebuildsOnlyOnAChangeAndResizesTheColliderUnlessTheTextIsEqual)
{
    Ref<UILabel> label = MakeLabel(u"", 40, 20);
    Ref<VornaEngine::BoxCollider> box = label->GetGameObject()->AddComponentOfType<VornaEngine::BoxCollider>();
    label->resizeColliderWithSize = true;
    struct Case
    {
        const char16_t* stored;
        const char16_t* set;
        const char16_t* after;
        bool rebuilt, resized;
    };
    // Two rows show equality and change apart: null set to "" is not equal, so the collider is
    // resized, but the stored text stays null and nothing is rebuilt. "ab" set to null stores ""
    // instead, which is a change and does both.
    const Case cases[] = {
        {u"ab", u"ab", u"ab", false, false}, {u"", u"", u"", false, false},      {nullptr, nullptr, nullptr, false, false},
        {nullptr, u"", nullptr, false, true}, {u"", nullptr, u"", false, true},   {u"ab", nullptr, u"", true, true},
        {u"ab", u"", u"", true, true},        {u"ab", u"cd", u"cd", true, true}, {nullptr, u"ab", u"ab", true, true},
    };
    auto text = [](const char16_t* t) { return t == nullptr ? Ref<System::String>() : Str(t); };
    for (const Case& c : cases)
    {
        // Spells null out in the failure message, where it would otherwise look the same as an
        // empty text.
        const std::string what = System::String::ToUTF8(text(c.stored).Get()) + (c.stored ? "" : "null") + " -> " +
                                 System::String::ToUTF8(text(c.set).Get()) + (c.set ? "" : "null");
        // Written to the field because the setter would not store null over an existing text, and
        // because this leaves the flag and the collider for the next lines to set up.
        label->text = text(c.stored);
        label->geometryStale = false;
        // A width of 1 is the marker for "not touched", as a resize gives the collider the label's
        // width of 40.
        box->SetSize(Vector3{1.0f, 1.0f, 1.0f});
        label->SetText(text(c.set).Get());
        EXPECT_EQ(c.after == nullptr, label->GetText().Get() == nullptr) << what;
        if (c.after != nullptr)
        {
            EXPECT_EQ(std::u16string(c.after), Units(label->GetText().Get()));
        }
        EXPECT_EQ(c.rebuilt, label->geometryStale) << what;
        EXPECT_EQ(c.resized ? 40.0f : 1.0f, box->GetSize().x) << what;
    }
    // Without the resize switch a change leaves the collider alone.
    label->resizeColliderWithSize = false;
    box->SetSize(Vector3{1.0f, 1.0f, 1.0f});
    label->SetText(Str(u"ef").Get());
    EXPECT_EQ(1.0f, box->GetSize().x);
}

// Sizes go down by two from the font's size, and the scale is the size reached divided by that
// font size. "aaaa" is 40 wide at 16, 35 at 14 and 30 at 12, so it stops at 12 / 16 = 0.75. Ten W
// are 300 wide at 16 and still 37.5 at 2, the last size tried from an even start.
TEST_F(UILabelTest, ShrinkingTriesEverySecondSizeAndStopsAtTheFirstThatFits)
{
    struct Case
    {
        const char16_t* text;
        int32_t fontSize;
        float scale;
        const char* what;
    };
    // "aaaa" is 40 wide at 16 and fits the 30 pixels at 12; the W row fits nowhere.
    const Case cases[] = {
        {u"aaaa", 16, 0.75f, "fits at 12"},
        {u"WWWWWWWWWW", 16, 2.0f / 16.0f, "16, 14, ... 4, 2"},
        {u"WWWWWWWWWW", 15, 1.0f / 15.0f, "15, 13, ... 3, 1"},
    };
    for (const Case& c : cases)
    {
        Ref<UIFont> font = MakeBitmapFont();
        // Both sizes are set to the case's value so that a scale of 1 means exactly that size. An
        // odd one is included because steps of two then end at 1 instead of 2.
        font->SetDefaultSize(c.fontSize);
        font->fontData->glyphSize = c.fontSize;
        Ref<UILabel> label = MakeLabel(c.text, 30, 16, UIWidget::Pivot::TopLeft, font.Get());
        // Set directly: the setter would also size a shrinking label to its text.
        label->maxLineCount = 1;
        // Called explicitly, because writing maxLineCount directly does not refresh the text as a
        // setter would.
        label->RebuildLayout();
        EXPECT_FLOAT_EQ(c.scale, label->scale) << c.what;
        // Shrinking shows only in the scale: printedFontSize stays at the full size.
        EXPECT_EQ(c.fontSize, label->printedFontSize) << c.what;
    }
}

// The scale is a ratio to the font's size, so a size of zero must not reach it as a divisor. The
// label then has an empty wrapped text, a finite scale in the shared settings and no vertices.
TEST_F(UILabelTest, ABitmapFontWithoutASizePrintsNothingAndKeepsAFiniteScale)
{
    Ref<UIFont> font = MakeBitmapFont();
    font->fontData->glyphSize = 0;
    Ref<UILabel> label = MakeLabel(u"ab", 100, 20, UIWidget::Pivot::TopLeft, font.Get());
    EXPECT_EQ(u"", Units(label->GetWrappedText().Get()));
    label->ApplyTextSettings();
    EXPECT_TRUE(std::isfinite(XeloText::settings.fontScale));
    Fill(*label);
    EXPECT_EQ(0, m_Geometry.Count());
}

TEST_F(UILabelTest, GrowModesSizeTheWidgetToThePrintedTextMadeEven)
{
    // "aaa" with 3.7 between characters measures 37.4; 4 between lines makes lines 20 high.
    Ref<UILabel> label = MakeLabel(u"aaa", 10, 10);
    label->SetUseFractionalSpacing(true);
    label->SetFractionalSpacingX(3.7f);
    label->SetFractionalSpacingY(4.0f);
    label->SetOverflowMethod(UILabel::GrowBoth);
    label->RebuildLayout();
    // Spacing counts between characters but not after the last: 3 × 10 + 2 × 3.7 = 37.4, then up
    // to the even 38. Line spacing counts even for a single line: 16 + 4 = 20.
    EXPECT_NEAR(37.4f, label->measuredSize.x, 1e-4f);
    EXPECT_EQ(38, label->width);
    EXPECT_EQ(20, label->height);
    // In GrowBoth the text decides both sizes, and both anchor getters answer true. GrowHeight
    // below leaves the width alone and the horizontal one answers false.
    EXPECT_TRUE(label->GetHasHorizontalAnchor());
    EXPECT_TRUE(label->GetHasVerticalAnchor());

    label->SetOverflowMethod(UILabel::GrowHeight);
    // Two characters take 10 + 3.7 + 10 = 23.7 of the 30, and a third would need 37.4, so the last
    // "a" goes to a second line.
    label->width = 30;
    label->RebuildLayout();
    EXPECT_EQ(30, label->width);
    EXPECT_EQ(40, label->height) << "wrapped onto two lines of 20";
    EXPECT_FALSE(label->GetHasHorizontalAnchor());

    // AdoptPrintedSize: "aaaaa" with 0.25 and 3 measures 51 x 19 and becomes 52 x 20.
    label->SetFractionalSpacingX(0.25f);
    label->SetFractionalSpacingY(3.0f);
    label->SetText(Str(u"aaaaa").Get());
    // Measures the text on one line, although the label wrapped at 30 before: 5 × 10 + 4 × 0.25 =
    // 51 wide and 16 + 3 = 19 high, each made even. The width changes here even in GrowHeight.
    label->AdoptPrintedSize();
    EXPECT_FLOAT_EQ(51.0f, label->measuredSize.x);
    EXPECT_FLOAT_EQ(19.0f, label->measuredSize.y);
    EXPECT_EQ(52, label->width);
    EXPECT_EQ(20, label->height);
}

TEST_F(UILabelTest, SnapToPixelsNeverShrinksAGrowHeightLabel)
{
    Ref<UILabel> label = MakeLabel(u"ab", 80, 40);
    label->SetOverflowMethod(UILabel::GrowHeight);
    // Each coordinate goes to the nearest whole number, z included: 3.4 to 3, 2.6 to 3 and 0.2 to
    // 0.
    label->GetCachedTransform()->SetLocalPosition(Vector3{3.4f, 2.6f, 0.2f});
    label->SnapToPixels();
    EXPECT_EQ(80, label->width) << "the text is narrower";
    EXPECT_EQ(40, label->height) << "the text is lower";
    const Vector3 p = label->GetCachedTransform()->GetLocalPosition();
    EXPECT_EQ((Vector3{3.0f, 3.0f, 0.0f}), p);

    label->SetText(Str(u"ab ab").Get());
    // Set after SetText, which refreshes the layout and would size a grow-height label itself. "ab
    // ab" is 45 wide, so at 20 it breaks at the space, and the height has to rise from 2 to 32.
    label->width = 20;
    label->height = 2;
    label->SnapToPixels();
    EXPECT_EQ(20, label->width) << "a grow-height label keeps its width";
    EXPECT_EQ(32, label->height) << "two lines of 16";
}

TEST_F(UILabelTest, TextSettingsFollowThePivotAndAReplacementChainEndingInADynamicFont)
{
    struct Case
    {
        UIWidget::Pivot pivot;
        int32_t alignment;
    };
    Ref<UILabel> label = MakeLabel(u"ab", 100, 20);
    // While no alignment is chosen, only the horizontal part of the pivot matters: Top and Center
    // both give centred text.
    for (const Case& c : {Case{UIWidget::Pivot::BottomRight, XeloText::Right}, Case{UIWidget::Pivot::Top, XeloText::Center},
                          Case{UIWidget::Pivot::Left, XeloText::Left}, Case{UIWidget::Pivot::Center, XeloText::Center}})
    {
        label->pivot = c.pivot;
        label->ApplyTextSettings();
        EXPECT_EQ(c.alignment, XeloText::settings.alignment) << int32_t(c.pivot);
    }
    // The pivot is still Center from the last case, so this shows that an explicit alignment wins
    // over the one taken from the pivot.
    label->SetAlignment(XeloText::Justified);
    label->ApplyTextSettings();
    EXPECT_EQ(XeloText::Justified, XeloText::settings.alignment);
    EXPECT_EQ(Font(), XeloText::settings.bitmapFont.Get());

    DejaVuTestFont dejaVu;
    ASSERT_TRUE(dejaVu.Make());
    Ref<UIFont> wrapper = MakeObject("dynamic")->AddComponentOfType<UIFont>();
    wrapper->SetDynamicFont(dejaVu.font.Get());
    Ref<UIFont> outer = MakeObject("outer")->AddComponentOfType<UIFont>();
    // The label's font only points to the wrapper, which holds the dynamic font. The settings must
    // receive the font at the end of the chain and no bitmap font, or the engine would have two
    // sources of glyphs.
    outer->SetReplacement(wrapper.Get());
    label->SetBitmapFont(outer.Get());
    label->ApplyTextSettings();
    EXPECT_EQ(nullptr, XeloText::settings.bitmapFont.Get());
    EXPECT_EQ(dejaVu.font.Get(), XeloText::settings.dynamicFont.Get());
    // The label is disabled and the shared settings reset before the font is destroyed, since both
    // still refer to it.
    label->SetEnabled(false);
    XeloText::ResetSettings();
    dejaVu.Destroy();
}

TEST_F(UILabelTest, GlyphQuadsMoveByThePivotAndEffectsCopyThemBehind)
{
    // Top left: the printed block starts at the widget's corner.
    Ref<UILabel> label = MakeLabel(u"a", 100, 20);
    // The glyph is 8 × 10, drawn 1 right and 2 down of the pen, which starts at the corner (0, 0):
    // x from 1 to 9 and y from -12 to -2.
    Fill(*label);
    ASSERT_EQ(4, m_Geometry.Count());
    ExpectQuad(m_Geometry, 0, 1, -12, 9, -2, "top left");

    struct PivotCase
    {
        UIWidget::Pivot pivot;
        float dx, dy;
    };
    // fx = -width * px; fy = height * (1 - py) + (16 - height) * (1 - py) = 16 (1 - py); the
    // pivot's automatic alignment also moves the line by 45 (centred) or 90 (right) in the box.
    for (const PivotCase& c : {PivotCase{UIWidget::Pivot::Center, -50 + 45, 8}, PivotCase{UIWidget::Pivot::BottomRight, -100 + 90, 16},
                               PivotCase{UIWidget::Pivot::Top, -50 + 45, 0}})
    {
        label->pivot = c.pivot;
        m_Geometry.Clear();
        label->FillGeometry(m_Geometry.verts.Get(), m_Geometry.uvs.Get(), m_Geometry.cols.Get());
        ExpectQuad(m_Geometry, 0, 1 + c.dx, -12 + c.dy, 9 + c.dx, -2 + c.dy, "pivot");
    }

    label->pivot = UIWidget::Pivot::TopLeft;
    label->SetEffectKind(UILabel::Shadow);
    label->SetEffectTint(VornaEngine::Color{1.0f, 0.0f, 0.0f, 1.0f});
    Listen(*label);
    Fill(*label);
    // One pass doubles the four vertices. The shifted, tinted copy comes first and the glyph last,
    // so the glyph is drawn over its shadow.
    ASSERT_EQ(8, m_Geometry.Count());
    ExpectQuad(m_Geometry, 0, 2, -13, 10, -3, "shadow moved (1, -1)");
    ExpectQuad(m_Geometry, 4, 1, -12, 9, -2, "the glyph on top");
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(SameColor(Color32{255, 0, 0, 255}, m_Geometry.C(i))) << i;
        EXPECT_TRUE(SameColor(Color32{255, 255, 255, 255}, m_Geometry.C(4 + i))) << i;
        // The copy samples the same part of the texture; only position and colour differ.
        EXPECT_FLOAT_EQ(m_Geometry.U(i).x, m_Geometry.U(4 + i).x);
    }
    EXPECT_EQ((std::vector<int32_t>{0}), UILabelTests::FillStarts());

    // Outline: four passes, each over the glyphs the previous one appended.
    struct OutlineCase
    {
        int32_t kind, vertices, lastPassStart;
    };
    // Each pass adds four vertices: 4 + 4 × 4 = 20 for Outline and 4 + 8 × 4 = 36 for
    // OutlineEight. The callback runs once, after the passes, and receives the start of the last
    // one, 12 or 28. The single shadow pass above therefore gave 0.
    for (const OutlineCase& c : {OutlineCase{UILabel::Outline, 20, 12}, OutlineCase{UILabel::OutlineEight, 36, 28}})
    {
        UILabelTests::FillStarts().clear();
        label->SetEffectKind(c.kind);
        Fill(*label);
        ASSERT_EQ(c.vertices, m_Geometry.Count());
        ExpectQuad(m_Geometry, 0, 2, -13, 10, -3, "first pass (x, -y)");
        ExpectQuad(m_Geometry, 4, 0, -11, 8, -1, "second pass (-x, y)");
        ExpectQuad(m_Geometry, 8, 2, -11, 10, -1, "third pass (x, y)");
        ExpectQuad(m_Geometry, 12, 0, -13, 8, -3, "fourth pass (-x, -y)");
        ExpectQuad(m_Geometry, c.vertices - 4, 1, -12, 9, -2, "the glyph last");
        EXPECT_EQ((std::vector<int32_t>{c.lastPassStart}), UILabelTests::FillStarts());
    }
    // These read the fill left by the last case, so OutlineEight has to stay last in the list. Its
    // first four passes are the same as Outline's.
    ExpectQuad(m_Geometry, 16, 0, -12, 8, -2, "fifth pass (-x, 0)");
    ExpectQuad(m_Geometry, 28, 1, -13, 9, -3, "eighth pass (0, -y)");
}

TEST_F(UILabelTest, AHalfTransparentGlyphGivesItsEffectCopyTheSameShareOfTheTintsAlpha)
{
    // The alpha symbol 80 makes the glyph's alpha byte 128.
    Ref<UILabel> label = MakeLabel(u"[80]a", 100, 20);
    label->SetEffectKind(UILabel::Shadow);
    label->SetEffectTint(VornaEngine::Color{0.0f, 1.0f, 0.0f, 1.0f});
    Fill(*label);
    ASSERT_EQ(8, m_Geometry.Count());
    ASSERT_EQ(128, m_Geometry.C(4).a);
    // The tint's alpha is multiplied by the glyph's: 1.0 × 128 / 255 = 0.502, which is stored as
    // 128 again. Without this, a fading glyph would keep a solid shadow.
    const Color32 expected = Color32::FromColor(VornaEngine::Color{0.0f, 1.0f, 0.0f, 128.0f / 255.0f});
    EXPECT_TRUE(SameColor(expected, m_Geometry.C(0)));
    EXPECT_NEAR(0.502f, float(m_Geometry.C(0).a) / 255.0f, 0.002f);
}

TEST_F(UILabelTest, APackedFontDrawsNoEffectAndCallsNoFillCallback)
{
    // A packed font draws from its own material, never from an atlas.
    Ref<UIFont> packed = MakeBitmapFont(false);
    packed->SetAtlas(nullptr);
    packed->SetMaterial(UIToolkitSpriteFixtures::MakeMaterial("Vorna/UI Packed", UIToolkitSpriteFixtures::MakeTexture(128, 128).Get()).Get());
    // The test depends on this: with an ordinary font the same effect would give 36 vertices and
    // one callback.
    ASSERT_TRUE(packed->GetUsesPackedShader());
    Ref<UILabel> label = MakeLabel(u"a", 100, 20, UIWidget::Pivot::TopLeft, packed.Get());
    label->SetEffectKind(UILabel::OutlineEight);
    Listen(*label);
    Fill(*label);
    EXPECT_EQ(4, m_Geometry.Count());
    EXPECT_TRUE(UILabelTests::FillStarts().empty());
}

TEST_F(UILabelTest, CharactersWordsLinksAndCaretMoves)
{
    Ref<UILabel> label = MakeLabel(u"ab ab", 200, 20);
    // Boxes when precise: inside the second "a" (pen 25, drawn 26..34).
    EXPECT_EQ(3, label->GetCharacterAtPosition(Vector2{28.0f, -6.0f}, true));
    // The nearest boundary otherwise: 24 lies nearest to the boundary after the space.
    EXPECT_EQ(3, label->GetCharacterAtPosition(Vector2{24.0f, -8.0f}, false));
    EXPECT_EQ(0, label->tempVertices->size) << "the scratch lists are emptied";
    // Going from local to world and back must find the same character as the local query above.
    const Vector3 world = label->GetCachedTransform()->TransformPoint(Vector3{28.0f, -6.0f, 0.0f});
    EXPECT_EQ(3, label->GetCharacterAtWorldPosition(world, true));

    struct WordCase
    {
        int32_t index;
        const char16_t* word;
    };
    // Indices count the raw text, codes included. Index 5 is the "b" inside the opening code, yet
    // the word comes back without codes; 16 starts "three", whose full stop is dropped. The space
    // at 3, a negative index and one past the end give no word.
    label->SetText(Str(u"one [b]two[/b], three.").Get());
    for (const WordCase& c : {WordCase{0, u"one"}, WordCase{5, u"two"}, WordCase{16, u"three"}, WordCase{-1, u"(null)"},
                              WordCase{40, u"(null)"}, WordCase{3, u"(null)"}})
        EXPECT_EQ(c.word, Units(label->WordAtCharacterIndex(c.index).Get())) << c.index;

    label->SetText(Str(u"see [url=https://example.org]this[/url] now").Get());
    struct LinkCase
    {
        int32_t index;
        const char16_t* target;
    };
    // Index 4 is the opening bracket of the link code and 30 is in the shown word, so both belong
    // to the link. Index 40 is already in "now", after the closing code.
    for (const LinkCase& c : {LinkCase{4, u"https://example.org"}, LinkCase{30, u"https://example.org"}, LinkCase{40, u"(null)"},
                              LinkCase{1, u"(null)"}, LinkCase{-1, u"(null)"}})
        EXPECT_EQ(c.target, Units(label->LinkAtCharacterIndex(c.index).Get())) << c.index;
    label->SetText(Str(u"[url=]").Get());
    EXPECT_EQ(u"(null)", Units(label->LinkAtCharacterIndex(0).Get())) << "fewer than 7 characters";

    label->SetText(Str(u"abababab").Get());
    struct CaretCase
    {
        int32_t key, index;
    };
    // The caret starts at 5 in a text of 8 characters on one line. Keys 273 and 278 give the
    // start, 274 and 279 the end, and 97 leaves the index as it was.
    for (const CaretCase& c : {CaretCase{273, 0}, CaretCase{278, 0}, CaretCase{274, 8}, CaretCase{279, 8}, CaretCase{97, 5}})
        EXPECT_EQ(c.index, label->CaretIndexAfterKey(5, c.key)) << c.key;
}

TEST_F(UILabelTest, OverlayFittingAndWrappingUseTheLabelsSettings)
{
    Ref<UILabel> label = MakeLabel(u"ab", 25, 40);
    Ref<UIGeometryBuffer> caret = Managed::New<UIGeometryBuffer>();
    Ref<UIGeometryBuffer> highlight = Managed::New<UIGeometryBuffer>();
    // The inherited alpha fades the overlay too: 1.0 × 0.5 × 255 = 127.5, stored as 127 in the
    // highlight's colour.
    label->chainAlpha = 0.5f;
    label->BuildOverlay(0, 2, caret.Get(), highlight.Get(), VornaEngine::Color{1, 1, 1, 1}, VornaEngine::Color{0, 0, 1, 1});
    ASSERT_GT(caret->verts->size, 0);
    ASSERT_GT(highlight->verts->size, 0);
    // The three lists of a buffer run in parallel, so each vertex needs its own uv and colour.
    EXPECT_EQ(caret->verts->size, caret->cols->size);
    EXPECT_EQ(highlight->verts->size, highlight->uvs->size);
    EXPECT_EQ(127, (*highlight->cols)[0].a);
    EXPECT_EQ(255, (*highlight->cols)[0].b);
    EXPECT_FLOAT_EQ(0.5f, (*caret->uvs)[0].x);

    // The result is how many characters to skip at the front: three would take 30 of the 25
    // pixels, two take 20, so two of the four are skipped.
    EXPECT_EQ(2, label->FitOffset(Str(u"abab").Get())) << "the last 20 pixels fit 25";
    // Codes and symbols are off for the measurement: ":)" is two glyphless characters here, not
    // the 16-pixel symbol, so the text still fits. An empty text needs no offset.
    label->SetEncoding(true);
    label->SetSymbolStyle(XeloText::Normal);
    // With symbols on, the text would measure 10 + 16 + 16 = 42 and need an offset. The switches
    // set just above must not reach this measurement.
    EXPECT_EQ(0, label->FitOffset(Str(u"a:):)").Get()));
    EXPECT_EQ(0, label->FitOffset(Str(u"").Get()));
    EXPECT_TRUE(XeloText::settings.bitmapFont == nullptr && XeloText::settings.dynamicFont == nullptr) << "the fonts are let go";
    Ref<System::String> wrapped;
    // The space at the break becomes the newline. Below, three words need three lines at this
    // width, while a height of 16 has room for one.
    EXPECT_TRUE(label->Wrap(Str(u"ab ab").Get(), wrapped));
    EXPECT_EQ(u"ab\nab", Units(wrapped.Get()));
    EXPECT_FALSE(label->WrapWithHeight(Str(u"ab ab ab").Get(), wrapped, 16));
}

TEST_F(UILabelTest, ABareCaretIsOneFlatQuadWithoutHighlightAndAFontlessLabelLeavesBothBuffersEmpty)
{
    Ref<UILabel> label = MakeLabel(u"ab", 25, 40);
    Ref<UIGeometryBuffer> caret = Managed::New<UIGeometryBuffer>();
    Ref<UIGeometryBuffer> highlight = Managed::New<UIGeometryBuffer>();
    // Start and end are equal, so nothing is selected and only the caret's quad is written.
    label->BuildOverlay(1, 1, caret.Get(), highlight.Get(), VornaEngine::Color{1, 0, 0, 1}, VornaEngine::Color{0, 0, 1, 1});
    ASSERT_EQ(4, caret->verts->size);
    EXPECT_EQ(0, highlight->verts->size);
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_FLOAT_EQ(0.5f, (*caret->uvs)[i].x);
        EXPECT_FLOAT_EQ(0.5f, (*caret->uvs)[i].y);
        EXPECT_EQ(255, (*caret->cols)[i].r);
    }
    // A selection of both characters: its quads go to the highlight, every one on the flat point.
    label->BuildOverlay(0, 2, caret.Get(), highlight.Get(), VornaEngine::Color{1, 0, 0, 1}, VornaEngine::Color{0, 0, 1, 1});
    // The number of quads is left open; what must hold is that the highlight consists of whole
    // quads.
    ASSERT_GE(highlight->verts->size, 4);
    EXPECT_EQ(0, highlight->verts->size % 4);
    for (int32_t i = 0; i < highlight->uvs->size; ++i)
        EXPECT_FLOAT_EQ(0.5f, (*highlight->uvs)[i].y);

    label->SetBitmapFont(nullptr);
    // Both buffers still hold quads from the call before, so the zero counts show that they are
    // emptied even when there is no font to build from.
    label->BuildOverlay(0, 2, caret.Get(), highlight.Get(), VornaEngine::Color{1, 0, 0, 1}, VornaEngine::Color{0, 0, 1, 1});
    EXPECT_EQ(0, caret->verts->size);
    EXPECT_EQ(0, highlight->verts->size);
}

TEST_F(UILabelTest, ARebuiltDynamicTextureMarksOnlyTheLabelsOfThatFont)
{
    DejaVuTestFont dejaVu;
    ASSERT_TRUE(dejaVu.Make());
    Ref<UILabel> dynamic = MakeLabel(u"ab", 100, 20);
    dynamic->SetEffectiveDynamicFont(dejaVu.font.Get());
    Ref<UILabel> bitmap = MakeLabel(u"ab", 100, 20);
    ASSERT_TRUE(UILabel::rebuildHandlerRegistered);
    // Read after two labels have started, so an equal count after the third shows that starting a
    // label adds no further handler.
    const int32_t handlers = VornaEngine::Font::s_TextureRebuiltHandlers->GetInvocationCount();
    Ref<UILabel> third = MakeLabel(u"ab", 100, 20);
    EXPECT_EQ(handlers, VornaEngine::Font::s_TextureRebuiltHandlers->GetInvocationCount()) << "added once for all labels";

    // Laying both out clears their flags, so a mark seen after the event comes from the event.
    dynamic->RebuildLayout();
    bitmap->RebuildLayout();
    VornaEngine::Font::InvokeTextureRebuilt_Internal(dejaVu.font.Get());
    EXPECT_TRUE(dynamic->needsLayout);
    EXPECT_FALSE(bitmap->needsLayout);
    // The list of draw calls gathered while handling the event is empty again afterwards.
    EXPECT_EQ(0, UILabel::rebuiltDrawCalls->size);

    // Resuming from a pause rebuilds a dynamic label's geometry only.
    dynamic->geometryStale = bitmap->geometryStale = false;
    // False means that the application resumes. Both flags were just cleared, so a stale geometry
    // comes from these calls.
    dynamic->OnApplicationPause(false);
    bitmap->OnApplicationPause(false);
    dynamic->OnApplicationPause(true);
    EXPECT_TRUE(dynamic->geometryStale);
    EXPECT_FALSE(bitmap->geometryStale);
    // A disabled label leaves the shared list, so it is out of that list before its font is
    // destroyed.
    dynamic->SetEnabled(false);
    EXPECT_FALSE(UILabel::labelList->Contains(dynamic));
    dejaVu.Destroy();
}

TEST_F(UILabelTest, ACrispDynamicLabelReprocessesWhenTheRootsDensityChanges)
{
    DejaVuTestFont dejaVu;
    ASSERT_TRUE(dejaVu.Make());
    Ref<VornaEngine::GameObject> rootObject = MakeObject("root");
    Ref<UIRoot> root = rootObject->AddComponentOfType<UIRoot>();
    // The label lies under this root, whose height limit is half the screen's: the density is 1/2
    // here and 1/4 after the second change.
    root->maximumHeight = UIToolkitUITest::kScreenHeight / 2;
    Ref<UILabel> label = MakeObject("crisp", rootObject.Get())->AddComponentOfType<UILabel>();
    label->SetEffectiveDynamicFont(dejaVu.font.Get());
    label->SetText(Str(u"Crisp").Get());
    label->sharpnessMode = UILabel::Always;
    ASSERT_TRUE(label->GetKeepCrisp());
    label->ApplyTextSettings();
    EXPECT_FLOAT_EQ(0.5f, XeloText::settings.densityFactor);
    EXPECT_FLOAT_EQ(0.5f, label->density);

    root->maximumHeight = UIToolkitUITest::kScreenHeight / 4;
    // No layout is requested here: ApplyTextSettings itself notices that the density differs from
    // the stored one and processes the text again.
    label->ApplyTextSettings();
    EXPECT_FLOAT_EQ(0.25f, XeloText::settings.densityFactor);
    EXPECT_FLOAT_EQ(0.25f, label->density) << "processed again for the new density";

    label->sharpnessMode = UILabel::Default;
    label->ApplyTextSettings();
    EXPECT_FLOAT_EQ(1.0f, XeloText::settings.densityFactor);
    label->SetEnabled(false);
    XeloText::ResetSettings();
    dejaVu.Destroy();
}

TEST_F(UILabelTest, AChangedFontOrAtlasMarksItsLabelsAndAnchoredGrowModesShrink)
{
    Ref<UILabel> label = MakeLabel(u"ab", 100, 20);
    // Gets a font object of its own, so a change of the shared font must not reach it although the
    // two fonts are built alike.
    Ref<UILabel> other = MakeLabel(u"ab", 100, 20, UIWidget::Pivot::TopLeft, MakeBitmapFont().Get());
    label->needsLayout = other->needsLayout = false;
    Font()->MarkAsChanged();
    EXPECT_TRUE(label->needsLayout);
    EXPECT_FALSE(other->needsLayout) << "another font's label";
    EXPECT_EQ(Font(), label->bitmapFont.Get());
    label->needsLayout = false;
    // The label does not hold the atlas itself; the change reaches it through its font.
    Font()->GetAtlas()->MarkChanged();
    EXPECT_TRUE(label->needsLayout);

    // Anchored on both vertical sides, a grow-height label shrinks instead.
    Ref<VornaEngine::GameObject> frame = MakeObject("frame", ScenePanel().GetGameObject().Get());
    label->SetOverflowMethod(UILabel::GrowHeight);
    // With top and bottom tied to a frame, the height comes from the anchors and can no longer
    // follow the text. GrowBoth gives way only when all four sides are anchored, and here two are.
    label->topSide->anchorTarget = frame->GetTransform();
    label->bottomSide->anchorTarget = frame->GetTransform();
    label->ApplyAnchors();
    EXPECT_EQ(UILabel::ShrinkContent, label->overflowMethod);
    label->SetOverflowMethod(UILabel::GrowBoth);
    label->ApplyAnchors();
    EXPECT_EQ(UILabel::GrowBoth, label->overflowMethod) << "the sides are not all anchored";
}

TEST_F(UILabelTest, OlderSavedLabelsConvertAtStart)
{
    // Built by hand instead of with MakeLabel, because the old fields must be filled before Start,
    // which does the conversion.
    Ref<UILabel> label = MakeObject("old", ScenePanel().GetGameObject().Get())->AddComponentOfType<UILabel>();
    label->SetBitmapFont(Font());
    label->legacyLineWidth = 119.5f;
    label->legacyMultiLine = false;
    label->Start();
    // The width is rounded to a whole number, 119.5 to 120. The old fields then return to 0 and
    // true, values that ask for no conversion, so a later start would not apply them again.
    EXPECT_EQ(120, label->legacyWidth);
    EXPECT_EQ(0.0f, label->legacyLineWidth);
    EXPECT_EQ(1, label->maxLineCount);
    EXPECT_TRUE(label->legacyMultiLine);
}

TEST_F(UILabelTest, AProgressBarsChangeShowsItsValueAndPercent)
{
    UIToolkitUITest::SetTestClock(0.0f, 10.0f, 0.0f, 0.0f);
    Ref<UILabel> value = MakeLabel(u"", 100, 20);
    Ref<UILabel> percent = MakeLabel(u"", 100, 20);
    Ref<VornaEngine::GameObject> object = MakeObject("bar", ScenePanel().GetGameObject().Get());
    Ref<UIProgressBar> bar = object->AddComponentOfType<UIProgressBar>();
    bar->SetFillWidget(MakeWidget("fill", 100, 20, object.Get()).Get());
    // The methods are given by name, and the bar calls them as callbacks. They take no argument
    // and read the bar that is reporting its change at that moment.
    for (const auto& [label, method] : {std::pair{value.Get(), "ShowCurrentProgress"}, std::pair{percent.Get(), "ShowCurrentPercent"}})
    {
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(label, System::String::New(method).Get());
        EventDelegate::AddEntry(bar->changeCallbacks.Get(), entry.Get());
    }
    // The value is shown with two decimals, 0.375 as 0.38, and the percent as a whole number, 37.5
    // as 38.
    bar->SetValue(0.375f);
    EXPECT_EQ(u"0.38", Units(value->GetText().Get()));
    EXPECT_EQ(u"38%", Units(percent->GetText().Get()));
    value->ShowCurrentProgress();
    EXPECT_EQ(u"0.38", Units(value->GetText().Get())) << "no bar outside its callbacks: nothing changes";
    // The clock set at the top is shared by the tests, so it must not stay fixed after this one.
    UIToolkitUITest::ClearTestClock();
}
}
