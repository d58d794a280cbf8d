#include "Tests/ScriptedTouchesForTests.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"

#include <algorithm>
#include <cstdio>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector2;

namespace EventCameraTest
{
VORNA_DECLARE_ASSEMBLY(EventCameraTestAssembly)
VORNA_ASSEMBLY(EventCameraTestAssembly, "UIToolkitEventCameraTests.dll")

std::vector<std::string>& Trace()
{
    static std::vector<std::string> s_Trace;
    return s_Trace;
}

namespace
{
std::vector<Finger> s_Fingers;
std::vector<int32_t>* s_KeysDown = nullptr;
std::vector<int32_t>* s_KeysUp = nullptr;
std::vector<int32_t>* s_KeysHeld = nullptr;
std::vector<std::pair<std::string, float>>* s_Axes = nullptr;

std::string Name(GameObject* object)
{
    return VornaEngine::Object::OperatorBool(object) ? System::String::ToUTF8(object->GetName().Get()) : std::string("null");
}

std::string Text(bool value)
{
    return value ? "true" : "false";
}

std::string Text(float value)
{
    char buffer[32];
    std::snprintf(buffer, sizeof(buffer), "%g", double(value));
    return buffer;
}

std::string Text(const Vector2& value)
{
    return Text(value.x) + ";" + Text(value.y);
}

void Log(const char* event, GameObject* object, const std::string& argument = std::string())
{
    Trace().push_back(std::string(event) + "(" + Name(object) + (argument.empty() ? "" : "," + argument) + ")");
}

// The engine's touch table, filled with the scripted fingers.
ScriptedTouchesForTests<Finger> s_TouchTable{s_Fingers};
}

// Answers every event message of the event camera and serves the scripted input functions.
class Recorder : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Recorder, VornaEngine::GameBehaviour)
public:
    GameObject* Own() { return GetGameObject().Get(); }
    void OnHover(bool value) { Log("OnHover", Own(), Text(value)); }
    void OnPress(bool value) { Log("OnPress", Own(), Text(value)); }
    void OnSelect(bool value) { Log("OnSelect", Own(), Text(value)); }
    void OnClick() { Log("OnClick", Own()); }
    void OnDoubleClick() { Log("OnDoubleClick", Own()); }
    void OnLongPress() { Log("OnLongPress", Own()); }
    void OnDragStart() { Log("OnDragStart", Own()); }
    void OnDrag(Vector2 delta) { Log("OnDrag", Own(), Text(delta)); }
    void OnDragOver(GameObject* dragged) { Log("OnDragOver", Own(), Name(dragged)); }
    void OnDragOut(GameObject* dragged) { Log("OnDragOut", Own(), Name(dragged)); }
    void OnDragEnd() { Log("OnDragEnd", Own()); }
    void OnDrop(GameObject* dragged) { Log("OnDrop", Own(), Name(dragged)); }
    void OnScroll(float value) { Log("OnScroll", Own(), Text(value)); }
    void OnKey(int32_t key) { Log("OnKey", Own(), std::to_string(key)); }
    void OnNavigate(int32_t key) { Log("OnNavigate", Own(), std::to_string(key)); }
    void OnPan(Vector2 delta) { Log("OnPan", Own(), Text(delta)); }
    void OnTooltip(bool value) { Log("OnTooltip", Own(), Text(value)); }

    static void LogHover(GameObject* go, bool value) { Log("onHover", go, Text(value)); }
    static void LogPress(GameObject* go, bool value) { Log("onPress", go, Text(value)); }
    static void LogSelect(GameObject* go, bool value) { Log("onSelect", go, Text(value)); }
    static void LogTooltip(GameObject* go, bool value) { Log("onTooltip", go, Text(value)); }
    static void LogClick(GameObject* go) { Log("onClick", go); }
    static void LogDoubleClick(GameObject* go) { Log("onDoubleClick", go); }
    static void LogDragStart(GameObject* go) { Log("onDragStart", go); }
    static void LogDragEnd(GameObject* go) { Log("onDragEnd", go); }
    static void LogDrag(GameObject* go, Vector2 delta) { Log("onDrag", go, Text(delta)); }
    static void LogPan(GameObject* go, Vector2 delta) { Log("onPan", go, Text(delta)); }
    static void LogDragOver(GameObject* go, GameObject* dragged) { Log("onDragOver", go, Name(dragged)); }
    static void LogDragOut(GameObject* go, GameObject* dragged) { Log("onDragOut", go, Name(dragged)); }
    static void LogDrop(GameObject* go, GameObject* dragged) { Log("onDrop", go, Name(dragged)); }
    static void LogScroll(GameObject* go, float value) { Log("onScroll", go, Text(value)); }
    static void LogKey(GameObject* go, int32_t key) { Log("onKey", go, std::to_string(key)); }
    static void LogNavigate(GameObject* go, int32_t key) { Log("onNavigate", go, std::to_string(key)); }

    static int32_t CustomTouchCount() { return int32_t(s_Fingers.size()); }
    static UICameraCustomTouch CustomTouchAt(int32_t index)
    {
        const Finger& finger = s_Fingers[size_t(index)];
        return UICameraCustomTouch{finger.id, finger.phase, Vector2{finger.x, finger.y}, finger.tapCount};
    }
    static bool ScriptedKeyDown(int32_t key) { return std::count(s_KeysDown->begin(), s_KeysDown->end(), key) > 0; }
    static bool ScriptedKeyUp(int32_t key) { return std::count(s_KeysUp->begin(), s_KeysUp->end(), key) > 0; }
    static bool ScriptedKeyHeld(int32_t key) { return std::count(s_KeysHeld->begin(), s_KeysHeld->end(), key) > 0; }
    static bool ScriptedAnyKeyDown() { return !s_KeysDown->empty(); }
    static float ScriptedAxis(System::String* name)
    {
        const std::string wanted = System::String::ToUTF8(name);
        for (const auto& [axis, value] : *s_Axes)
            if (axis == wanted)
                return value;
        return 0.0f;
    }
};
}

VORNA_CLASS_BEGIN(EventCameraTest::Recorder, "EventCameraTests", "Recorder", EventCameraTest::EventCameraTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnHover);
    VORNA_METHOD(OnPress);
    VORNA_METHOD(OnSelect);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(OnDoubleClick);
    VORNA_METHOD(OnLongPress);
    VORNA_METHOD(OnDragStart);
    VORNA_METHOD(OnDrag);
    VORNA_METHOD(OnDragOver);
    VORNA_METHOD(OnDragOut);
    VORNA_METHOD(OnDragEnd);
    VORNA_METHOD(OnDrop);
    VORNA_METHOD(OnScroll);
    VORNA_METHOD(OnKey);
    VORNA_METHOD(OnNavigate);
    VORNA_METHOD(OnPan);
    VORNA_METHOD(OnTooltip);
    VORNA_METHOD(LogHover);
    VORNA_METHOD(LogPress);
    VORNA_METHOD(LogSelect);
    VORNA_METHOD(LogTooltip);
    VORNA_METHOD(LogClick);
    VORNA_METHOD(LogDoubleClick);
    VORNA_METHOD(LogDragStart);
    VORNA_METHOD(LogDragEnd);
    VORNA_METHOD(LogDrag);
    VORNA_METHOD(LogPan);
    VORNA_METHOD(LogDragOver);
    VORNA_METHOD(LogDragOut);
    VORNA_METHOD(LogDrop);
    VORNA_METHOD(LogScroll);
    VORNA_METHOD(LogKey);
    VORNA_METHOD(LogNavigate);
    VORNA_METHOD(CustomTouchCount);
    VORNA_METHOD(CustomTouchAt);
    VORNA_METHOD(ScriptedKeyDown);
    VORNA_METHOD(ScriptedKeyUp);
    VORNA_METHOD(ScriptedKeyHeld);
    VORNA_METHOD(ScriptedAnyKeyDown);
    VORNA_METHOD(ScriptedAxis);
VORNA_CLASS_END

using EventCameraTest::Recorder;

namespace
{
template<class D>
Ref<D> RecorderDelegate(const char* method)
{
    return Managed::As<D>(System::MulticastDelegate::Create(D::StaticClass(), nullptr, *Recorder::StaticClass().FindMethod(method)).Get());
}

// Back to the state before the first event camera: fresh records and default functions.
void ResetEventCameraState()
{
    UICamera::currentTouch = nullptr;
    UICamera::current = nullptr;
    UICamera::currentCamera = nullptr;
    UICamera::SetHoveredObject(nullptr);
    UICamera::SetSelectedObject(nullptr);
    UICamera::HideTooltip();
    UICamera::currentTouch = nullptr;
    UICamera::currentTouchID = UICamera::kNoTouch;
    UICamera::currentKey = UICamera::kKeyAlpha0;
    UICamera::storedScheme = UICamera::Mouse;
    UICamera::mouseRecords = nullptr;
    UICamera::controllerRecord = nullptr;
    UICamera::activeTouches = nullptr;
    UICamera::activeTouchIds = nullptr;
    UICamera::customTouch = nullptr;
    UICamera::customTouchCount = nullptr;
    UICamera::isAnyKeyDown = nullptr;
    UICamera::onCustomInput = nullptr;
    UICamera::onSchemeChange = nullptr;
    UICamera::onClick = nullptr;
    UICamera::onDoubleClick = nullptr;
    UICamera::onHover = nullptr;
    UICamera::onPress = nullptr;
    UICamera::onSelect = nullptr;
    UICamera::onScroll = nullptr;
    UICamera::onDrag = nullptr;
    UICamera::onDragStart = nullptr;
    UICamera::onDragOver = nullptr;
    UICamera::onDragOut = nullptr;
    UICamera::onDragEnd = nullptr;
    UICamera::onDrop = nullptr;
    UICamera::onKey = nullptr;
    UICamera::onNavigate = nullptr;
    UICamera::onPan = nullptr;
    UICamera::onTooltip = nullptr;
    UICamera::onMouseMove = nullptr;
    UICamera::SetMessageObserver(nullptr);
    UICamera::SetControllerDisabled(false);
    UICamera::fallbackReceiver = nullptr;
    UICamera::lastHitObject = nullptr;
    UICamera::lastRaycastHit = VornaEngine::RaycastHit{};
    UICamera::tooltipTime = 0.0f;
    UICamera::tooltipsEnabled = true;
    UICamera::controllerInputIgnored = false;
    UICamera::nextAxisRepeatTime = 0.0f;
    UICamera::notifyDepth = 0;
    UICamera::skipMouseAfterTouch = true;
    UICamera::sendingDragEvents = false;
}
}

void EventCameraScene::SetUp()
{
    SetManagerInContext(kInputManagerSlot, &m_Input);
    SetTouchInputSource(&EventCameraTest::s_TouchTable);
    EventCameraTest::s_Fingers.clear();
    EventCameraTest::s_KeysDown = &m_KeysDown;
    EventCameraTest::s_KeysUp = &m_KeysUp;
    EventCameraTest::s_KeysHeld = &m_KeysHeld;
    EventCameraTest::s_Axes = &m_Axes;
    UIToolkitUITest::SetTestClock(m_Clock, m_Clock, 0.0f, 0.0f);
    ResetEventCameraState();
    EventCameraTest::Trace().clear();
}

void EventCameraScene::TearDown()
{
    ResetEventCameraState();
    m_EventCamera = nullptr;
    UIToolkitScene::TearDown();
    EventCameraTest::s_Fingers.clear();
    SetTouchInputSource(nullptr);
    SetManagerInContext(kInputManagerSlot, nullptr);
}

Ref<UICamera> EventCameraScene::MakeEventCamera(const char* name, float depth, int32_t mode)
{
    Ref<VornaEngine::Camera> camera = MakeCamera(name, true);
    camera->SetOrthographicSize(float(UIToolkitUITest::kScreenHeight) / 2.0f);
    camera->SetDepth(depth);
    camera->SetNearClipPlane(0.3f);
    camera->SetFarClipPlane(100.0f);
    Ref<UICamera> eventCamera = camera->GetGameObject()->AddComponentOfType<UICamera>();
    eventCamera->raycastMode = mode;
    eventCamera->Start();
    if (!m_EventCamera)
        m_EventCamera = eventCamera;
    return eventCamera;
}

Ref<UIWidget> EventCameraScene::MakeButton(const char* name, float x, float y, int32_t width, int32_t height, GameObject* parent, int32_t depth)
{
    const VornaEngine::Vector3 world{x - UIToolkitUITest::kScreenWidth / 2.0f, y - UIToolkitUITest::kScreenHeight / 2.0f, 0.0f};
    Ref<UIWidget> widget = MakeWidget(name, width, height, parent);
    widget->GetTransform()->SetPosition(world);
    widget->SetDepth(depth);
    XeloTools::CreateWidgetCollider(widget->GetGameObject().Get(), false);
    AddRecorder(widget->GetGameObject().Get());
    return widget;
}

void EventCameraScene::AddRecorder(GameObject* object)
{
    object->AddComponentOfType<Recorder>();
}

void EventCameraScene::LogDelegates()
{
    UICamera::onHover = RecorderDelegate<UICamera::BoolHandler>("LogHover");
    UICamera::onPress = RecorderDelegate<UICamera::BoolHandler>("LogPress");
    UICamera::onSelect = RecorderDelegate<UICamera::BoolHandler>("LogSelect");
    UICamera::onTooltip = RecorderDelegate<UICamera::BoolHandler>("LogTooltip");
    UICamera::onClick = RecorderDelegate<UICamera::VoidHandler>("LogClick");
    UICamera::onDoubleClick = RecorderDelegate<UICamera::VoidHandler>("LogDoubleClick");
    UICamera::onDragStart = RecorderDelegate<UICamera::VoidHandler>("LogDragStart");
    UICamera::onDragEnd = RecorderDelegate<UICamera::VoidHandler>("LogDragEnd");
    UICamera::onDrag = RecorderDelegate<UICamera::VectorHandler>("LogDrag");
    UICamera::onPan = RecorderDelegate<UICamera::VectorHandler>("LogPan");
    UICamera::onDragOver = RecorderDelegate<UICamera::ObjectHandler>("LogDragOver");
    UICamera::onDragOut = RecorderDelegate<UICamera::ObjectHandler>("LogDragOut");
    UICamera::onDrop = RecorderDelegate<UICamera::ObjectHandler>("LogDrop");
    UICamera::onScroll = RecorderDelegate<UICamera::FloatHandler>("LogScroll");
    UICamera::onKey = RecorderDelegate<UICamera::KeyCodeHandler>("LogKey");
    UICamera::onNavigate = RecorderDelegate<UICamera::KeyCodeHandler>("LogNavigate");
}

void EventCameraScene::Frame(float seconds)
{
    m_Clock += seconds;
    UIToolkitUITest::SetTestClock(m_Clock, m_Clock, seconds, seconds);
    m_Input.ProcessInput(seconds);
    for (int32_t i = 0; i < UICamera::GetEventCameras().size; ++i)
        UICamera::GetEventCameras()[i]->Update();
    for (int32_t i = 0; i < UICamera::GetEventCameras().size; ++i)
        UICamera::GetEventCameras()[i]->LateUpdate();
    m_Input.NewFrame();
    m_KeysDown.clear();
    m_KeysUp.clear();
    UIToolkitUITest::NextFrame();
}

void EventCameraScene::UseCustomTouches(bool custom)
{
    UICamera::customTouchCount = custom ? RecorderDelegate<UICamera::TouchCountSource>("CustomTouchCount") : nullptr;
    UICamera::customTouch = custom ? RecorderDelegate<UICamera::TouchSource>("CustomTouchAt") : nullptr;
}

void EventCameraScene::SetFingers(const std::vector<EventCameraTest::Finger>& fingers)
{
    EventCameraTest::s_Fingers = fingers;
}

void EventCameraScene::ScriptKeysAndAxes()
{
    UICamera::isKeyDown = RecorderDelegate<UICamera::KeyTest>("ScriptedKeyDown");
    UICamera::isKeyUp = RecorderDelegate<UICamera::KeyTest>("ScriptedKeyUp");
    UICamera::isKeyHeld = RecorderDelegate<UICamera::KeyTest>("ScriptedKeyHeld");
    UICamera::isAnyKeyDown = RecorderDelegate<UICamera::AnyKeyTest>("ScriptedAnyKeyDown");
    UICamera::readAxis = RecorderDelegate<UICamera::AxisReader>("ScriptedAxis");
}

std::vector<std::string> EventCameraScene::TakeTrace()
{
    std::vector<std::string> trace;
    trace.swap(EventCameraTest::Trace());
    return trace;
}
