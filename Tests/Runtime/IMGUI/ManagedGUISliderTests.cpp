// Sliders and scroll bars in OnGUI code: thumb drags relative to the press, trough paging with
// its pauses on a stepped wall clock until the thumb reaches the pointer, jumps without paging,
// reversed ranges, the widened hit box of a narrow thumb, the arrow buttons' repetition and the
// clamp of a bar's result.
#include <gtest/gtest.h>

#include <vector>

#include "Platform/ManagedRuntime/DateTime.h"
#include "ScriptingAPI/GUI/GUI.h"
#include "ScriptingAPI/GUI/GUISkin.h"
#include "ScriptingAPI/GUI/SliderHandler.h"
#include "Tests/Runtime/IMGUI/IMGUITestSupport.h"
#include "Tests/Runtime/IMGUI/ManagedGUITestSupport.h"

namespace
{
using VornaEngine::GUI;
using SliderStyle = VornaEngine::GUIStyle;

int64_t s_Ticks = 0;
int64_t SteppedClock()
{
    return s_Ticks;
}

constexpr int64_t kMillisecond = 10000;

// Plain styles: a track without padding and a thumb of the given fixed width.
Managed::Ref<SliderStyle> ThumbOfWidth(float width)
{
    Managed::Ref<SliderStyle> thumb = StyleWithMargin(0, 0);
    thumb->SetFixedWidth(width);
    return thumb;
}

class ManagedGUISliderTest : public GUITest
{
protected:
    void SetUp() override
    {
        GUITest::SetUp();
        s_Ticks = 638000000000000000LL;
        System::DateTime::SetClockSourceForTests(&SteppedClock);
        GUI::s_ScrollControlID = 0;
        m_Track = StyleWithMargin(0, 0);
        MakeProbe("slider");
    }
    void TearDown() override
    {
        System::DateTime::SetClockSourceForTests(nullptr);
        m_Track = nullptr;
        GUITest::TearDown();
    }
    void Press(float x, float y = 20.0f) { SendInput(Event(kInputEventMouseDown, x, y)); }
    void Drag(float x, float y = 20.0f) { SendInput(Event(kInputEventMouseDrag, x, y)); }
    void Release(float x, float y = 20.0f) { SendInput(Event(kInputEventMouseUp, x, y)); }
    // A repaint after the clock moved on by the milliseconds.
    void RepaintAfter(int64_t milliseconds)
    {
        s_Ticks += milliseconds * kMillisecond;
        Repaint();
    }
    // The plain slider of the probe over (10, 10, width, 20).
    void UsePlainSlider(float& value, float start, float end, SliderStyle* thumb, float width = 210.0f)
    {
        GUIProbeActions()["slider"] = [&value, start, end, thumb, width, this](GUIState&) {
            value = GUI::HorizontalSliderInRect(MakeRect(10, 10, width, 20), value, start, end, m_Track.Get(), thumb);
        };
    }

    Managed::Ref<SliderStyle> m_Track;
};

TEST_F(ManagedGUISliderTest, APressOnTheThumbKeepsTheValueAndADragMovesItRelativeToThePress)
{
    // Track 210 wide, thumb 10: 2 pixels per unit over 0-100; the thumb of 20 spans x 50-60.
    float value = 20.0f;
    Managed::Ref<SliderStyle> thumb = ThumbOfWidth(10);
    UsePlainSlider(value, 0, 100, thumb.Get());
    Press(55);
    EXPECT_EQ(20.0f, value);
    Drag(65);
    EXPECT_EQ(25.0f, value);
    Drag(55);
    EXPECT_EQ(20.0f, value) << "back at the press point is the value the drag began with";
    Drag(1000);
    EXPECT_EQ(100.0f, value);
    Release(1000);
    Drag(55);
    EXPECT_EQ(100.0f, value) << "after the release drags do nothing";
    EXPECT_EQ(0, GetGUIState().GetIDs().hotControl);
}

TEST_F(ManagedGUISliderTest, WithoutPagingAPressOnTheTroughJumpsUnderThePointerAndStartsADrag)
{
    float value = 20.0f;
    Managed::Ref<SliderStyle> thumb = ThumbOfWidth(10);
    UsePlainSlider(value, 0, 100, thumb.Get());
    Press(150);
    // (140 - 10 / 2) / 2.
    EXPECT_EQ(67.5f, value);
    Drag(160);
    EXPECT_EQ(72.5f, value);
}

TEST_F(ManagedGUISliderTest, AReversedSliderMovesDownWhenThePointerMovesRight)
{
    // Start 100, end 0: the thumb of 80 sits at x 50-60.
    float value = 80.0f;
    Managed::Ref<SliderStyle> thumb = ThumbOfWidth(10);
    UsePlainSlider(value, 100, 0, thumb.Get());
    Press(55);
    EXPECT_EQ(80.0f, value);
    Drag(65);
    EXPECT_EQ(75.0f, value);
}

TEST_F(ManagedGUISliderTest, ANarrowThumbTakesPressesWithinTwelvePointsAboutItsCentre)
{
    // Thumb 4 wide on a 204-wide track: 2 pixels per unit, the thumb of 20 spans 50-54, its
    // hit box 46-58.
    float value = 20.0f;
    Managed::Ref<SliderStyle> thumb = ThumbOfWidth(4);
    UsePlainSlider(value, 0, 100, thumb.Get(), 204.0f);
    for (float x : {46.5f, 57.5f})
    {
        Press(x);
        EXPECT_EQ(20.0f, value) << x;
        Release(x);
    }
    Press(59);
    EXPECT_NE(20.0f, value) << "beyond the hit box the trough answers";
}

TEST_F(ManagedGUISliderTest, TroughPagingAddsNinetenthsOfTheSizeThenRepeatsAfterPausesUntilTheThumbCoversThePointer)
{
    // A bar over (10, 10, 200, 20) without arrow buttons: size 20 of 0-100 at 2 pixels per unit.
    float value = 0.0f;
    Managed::Ref<SliderStyle> noButton = StyleWithMargin(0, 0);
    Managed::Ref<SliderStyle> thumb = StyleWithMargin(0, 0);
    GUIProbeActions()["slider"] = [&](GUIState&) {
        value = GUI::ScrollbarCore(MakeRect(10, 10, 200, 20), value, 20, 0, 100, m_Track.Get(), thumb.Get(), noButton.Get(), noButton.Get(), true);
    };
    Press(150);
    EXPECT_EQ(18.0f, value);
    const struct
    {
        int64_t after;
        float value;
    } kRepaints[] = {{0, 18}, {249, 18}, {1, 36}, {29, 36}, {1, 54}, {30, 54}, {30, 54}};
    for (const auto& step : kRepaints)
    {
        RepaintAfter(step.after);
        EXPECT_EQ(step.value, value) << "after " << step.after << " ms more";
    }
    EXPECT_EQ(0, GetGUIState().GetIDs().hotControl) << "the thumb reached the pointer: the bar lets go";
}

TEST_F(ManagedGUISliderTest, AnArrowStepsAtTheFirstRepaintAfterAPauseThenEveryThirtyMillisecondsAndARelaseOutsideStopsIt)
{
    // Buttons 15 wide at both ends of (10, 10, 230, 20); size 10 of 0-100.
    float value = 50.0f;
    Managed::Ref<SliderStyle> button = StyleWithMargin(0, 0);
    button->SetFixedWidth(15);
    Managed::Ref<SliderStyle> thumb = StyleWithMargin(0, 0);
    GUIProbeActions()["slider"] = [&](GUIState&) {
        value = GUI::ScrollbarCore(MakeRect(10, 10, 230, 20), value, 10, 0, 100, m_Track.Get(), thumb.Get(), button.Get(), button.Get(), true);
    };
    Press(232);
    EXPECT_EQ(50.0f, value) << "the press itself does not step";
    const struct
    {
        int64_t after;
        float value;
    } kRepaints[] = {{0, 60}, {100, 60}, {150, 70}, {20, 70}, {10, 80}, {30, 90}};
    for (const auto& step : kRepaints)
    {
        RepaintAfter(step.after);
        EXPECT_EQ(step.value, value) << "after " << step.after << " ms more";
    }
    EXPECT_NE(0, GUI::s_ScrollControlID);
    Release(300, 300);
    EXPECT_EQ(0, GUI::s_ScrollControlID) << "the used release clears the repeating bar";
    RepaintAfter(30);
    EXPECT_EQ(90.0f, value);

    // The left arrow steps down.
    Press(12);
    RepaintAfter(0);
    EXPECT_EQ(80.0f, value);
}

TEST_F(ManagedGUISliderTest, ABarsResultNeverPassesTheEndLessTheSize)
{
    float value = 95.0f;
    Managed::Ref<SliderStyle> noButton = StyleWithMargin(0, 0);
    GUIProbeActions()["slider"] = [&](GUIState&) {
        value = GUI::ScrollbarCore(MakeRect(10, 10, 200, 20), value, 20, 0, 100, m_Track.Get(), noButton.Get(), noButton.Get(), noButton.Get(), true);
    };
    Repaint();
    EXPECT_EQ(80.0f, value);
    // Reversed, the bound is start less the size.
    value = 95.0f;
    GUIProbeActions()["slider"] = [&](GUIState&) {
        value = GUI::ScrollbarCore(MakeRect(10, 10, 200, 20), value, 20, 100, 0, m_Track.Get(), noButton.Get(), noButton.Get(), noButton.Get(), true);
    };
    Repaint();
    EXPECT_EQ(80.0f, value);
}

TEST_F(ManagedGUISliderTest, NamedBarsFindTheirPartsInTheSkinAndNullStylesMakeASliderInert)
{
    float value = 30.0f;
    GUIProbeActions()["slider"] = [&](GUIState&) {
        VornaEngine::GUISkin* skin = VornaEngine::GUISkin::GetCurrent();
        value = GUI::VerticalScrollbarInRect(MakeRect(10, 10, 20, 200), value, 10, 0, 100, skin->GetVerticalScrollbar());
        EXPECT_EQ(30.0f, GUI::SliderCore(MakeRect(10, 10, 200, 20), 30.0f, 0, 0, 100, nullptr, skin->GetHorizontalSliderThumb(), true, 7));
    };
    GUILogCapture log;
    Repaint();
    EXPECT_EQ(30.0f, value);
    for (const std::string& message : log.Messages())
        EXPECT_EQ(std::string::npos, message.find("Unable to find style")) << message;
}
}
