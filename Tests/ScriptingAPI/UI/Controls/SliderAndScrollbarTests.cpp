// The slider and the scroll bar on an overlay canvas (800 x 600 screen, the control 200 x 20 in its
// middle): key steps and clamping, integer steps rounding halves to even, equal bounds, a raised
// lower bound, a Fill image's fraction, the reversed directions' anchors, presses with the right
// button, moves across the axis navigating, an animated value, a silent enable and a change of
// direction with the layout; the bar's handle anchors, steps snapping without an event, a handle
// as long as the track ignoring drags, and paging towards a held pointer.
#include <gtest/gtest.h>

#include "Runtime/Misc/PlayerLoop.h"
#include "ScriptingAPI/Events/CallBase.h"
#include "ScriptingAPI/UI/Controls/Scrollbar.h"
#include "ScriptingAPI/UI/Controls/Slider.h"
#include "ScriptingAPI/UI/Graphics/Image.h"
#include "ScriptingAPI/UI/RectTransform.h"
#include "Tests/ScriptingAPI/UI/Controls/ControlScene.h"

using VornaEngine::Vector2;
using VornaEngine::UI::MoveEventData;
using VornaEngine::UI::Scrollbar;
using VornaEngine::UI::ScrollbarDirection;
using VornaEngine::UI::Slider;
using VornaEngine::UI::SliderFillDirection;
using UIFrameworkTests::ControlEventRecorder;
using UIImage = VornaEngine::UI::Image;
using Strings = std::vector<std::string>;

namespace
{
class ValueControlTest : public ControlScene
{
protected:
    // A child filling its parent.
    Managed::Ref<VornaEngine::RectTransform> Part(const char* name, VornaEngine::GameObject* parent)
    {
        Managed::Ref<VornaEngine::RectTransform> rect = MakeObject(name, parent)->AddComponentOfType<VornaEngine::RectTransform>();
        rect->SetAnchorMin(Vector2{0, 0});
        rect->SetAnchorMax(Vector2{1, 1});
        rect->SetSizeDelta(Vector2{0, 0});
        return rect;
    }
    // 200 x 20 in the middle of the screen: x 300 to 500.
    template<class T>
    Managed::Ref<T> Sized(const char* name)
    {
        Managed::Ref<T> control = Control<T>(name);
        control->template GetComponent<VornaEngine::RectTransform>()->SetSizeDelta(Vector2{200, 20});
        return control;
    }
    Managed::Ref<Slider> MakeSlider()
    {
        Managed::Ref<Slider> slider = Sized<Slider>("slider");
        VornaEngine::GameObject* object = slider->GetGameObject().Get();
        Managed::Ref<VornaEngine::RectTransform> fill = Part("fill", Part("fill area", object)->GetGameObject().Get());
        Managed::Ref<VornaEngine::RectTransform> thumb = Part("thumb", Part("thumb area", object)->GetGameObject().Get());
        thumb->SetSizeDelta(Vector2{20, 0});
        slider->SetFillBar(fill.Get());
        slider->SetThumb(thumb.Get());
        m_Recorder = Recorder();
        slider->GetOnValueUpdate()->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<float>>(*m_Recorder, "Number").Get());
        return slider;
    }
    Managed::Ref<Scrollbar> MakeScrollbar()
    {
        Managed::Ref<Scrollbar> bar = Sized<Scrollbar>("bar");
        Managed::Ref<VornaEngine::RectTransform> handle = Part("handle", Part("sliding area", bar->GetGameObject().Get())->GetGameObject().Get());
        bar->SetThumb(handle.Get());
        m_Recorder = Recorder();
        bar->GetOnValueUpdate()->AddListener(CallbackTo<VornaEngine::Events::EventCallbackOf<float>>(*m_Recorder, "Number").Get());
        return bar;
    }
    Managed::Ref<MoveEventData> Move(VornaEngine::UI::NavigationDirection direction)
    {
        Managed::Ref<MoveEventData> move = MoveEventData::Make(m_System.Get());
        move->m_MoveDirection = direction;
        return move;
    }

    // A frame that ends as a drawn one does: the paging routine waits for the end of the frame.
    void FrameAndItsEnd()
    {
        Frame();
        PlayerEndOfFrame(false);
    }

    Managed::Ref<ControlEventRecorder> m_Recorder;
};
}

TEST_F(ValueControlTest, KeyStepsClampAtTheBoundAndIntegerStepsRoundHalvesToEven)
{
    MakeEventSystem();
    Managed::Ref<Slider> slider = MakeSlider();
    EXPECT_NEAR(slider->GetKeyStep(), 0.1f, 1e-6f);
    slider->SetCurrentValue(0.95f);
    m_Recorder->values.clear();
    slider->HandleMove(Move(VornaEngine::UI::kNavigateRight).Get());
    EXPECT_EQ(slider->GetCurrentValue(), 1.0f);
    slider->HandleMove(Move(VornaEngine::UI::kNavigateRight).Get());
    EXPECT_EQ(m_Recorder->values, Strings{"1.000000"}) << "the second press changes nothing";

    slider->SetUpperBound(10.0f);
    slider->SetIntegerSteps(true);
    EXPECT_EQ(slider->GetKeyStep(), 1.0f);
    slider->m_CurrentValue = 2.5f;
    EXPECT_EQ(slider->GetCurrentValue(), 2.0f);
    slider->SetCurrentValue(3.4f);
    EXPECT_EQ(slider->GetCurrentValue(), 3.0f);

    // Equal bounds: the fraction is 0 and the thumb at the start; raising the lower bound raises
    // the value with an event.
    slider->SetIntegerSteps(false);
    slider->SetCurrentValue(3.0f);
    m_Recorder->values.clear();
    slider->SetLowerBound(5.0f);
    EXPECT_EQ(m_Recorder->values, Strings{"5.000000"});
    slider->SetUpperBound(5.0f);
    EXPECT_EQ(slider->GetUnitValue(), 0.0f);
    EXPECT_EQ(slider->GetThumb()->GetAnchorMin().x, 0.0f);
}

TEST_F(ValueControlTest, AFillImageTakesTheFractionAndReversedDirectionsMirrorTheAnchors)
{
    Managed::Ref<Slider> slider = MakeSlider();
    slider->SetFillDirection(SliderFillDirection::Leftward);
    slider->SetCurrentValue(0.25f);
    EXPECT_EQ(slider->GetThumb()->GetAnchorMin().x, 0.75f);
    EXPECT_EQ(slider->GetFillBar()->GetAnchorMin().x, 0.75f);
    EXPECT_EQ(slider->GetFillBar()->GetAnchorMax().x, 1.0f);
    Managed::Ref<UIImage> image = slider->GetFillBar()->GetGameObject()->AddComponentOfType<UIImage>();
    image->SetImageKind(VornaEngine::UI::ImageKind::Fill);
    slider->CacheRectParts();
    slider->SetCurrentValue(0.5f);
    EXPECT_EQ(image->GetFillFraction(), 0.5f);
    EXPECT_EQ(slider->GetFillBar()->GetAnchorMin(), (Vector2{0, 0}));
    EXPECT_EQ(slider->GetFillBar()->GetAnchorMax(), (Vector2{1, 1}));
}

// A value an animation wrote is clamped, drawn and reported once, by what the fill bar showed;
// enabling the slider again draws its value without an event.
TEST_F(ValueControlTest, AnAnimatedValueIsDrawnAndReportedOnceAndEnablingIsSilent)
{
    Managed::Ref<Slider> slider = MakeSlider();
    slider->SetCurrentValue(0.25f);
    m_Recorder->values.clear();
    slider->m_CurrentValue = 1.5f;
    slider->OnDidApplyAnimationProperties();
    EXPECT_EQ(slider->m_CurrentValue, 1.0f);
    EXPECT_EQ(slider->GetFillBar()->GetAnchorMax().x, 1.0f);
    EXPECT_EQ(m_Recorder->values, Strings{"1.000000"});
    slider->OnDidApplyAnimationProperties();
    EXPECT_EQ(m_Recorder->values.size(), 1u) << "the bar already shows it";
    slider->SetEnabled(false);
    slider->m_CurrentValue = 0.5f;
    slider->SetEnabled(true);
    EXPECT_EQ(slider->GetFillBar()->GetAnchorMax().x, 0.5f);
    EXPECT_EQ(m_Recorder->values.size(), 1u);
}

TEST_F(ValueControlTest, PressesJumpOnTheTrackButNotWithTheRightButtonAndMovesAcrossNavigate)
{
    MakeEventSystem();
    Managed::Ref<Slider> slider = MakeSlider();
    Frame();
    Managed::Ref<VornaEngine::UI::PointerEventRecord> right = Pointer(1);
    right->SetScreenPosition(Vector2{450, 300});
    slider->HandlePress(right.Get());
    EXPECT_EQ(slider->GetCurrentValue(), 0.0f);
    EXPECT_EQ(m_System->GetSelectedObject(), nullptr);
    Managed::Ref<VornaEngine::UI::PointerEventRecord> left = Pointer();
    left->SetScreenPosition(Vector2{450, 300});
    slider->HandlePress(left.Get());
    EXPECT_NEAR(slider->GetCurrentValue(), 0.75f, 1e-5f) << "the thumb area is the whole slider";
    EXPECT_EQ(m_System->GetSelectedObject(), slider->GetGameObject().Get());

    // Vertical: up and down change the value, left and right navigate to a neighbour.
    slider->SetFillDirection(SliderFillDirection::Upward);
    Managed::Ref<VornaEngine::UI::Selectable> neighbour = Control<VornaEngine::UI::Selectable>("neighbour");
    neighbour->GetComponent<VornaEngine::RectTransform>()->SetAnchoredPosition(Vector2{300, 0});
    slider->HandleMove(Move(VornaEngine::UI::kNavigateUp).Get());
    EXPECT_NEAR(slider->GetCurrentValue(), 0.85f, 1e-5f);
    slider->HandleMove(Move(VornaEngine::UI::kNavigateRight).Get());
    EXPECT_EQ(m_System->GetSelectedObject(), neighbour->GetGameObject().Get());
    EXPECT_NEAR(slider->GetCurrentValue(), 0.85f, 1e-5f);
}

// Changing the direction with the layout keeps the control where it is: a new axis swaps its pivot
// and size (its parts' whole layouts), a new reversal mirrors its pivot along the new axis; without
// the layout only the direction changes.
TEST_F(ValueControlTest, ChangingTheDirectionSwapsAndMirrorsTheControlsLayoutInPlace)
{
    Managed::Ref<Slider> slider = MakeSlider();
    Managed::Ref<VornaEngine::RectTransform> rect = slider->GetComponent<VornaEngine::RectTransform>();
    rect->SetPivot(Vector2{0.25f, 0.5f});
    rect->SetAnchoredPosition(Vector2{30, 5});
    slider->ChangeDirection(SliderFillDirection::Upward, true);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{20, 200}));
    EXPECT_EQ(rect->GetPivot(), (Vector2{0.5f, 0.25f}));
    EXPECT_EQ(rect->GetAnchoredPosition(), (Vector2{30, 5}));
    EXPECT_EQ(slider->GetThumb()->GetSizeDelta(), (Vector2{0, 20})) << "the handle turns with the control";
    slider->ChangeDirection(SliderFillDirection::Downward, true);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{20, 200}));
    EXPECT_EQ(rect->GetPivot(), (Vector2{0.5f, 0.75f}));
    slider->ChangeDirection(SliderFillDirection::Rightward, false);
    EXPECT_EQ(slider->GetFillDirection(), SliderFillDirection::Rightward);
    EXPECT_EQ(rect->GetSizeDelta(), (Vector2{20, 200}));
    EXPECT_EQ(rect->GetPivot(), (Vector2{0.5f, 0.75f}));
}

TEST_F(ValueControlTest, TheBarsHandleCoversItsSizeAtTheValueAndStepsSnapWithoutAnEvent)
{
    Managed::Ref<Scrollbar> bar = MakeScrollbar();
    bar->SetCurrentValue(0.25f);
    EXPECT_NEAR(bar->GetThumb()->GetAnchorMin().x, 0.2f, 1e-6f);
    EXPECT_NEAR(bar->GetThumb()->GetAnchorMax().x, 0.4f, 1e-6f);
    bar->SetBarDirection(ScrollbarDirection::Leftward);
    EXPECT_NEAR(bar->GetThumb()->GetAnchorMin().x, 0.6f, 1e-6f);
    EXPECT_NEAR(bar->GetThumb()->GetAnchorMax().x, 0.8f, 1e-6f);
    EXPECT_NEAR(bar->GetKeyStep(), 0.1f, 1e-6f);
    bar->SetThumbSize(1.5f);
    EXPECT_EQ(bar->GetThumbSize(), 1.0f);

    bar->SetThumbSize(0.2f);
    bar->SetStepCount(3);
    bar->SetCurrentValue(0.5f);
    m_Recorder->values.clear();
    bar->SetCurrentValue(0.6f);
    EXPECT_EQ(bar->GetCurrentValue(), 0.5f);
    EXPECT_TRUE(m_Recorder->values.empty());
    EXPECT_EQ(bar->GetKeyStep(), 0.5f);
    bar->SetStepCount(11);
    EXPECT_NEAR(bar->GetCurrentValue(), 0.6f, 1e-6f);
}

TEST_F(ValueControlTest, AHandleAsLongAsTheTrackIgnoresDragsAndAHeldPointerPagesTowardsItself)
{
    Managed::Ref<Scrollbar> bar = MakeScrollbar();
    Frame();
    bar->SetThumbSize(1.0f);
    Managed::Ref<VornaEngine::UI::PointerEventRecord> pointer = Pointer();
    pointer->SetScreenPosition(Vector2{450, 300});
    bar->HandleDrag(pointer.Get());
    EXPECT_EQ(bar->GetCurrentValue(), 0.0f);

    // The handle from x 300 to 340; the pointer held at 450 pages it by its size each frame until
    // it covers the pointer (from 428 to 468 at 0.8).
    bar->SetThumbSize(0.2f);
    bar->HandlePress(pointer.Get());
    for (int32_t i = 0; i < 6; ++i)
        FrameAndItsEnd();
    EXPECT_NEAR(bar->GetCurrentValue(), 0.8f, 1e-5f);
    bar->HandleRelease(pointer.Get());
    FrameAndItsEnd();

    // Leftward: the value grows towards the left, so a pointer left of the handle increases it.
    bar->SetBarDirection(ScrollbarDirection::Leftward);
    bar->SetCurrentValue(0.0f);
    pointer->SetScreenPosition(Vector2{330, 300});
    bar->HandlePress(pointer.Get());
    FrameAndItsEnd();
    FrameAndItsEnd();
    EXPECT_GT(bar->GetCurrentValue(), 0.0f);
    bar->HandleRelease(pointer.Get());
    const float stopped = bar->GetCurrentValue();
    FrameAndItsEnd();
    FrameAndItsEnd();
    EXPECT_EQ(bar->GetCurrentValue(), stopped) << "the release stops the paging";
}
