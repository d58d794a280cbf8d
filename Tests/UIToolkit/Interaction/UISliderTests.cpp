// The slider and the scroll bar: conversion of old settings, presses and drags on the track and
// the thumb through the event camera's mouse frames, steps, the controller scheme and pans, the
// colour tint along the value; the scroll bar's thumb length, drawn region, thumb placement,
// value from a local point and its size callbacks.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/UIToolkit/Interaction/MouseControlScene.h"
#include "UIToolkit/Interaction/UIScrollBar.h"
#include "UIToolkit/Interaction/UISlider.h"
#include "UIToolkit/Interaction/UISliderColors.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using System::String;
using VornaEngine::Color;
using VornaEngine::GameObject;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace UISliderTests
{
// Drives sliders and scroll bars through mouse frames and direct calls, then reads back the value,
// the fill region and the thumb position. MakeSlider builds and starts a 100 × 20 control; Press,
// Drag and Release each place the mouse and run one frame, so a gesture has to come in that order.
// One pixel along the track is 0.01 of value, and most expected numbers follow from that. Counter
// sits at the far end of the callbacks, hooked in by method name. The event camera's scheme is
// shared state, so the test that changes it sets it back.
VORNA_DECLARE_ASSEMBLY(UISliderTestAssembly)
VORNA_ASSEMBLY(UISliderTestAssembly, "UIToolkitInteractionSliderTests.dll")

class Counter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Counter, VornaEngine::GameBehaviour)
public:
    void Count() { ++count; }
    // Changes the size of another bar while this one's callbacks run.
    void ResizeOther() { other->SetBarSize(0.5f); }
    // Goes up once per callback run and is not reset, so the tests compare running totals.
    int32_t count = 0;
    // Has to be set before ResizeOther runs, which dereferences it at once.
    Ref<UIScrollBar> other;
};
}

// Counter's methods are looked up by name, in FindMethod("Count") and in the delegates AddCounter
// builds. Renaming one means changing those strings too, since the compiler does not check them.
VORNA_CLASS_BEGIN(UISliderTests::Counter, "UISliderTests", "Counter", UISliderTests::UISliderTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Count);
    VORNA_METHOD(ResizeOther);
VORNA_CLASS_END

namespace
{
using UISliderTests::Counter;

class UISliderTest : public MouseControlScene
{
protected:
    // A slider on a 100 × 20 track with a collider, centred on the screen: screen x 350 is
    // value 0 and 450 is value 1. Its fill is a child widget of the same size; a thumb is a
    // 30 × 20 widget with a collider of its own. The scene runs no player loop, so the slider is
    // started here, which hooks its handlers into the event listeners.
    template<class T = UISlider>
    Ref<T> MakeSlider(bool withThumb = false)
    {
        // The track has the collider that receives the mouse, and the slider sits on the same
        // object, so tests can reach the collider through the slider.
        Ref<UIWidget> track = MakeButton("track", 400.0f, 300.0f, 100, 20);
        Ref<T> slider = track->GetGameObject()->AddComponentOfType<T>();
        slider->SetTrackWidget(track.Get());
        slider->SetFillWidget(MakeWidget("fill", 100, 20, track->GetGameObject().Get()).Get());
        // The thumb has to be in place before Start, because that is where the handlers are hooked
        // up.
        if (withThumb)
            slider->knob = MakeButton("thumb", 400.0f, 300.0f, 30, 20)->GetTransform();
        slider->Start();
        return slider;
    }
    // Appends a callback to the given list and returns its counter. Each call makes a new object,
    // so two counters on one list count separately.
    Ref<Counter> AddCounter(EventDelegate::List* list, const char* method)
    {
        Ref<Counter> counter = MakeObject("counter")->AddComponentOfType<Counter>();
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(counter.Get(), String::New(method).Get());
        EventDelegate::AddEntry(list, entry.Get());
        return counter;
    }
    // Moves before the button goes down, so the press lands at x within the same frame. The y of
    // 300 is the middle of the track.
    void Press(float x)
    {
        MouseMove(x, 300.0f);
        MouseButton(0, true);
        Frame();
    }
    void Drag(float x)
    {
        MouseMove(x, 300.0f);
        Frame();
    }
    // The last move and the button going up share one frame.
    void Release(float x)
    {
        MouseMove(x, 300.0f);
        MouseButton(0, false);
        Frame();
    }
    // Compares the four edges in the order left, bottom, right, top, as fractions of the widget.
    // The label tells apart the calls from different tests.
    static void ExpectRegion(const Vector4& a, const Vector4& b, const char* label)
    {
        EXPECT_FLOAT_EQ(a.x, b.x) << label;
        EXPECT_FLOAT_EQ(a.y, b.y) << label;
        EXPECT_FLOAT_EQ(a.z, b.z) << label;
        EXPECT_FLOAT_EQ(a.w, b.w) << label;
    }
};
}

TEST_F(UISliderTest, OldSettingsConvertOnceAndAVerticalScrollBarFillsFromTheTop)
{
    struct Case
    {
        bool scrollBar;
        int32_t direction;
        bool inverted;
        int32_t fill;
    };
    // Direction 0 is horizontal and 1 vertical. The two controls differ just in the vertical rows:
    // an upright slider fills from the bottom, an upright scroll bar from the top, and inverting
    // swaps the ends.
    const Case cases[] = {
        {false, 0, false, UIProgressBar::FromLeft}, {false, 0, true, UIProgressBar::FromRight},
        {false, 1, false, UIProgressBar::FromBottom}, {false, 1, true, UIProgressBar::FromTop},
        {true, 0, false, UIProgressBar::FromLeft}, {true, 0, true, UIProgressBar::FromRight},
        {true, 1, false, UIProgressBar::FromTop}, {true, 1, true, UIProgressBar::FromBottom},
    };
    for (const Case& c : cases)
    {
        Ref<GameObject> object = MakeObject("old");
        Ref<UIWidget> foreground = MakeWidget("foreground", 100, 20, object.Get());
        UISlider* slider = nullptr;
        if (c.scrollBar)
        {
            // The scroll bar has old fields of its own for value and direction, while its fill is
            // handed over as a widget. The slider branch passes the fill as an old transform and
            // expects Start to find the widget on it.
            Ref<UIScrollBar> bar = object->AddComponentOfType<UIScrollBar>();
            bar->legacyScroll = 0.3f;
            bar->legacyScrollDirection = c.direction;
            bar->SetFillWidget(foreground.Get());
            slider = bar.Get();
        }
        else
        {
            slider = object->AddComponentOfType<UISlider>().Get();
            slider->legacyRawValue = 0.3f;
            slider->legacyDirection = c.direction;
            slider->legacyForeground = foreground->GetTransform();
        }
        // Set before Start, since the conversion there combines it with the old direction.
        slider->inverted = c.inverted;
        slider->Start();
        EXPECT_EQ(slider->fillDirection, c.fill) << c.scrollBar << c.direction << c.inverted;
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.3f);
        EXPECT_EQ(slider->GetFillWidget().Get(), foreground.Get());
        EXPECT_EQ(slider->GetLegacyInvertedFill(), c.fill == UIProgressBar::FromRight || c.fill == UIProgressBar::FromTop);
        // Written straight to the field, past the setter. A second conversion would bring the old
        // 0.3 back over it.
        slider->rawValue = 0.9f;
        slider->UpgradeSettings();
        EXPECT_FLOAT_EQ(slider->GetValue(), 0.9f) << "converted only once";
    }
}

TEST_F(UISliderTest, PressingTheTrackJumpsThereAndDraggingFollowsThePointer)
{
    Ref<UISlider> slider = MakeSlider();
    Ref<Counter> done = MakeObject("done")->AddComponentOfType<Counter>();
    // Builds the delegate from the registered method, with the counter as its target.
    slider->onDragDone = Managed::As<UIProgressBar::DragDoneHandler>(
        System::MulticastDelegate::Create(UIProgressBar::DragDoneHandler::StaticClass(), done.Get(), *Counter::StaticClass().FindMethod("Count"))
            .Get());
    // 25 pixels in from the left end at 350: 25 / 100 = 0.25.
    Press(375.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.25f);
    Drag(380.0f);
    // (420 − 350) / 100 = 0.7. The button is still down, so the drag is not yet reported as done;
    // the release reports it once.
    Drag(420.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.7f);
    EXPECT_EQ(done->count, 0);
    Release(420.0f);
    EXPECT_EQ(done->count, 1);
}

TEST_F(UISliderTest, TheThumbKeepsItsGrabOffsetAndTheBarClampsTheResult)
{
    Ref<UISlider> slider = MakeSlider(true);
    slider->SetValue(0.6f);
    // The thumb's centre is 60 pixels along a track that starts at −50, so at 10, which is screen
    // x 410. It covers 395 to 425, and the press at 400 therefore hits the thumb and not the bare
    // track.
    ASSERT_EQ(slider->knob->GetPosition().x, 10.0f);
    // Pressed 0.1 below the value: the thumb stays where it is and drags keep the offset.
    Press(400.0f);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.6f);
    EXPECT_FLOAT_EQ(slider->dragOffset, 0.1f);
    Drag(405.0f);
    // The pointer is at 0.7 and the offset adds 0.1.
    Drag(420.0f);
    EXPECT_NEAR(slider->GetValue(), 0.8f, 1e-5f);
    // 0.95 plus the offset is 1.05, which is cut to 1.
    Drag(445.0f);
    EXPECT_EQ(slider->GetValue(), 1.0f);
    Release(445.0f);
}

TEST_F(UISliderTest, StepsSnapADraggedValue)
{
    Ref<UISlider> slider = MakeSlider();
    // Five steps are five positions with four gaps: 0, 0.25, 0.5, 0.75 and 1.
    slider->stepCount = 5;
    Press(350.0f);
    Drag(355.0f);
    Drag(380.0f);
    // 0.3 on five steps: round(0.3 × 4) / 4.
    EXPECT_EQ(slider->GetValue(), 0.25f);
    Release(380.0f);
}

TEST_F(UISliderTest, UnderTheControllerSchemeOnlyPansMoveTheValueAndOnlyWithAnEnabledCollider)
{
    Ref<UISlider> slider = MakeSlider();
    slider->SetValue(0.5f);
    UICamera::SetCurrentScheme(UICamera::Controller);
    // The left end of the track. Had any of the four handlers below used the pointer, the value
    // would have dropped to 0.
    UICamera::SetLastEventPosition(Vector2{350.0f, 300.0f});
    slider->OnPressBackground(slider->GetGameObject().Get(), true);
    slider->OnDragBackground(slider->GetGameObject().Get(), Vector2{});
    slider->OnPressForeground(slider->GetGameObject().Get(), true);
    slider->OnDragForeground(slider->GetGameObject().Get(), Vector2{});
    EXPECT_EQ(slider->GetValue(), 0.5f);

    // Sent as a message by name, with the vector boxed because the argument travels as an object.
    // The pan adds its x to the value: 0.5 + 0.25 = 0.75.
    slider->GetGameObject()->SendMessage(String::New("OnPan").Get(), Managed::Box(Vector2{0.25f, 0.0f}).Get(),
                                         VornaEngine::kSendMessageDontRequireReceiver);
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    slider->GetComponent<VornaEngine::Collider>()->SetEnabled(false);
    EXPECT_FALSE(slider->GetIsColliderEnabled());
    // With the collider on, this would have brought the value down to 0.25.
    slider->OnPan(Vector2{-0.5f, 0.0f});
    EXPECT_FLOAT_EQ(slider->GetValue(), 0.75f);
    // The scheme is static and would otherwise carry over into later tests.
    UICamera::SetCurrentScheme(UICamera::Mouse);
}

TEST_F(UISliderTest, TheTintBlendsTheStopsAlongTheValueAndKeepsTheAlpha)
{
    Ref<UISlider> slider = MakeSlider();
    Ref<UIWidget> target = MakeWidget("target", 10, 10);
    // The stops are expected to replace red, green and blue, while this alpha of 0.5 has to come
    // through in each case.
    target->SetColor(Color{0.0f, 0.0f, 0.0f, 0.5f});
    Ref<UISliderColors> tint = slider->GetGameObject()->AddComponentOfType<UISliderColors>();
    tint->tintTarget = target;
    tint->Start();
    struct Case
    {
        float value;
        Color color;
    };
    // Three stops spread evenly over the value, so 0.75 is half way from the second to the third.
    // Green, for example, is (0.92156863 + 1) / 2 = 0.96078432.
    const Case cases[] = {
        {0.0f, {1.0f, 0.0f, 0.0f, 0.5f}},
        {0.5f, {1.0f, 0.92156863f, 0.015686275f, 0.5f}},
        {0.75f, {0.5f, 0.96078432f, 0.0078431375f, 0.5f}},
        {1.0f, {0.0f, 1.0f, 0.0f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        slider->SetValue(c.value);
        // Called by hand, as no player loop runs; the tint picks up the new value here.
        tint->Update();
        const Color seen = target->GetColor();
        EXPECT_FLOAT_EQ(seen.r, c.color.r) << c.value;
        EXPECT_FLOAT_EQ(seen.g, c.color.g) << c.value;
        EXPECT_FLOAT_EQ(seen.b, c.color.b) << c.value;
        EXPECT_FLOAT_EQ(seen.a, c.color.a) << c.value;
    }
}

TEST_F(UISliderTest, TheScrollBarDrawsAThumbOfItsSizeAtTheValue)
{
    Ref<UIScrollBar> bar = MakeSlider<UIScrollBar>();
    Ref<GameObject> thumb = MakeObject("thumb", bar->GetGameObject().Get());
    bar->knob = thumb->GetTransform();
    struct Case
    {
        float size;
        float value;
        int32_t direction;
        Vector4 region;
        float thumbAt;
    };
    // The drawn part starts at value × (1 − size) and is size long; the right and top directions
    // mirror it. Size 0.5 at value 0.5 gives 0.25 to 0.75. The thumb goes to the middle of that
    // part: for 0 to 0.25, 0.125 × 100 − 50 = −37.5 before rounding.
    const Case cases[] = {
        {1.0f, 0.3f, UIProgressBar::FromLeft, {0.0f, 0.0f, 1.0f, 1.0f}, 0.0f},
        {0.25f, 0.0f, UIProgressBar::FromLeft, {0.0f, 0.0f, 0.25f, 1.0f}, -38.0f},
        {0.25f, 0.0f, UIProgressBar::FromRight, {0.75f, 0.0f, 1.0f, 1.0f}, 38.0f},
        {0.5f, 0.5f, UIProgressBar::FromTop, {0.0f, 0.25f, 1.0f, 0.75f}, 0.0f},
        {0.25f, 1.0f, UIProgressBar::FromBottom, {0.0f, 0.75f, 1.0f, 1.0f}, 8.0f},
    };
    for (const Case& c : cases)
    {
        bar->SetBarSize(c.size);
        bar->SetFillDirection(c.direction);
        bar->SetValue(c.value);
        // Redraws once size, direction and value are all in place, so the checks do not depend on
        // which setter redraws by itself.
        bar->RefreshVisuals();
        ExpectRegion(bar->GetFillWidget()->GetFillRegion(), c.region, "region");
        const Vector3 at = thumb->GetTransform()->GetLocalPosition();
        // -37.5 and 7.5 round to the even neighbours.
        EXPECT_EQ(bar->GetRunsHorizontally() ? at.x : at.y, c.thumbAt) << c.size << " " << c.direction;
    }
}

TEST_F(UISliderTest, TheScrollBarsValueFromAPointAllowsForTheThumbLength)
{
    Ref<UIScrollBar> bar = MakeSlider<UIScrollBar>();
    bar->SetValue(0.4f);
    // A full-length thumb cannot move: the value stays.
    EXPECT_EQ(bar->ValueAtLocalPoint(Vector2{30.0f, 0.0f}), 0.4f);
    bar->SetBarSize(0.5f);
    struct Case
    {
        int32_t direction;
        Vector2 point;
        float value;
    };
    // The point marks the middle of the thumb, so the value is (position − size / 2) / (1 − size).
    // At x 25 the position is 0.75, giving (0.75 − 0.25) / 0.5 = 1. At x −50 it is −0.5: this
    // method does not clamp. On the 20 pixel height, y 5 is also position 0.75.
    const Case cases[] = {
        {UIProgressBar::FromLeft, {0.0f, 0.0f}, 0.5f},    {UIProgressBar::FromLeft, {25.0f, 0.0f}, 1.0f},
        {UIProgressBar::FromLeft, {-50.0f, 0.0f}, -0.5f}, {UIProgressBar::FromRight, {25.0f, 0.0f}, 0.0f},
        {UIProgressBar::FromBottom, {0.0f, 5.0f}, 1.0f},  {UIProgressBar::FromTop, {0.0f, 5.0f}, 0.0f},
    };
    for (const Case& c : cases)
    {
        bar->SetFillDirection(c.direction);
        EXPECT_FLOAT_EQ(bar->ValueAtLocalPoint(c.point), c.value) << c.direction << " " << c.point.x << "," << c.point.y;
    }
    // Through the event camera: pressing a quarter of the way in on a half-length thumb is value 0.
    bar->SetFillDirection(UIProgressBar::FromLeft);
    // Position 0.25 less half the thumb length of 0.5 leaves exactly 0.
    Press(375.0f);
    EXPECT_EQ(bar->GetValue(), 0.0f);
    Release(375.0f);
}

TEST_F(UISliderTest, TheBarSizeIsClampedAndFiresItsCallbacksUnlessAnotherBarsAreRunning)
{
    Ref<UIScrollBar> bar = MakeSlider<UIScrollBar>();
    Ref<Counter> counter = AddCounter(bar->changeCallbacks.Get(), "Count");
    // A new bar has size 1, so this is a real change and is announced.
    bar->SetBarSize(0.25f);
    EXPECT_EQ(counter->count, 1);
    // Clamped to 1 first and then compared with 0.25, so it still counts as a change. Setting 1
    // again below does not.
    bar->SetBarSize(1.5f);
    EXPECT_EQ(bar->GetBarSize(), 1.0f);
    EXPECT_EQ(counter->count, 2);
    bar->SetBarSize(1.0f);
    EXPECT_EQ(counter->count, 2);

    // A second bar resized from the first bar's callbacks redraws without running its own.
    Ref<GameObject> otherObject = MakeObject("other");
    Ref<UIScrollBar> other = otherObject->AddComponentOfType<UIScrollBar>();
    other->SetFillWidget(MakeWidget("other fill", 100, 20, otherObject.Get()).Get());
    other->SetValue(0.0f);
    // Added after the value was set, so just the resize could make it count.
    Ref<Counter> otherCounter = AddCounter(other->changeCallbacks.Get(), "Count");
    Ref<Counter> resizer = AddCounter(bar->changeCallbacks.Get(), "ResizeOther");
    resizer->other = other;
    // Runs both callbacks on the first bar's list; the resizer then sets the other bar to half
    // size.
    bar->SetValue(0.5f);
    EXPECT_EQ(other->GetBarSize(), 0.5f);
    EXPECT_EQ(otherCounter->count, 0);
    ExpectRegion(other->GetFillWidget()->GetFillRegion(), Vector4{0.0f, 0.0f, 0.5f, 1.0f}, "redrawn");
    // The current bar is cleared once the callbacks are over. If it stayed set, later changes
    // would be taken for nested ones and go unannounced.
    EXPECT_EQ(UIProgressBar::GetCurrent(), nullptr);
}
