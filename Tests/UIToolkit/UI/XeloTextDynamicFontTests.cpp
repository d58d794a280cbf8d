// The text engine over a real dynamic font (DejaVu Sans, installed with fonts-dejavu-core): the
// baseline from ")", glyph quads from the engine's glyph records (whole-pixel corners, flipped
// texture corners honoured), the density factor, and measuring, wrapping and printing whose
// expected values are computed here from the same records.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Graphics/Texture2D.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "Runtime/Text/Font.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Text/Font.h"
#include "Tests/LiveHeapForTests.h"
#include "Tests/UIToolkit/UI/DejaVuTestFont.h"
#include "Tests/UIToolkit/UI/XeloTextTestFont.h"

using ManagedCharacterInfo = VornaEngine::CharacterInfo;
using VornaEngine::Mathf;
using VornaEngine::Vector2;

namespace
{
// Each case compares the text engine with numbers read from the same live font, so no glyph sizes
// are written down here. Record fetches a glyph's record, ExpectedBaseline turns one into the
// baseline, and the cases check XeloText against both.
class XeloTextDynamicFont : public XeloTextScene
{
protected:
    void SetUp() override
    {
        // The base scene comes up first and, in TearDown, goes down last. If Make fails, the
        // assertion leaves SetUp early and the test body is skipped, but TearDown still runs on
        // whatever was set.
        XeloTextScene::SetUp();
        ASSERT_TRUE(m_DejaVu.Make());
        m_Native = m_DejaVu.native;
        m_Font = m_DejaVu.font;
        XeloText::settings.dynamicFont = m_Font;
        XeloText::settings.fontSize = 16;
        // The metrics are derived from the font and size, so this must follow both assignments;
        // the first case reads settings.baseline without refreshing again.
        XeloText::RefreshMetrics(true);
    }
    void TearDown() override
    {
        XeloText::ResetSettings();
        // The settings are reset and this reference is dropped before the font itself is
        // destroyed.
        m_Font = nullptr;
        m_DejaVu.Destroy();
        XeloTextScene::TearDown();
    }

    // The glyph has to be requested at the same size and style before its record can be read. A
    // failed lookup marks the test as failed but still returns the value-initialised record, so
    // later comparisons go on with that.
    ManagedCharacterInfo Record(char16_t ch, int32_t size)
    {
        Managed::Ref<System::String> text = System::String::New(&ch, 1);
        m_Font->RequestCharactersInTexture(text.Get(), size, 0);
        ManagedCharacterInfo info{};
        EXPECT_TRUE(m_Font->GetCharacterInfo(ch, info, size, 0)) << char(ch);
        return info;
    }
    // The baseline that the text engine derives at the size, from ")" (or "A").
    float ExpectedBaseline(int32_t size)
    {
        ManagedCharacterInfo probe = Record(u')', size);
        // A ")" whose bottom is 0 is not used as the probe; "A" takes its place, whatever its own
        // bottom is.
        if (probe.GetVertBottomInt() == 0)
            probe = Record(u'A', size);
        const float b = float(probe.GetVertBottomInt()), t = float(probe.GetVertTopInt());
        // This equals (size + bottom + top) / 2, rounded. For example, size 16, bottom -4 and top
        // 12 give -4 + (16 + 4 + 12) * 0.5 = 12.
        return float(Mathf::RoundToInteger(b + (float(size) - b + t) * 0.5f));
    }

    DejaVuTestFont m_DejaVu;
    Font* m_Native = nullptr;
    Managed::Ref<VornaEngine::Font> m_Font;
};
}

TEST_F(XeloTextDynamicFont, GlyphQuadsComeFromTheEnginesRecordsBelowTheBaseline)
{
    const float baseline = ExpectedBaseline(16);
    EXPECT_EQ(baseline, XeloText::settings.baseline);
    // With a baseline of 0, the corner checks below would pass even if the baseline were never
    // subtracted.
    EXPECT_NE(0.0f, baseline);
    for (char16_t ch : {u'A', u'g', u'W', u'j'})
    {
        const ManagedCharacterInfo info = Record(ch, 16);
        // The previous character "A" must change nothing: the corners and advance expected below
        // are the plain record values, without the kerning shift that bitmap fonts get.
        XeloText::GlyphQuad* g = XeloText::LookupGlyph(ch, u'A');
        ASSERT_NE(nullptr, g) << char(ch);
        EXPECT_EQ(float(info.GetVertLeftInt()), g->corner0.x) << char(ch);
        EXPECT_EQ(float(info.GetVertRightInt()), g->corner1.x) << char(ch);
        EXPECT_EQ(float(info.GetVertBottomInt()) - baseline, g->corner0.y) << char(ch);
        EXPECT_EQ(float(info.GetVertTopInt()) - baseline, g->corner1.y) << char(ch);
        // The record's corners are integers and the baseline is rounded, so their difference has
        // no fraction.
        EXPECT_EQ(std::floor(g->corner0.y), g->corner0.y);
        // The four texture corners are compared one by one, in the order top left, bottom left,
        // bottom right, top right. Rebuilding them from a minimum and maximum would lose the
        // orientation of a glyph stored flipped in the texture.
        EXPECT_FLOAT_EQ(info.GetUVTopLeft().x, g->uv0.x);
        EXPECT_FLOAT_EQ(info.GetUVTopLeft().y, g->uv0.y);
        EXPECT_FLOAT_EQ(info.GetUVBottomLeft().y, g->uv1.y);
        EXPECT_FLOAT_EQ(info.GetUVBottomRight().x, g->uv2.x);
        EXPECT_FLOAT_EQ(info.GetUVTopRight().y, g->uv3.y);
        EXPECT_EQ(float(info.GetAdvanceInt()), g->advance);
        EXPECT_EQ(0, g->channel);
        EXPECT_EQ(float(info.GetAdvanceInt()), XeloText::GlyphAdvance(ch, 0));
    }

    // Density 2 at size 16 asks the font for size 8 and doubles what it reports.
    XeloText::settings.densityFactor = 2.0f;
    XeloText::RefreshMetrics(true);
    EXPECT_EQ(8, XeloText::settings.renderSize);
    const float small = ExpectedBaseline(8);
    // The stored baseline stays in the pixels of size 8. Doubling comes after the subtraction, as
    // in 2 * (bottom - baseline) below.
    EXPECT_EQ(small, XeloText::settings.baseline);
    const ManagedCharacterInfo a8 = Record(u'A', 8);
    XeloText::GlyphQuad* g = XeloText::LookupGlyph(u'A', 0);
    ASSERT_NE(nullptr, g);
    EXPECT_EQ(2.0f * float(a8.GetVertRightInt()), g->corner1.x);
    EXPECT_EQ(2.0f * (float(a8.GetVertBottomInt()) - small), g->corner0.y);
    EXPECT_EQ(2.0f * float(a8.GetAdvanceInt()), g->advance);
}

TEST_F(XeloTextDynamicFont, MeasuringWrappingAndPrintingFollowTheAdvances)
{
    const float a = float(Record(u'A', 16).GetAdvanceInt());
    const float v = float(Record(u'V', 16).GetAdvanceInt());
    const float space = float(Record(u' ', 16).GetAdvanceInt());
    ASSERT_GT(a, 0.0f);
    ASSERT_GT(space, 0.0f);
    const Vector2 size = XeloText::MeasureText(Str(u"AV").Get());
    // The width is the bare sum of the advances, so no kerning is expected even for the pair "AV".
    EXPECT_EQ(a + v, size.x);
    EXPECT_EQ(16.0f, size.y);

    // "AV A" fits the line but "AV AV" does not: the space becomes the break.
    XeloText::settings.wrapWidth = int32_t(a + v + space + a);
    XeloText::RefreshMetrics(true);
    Managed::Ref<System::String> wrapped;
    EXPECT_TRUE(XeloText::WrapToWidth(Str(u"AV AV").Get(), wrapped, true, false, false));
    // The newline takes the place of the space, so the wrapped text keeps the length of 5.
    EXPECT_EQ(u"AV\nAV", Units(wrapped.Get()));

    // Printing: "V" starts where "A" advanced to; centred in a box of 100 by the parity rule.
    XeloText::settings.wrapWidth = 1000000;
    SpriteGeometry geometry;
    XeloText::PrintGlyphs(Str(u"AV").Get(), geometry.verts.Get(), geometry.uvs.Get(), geometry.cols.Get());
    // Each glyph adds four corners, so "V" owns positions 4 to 7, with bottom left at 4 and top
    // left at 5.
    ASSERT_EQ(8, geometry.Count());
    const ManagedCharacterInfo vInfo = Record(u'V', 16);
    EXPECT_EQ(a + float(vInfo.GetVertLeftInt()), geometry.V(4).x);
    EXPECT_EQ(float(vInfo.GetVertTopInt()) - XeloText::settings.baseline, geometry.V(5).y);
    EXPECT_FLOAT_EQ(vInfo.GetUVTopLeft().x, geometry.U(4).x);

    XeloText::settings.alignment = XeloText::Center;
    XeloText::settings.boxWidth = 100;
    geometry.Clear();
    XeloText::PrintGlyphs(Str(u"AV").Get(), geometry.verts.Get(), nullptr, nullptr);
    const float printed = a + v;
    float pad = (100.0f - printed) * 0.5f;
    // An odd remainder would leave half a pixel. If the text were 21 wide, 79 * 0.5 = 39.5 would
    // become 40; at 22 wide, the pad is simply 39.
    if ((Mathf::RoundToInteger(100.0f - printed) & 1) != 0)
        pad += 0.5f;
    EXPECT_FLOAT_EQ(float(Record(u'A', 16).GetVertLeftInt()) + pad, geometry.V(0).x);
}

TEST_F(XeloTextDynamicFont, FontAssetsWrappingEngineFontsOfOneNameShareTheirSource)
{
    Managed::Ref<UIFont> a = MakeObject("a")->AddComponentOfType<UIFont>();
    Managed::Ref<UIFont> b = MakeObject("b")->AddComponentOfType<UIFont>();
    a->SetDynamicFont(m_Font.Get());
    b->SetDynamicFont(m_Font.Get());
    // Only b gets style 1, which shows that a differing style does not stop two fonts from sharing
    // a source.
    b->SetDynamicFontStyle(1);
    EXPECT_TRUE(a->GetIsDynamic());
    EXPECT_TRUE(a->GetIsValid());
    EXPECT_EQ(16, a->GetDefaultSize());
    EXPECT_EQ(1, b->GetDynamicFontStyle());
    EXPECT_TRUE(UIFont::SharesSource(a.Get(), b.Get()));
    EXPECT_FALSE(UIFont::SharesSource(a.Get(), MakeBitmapFont().Get()));
    // Replacing the engine font drops the font's own material.
    b->SetMaterial(UIToolkitSpriteFixtures::MakeMaterial(kPlainShader, nullptr).Get());
    b->SetDynamicFont(nullptr);
    EXPECT_EQ(nullptr, b->material.Get());
    EXPECT_FALSE(UIFont::SharesSource(a.Get(), b.Get()));
}

TEST_F(XeloTextDynamicFont, RepeatedPrintingOfAMarkupTextLeavesTheHeapAsItWas)
{
    XeloText::settings.encoding = true;
    XeloText::settings.alignment = XeloText::Center;
    XeloText::settings.boxWidth = 200;
    XeloText::settings.wrapWidth = 120;
    XeloText::RefreshMetrics(true);
    // The string is built once, outside the lambda, so its own allocation stays out of the
    // comparison.
    Managed::Ref<System::String> text = Str(u"[FF8000]Riders[-] [b]jump[/b] the [i]ramp[/i] and [80]land[-] cleanly");
    SpriteGeometry geometry;
    const auto print = [&] {
        geometry.Clear();
        XeloText::PrintGlyphs(text.Get(), geometry.verts.Get(), geometry.uvs.Get(), geometry.cols.Get());
    };
    // One run before the first reading lets one-time work, such as growing the lists, happen
    // outside the measured span.
    print();
    ASSERT_GT(geometry.Count(), 0);
    const int32_t count = geometry.Count();
    const LiveHeap before = ReadSettledLiveHeap();
    const size_t managedBefore = Managed::GetObjectCount();
    // Over 20 runs, even a single object left behind per print would show up in the counts.
    for (int32_t i = 0; i < 20; ++i)
        print();
    const LiveHeap after = ReadLiveHeap();
    // An unchanged count shows that each run printed the same geometry afresh instead of adding to
    // the last.
    EXPECT_EQ(count, geometry.Count());
    EXPECT_EQ(before.totalAllocations, after.totalAllocations);
    EXPECT_EQ(before.allocations, after.allocations);
    EXPECT_EQ(before.bytes, after.bytes);
    EXPECT_EQ(managedBefore, Managed::GetObjectCount());
}
