// The event camera's scene with one event camera, started in the mouse scheme with the mouse
// parked in a corner, for controls driven by scripted mouse frames.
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
};
