// Fitters: the content size fitter sizes its rect from the layout queries on it whatever its
// anchors; the aspect ratio fitter derives a side or fits inside or covers its parent at once.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScriptingAPI/UI/Layout/AspectRatioFitter.h"
#include "ScriptingAPI/UI/Layout/ContentSizeFitter.h"
#include "ScriptingAPI/UI/Layout/HorizontalLayoutGroup.h"
#include "ScriptingAPI/UI/Layout/LayoutElement.h"
#include "Tests/ScriptingAPI/UI/Layout/LayoutScene.h"

using VornaEngine::Rect;
using VornaEngine::RectTransform;
using VornaEngine::Vector2;
using VornaEngine::UI::AspectFitMode;
using VornaEngine::UI::AspectRatioFitter;
using VornaEngine::UI::ContentSizeFitter;
using VornaEngine::UI::HorizontalLayoutGroup;
using VornaEngine::UI::LayoutElement;
using VornaEngine::UI::SizeFitMode;

namespace
{
// Adds nothing to the layout scene but a suite name; the tests build small rect trees with its
// helpers and compare the sizes that result. The content size fitter works through the rebuild
// queue, so its tests run the queue before reading a size. The aspect ratio fitter acts within the
// setter call or the resize itself, so its sizes are read straight away.
class FitterTest : public LayoutScene
{
};
}

TEST_F(FitterTest, AContentFitterTakesTheQueriedSizeOfItsRectAlsoWithStretchedAnchors)
{
    Managed::Ref<RectTransform> parent = NewRect("parent", nullptr, {500.0f, 400.0f});
    Managed::Ref<RectTransform> rect = NewRect("fitted", parent.Get(), {0.0f, 0.0f});
    // The anchors now span the parent, so a size delta of zero means the parent's full 500 x 400.
    rect->SetAnchorMax({1.0f, 1.0f});
    Add<HorizontalLayoutGroup>(rect.Get());
    // The group adds up widths and takes the largest height: minimum width 30 + 45 = 75, ideal
    // width 60 + 90 = 150, ideal height 90.
    for (const float width : {60.0f, 90.0f})
    {
        Managed::Ref<LayoutElement> element = Add<LayoutElement>(NewRect("child", rect.Get()).Get());
        element->SetMinimumWidth(width / 2.0f);
        element->SetIdealWidth(width);
        element->SetIdealHeight(width);
    }
    Managed::Ref<ContentSizeFitter> fitter = Add<ContentSizeFitter>(rect.Get());
    // Works off what building the tree queued, so that the later checks of the queue see just the
    // fitter's own request.
    RunQueued();
    EXPECT_FLOAT_EQ(rect->GetRect().width, 500.0f) << "both axes free: nothing changes";
    EXPECT_FLOAT_EQ(rect->GetRect().height, 400.0f);

    fitter->SetWidthFit(SizeFitMode::IdealSize);
    EXPECT_EQ(QueuedRoots(), (std::vector<RectTransform*>{rect.Get()})) << "queued with no group above";
    RunQueued();
    EXPECT_FLOAT_EQ(rect->GetRect().width, 150.0f);
    // The size delta is the size less the anchor span, here -350. Writing 150 itself would give a
    // rect 650 wide.
    EXPECT_FLOAT_EQ(rect->GetSizeDelta().x, 150.0f - 500.0f) << "the size delta makes up for the anchor span";
    // A setter that queued without comparing would cause a needless rebuild here.
    fitter->SetWidthFit(SizeFitMode::IdealSize);
    EXPECT_TRUE(QueuedRoots().empty()) << "the same mode";

    fitter->SetWidthFit(SizeFitMode::MinimumSize);
    // A value outside the enumeration, as stored data might hold; it must neither fail nor count
    // as free.
    fitter->SetHeightFit(SizeFitMode(7));
    RunQueued();
    EXPECT_FLOAT_EQ(rect->GetRect().width, 75.0f);
    EXPECT_FLOAT_EQ(rect->GetRect().height, 90.0f) << "an unknown mode acts as the ideal size";
}

TEST_F(FitterTest, AnAspectFitterDerivesASideOrFitsItsParent)
{
    // The ratio is width over height, the rect starts at 300 x 50 and the parent is 400 x 300. At
    // ratio 2, fitting inside is bound by the width (400 x 200) and covering by the height (600 x
    // 300). A ratio of zero, below zero or NaN must leave the rect as it was; NaN needs care,
    // since every ordering comparison with it is false.
    const struct
    {
        AspectFitMode mode;
        float ratio;
        Vector2 expected;
    } cases[] = {
        {AspectFitMode::HeightFromWidth, 2.0f, {300.0f, 150.0f}},
        {AspectFitMode::WidthFromHeight, 0.5f, {25.0f, 50.0f}},
        {AspectFitMode::FitInsideParent, 1.0f, {300.0f, 300.0f}},
        {AspectFitMode::CoverParent, 1.0f, {400.0f, 400.0f}},
        {AspectFitMode::FitInsideParent, 2.0f, {400.0f, 200.0f}},
        {AspectFitMode::CoverParent, 2.0f, {600.0f, 300.0f}},
        {AspectFitMode::NoFit, 2.0f, {300.0f, 50.0f}},
        {AspectFitMode::HeightFromWidth, 0.0f, {300.0f, 50.0f}},
        {AspectFitMode::CoverParent, -1.0f, {300.0f, 50.0f}},
        {AspectFitMode::FitInsideParent, std::numeric_limits<float>::quiet_NaN(), {300.0f, 50.0f}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << int32_t(c.mode) << " ratio " << c.ratio);
        Managed::Ref<RectTransform> parent = NewRect("parent", nullptr, {400.0f, 300.0f});
        Managed::Ref<RectTransform> rect = NewRect("fitted", parent.Get(), {300.0f, 50.0f});
        Managed::Ref<AspectRatioFitter> fitter = Add<AspectRatioFitter>(rect.Get());
        // The ratio goes in before the mode, since a fit under the default ratio could already
        // change the 300 x 50 that the invalid ratios are expected to keep.
        fitter->SetWidthToHeight(c.ratio);
        fitter->SetAspectFit(c.mode);
        // Read without running the queue, which shows that the fit is applied inside the setter.
        const Rect fitted = rect->GetRect();
        EXPECT_FLOAT_EQ(fitted.width, c.expected.x);
        EXPECT_FLOAT_EQ(fitted.height, c.expected.y);
        // The objects of a finished case stay in the scene, so they are switched off before the
        // next one builds its own.
        parent->GetGameObject()->SetActive(false);
    }
}

TEST_F(FitterTest, AnAspectFitterFollowsItsResizeAndAParentThatIsNoRectGivesNoExtent)
{
    Managed::Ref<RectTransform> rect = NewRect("fitted", nullptr, {300.0f, 50.0f});
    Managed::Ref<AspectRatioFitter> fitter = Add<AspectRatioFitter>(rect.Get());
    fitter->SetWidthToHeight(4.0f);
    fitter->SetAspectFit(AspectFitMode::HeightFromWidth);
    EXPECT_FLOAT_EQ(rect->GetRect().height, 75.0f);
    // The 75 given here is overwritten at once: the height follows the new width, 200 / 4 = 50.
    rect->SetSizeDelta({200.0f, 75.0f});
    EXPECT_FLOAT_EQ(rect->GetRect().height, 50.0f) << "applied again at once on a resize";

    // A plain object has no rect transform, so the fitter below finds no parent rectangle to
    // measure.
    Managed::Ref<VornaEngine::GameObject> plain = MakeObject("plain");
    Managed::Ref<RectTransform> inside = MakeObject("inside", plain.Get())->AddComponentOfType<RectTransform>();
    inside->SetSizeDelta({120.0f, 80.0f});
    Managed::Ref<AspectRatioFitter> unparented = Add<AspectRatioFitter>(inside.Get());
    // The ratio can stay at its default, because fitting inside an extent of zero gives zero at
    // any valid ratio.
    unparented->SetAspectFit(AspectFitMode::FitInsideParent);
    EXPECT_EQ(unparented->GetParentExtent(), Vector2{});
    // The 120 x 80 set before is gone: a parent without an extent shrinks the rect to nothing and
    // does not leave it alone.
    EXPECT_EQ(inside->GetSizeDelta(), Vector2{});
    RunQueued();
}
