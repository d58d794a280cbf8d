// The event camera's scene with one event camera, started in the mouse scheme with the mouse
// parked in a corner, for controls driven by scripted mouse frames: a press, a move and a
// release each take one frame, after which the control under test updates (AfterFrame).
#pragma once

#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"

class MouseControlScene : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        MakeEventCamera("camera");
        // The first frame never sees the mouse; the camera wakes in the touch scheme.
        MouseMove(10.0f, 10.0f);
        Frame();
        UICamera::SetCurrentScheme(UICamera::Mouse);
        Frame();
    }
    // What a test's controls do in a frame after the event camera's pass.
    virtual void AfterFrame() {}
    void Step()
    {
        Frame();
        AfterFrame();
    }
    void MousePress(float x, float y, int32_t button = 0)
    {
        MouseMove(x, y);
        MouseButton(button, true);
        Step();
    }
    void MouseDrag(float x, float y)
    {
        MouseMove(x, y);
        Step();
    }
    void MouseRelease(float x, float y, int32_t button = 0)
    {
        MouseMove(x, y);
        MouseButton(button, false);
        Step();
    }
};
