// A scene for event-camera tests: an orthographic camera of one world unit per screen pixel
// (screen centre at the world origin) carrying the event camera, buttons made of widgets with
// box colliders and a recorder, and frames driven through the input manager's mouse, the
// touch table, a custom touch source and the replaceable key and axis functions. The recorder
// answers every event message and the delegates log beside it, so a run is one trace.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Input/InputManager.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/EventCamera/UICamera.h"

namespace EventCameraTest
{
// Messages as "OnPress(a,true)", delegates as "onPress(a,true)"; objects by name.
std::vector<std::string>& Trace();
// A scripted finger for the custom source and the touch table: phase 0 began, 1 moved, 3 ended.
struct Finger
{
    int32_t id;
    int32_t phase;
    float x;
    float y;
    int32_t tapCount = 1;
    int32_t type = 0;
};
}

class EventCameraScene : public UIToolkitScene
{
protected:
    void SetUp() override;
    void TearDown() override;

public:
    // The helpers are open to the timelines of table-driven cases.
    // A started event camera on an orthographic camera of the given depth and mode.
    Managed::Ref<UICamera> MakeEventCamera(const char* name, float depth = 0.0f, int32_t mode = UICamera::Widgets3D);
    // A widget with a box collider of its size and a recorder, centred at (x, y) in screen pixels.
    Managed::Ref<UIWidget> MakeButton(const char* name, float x, float y, int32_t width = 100, int32_t height = 40,
                                      VornaEngine::GameObject* parent = nullptr, int32_t depth = 0);
    void AddRecorder(VornaEngine::GameObject* object);
    // Every delegate of the event camera logs into the trace.
    void LogDelegates();

    // One frame: the clock advances, the event camera runs Update and LateUpdate, the input
    // manager's per-frame state is cleared.
    void Frame(float seconds = 0.05f);
    void MouseMove(float x, float y) { m_Input.SetMousePosition(Vector2f(x, y)); }
    void MouseButton(int32_t button, bool down) { m_Input.SetMouseButton(button, down); }
    void SetKey(int32_t key, bool down) { m_Input.SetKeyState(key, down); }
    // The fingers of the next frames through the custom source (engine touches when false).
    void UseCustomTouches(bool custom);
    void SetFingers(const std::vector<EventCameraTest::Finger>& fingers);
    // The replaceable key tests read these down, up and held keys and axis values; the down and
    // up keys last one frame.
    void ScriptKeysAndAxes();
    std::vector<int32_t> m_KeysDown;
    std::vector<int32_t> m_KeysUp;
    std::vector<int32_t> m_KeysHeld;
    std::vector<std::pair<std::string, float>> m_Axes;

    std::vector<std::string> TakeTrace();

    InputManager m_Input{kMemManager, kCreateObjectDefault};
    Managed::Ref<UICamera> m_EventCamera;
    float m_Clock = 10.0f;
};
