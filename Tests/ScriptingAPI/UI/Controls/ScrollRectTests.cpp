// The scroll rect on an overlay canvas (800 x 600 screen; the view 300 x 200 in its middle, its
// content 600 x 400 from the view's top-left corner): drags past an edge (springy, hard stopped),
// the wheel (hard stop, one axis taking the other's), momentum in real time, the fractions, the
// value event, disabling during a flick, a later view, and frames whose clock stands still.
#include <gtest/gtest.h>

#include <cmath>

#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/UI/Controls/ScrollRect.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"

using VornaEngine::RectTransform;
using VornaEngine::Vector2;
using VornaEngine::UI::ScrollBoundsMode;
using VornaEngine::UI::ScrollRect;
using UIFrameworkTests::ControlEventRecorder;
using Strings = std::vector<std::string>;

namespace
{
// No view area is set here, so the scroll rect's own 300 x 200 rect serves as the view until a
// test supplies another.
class ScrollRectTest : public ControlScene
{
protected:
    void SetUp() override
    {
        ControlScene::SetUp();
        m_System = MakeEventSystem();
        Managed::Ref<VornaEngine::GameObject> object = MakeObject("scroll", Canvas());
        m_Own = object->AddComponentOfType<RectTransform>();
        m_Own->SetSizeDelta(Vector2{300, 200});
        m_Content = MakeObject("content", object.Get())->AddComponentOfType<RectTransform>();
        // The top-left anchors and pivot make the anchored position the scroll offset, with x in
        // bounds from 0 to -300 and y from 0 to 200.
        m_Content->SetAnchorMin(Vector2{0, 1});
        m_Content->SetAnchorMax(Vector2{0, 1});
        m_Content->SetPivot(Vector2{0, 1});
        m_Content->SetSizeDelta(Vector2{600, 400});
        m_Content->SetAnchoredPosition(Vector2{0, 0});
        m_Scroll = object->AddComponentOfType<ScrollRect>();
        m_Scroll->SetScrolledContent(m_Content.Get());
        Frame();
    }
    // A left-button drag from the view's middle to the screen point, without ending it.
    void DragTo(Vector2 screen)
    {
        m_Drag = Pointer();
        m_Drag->SetScreenPosition(Vector2{400, 300});
        m_Scroll->HandleDragPrepare(m_Drag.Get());
        m_Scroll->HandleDragStart(m_Drag.Get());
        m_Drag->SetScreenPosition(screen);
        m_Scroll->HandleDrag(m_Drag.Get());
    }
    void Wheel(Vector2 amount)
    {
        Managed::Ref<VornaEngine::UI::PointerEventRecord> wheel = Pointer();
        wheel->SetScrollAmount(amount);
        m_Scroll->HandleScroll(wheel.Get());
    }
    Vector2 Position() { return m_Content->GetAnchoredPosition(); }

    Managed::Ref<RectTransform> m_Own;
    Managed::Ref<RectTransform> m_Content;
    Managed::Ref<ScrollRect> m_Scroll;
    Managed::Ref<VornaEngine::UI::PointerEventRecord> m_Drag;
};
}

TEST_F(ScrollRectTest, ADragPastAnEdgeMeetsGrowingResistanceOrAHardStop)
{
    // The resistance is 300 * (1 - 1 / (100 * 0.55 / 300 + 1)), about 46.48: the pull grows
    // without ever reaching the view's size. A negative overshoot gives the same amount with its
    // sign kept.
    EXPECT_NEAR(ScrollRect::StretchResistance(100.0f, 300.0f), 300.0f * (1.0f - 1.0f / (100.0f * 0.55f / 300.0f + 1.0f)), 1e-4f);
    EXPECT_NEAR(ScrollRect::StretchResistance(-100.0f, 300.0f), -46.4789f, 1e-3f);
    DragTo(Vector2{500, 300});
    EXPECT_NEAR(Position().x, 46.4789f, 1e-3f) << "100 past the left edge of a 300-wide view";
    EXPECT_FLOAT_EQ(Position().y, 0.0f);
    m_Scroll->HandleDragEnd(m_Drag.Get());
    for (int32_t i = 0; i < 30; ++i)
        Frame();
    EXPECT_NEAR(Position().x, 0.0f, 0.5f) << "sprung back";

    m_Scroll->SetBoundsMode(ScrollBoundsMode::HardStop);
    // The offset is (100, 50). The x part would open a gap at the left edge and is cut to 0, while
    // y has 200 of room and takes all 50.
    DragTo(Vector2{500, 350});
    EXPECT_EQ(Position(), (Vector2{0, 50})) << "stopped at the left edge, free upwards";
    // Starts from (0, 50) with an offset of (-300, 200): x lands exactly on its limit, and y would
    // be 250 but is cut to 200.
    DragTo(Vector2{100, 500});
    EXPECT_EQ(Position(), (Vector2{-300, 200})) << "the right and bottom edges";
    m_Scroll->HandleDragEnd(m_Drag.Get());

    m_Scroll->SetBoundsMode(ScrollBoundsMode::Unbounded);
    // No frame has run since the last drag ended, so the content still stands at (-300, 200) and
    // the offset of 100 is added unaltered.
    DragTo(Vector2{500, 300});
    EXPECT_EQ(Position(), (Vector2{-200, 200}));
    m_Scroll->HandleDragEnd(m_Drag.Get());
}

TEST_F(ScrollRectTest, TheWheelStopsHardAtTheEdgeAndAVerticalViewTakesTheHorizontalWheel)
{
    m_Scroll->SetBoundsMode(ScrollBoundsMode::HardStop);
    m_Scroll->SetWheelScale(2.0f);
    // The vertical wheel counts reversed: 30 up at scale 2 asks for y -60, which is held at 0.
    Wheel(Vector2{0, 30});
    EXPECT_EQ(Position(), (Vector2{0, 0})) << "wheel up would pull the top edge down";
    // Asks for x +40, held at 0, and y +60, which is within bounds.
    Wheel(Vector2{20, -30});
    EXPECT_EQ(Position(), (Vector2{0, 60})) << "the left edge holds; down scrolls up";
    Wheel(Vector2{0, -500});
    EXPECT_EQ(Position(), (Vector2{0, 200})) << "the bottom edge";

    m_Scroll->SetAllowHorizontal(false);
    // With the horizontal axis locked, -40 outweighs 5 and replaces it without being reversed: 200
    // - 40 * 2 = 120. Had the 5 been used, y would be 190.
    Wheel(Vector2{-40, 5});
    EXPECT_EQ(Position(), (Vector2{0, 120})) << "the larger horizontal movement scrolls vertically";
    m_Scroll->SetAllowHorizontal(true);
    m_Scroll->SetAllowVertical(false);
    // The other way round, the vertical 50 outweighs 3 and is already reversed when it becomes
    // horizontal, so x moves by -50 * 2 and y stays.
    Wheel(Vector2{3, 50});
    EXPECT_EQ(Position(), (Vector2{-100, 120}));
}

TEST_F(ScrollRectTest, MomentumDecaysInRealTimeAndIsClippedAtAHardStop)
{
    m_Scroll->SetBoundsMode(ScrollBoundsMode::Unbounded);
    // At time scale 0 scaled time stands still, so any movement below proves that momentum runs on
    // unscaled time.
    VornaEngine::Time::SetTimeScale(0.0f);
    m_Scroll->SetScrollVelocity(Vector2{-1000, 0});
    for (int32_t i = 0; i < 60; ++i)
        Frame();
    EXPECT_NEAR(m_Scroll->GetScrollVelocity().x, -135.0f, 1.0f) << "retention 0.135 over one second, at time scale 0";
    // Falling from 1000 to 135 within a second covers a little over 400 units.
    EXPECT_LT(Position().x, -400.0f);
    // From 135 the speed needs about 2.5 seconds to fall below 1, some 25 of these longer frames.
    // The limit of 200 only keeps a speed that never reaches zero from hanging the test.
    for (int32_t i = 0; i < 200 && m_Scroll->GetScrollVelocity() != Vector2{}; ++i)
        Frame(0.1);
    EXPECT_EQ(m_Scroll->GetScrollVelocity().x, 0.0f) << "stops below 1 a second";

    // The unbounded flick left the content far outside, so it is put back within bounds before the
    // hard stop applies. At about 50 units a frame, the 50 left to the edge are soon used up.
    m_Content->SetAnchoredPosition(Vector2{-250, 0});
    m_Scroll->SetBoundsMode(ScrollBoundsMode::HardStop);
    m_Scroll->SetScrollVelocity(Vector2{-3000, 0});
    for (int32_t i = 0; i < 10; ++i)
        Frame();
    EXPECT_FLOAT_EQ(Position().x, -300.0f) << "clipped at the right edge";
}

TEST_F(ScrollRectTest, TheFractionsPlaceTheContentAndTheEventFollowsEveryChange)
{
    Managed::Ref<ControlEventRecorder> recorder = Recorder();
    m_Scroll->GetOnValueUpdate()->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<Vector2>>(*recorder, "Pair").Get());
    EXPECT_EQ(m_Scroll->GetScrollFraction(), (Vector2{0, 1})) << "the left-top corner";
    // Horizontal 1 is the right end and vertical 0 the bottom, hence the offsets 300 - 600 and 400
    // - 200.
    m_Scroll->SetScrollFraction(Vector2{1, 0});
    EXPECT_EQ(Position(), (Vector2{-300, 200}));
    EXPECT_TRUE(recorder->values.empty()) << "raised by the next frame";
    Frame();
    // The second frame changes nothing and must not raise the event again, so a single entry is
    // expected.
    Frame();
    EXPECT_EQ(recorder->values, (Strings{"1.000000 0.000000"}));

    m_Scroll->SetScrollVelocity(Vector2{5, 5});
    // The difference of 0.00001 is worth 0.003 units of the 300 scrollable ones, too little to
    // count as a move, so the velocity survives. The 0.5 after it is a real move and clears the
    // horizontal velocity.
    m_Scroll->SetScrollFraction(Vector2{1.00001f, 0});
    EXPECT_EQ(m_Scroll->GetScrollVelocity(), (Vector2{5, 5})) << "the same place: nothing touched";
    m_Scroll->SetHorizontalFraction(0.5f);
    EXPECT_EQ(m_Scroll->GetScrollVelocity().x, 0.0f);
    EXPECT_FLOAT_EQ(Position().x, -150.0f);
    m_Content->SetAnchoredPosition(Vector2{-117.25f, 43.5f});
    EXPECT_EQ(m_Scroll->GetScrollFraction(), (Vector2{m_Scroll->GetHorizontalFraction(), m_Scroll->GetVerticalFraction()}))
        << "the pair is the two fractions";

    // A view smaller content: both fractions say where the view's minimum lies.
    m_Content->SetSizeDelta(Vector2{100, 50});
    m_Content->SetAnchoredPosition(Vector2{-20, 10});
    // The content's left edge is at -20, left of the view's, which gives 1. Its bottom edge lies
    // above the view's, which gives 0.
    EXPECT_EQ(m_Scroll->GetScrollFraction(), (Vector2{1, 0}));
}

TEST_F(ScrollRectTest, AFlickWithoutBarsRaisesTheFractionsOfWhereTheContentEnded)
{
    Managed::Ref<ControlEventRecorder> recorder = Recorder();
    m_Scroll->GetOnValueUpdate()->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<Vector2>>(*recorder, "Pair").Get());
    for (const ScrollBoundsMode mode : {ScrollBoundsMode::Unbounded, ScrollBoundsMode::HardStop, ScrollBoundsMode::Springy})
    {
        m_Scroll->SetBoundsMode(mode);
        // Three frames move the content by roughly 35 and 22 units, far from either edge, so
        // clamping and springing stay out of it and the three modes face the same motion.
        m_Content->SetAnchoredPosition(Vector2{-100, 50});
        m_Scroll->SetScrollVelocity(Vector2{-700, 450});
        for (int32_t i = 0; i < 3; ++i)
        {
            recorder->values.clear();
            Frame();
            // Read after the frame, so the event has to carry the position reached by that frame's
            // move and not the one before it.
            const Vector2 fraction = m_Scroll->GetScrollFraction();
            ASSERT_EQ(recorder->values.size(), 1u) << "mode " << int32_t(mode) << ", frame " << i;
            EXPECT_EQ(recorder->values[0], std::to_string(fraction.x) + " " + std::to_string(fraction.y)) << "mode " << int32_t(mode);
        }
    }
}

TEST_F(ScrollRectTest, DisablingStopsAFlickAndALaterViewTakesEffect)
{
    m_Scroll->SetScrollVelocity(Vector2{-500, 0});
    Frame();
    m_Scroll->SetEnabled(false);
    EXPECT_EQ(m_Scroll->GetScrollVelocity(), Vector2{});
    m_Scroll->SetEnabled(true);
    const Vector2 stopped = Position();
    Frame();
    // The content stays where the flick was cut off; enabling must not bring the old speed back.
    EXPECT_EQ(Position(), stopped) << "enabled again at rest";

    // Besides checking the fallback, this call makes the scroll rect settle on a view, so the
    // later check fails if SetViewArea leaves that result in place.
    EXPECT_EQ(m_Scroll->GetViewRectangle(), m_Own.Get());
    Managed::Ref<RectTransform> view = MakeObject("view", m_Own->GetGameObject().Get())->AddComponentOfType<RectTransform>();
    view->SetSizeDelta(Vector2{100, 100});
    m_Scroll->SetViewArea(view.Get());
    EXPECT_EQ(m_Scroll->GetViewRectangle(), view.Get()) << "the cached view is forgotten";
}

TEST_F(ScrollRectTest, AFrameWhoseClockStandsStillMeasuresNoVelocity)
{
    m_Scroll->SetBoundsMode(ScrollBoundsMode::Unbounded);
    DragTo(Vector2{380, 300});
    // The content has moved by -20 in a frame of zero length, where distance divided by time would
    // not be finite.
    Frame(0.0);
    EXPECT_TRUE(std::isfinite(m_Scroll->GetScrollVelocity().x));
    m_Drag->SetScreenPosition(Vector2{360, 300});
    m_Scroll->HandleDrag(m_Drag.Get());
    Frame();
    EXPECT_LT(m_Scroll->GetScrollVelocity().x, 0.0f);
    m_Scroll->HandleDragEnd(m_Drag.Get());
    // The same zero-length frame after release must not spoil the velocity either. The drag ended
    // at -40, so only remaining momentum can carry the content further in the next frame.
    Frame(0.0);
    Frame();
    EXPECT_TRUE(std::isfinite(Position().x));
    EXPECT_LT(Position().x, -40.0f) << "the measured flick carries on";
}

TEST_F(ScrollRectTest, AnUnboundedFrameThatDoesNotMoveStillRaisesTheFractionsOfWhereTheContentStands)
{
    Managed::Ref<ControlEventRecorder> recorder = Recorder();
    m_Scroll->GetOnValueUpdate()->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<Vector2>>(*recorder, "Pair").Get());
    m_Scroll->SetBoundsMode(ScrollBoundsMode::Unbounded);
    struct Case
    {
        const char* name;
        Vector2 velocity;
        // Set anew for each case, so the lock of the second does not reach the third.
        bool allowHorizontal;
    };
    // Moved from outside in each, then a frame whose own move does not happen.
    const Case cases[] = {
        {"at rest", Vector2{}, true},
        {"a flick along a locked axis", Vector2{-700, 0}, false},
        {"a flick too slow to go on", Vector2{0.5f, 0}, true},
    };
    // Each case stands at its own x (-40, -80, -120); repeating a position would leave no change
    // for the event to report.
    float x = -40.0f;
    for (const Case& c : cases)
    {
        m_Scroll->SetAllowHorizontal(c.allowHorizontal);
        m_Content->SetAnchoredPosition(Vector2{x, 30});
        x -= 40.0f;
        m_Scroll->SetScrollVelocity(c.velocity);
        recorder->values.clear();
        Frame();
        // x was already stepped on for the next case, so adding 40 gives back this one's position.
        EXPECT_EQ(Position(), (Vector2{x + 40.0f, 30})) << c.name;
        const Vector2 fraction = m_Scroll->GetScrollFraction();
        ASSERT_EQ(recorder->values.size(), 1u) << c.name;
        EXPECT_EQ(recorder->values[0], std::to_string(fraction.x) + " " + std::to_string(fraction.y)) << c.name;
    }
}
