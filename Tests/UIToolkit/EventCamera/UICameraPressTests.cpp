// Presses, drags, releases and clicks through the event camera's frame pass: the mouse through
// the input manager, fingers through the engine's touch table and the custom touch source,
// against widgets with box colliders; each case is one expected trace of messages and delegates.
#include <gtest/gtest.h>

#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"

using Strings = std::vector<std::string>;

namespace
{
class UICameraPressTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        MakeEventCamera("camera");
        m_A = MakeButton("a", 400.0f, 300.0f);
        m_B = MakeButton("b", 400.0f, 400.0f);
        // The camera wakes in the touch scheme, where the mouse counts only once a button is
        // down; the mouse tests start from the mouse scheme. The first frame never sees the mouse.
        MouseMove(10.0f, 10.0f);
        Frame();
        UICamera::SetCurrentScheme(UICamera::Mouse);
        Frame();
        TakeTrace();
        LogDelegates();
    }
    // Hovers a and clears the trace.
    void HoverA()
    {
        MouseMove(400.0f, 300.0f);
        Frame();
        TakeTrace();
    }

    Managed::Ref<UIWidget> m_A;
    Managed::Ref<UIWidget> m_B;
};

TEST_F(UICameraPressTest, AMouseClickPressesSelectsReleasesRestoresHoverAndClicks)
{
    HoverA();
    MouseButton(0, true);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,true)", "OnPress(a,true)", "onSelect(a,true)", "OnSelect(a,true)"}));
    MouseButton(0, false);
    Frame();
    EXPECT_EQ(TakeTrace(), (Strings{"onPress(a,false)", "OnPress(a,false)", "onHover(a,true)", "OnHover(a,true)", "onClick(a)", "OnClick(a)"}));
}
}
