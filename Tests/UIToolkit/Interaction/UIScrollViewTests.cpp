// The scroll view driven through the event camera's mouse frames over items that forward their
// input: drags with momentum, coasting and stopping, the rubber band, content that fits with and
// without locking, the smooth drag start, springing back, the wheel, the bars' values, sizes and
// fading, scroll fractions and the reset to the content's pivot; centring and paging (past the
// ends of a wrapped list onto the other end); wrapped lists that recycle their children as the
// clip region moves, endless or between index limits, hiding those outside unless held.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "Tests/UIToolkit/Interaction/MouseControlScene.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UICenterScrollViewOnChild.h"
#include "UIToolkit/Interaction/UICenterScrollViewOnClick.h"
#include "UIToolkit/Interaction/UIDragScrollView.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UIScrollView.h"
#include "UIToolkit/Interaction/UIWrapContent.h"
#include "UIToolkit/Internal/SpringPanel.h"
#include "UIToolkit/UI/UIPanel.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Transform;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace UIScrollViewTests
{
VORNA_DECLARE_ASSEMBLY(UIScrollViewTestAssembly)
VORNA_ASSEMBLY(UIScrollViewTestAssembly, "UIToolkitInteractionScrollViewTests.dll")

class Notes : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Notes, VornaEngine::GameBehaviour)
public:
    void Stopped() { ++stopped; }
    void Finished() { ++finished; }
    void Refreshed(GameObject* item, int32_t wrapIndex, int32_t realIndex) { refreshed.push_back({item, wrapIndex, realIndex}); }
    struct Refresh
    {
        GameObject* item;
        int32_t wrapIndex;
        int32_t realIndex;
    };
    int32_t stopped = 0;
    int32_t finished = 0;
    std::vector<Refresh> refreshed;
};
}

VORNA_CLASS_BEGIN(UIScrollViewTests::Notes, "UIScrollViewTests", "Notes", UIScrollViewTests::UIScrollViewTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Stopped);
    VORNA_METHOD(Finished);
    VORNA_METHOD(Refreshed);
VORNA_CLASS_END

namespace
{
using UIScrollViewTests::Notes;

// Counts the engine's log messages that contain a text.
class WarningCount
{
public:
    explicit WarningCount(const char* text) : m_Text(text) { RegisterLogMessageCallback(&Record, this); }
    ~WarningCount() { UnregisterLogMessageCallback(&Record, this); }
    int32_t count = 0;

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool)
    {
        WarningCount& counter = *static_cast<WarningCount*>(const_cast<void*>(self));
        counter.count += std::string(message).find(counter.m_Text) != std::string::npos ? 1 : 0;
    }
    std::string m_Text;
};

class UIScrollViewTest : public MouseControlScene
{
protected:
    // A view clipped to 300 × 200 around the screen centre (world origin) holding a row of
    // 100 × 100 items from local x `first` on, each forwarding its input.
    Ref<UIScrollView> MakeView(int32_t items, float first = -100.0f, int32_t movement = UIScrollView::Horizontal)
    {
        Ref<GameObject> object = MakeObject("view");
        Ref<UIPanel> panel = AddPanel(object.Get());
        panel->SetClipping(UIPanel::ByTexture);
        panel->SetBaseClipRegion(Vector4{0.0f, 0.0f, 300.0f, 200.0f});
        Ref<UIScrollView> view = object->AddComponentOfType<UIScrollView>();
        view->movement = movement;
        view->Awake();
        for (int32_t i = 0; i < items; ++i)
        {
            Ref<UIWidget> item = MakeButton("item", 400.0f + first + 100.0f * float(i), 300.0f, 100, 100, object.Get());
            item->GetGameObject()->AddComponentOfType<UIDragScrollView>()->Start();
        }
        view->Start();
        m_Notes = MakeObject("notes")->AddComponentOfType<Notes>();
        view->onStopped = Notify("Stopped");
        view->onDragFinished = Notify("Finished");
        return view;
    }
    Ref<UIScrollView::DragNotification> Notify(const char* method)
    {
        return Managed::As<UIScrollView::DragNotification>(
            System::MulticastDelegate::Create(UIScrollView::DragNotification::StaticClass(), m_Notes.Get(), *Notes::StaticClass().FindMethod(method))
                .Get());
    }
    Ref<UIScrollBar> MakeBar(UIScrollView* view, bool vertical)
    {
        // Under the scene panel: a widget without a panel above it would join the view's.
        Ref<GameObject> object = MakeObject(vertical ? "vertical bar" : "horizontal bar", ScenePanel().GetGameObject().Get());
        Ref<UIScrollBar> bar = object->AddComponentOfType<UIScrollBar>();
        bar->SetFillWidget(MakeWidget("thumb", vertical ? 20 : 300, vertical ? 200 : 20, object.Get()).Get());
        bar->SetFillDirection(vertical ? UIProgressBar::FromTop : UIProgressBar::FromLeft);
        (vertical ? view->verticalBar : view->horizontalBar) = bar;
        return bar;
    }
    // A frame of the event camera followed by the views' late update.
    void Step(float seconds = 0.05f)
    {
        Frame(seconds);
        for (int32_t i = 0; i < UIScrollView::GetEnabledViews().size; ++i)
            UIScrollView::GetEnabledViews()[i]->LateUpdate();
        Ref<SpringPanel> spring = m_View ? m_View->GetComponent<SpringPanel>() : nullptr;
        if (spring && spring->GetEnabled())
            spring->Update();
    }
    void Press(float x, float y = 300.0f)
    {
        MouseMove(x, y);
        MouseButton(0, true);
        Step();
    }
    void Move(float x, float y = 300.0f)
    {
        MouseMove(x, y);
        Step();
    }
    void Release(float x, float y = 300.0f)
    {
        MouseMove(x, y);
        MouseButton(0, false);
        Step();
    }
    float ContentX() { return m_View->GetTransform()->GetLocalPosition().x; }
    Ref<VornaEngine::Transform> Item(int32_t index) { return m_View->GetTransform()->GetChild(index); }
    // A centring component on the view's object, whose children are the items.
    Ref<UICenterScrollViewOnChild> Centre(float threshold)
    {
        Ref<UICenterScrollViewOnChild> centring = m_View->GetGameObject()->AddComponentOfType<UICenterScrollViewOnChild>();
        centring->nextPageThreshold = threshold;
        centring->Start();
        Settle();
        return centring;
    }
    void Settle()
    {
        for (int32_t i = 0; i < 300; ++i)
            Step();
    }
    // A drag whose first step reaches the drag threshold far out, so the smooth start swallows
    // it: the content moves by (to − via) while the touch travels (to − from).
    void SwallowedDrag(float from, float via, float to)
    {
        Press(from);
        Move(via);
        Move(to);
        Release(to);
        Settle();
    }
    // Moving the content never moves the clip region on screen.
    void ExpectClipStays()
    {
        EXPECT_NEAR(m_View->GetPanel()->GetClipOffset().x, -ContentX(), 0.01f);
        EXPECT_NEAR(m_View->GetPanel()->GetClipOffset().y, -m_View->GetTransform()->GetLocalPosition().y, 0.01f);
    }

    // A wrapped list of `items` buttons of 100 × 100 under an empty view, started; the children
    // begin in reverse order along the axis so the sort has work to do.
    Ref<UIWrapContent> MakeWrap(int32_t items, int32_t movement = UIScrollView::Horizontal, int32_t minIndex = 0, int32_t maxIndex = 0)
    {
        m_View = MakeView(0, 0.0f, movement);
        Ref<GameObject> object = MakeObject("wrap", m_View->GetGameObject().Get());
        Ref<UIWrapContent> wrap = object->AddComponentOfType<UIWrapContent>();
        wrap->minRealIndex = minIndex;
        wrap->maxRealIndex = maxIndex;
        m_Wrapped.clear();
        for (int32_t i = 0; i < items; ++i)
        {
            const float along = float(items - i) * 7.0f;
            const bool horizontal = movement == UIScrollView::Horizontal;
            Ref<UIWidget> item = MakeButton("entry", 400.0f + (horizontal ? along : 0.0f), 300.0f + (horizontal ? 0.0f : -along), 100, 100, object.Get());
            m_Wrapped.insert(m_Wrapped.begin(), item->GetTransform());
        }
        wrap->onItemRefresh = Managed::As<UIWrapContent::ItemRefreshHandler>(
            System::MulticastDelegate::Create(UIWrapContent::ItemRefreshHandler::StaticClass(), m_Notes.Get(), *Notes::StaticClass().FindMethod("Refreshed"))
                .Get());
        wrap->Start();
        return wrap;
    }
    // The list's local x (or y) of each child in sorted order.
    std::vector<float> Along(bool horizontal = true)
    {
        std::vector<float> at;
        for (const Ref<Transform>& t : m_Wrapped)
            at.push_back(horizontal ? t->GetLocalPosition().x : t->GetLocalPosition().y);
        return at;
    }
    // Scrolls the content in steps of 10 (each moving the clip region once).
    void ScrollBy(float distance)
    {
        const float step = distance < 0.0f ? -10.0f : 10.0f;
        for (float moved = 0.0f; std::fabs(moved) < std::fabs(distance); moved += step)
            m_View->MoveByLocal(Vector3{step, 0.0f, 0.0f});
    }

    Ref<UIScrollView> m_View;
    Ref<Notes> m_Notes;
    std::vector<Ref<Transform>> m_Wrapped;
};
}

TEST_F(UIScrollViewTest, ADragMovesTheContentAlongItsAxisThenItCoastsAndStops)
{
    m_View = MakeView(5);
    m_View->momentumFactor = 35.0f;
    Press(400.0f);
    EXPECT_TRUE(m_View->pressed);
    EXPECT_TRUE(m_View->moving);
    Move(390.0f);
    // The smooth start swallows the distance travelled before the drag began.
    EXPECT_NEAR(ContentX(), 0.0f, 0.5f);
    Move(370.0f, 320.0f);
    Move(350.0f, 340.0f);
    EXPECT_NEAR(ContentX(), -40.0f, 0.01f);
    EXPECT_EQ(m_View->GetTransform()->GetLocalPosition().y, 0.0f) << "horizontal only";
    EXPECT_TRUE(m_View->GetIsBeingDragged());
    EXPECT_LT(m_View->momentum.x, 0.0f);
    ExpectClipStays();
    Release(350.0f, 340.0f);
    EXPECT_EQ(m_Notes->finished, 1);
    EXPECT_EQ(m_View->dragTouchID, UIScrollView::kNoDrag);
    const float released = ContentX();
    for (int32_t i = 0; i < 200 && m_View->moving; ++i)
        Step();
    EXPECT_LT(ContentX(), released) << "the momentum carries the content on";
    EXPECT_FALSE(m_View->moving);
    EXPECT_EQ(m_Notes->stopped, 1);
    ExpectClipStays();
}

TEST_F(UIScrollViewTest, ContentThatFitsMovesAndSpringsBackUnlessLocked)
{
    for (bool locked : {false, true})
    {
        m_View = MakeView(2, -50.0f);
        m_View->lockWhenFits = locked;
        Press(400.0f);
        EXPECT_EQ(m_View->moving, !locked);
        Move(390.0f);
        Move(200.0f);
        EXPECT_EQ(ContentX() < -100.0f, !locked) << locked;
        Release(200.0f);
        for (int32_t i = 0; i < 200; ++i)
            Step();
        // Content narrower than the clip may sit anywhere inside it: it springs back to the left edge.
        EXPECT_NEAR(ContentX(), locked ? 0.0f : -50.0f, 0.5f) << locked;
        ExpectClipStays();
        m_View->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIScrollViewTest, PastTheEdgeTheRubberBandHalvesEachDragStep)
{
    m_View = MakeView(5);
    Press(400.0f);
    Move(410.0f);
    Move(420.0f);
    // Already at the left edge: 10 pixels inside the first point out of bounds, the next half.
    const float before = ContentX();
    Move(440.0f);
    EXPECT_NEAR(ContentX() - before, 10.0f, 0.01f);
    Release(440.0f);
    for (int32_t i = 0; i < 200; ++i)
        Step();
    EXPECT_NEAR(ContentX(), 0.0f, 0.5f) << "sprung back inside the clip region";
}

TEST_F(UIScrollViewTest, TheWheelDropsWhatItGatheredWhenTurnedTheOtherWay)
{
    m_View = MakeView(5);
    struct Case
    {
        float delta;
        float accumulated;
    };
    const Case cases[] = {{1.0f, 0.25f}, {1.0f, 0.5f}, {-2.0f, -0.5f}, {0.0f, 0.0f}, {-1.0f, -0.25f}};
    for (const Case& c : cases)
    {
        m_View->HandleWheel(c.delta);
        EXPECT_FLOAT_EQ(m_View->wheelAccumulator, c.accumulated) << c.delta;
    }
    m_View->wheelAccumulator = 0.0f;
    m_View->HandleWheel(4.0f);
    for (int32_t i = 0; i < 2000 && m_View->moving; ++i)
        Step();
    EXPECT_LT(ContentX(), -0.1f) << "an upward turn moves the row to the left";
    // The wheel dies away and the view comes to rest.
    EXPECT_FALSE(m_View->moving);
    EXPECT_EQ(m_Notes->stopped, 1);
    EXPECT_EQ(m_View->wheelAccumulator, 0.0f);
}

TEST_F(UIScrollViewTest, BarsShowTheOvershootAndAnOddClipWidthCountsAsEven)
{
    struct Case
    {
        int32_t items;
        float first;
        float clipWidth;
        float value;
        float size;
    };
    const Case cases[] = {
        // Content 600 wide from the clip's left edge: nothing hidden on the left, half on the right.
        {6, -100.0f, 300.0f, 0.0f, 0.5f},
        {6, -100.0f, 301.0f, 0.0f, 0.5f},
        // Scrolled to the far end.
        {6, -400.0f, 300.0f, 1.0f, 0.5f},
        // Content 200 wide inside a 300 clip: centred, the bar barely shrinks.
        {2, -50.0f, 300.0f, 0.5f, 1.0f - 0.5f / 200.0f},
    };
    for (const Case& c : cases)
    {
        m_View = MakeView(c.items, c.first);
        m_View->GetPanel()->SetBaseClipRegion(Vector4{0.0f, 0.0f, c.clipWidth, 200.0f});
        Ref<UIScrollBar> bar = MakeBar(m_View.Get(), false);
        m_View->RefreshScrollBars(true);
        EXPECT_FLOAT_EQ(bar->GetValue(), c.value) << c.items << " " << c.first << " " << c.clipWidth;
        EXPECT_FLOAT_EQ(bar->GetBarSize(), c.size) << c.items << " " << c.first << " " << c.clipWidth;
        m_View->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIScrollViewTest, DraggingTheBarScrollsTheContent)
{
    m_View = MakeView(6);
    Ref<UIScrollBar> bar = MakeBar(m_View.Get(), false);
    m_View->Start();
    bar->SetValue(0.0f);
    EXPECT_NEAR(ContentX(), 0.0f, 0.01f);
    bar->SetValue(1.0f);
    EXPECT_NEAR(ContentX(), -300.0f, 0.01f);
    ExpectClipStays();
    bar->SetValue(0.5f);
    EXPECT_NEAR(ContentX(), -150.0f, 0.01f);
}

TEST_F(UIScrollViewTest, BarsFadeInWhenTheContentOverflowsAndOutWhenItFits)
{
    struct Case
    {
        int32_t items;
        int32_t visibility;
        float startAlpha;
        float alphaAfter;
    };
    const Case cases[] = {
        {2, UIScrollView::WhenScrollable, 1.0f, 0.7f},
        {6, UIScrollView::WhenScrollable, 0.0f, 0.6f},
        {6, UIScrollView::WhileDragging, 1.0f, 0.7f},
        {2, UIScrollView::Always, 0.4f, 0.4f},
    };
    for (const Case& c : cases)
    {
        m_View = MakeView(c.items, c.items == 2 ? -50.0f : -100.0f);
        Ref<UIScrollBar> bar = MakeBar(m_View.Get(), false);
        m_View->barVisibility = c.visibility;
        bar->SetAlpha(c.startAlpha);
        Step(0.1f);
        EXPECT_NEAR(bar->GetAlpha(), c.alphaAfter, 1e-4f) << c.items << " " << c.visibility;
        m_View->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIScrollViewTest, ScrollFractionsPlaceTheContentAndZeroWidthContentIsLeftAlone)
{
    m_View = MakeView(6);
    m_View->SetScrollFraction(1.0f, 0.0f, false);
    EXPECT_NEAR(ContentX(), -300.0f, 0.01f);
    ExpectClipStays();
    m_View->contentPivot = 2;
    m_View->ResetToContentPivot();
    EXPECT_NEAR(ContentX(), -300.0f, 0.01f) << "top-right shows the right end";
    m_View->contentPivot = 0;
    m_View->ResetToContentPivot();
    EXPECT_NEAR(ContentX(), 0.0f, 0.01f);

    Ref<GameObject> empty = MakeObject("empty view");
    AddPanel(empty.Get())->SetClipping(UIPanel::ByTexture);
    Ref<UIScrollView> emptyView = empty->AddComponentOfType<UIScrollView>();
    emptyView->Awake();
    MakeWidget("line", 0, 100, empty.Get());
    emptyView->SetScrollFraction(1.0f, 1.0f, false);
    EXPECT_EQ(empty->GetTransform()->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(emptyView->GetPanel()->GetClipOffset().x, 0.0f);
}

TEST_F(UIScrollViewTest, OldAxisSettingsBecomeAMovementAtWakeUp)
{
    struct Case
    {
        Vector3 scale;
        int32_t movement;
        Vector2 axes;
    };
    const Case cases[] = {
        {{1.0f, 0.0f, 0.0f}, UIScrollView::Horizontal, {1.0f, 0.0f}},
        {{0.0f, 1.0f, 0.0f}, UIScrollView::Vertical, {1.0f, 0.0f}},
        {{1.0f, 1.0f, 0.0f}, UIScrollView::Both, {1.0f, 0.0f}},
        {{0.5f, 1.0f, 0.0f}, UIScrollView::Custom, {0.5f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        Ref<GameObject> object = MakeObject("old view");
        AddPanel(object.Get());
        Ref<UIScrollView> view = object->AddComponentOfType<UIScrollView>();
        view->legacyScale = c.scale;
        view->movement = UIScrollView::Vertical;
        view->legacyResetOffset = Vector2{1.0f, 0.0f};
        view->Awake();
        EXPECT_EQ(view->movement, c.movement);
        EXPECT_EQ(view->customAxes.x, c.axes.x);
        EXPECT_EQ(view->customAxes.y, c.axes.y);
        EXPECT_EQ(view->legacyScale.GetSquaredMagnitude(), 0.0f);
        // The old reset offset (1, 0) is the top-right corner.
        EXPECT_EQ(view->contentPivot, 2);
        EXPECT_EQ(view->GetPanel()->GetClipping(), UIPanel::ConstrainOnly);
    }
}


TEST_F(UIScrollViewTest, AReleaseCentresTheNearestChildWhateverTheDragLength)
{
    // Children sit at world x -100, 0, 100, ... with the content at rest; the smooth start
    // swallows the first 10 pixels. Faster drags coast further before a child is picked.
    int32_t previous = 1;
    for (float to : {360.0f, 330.0f, 250.0f, 150.0f})
    {
        m_View = MakeView(5);
        Ref<UICenterScrollViewOnChild> centring = Centre(0.0f);
        EXPECT_EQ(m_View->childCentering.Get(), centring.Get());
        EXPECT_EQ(centring->GetCenteredObject().Get(), Item(1)->GetGameObject().Get());
        m_Notes->finished = m_Notes->stopped = 0;
        Press(400.0f);
        Move(390.0f);
        Move(to);
        Release(to);
        EXPECT_EQ(m_Notes->finished, 0) << "a recentring release runs no drag-finished callback";
        EXPECT_EQ(m_Notes->stopped, 0);
        Settle();
        int32_t centred = 0;
        while (centred < 5 && Item(centred)->GetGameObject().Get() != centring->GetCenteredObject().Get())
            ++centred;
        ASSERT_LT(centred, 5);
        EXPECT_NEAR(Item(centred)->GetPosition().x, 0.0f, 0.5f) << to;
        EXPECT_GE(centred, previous) << to;
        EXPECT_EQ(centred == 1, to == 360.0f) << to;
        previous = centred;
        ExpectClipStays();
        m_View->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIScrollViewTest, ALongDragPagesToTheActiveNeighbour)
{
    struct Case
    {
        const char* name;
        float startAt;
        int32_t inactive;
        float via;
        float to;
        int32_t centred;
        bool wraps;
    };
    const Case cases[] = {
        // 60 pixels to the right move the content only 20: the centred child stays nearest, so it pages back.
        {"back a page", -100.0f, -1, 440.0f, 460.0f, 0, false},
        {"the first child stays", 0.0f, -1, 440.0f, 460.0f, 0, false},
        {"back from the first child of a wrapped list", 0.0f, -1, 440.0f, 460.0f, 4, true},
        {"forward a page", -100.0f, -1, 360.0f, 340.0f, 2, false},
        {"the last child stays", -400.0f, -1, 360.0f, 340.0f, 4, false},
        {"forward from the last child of a wrapped list", -400.0f, -1, 360.0f, 340.0f, 0, true},
        {"over an inactive child", -100.0f, 2, 360.0f, 340.0f, 3, false},
        {"under the threshold", -100.0f, -1, 370.0f, 360.0f, 1, false},
    };
    for (const Case& c : cases)
    {
        m_View = MakeView(5, c.startAt);
        if (c.inactive >= 0)
            Item(c.inactive)->GetGameObject()->SetActive(false);
        if (c.wraps)
            m_View->GetGameObject()->AddComponentOfType<UIWrapContent>();
        Ref<UICenterScrollViewOnChild> centring = Centre(50.0f);
        SwallowedDrag(400.0f, c.via, c.to);
        EXPECT_EQ(centring->GetCenteredObject().Get(), Item(c.centred)->GetGameObject().Get()) << c.name;
        EXPECT_NEAR(Item(c.centred)->GetPosition().x, 0.0f, 0.5f) << c.name;
        m_View->GetGameObject()->SetActive(false);
    }
}

TEST_F(UIScrollViewTest, PickingSkipsInactiveChildrenKeepsTheEarlierOfTwoAndLooksAheadOfTheMomentum)
{
    m_View = MakeView(5);
    Ref<UICenterScrollViewOnChild> centring = Centre(0.0f);
    // Content at -50: children 1 and 2 are both 50 from the centre.
    m_View->MoveByLocal(Vector3{-50.0f, 0.0f, 0.0f});
    centring->Recenter();
    EXPECT_EQ(centring->GetCenteredObject().Get(), Item(1)->GetGameObject().Get());
    Item(1)->GetGameObject()->SetActive(false);
    centring->Recenter();
    EXPECT_EQ(centring->GetCenteredObject().Get(), Item(2)->GetGameObject().Get());
    Item(1)->GetGameObject()->SetActive(true);
    // Still moving left: the child the motion brings to the centre, right of it.
    m_View->MoveByLocal(Vector3{40.0f, 0.0f, 0.0f});
    // 25 units a frame, a little over half a cell of travel still to come.
    m_View->SetVelocity(Vector3{-25.0f, 0.0f, 0.0f});
    centring->Recenter();
    EXPECT_EQ(centring->GetCenteredObject().Get(), Item(2)->GetGameObject().Get());
    m_View->SetVelocity(Vector3{});
    centring->Recenter();
    EXPECT_EQ(centring->GetCenteredObject().Get(), Item(1)->GetGameObject().Get());
}

TEST_F(UIScrollViewTest, AClickCentresOnTheItemOnlyThroughAnEnabledCentringComponent)
{
    m_View = MakeView(5);
    Ref<UICenterScrollViewOnClick> click = Item(3)->GetGameObject()->AddComponentOfType<UICenterScrollViewOnClick>();
    // Without a centring component the panel springs the item to the centre itself.
    click->OnClick();
    Settle();
    EXPECT_NEAR(Item(3)->GetPosition().x, 0.0f, 0.5f);
    Ref<UICenterScrollViewOnChild> centring = Centre(0.0f);
    EXPECT_EQ(centring->GetCenteredObject().Get(), Item(3)->GetGameObject().Get());
    centring->SetEnabled(false);
    Item(4)->GetGameObject()->AddComponentOfType<UICenterScrollViewOnClick>()->OnClick();
    Settle();
    EXPECT_NEAR(Item(3)->GetPosition().x, 0.0f, 0.5f) << "a disabled centring component leaves the view";
    centring->SetEnabled(true);
    Item(4)->GetComponent<UICenterScrollViewOnClick>()->OnClick();
    Settle();
    EXPECT_NEAR(Item(4)->GetPosition().x, 0.0f, 0.5f);

    // A clipped panel without a view and a centring component without a view do nothing.
    Ref<GameObject> plain = MakeObject("plain panel");
    AddPanel(plain.Get())->SetClipping(UIPanel::ByTexture);
    Ref<GameObject> item = MakeObject("plain item", plain.Get());
    item->GetTransform()->SetLocalPosition(Vector3{100.0f, 0.0f, 0.0f});
    item->AddComponentOfType<UICenterScrollViewOnClick>()->OnClick();
    EXPECT_FALSE(plain->GetComponent<SpringPanel>());
    WarningCount warnings("UICenterScrollViewOnChild can't find a UIScrollView above it");
    Ref<UICenterScrollViewOnChild> lost = plain->AddComponentOfType<UICenterScrollViewOnChild>();
    lost->Recenter();
    EXPECT_FALSE(lost->GetEnabled());
    EXPECT_EQ(warnings.count, 1);
}

TEST_F(UIScrollViewTest, AViewWithoutAPanelWarnsOnceAndStaysStill)
{
    WarningCount warnings("UIScrollView needs a UIPanel");
    Ref<GameObject> object = MakeObject("bare view");
    // Adding the component wakes it.
    Ref<UIScrollView> view = object->AddComponentOfType<UIScrollView>();
    EXPECT_EQ(warnings.count, 1);
    EXPECT_FALSE(view->GetEnabled());
    view->HandlePress(true);
    view->HandleWheel(1.0f);
    view->LateUpdate();
    EXPECT_FALSE(view->moving);
    EXPECT_EQ(object->GetTransform()->GetLocalPosition().x, 0.0f);
}

TEST_F(UIScrollViewTest, ANewClipRegionReappliesTheBarsAndAPanelSpringKeepsThemCurrent)
{
    m_View = MakeView(6);
    Ref<UIScrollBar> bar = MakeBar(m_View.Get(), false);
    m_View->Start();
    bar->SetValue(1.0f);
    bar->SetValue(0.0f);
    bar->SetValue(1.0f);
    ASSERT_NEAR(ContentX(), -300.0f, 0.01f);
    // A wider clip keeps the content at the bar's end: its right edge stays on the clip's.
    m_View->GetPanel()->SetBaseClipRegion(Vector4{0.0f, 0.0f, 400.0f, 200.0f});
    EXPECT_NEAR(ContentX(), -250.0f, 0.01f);
    EXPECT_FLOAT_EQ(bar->GetValue(), 1.0f);
    // A spring back to the start drags the bar's value along step by step.
    SpringPanel::Begin(m_View->GetGameObject().Get(), Vector3{0.0f, 0.0f, 0.0f}, 8.0f);
    Step();
    EXPECT_GT(bar->GetValue(), 0.0f);
    EXPECT_LT(bar->GetValue(), 1.0f);
    Settle();
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.0f);
}

TEST_F(UIScrollViewTest, AnItemForwardsToTheNearestViewAndFindsItAgainAfterARelease)
{
    m_View = MakeView(3);
    Ref<UIScrollView> other = MakeView(1, 300.0f);
    Ref<VornaEngine::Transform> item = Item(0);
    Ref<UIDragScrollView> forwarder = item->GetComponent<UIDragScrollView>();
    EXPECT_EQ(forwarder->scrollView.Get(), m_View.Get());
    EXPECT_TRUE(forwarder->autoFound);
    forwarder->OnScroll(2.0f);
    EXPECT_FLOAT_EQ(m_View->wheelAccumulator, 0.5f);

    // Moved to the other view: the release after the next press looks the view up again.
    item->SetParent(other->GetTransform().Get(), true);
    forwarder->OnPress(true);
    forwarder->OnPress(false);
    EXPECT_EQ(forwarder->scrollView.Get(), other.Get());
    EXPECT_EQ(forwarder->currentView.Get(), other.Get());

    // Disabling the item mid-drag ends the drag it carried.
    forwarder->OnPress(true);
    ASSERT_TRUE(other->pressed);
    forwarder->SetEnabled(false);
    EXPECT_FALSE(other->pressed);
    forwarder->OnScroll(2.0f);
    EXPECT_EQ(other->wheelAccumulator, 0.0f) << "a disabled forwarder passes nothing on";

    // Under a view with a wrapped list, items are disabled while it recycles them: the drag goes on.
    forwarder->SetEnabled(true);
    MakeObject("wrap", other->GetGameObject().Get())->AddComponentOfType<UIWrapContent>();
    forwarder->OnPress(true);
    forwarder->SetEnabled(false);
    EXPECT_TRUE(other->pressed);
    EXPECT_EQ(forwarder->currentView.Get(), other.Get());
}

TEST_F(UIScrollViewTest, WrappedChildrenJumpAcrossTheRowAndReportTheirRealIndex)
{
    Ref<UIWrapContent> wrap = MakeWrap(5);
    EXPECT_EQ(m_View->GetPanel()->clipMoved->GetTarget(), wrap.Get()) << "the panel's clip moves rewrap";
    EXPECT_FALSE(wrap->firstPass);
    // Placed at 0 … 400, then the two beyond the 250 of half the row jump 500 back.
    EXPECT_EQ(Along(), (std::vector<float>{0.0f, 100.0f, 200.0f, -200.0f, -100.0f}));
    // Each child reported by the placement, the three that stayed once more by the first
    // rewrap, the two that moved with their new real indices.
    ASSERT_EQ(m_Notes->refreshed.size(), 10u);
    for (int32_t i = 0; i < 5; ++i)
    {
        EXPECT_EQ(m_Notes->refreshed[size_t(i)].item, m_Wrapped[size_t(i)]->GetGameObject().Get());
        EXPECT_EQ(m_Notes->refreshed[size_t(i)].realIndex, i);
    }
    EXPECT_EQ(m_Notes->refreshed[8].item, m_Wrapped[3]->GetGameObject().Get());
    EXPECT_EQ(m_Notes->refreshed[8].realIndex, -2);
    EXPECT_EQ(m_Notes->refreshed[9].item, m_Wrapped[4]->GetGameObject().Get());
    EXPECT_EQ(m_Notes->refreshed[9].wrapIndex, 4);
    EXPECT_EQ(m_Notes->refreshed[9].realIndex, -1);

    // Content 60 to the left puts the clip centre at 60: the child at −200 (260 off) moves on,
    // the one at −100 (160 off) stays.
    m_Notes->refreshed.clear();
    ScrollBy(-60.0f);
    EXPECT_EQ(Along(), (std::vector<float>{0.0f, 100.0f, 200.0f, 300.0f, -100.0f}));
    ASSERT_EQ(m_Notes->refreshed.size(), 1u) << "later rewraps report only the children that moved";
    EXPECT_EQ(m_Notes->refreshed[0].wrapIndex, 3);
    EXPECT_EQ(m_Notes->refreshed[0].realIndex, 3);
    EXPECT_FALSE(m_View->keepInsidePanel) << "an endless list never springs back";

    // Endless the other way too: 400 to the right puts the clip centre at −340.
    ScrollBy(400.0f);
    EXPECT_EQ(Along(), (std::vector<float>{-500.0f, -400.0f, -300.0f, -200.0f, -100.0f}));
    EXPECT_EQ(m_Notes->refreshed.back().item, m_Wrapped[0]->GetGameObject().Get());
    EXPECT_EQ(m_Notes->refreshed.back().realIndex, -5);

    wrap->minRealIndex = 5;
    wrap->maxRealIndex = 2;
    wrap->OnValidate();
    EXPECT_EQ(wrap->maxRealIndex, 5);
}

TEST_F(UIScrollViewTest, ALimitedWrappedListStopsAtItsEndsAndLetsTheViewSpringBack)
{
    Ref<UIWrapContent> wrap = MakeWrap(5, UIScrollView::Horizontal, 0, 9);
    EXPECT_EQ(Along(), (std::vector<float>{0.0f, 100.0f, 200.0f, 300.0f, 400.0f})) << "index −1 is refused";
    EXPECT_TRUE(m_View->keepInsidePanel);
    ScrollBy(-700.0f);
    EXPECT_EQ(Along(), (std::vector<float>{500.0f, 600.0f, 700.0f, 800.0f, 900.0f}));
    EXPECT_FALSE(m_View->keepInsidePanel);
    ScrollBy(-60.0f);
    EXPECT_EQ(Along(), (std::vector<float>{500.0f, 600.0f, 700.0f, 800.0f, 900.0f})) << "index 10 is refused";
    EXPECT_TRUE(m_View->keepInsidePanel);
}

TEST_F(UIScrollViewTest, AVerticalWrappedListRunsDownwardWithNegativeRealIndices)
{
    // Placed at 0 … −400; the last two are beyond half the row and jump to the top.
    MakeWrap(5, UIScrollView::Vertical);
    EXPECT_EQ(Along(false), (std::vector<float>{0.0f, -100.0f, -200.0f, 200.0f, 100.0f}));
    ASSERT_EQ(m_Notes->refreshed.size(), 10u);
    EXPECT_EQ(m_Notes->refreshed[9].realIndex, 1);
    EXPECT_EQ(m_Notes->refreshed[2].item, m_Wrapped[2]->GetGameObject().Get());
    EXPECT_EQ(m_Notes->refreshed[2].realIndex, -2);
    for (const Ref<Transform>& t : m_Wrapped)
        EXPECT_EQ(t->GetLocalPosition().x, 0.0f);
}

TEST_F(UIScrollViewTest, ChildrenOutsideTheClipAreaAreHiddenUnlessHeld)
{
    // Eight children: half the row is 400, the window 150 + 100 either side of the centre.
    MakeWrap(8);
    EXPECT_EQ(Along(), (std::vector<float>{0.0f, 100.0f, 200.0f, 300.0f, 400.0f, -300.0f, -200.0f, -100.0f}));
    std::vector<bool> shown;
    for (const Ref<Transform>& t : m_Wrapped)
        shown.push_back(t->GetGameObject()->GetActiveSelf());
    EXPECT_EQ(shown, (std::vector<bool>{true, true, true, false, false, false, true, true}));

    // Held down, the child at 100 stays active after scrolling out; its neighbour at 200 does not.
    Press(500.0f);
    ASSERT_TRUE(UICamera::IsPressedByAny(m_Wrapped[1]->GetGameObject().Get()));
    ScrollBy(200.0f);
    EXPECT_TRUE(m_Wrapped[1]->GetGameObject()->GetActiveSelf());
    EXPECT_FALSE(m_Wrapped[2]->GetGameObject()->GetActiveSelf());
    EXPECT_TRUE(m_Wrapped[0]->GetGameObject()->GetActiveSelf());
    Release(500.0f);
}

TEST_F(UIScrollViewTest, AWrappedListNeedsAViewMovingAlongOneAxis)
{
    // A panel without a view: nothing is sorted and the rewrap fails at its last step.
    Ref<GameObject> bare = MakeObject("bare");
    AddPanel(bare.Get());
    Ref<UIWrapContent> lost = MakeObject("wrap", bare.Get())->AddComponentOfType<UIWrapContent>();
    Ref<VornaEngine::Transform> child = MakeObject("entry", lost->GetGameObject().Get())->GetTransform();
    child->SetLocalPosition(Vector3{37.0f, 0.0f, 0.0f});
    EXPECT_THROW(lost->Start(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_TRUE(lost->firstPass) << "the start step ends there";
    EXPECT_EQ(child->GetLocalPosition().x, 37.0f);

    // A view moving both ways: no children are managed, and the rewrap runs over none.
    m_View = MakeView(0, 0.0f, UIScrollView::Both);
    Ref<UIWrapContent> free = MakeObject("wrap", m_View->GetGameObject().Get())->AddComponentOfType<UIWrapContent>();
    child->SetParent(free->GetTransform().Get(), false);
    EXPECT_FALSE(free->FindScrollView());
    free->Start();
    EXPECT_EQ(free->children->GetCount(), 0);
    EXPECT_EQ(child->GetLocalPosition().x, 37.0f);
    EXPECT_EQ(m_View->GetPanel()->clipMoved->GetTarget(), free.Get());
}

TEST_F(UIScrollViewTest, SortingAWrappedListByNameOrMovementLeavesInactiveChildrenOutWhenAsked)
{
    Ref<UIWrapContent> wrap = MakeWrap(3);
    m_Wrapped[0]->GetGameObject()->SetName(System::String::New("c").Get());
    m_Wrapped[1]->GetGameObject()->SetName(System::String::New("a").Get());
    m_Wrapped[2]->GetGameObject()->SetName(System::String::New("b").Get());
    wrap->SortByName();
    EXPECT_EQ(Along(), (std::vector<float>{200.0f, 0.0f, 100.0f}));

    m_Wrapped[1]->GetGameObject()->SetActive(false);
    wrap->skipInactive = true;
    wrap->SortByMovement();
    ASSERT_EQ(wrap->children->GetCount(), 2);
    EXPECT_EQ((*wrap->children)[0].Get(), m_Wrapped[2].Get());
    EXPECT_EQ((*wrap->children)[1].Get(), m_Wrapped[0].Get());
    EXPECT_EQ(m_Wrapped[2]->GetLocalPosition().x, 0.0f);
    EXPECT_EQ(m_Wrapped[0]->GetLocalPosition().x, 100.0f);
}
