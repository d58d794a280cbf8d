// The event camera's shared state: control schemes and the current key, Notify and its
// delegates, the pointer records, the last event position and the replaceable input functions.
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Cursor.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Math/Bounds.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/Internal/XeloMath.h"
#include "UIToolkit/Internal/XeloTools.h"

using VornaEngine::GameObject;
using VornaEngine::Vector2;
using VornaEngine::Vector3;

Managed::Ref<UICamera> UICamera::current;
Managed::Ref<VornaEngine::Camera> UICamera::currentCamera;
Managed::Ref<UICameraTouchRecord> UICamera::currentTouch;
Managed::Ref<UICamera::KeyTest> UICamera::isKeyDown;
Managed::Ref<UICamera::KeyTest> UICamera::isKeyUp;
Managed::Ref<UICamera::KeyTest> UICamera::isKeyHeld;
Managed::Ref<UICamera::AxisReader> UICamera::readAxis;
Managed::Ref<UICamera::AnyKeyTest> UICamera::isAnyKeyDown;
Managed::Ref<UICamera::TouchCountSource> UICamera::customTouchCount;
Managed::Ref<UICamera::TouchSource> UICamera::customTouch;
Managed::Ref<UICamera::CustomInputHandler> UICamera::onCustomInput;
Managed::Ref<UICamera::SchemeChangeHandler> UICamera::onSchemeChange;
VornaEngine::RaycastHit UICamera::lastRaycastHit{};
Managed::Ref<GameObject> UICamera::lastHitObject;
Managed::Ref<GameObject> UICamera::fallbackReceiver;
Managed::Ref<UICamera::VoidHandler> UICamera::onClick;
Managed::Ref<UICamera::VoidHandler> UICamera::onDoubleClick;
Managed::Ref<UICamera::BoolHandler> UICamera::onHover;
Managed::Ref<UICamera::BoolHandler> UICamera::onPress;
Managed::Ref<UICamera::BoolHandler> UICamera::onSelect;
Managed::Ref<UICamera::FloatHandler> UICamera::onScroll;
Managed::Ref<UICamera::VectorHandler> UICamera::onDrag;
Managed::Ref<UICamera::VoidHandler> UICamera::onDragStart;
Managed::Ref<UICamera::ObjectHandler> UICamera::onDragOver;
Managed::Ref<UICamera::ObjectHandler> UICamera::onDragOut;
Managed::Ref<UICamera::VoidHandler> UICamera::onDragEnd;
Managed::Ref<UICamera::ObjectHandler> UICamera::onDrop;
Managed::Ref<UICamera::KeyCodeHandler> UICamera::onKey;
Managed::Ref<UICamera::KeyCodeHandler> UICamera::onNavigate;
Managed::Ref<UICamera::VectorHandler> UICamera::onPan;
Managed::Ref<UICamera::BoolHandler> UICamera::onTooltip;
Managed::Ref<UICamera::MoveHandler> UICamera::onMouseMove;
Managed::Ref<System::Array> UICamera::mouseRecords;
Managed::Ref<UICameraTouchRecord> UICamera::controllerRecord;
Managed::Ref<UICamera::TouchList> UICamera::activeTouches;
Managed::Ref<UICamera::TouchIdList> UICamera::activeTouchIds;
Managed::Ref<GameObject> UICamera::s_HoveredObject;
Managed::Ref<GameObject> UICamera::s_SelectedObject;
Managed::Ref<GameObject> UICamera::s_TooltipObject;
Managed::Ref<GameObject> UICamera::s_MessageObserver;

namespace
{
constexpr int32_t kNotifyNestingLimit = 10;
constexpr float kAxisThreshold = 0.75f;
constexpr float kAxisRepeatDelay = 0.25f;
}

// --- Shared records and default functions ---

Managed::Ref<UICamera::KeyTest> UICamera::DefaultKeyTest(const char* method)
{
    return Managed::As<KeyTest>(System::MulticastDelegate::Create(KeyTest::StaticClass(), nullptr, *StaticClass().FindMethod(method)).Get());
}

void UICamera::EnsureSharedState()
{
    if (controllerRecord)
        return;
    mouseRecords = System::Array::New(UICameraTouchRecord::StaticClass(), 3);
    for (int32_t button = 0; button < 3; ++button)
        mouseRecords->SetRef(button, Managed::New<UICameraTouchRecord>().Get());
    controllerRecord = Managed::New<UICameraTouchRecord>();
    activeTouches = Managed::New<TouchList>();
    activeTouchIds = Managed::New<TouchIdList>();
    isKeyDown = DefaultKeyTest("DefaultKeyDown");
    isKeyUp = DefaultKeyTest("DefaultKeyUp");
    isKeyHeld = DefaultKeyTest("DefaultKeyHeld");
    readAxis = Managed::As<AxisReader>(
        System::MulticastDelegate::Create(AxisReader::StaticClass(), nullptr, *StaticClass().FindMethod("DefaultAxis")).Get());
}

bool UICamera::DefaultKeyDown(int32_t key)
{
    return !(key >= kJoystickButton0 && controllerInputIgnored) && VornaEngine::Input::GetKeyDownByCode(key);
}

bool UICamera::DefaultKeyUp(int32_t key)
{
    return !(key >= kJoystickButton0 && controllerInputIgnored) && VornaEngine::Input::GetKeyUpByCode(key);
}

bool UICamera::DefaultKeyHeld(int32_t key)
{
    return !(key >= kJoystickButton0 && controllerInputIgnored) && VornaEngine::Input::GetKeyByCode(key);
}

float UICamera::DefaultAxis(System::String* axisName)
{
    return controllerInputIgnored ? 0.0f : VornaEngine::Input::GetAxis(axisName);
}

namespace
{
bool AskKeyTest(UICamera::KeyTest* test, bool (*fallback)(int32_t), int32_t key)
{
    if (test == nullptr)
        return fallback(key);
    void* arguments[] = {&key};
    return Managed::UnboxAs<bool>(test->Invoke(arguments));
}
}

bool UICamera::KeyDown(int32_t key)
{
    return AskKeyTest(isKeyDown.Get(), &DefaultKeyDown, key);
}

bool UICamera::KeyUp(int32_t key)
{
    return AskKeyTest(isKeyUp.Get(), &DefaultKeyUp, key);
}

bool UICamera::KeyHeld(int32_t key)
{
    return AskKeyTest(isKeyHeld.Get(), &DefaultKeyHeld, key);
}

float UICamera::ReadAxis(System::String* axisName)
{
    if (!readAxis)
        return DefaultAxis(axisName);
    void* arguments[] = {axisName};
    return Managed::UnboxAs<float>(readAxis->Invoke(arguments));
}

// --- Schemes and keys ---

int32_t UICamera::GetCurrentScheme()
{
    if (currentKey == kKeyNone)
        return Touch;
    if (currentKey >= kJoystickButton0)
        return Controller;
    if (!current)
        return Mouse;
    if (storedScheme == Controller && (currentKey == current->submitKey0 || currentKey == current->submitKey1))
        return Controller;
    return Mouse;
}

void UICamera::SetCurrentScheme(int32_t scheme)
{
    SetCurrentKey(scheme == Mouse ? kKeyMouse0 : scheme == Touch ? kKeyNone : scheme == Controller ? kJoystickButton0 : kKeyAlpha0);
    storedScheme = scheme;
}

void UICamera::SetCurrentKey(int32_t key)
{
    if (key == currentKey)
        return;
    const int32_t before = storedScheme;
    currentKey = key;
    storedScheme = GetCurrentScheme();
    if (storedScheme == before)
        return;
    HideTooltip();
    if (storedScheme == Mouse)
    {
        VornaEngine::Cursor::SetLockState(VornaEngine::kCursorLockNone);
        VornaEngine::Cursor::SetVisible(true);
    }
    else if (current && current->hideCursorForController)
    {
        VornaEngine::Cursor::SetVisible(false);
        VornaEngine::Cursor::SetLockState(VornaEngine::kCursorLocked);
        MouseRecord(0)->framesToIgnoreDelta = 2;
    }
    if (onSchemeChange)
        onSchemeChange->Invoke(nullptr);
}

bool UICamera::GetControllerDisabled()
{
    return s_ControllerDisabled && !UIPopupList::GetIsOpen();
}

// --- Messages ---

void UICamera::Notify(GameObject* gameObject, System::String* message, System::Object* argument)
{
    if (notifyDepth > kNotifyNestingLimit)
        return;
    Managed::Ref<GameObject> receiver = gameObject;
    // Controller input meant for an open popup list's source goes to the list itself.
    if (GetCurrentScheme() == Controller && UIPopupList::GetIsOpen())
    {
        UIPopupList* popup = UIPopupList::current.Get();
        if (UICamera::IsLive(popup) && popup->source.Get() == gameObject && UIPopupList::GetIsOpen())
            receiver = popup->GetGameObject();
    }
    if (!XeloTools::GetActive(receiver.Get()))
        return;
    ++notifyDepth;
    struct Restore
    {
        ~Restore() { --UICamera::notifyDepth; }
    } restore;
    receiver->SendMessage(message, argument, VornaEngine::kSendMessageDontRequireReceiver);
    GameObject* observer = s_MessageObserver.Get();
    if (UICamera::IsLive(observer) && observer != receiver.Get())
        observer->SendMessage(message, argument, VornaEngine::kSendMessageDontRequireReceiver);
}

void UICamera::NotifyByName(GameObject* gameObject, const char* message, System::Object* argument)
{
    // Nothing is boxed or named for a receiver that would drop the message.
    if (!XeloTools::GetActive(gameObject) && !UIPopupList::GetIsOpen())
        return;
    Notify(gameObject, System::String::New(message).Get(), argument);
}

void UICamera::NotifyBool(GameObject* gameObject, const char* message, bool value)
{
    NotifyByName(gameObject, message, Managed::Box(value).Get());
}

void UICamera::SetMessageObserver(GameObject* observer)
{
    s_MessageObserver = observer;
}

void UICamera::InvokeBool(BoolHandler* handler, GameObject* gameObject, bool value)
{
    if (handler == nullptr)
        return;
    void* arguments[] = {gameObject, &value};
    handler->Invoke(arguments);
}

void UICamera::InvokeVoid(VoidHandler* handler, GameObject* gameObject)
{
    if (handler == nullptr)
        return;
    void* arguments[] = {gameObject};
    handler->Invoke(arguments);
}

void UICamera::InvokeObject(ObjectHandler* handler, GameObject* gameObject, GameObject* other)
{
    if (handler == nullptr)
        return;
    void* arguments[] = {gameObject, other};
    handler->Invoke(arguments);
}

void UICamera::InvokeVector(VectorHandler* handler, GameObject* gameObject, const Vector2& value)
{
    if (handler == nullptr)
        return;
    Vector2 copy = value;
    void* arguments[] = {gameObject, &copy};
    handler->Invoke(arguments);
}

void UICamera::InvokeKey(KeyCodeHandler* handler, GameObject* gameObject, int32_t key)
{
    if (handler == nullptr)
        return;
    void* arguments[] = {gameObject, &key};
    handler->Invoke(arguments);
}

// --- Pointers ---

Vector2 UICamera::GetLastEventPosition()
{
    if (GetCurrentScheme() == Controller)
    {
        Managed::Ref<GameObject> hovered = GetHoveredObject();
        if (hovered)
        {
            Managed::Ref<VornaEngine::Camera> camera = XeloTools::CameraForLayer(hovered->GetLayer());
            if (UICamera::IsLive(camera.Get()))
            {
                const VornaEngine::Bounds bounds = XeloMath::AbsoluteWidgetBounds(hovered->GetTransform().Get());
                const Vector3 screen = camera->WorldToScreenPoint(bounds.center);
                return Vector2{screen.x, screen.y};
            }
        }
    }
    return s_LastPointerPosition;
}

VornaEngine::Ray UICamera::GetCurrentRay()
{
    if (!UICamera::IsLive(currentCamera.Get()) || !currentTouch)
        return VornaEngine::Ray{};
    return currentCamera->ScreenPointToRay(Vector3{currentTouch->position.x, currentTouch->position.y, 0.0f});
}

bool UICamera::CurrentRayOnPlane(const VornaEngine::Plane& plane, Vector3& hit)
{
    const VornaEngine::Ray ray = GetCurrentRay();
    float distance = 0.0f;
    if (!plane.RaycastRay(ray, distance))
        return false;
    hit = ray.GetPointAtDistance(distance);
    return true;
}

bool UICamera::GetPointerOverUI()
{
    if (currentTouch)
        return currentTouch->GetOverUI();
    EnsureSharedState();
    for (Managed::Ref<UICameraTouchRecord>& touch : *activeTouches)
        if (UICameraTouchRecord::IsUIObject(touch->pressedObject.Get()))
            return true;
    if (UICameraTouchRecord::IsUIObject(MouseRecord(0)->currentObject.Get()))
        return true;
    return UICameraTouchRecord::IsUIObject(controllerRecord->pressedObject.Get());
}

bool UICamera::IsPressedByAny(GameObject* gameObject)
{
    EnsureSharedState();
    for (int32_t button = 0; button < 3; ++button)
        if (MouseRecord(button)->pressedObject.Get() == gameObject)
            return true;
    for (Managed::Ref<UICameraTouchRecord>& touch : *activeTouches)
        if (touch->pressedObject.Get() == gameObject)
            return true;
    return controllerRecord->pressedObject.Get() == gameObject;
}

namespace
{
template<class Field>
int32_t CountRecords(Field field)
{
    int32_t count = 0;
    for (Managed::Ref<UICameraTouchRecord>& touch : *UICamera::activeTouches)
        count += (touch.Get()->*field) ? 1 : 0;
    for (int32_t button = 0; button < 3; ++button)
        count += (UICamera::MouseRecord(button).Get()->*field) ? 1 : 0;
    return count + ((UICamera::controllerRecord.Get()->*field) ? 1 : 0);
}
}

int32_t UICamera::CountInputSources()
{
    EnsureSharedState();
    return CountRecords(&UICameraTouchRecord::pressedObject);
}

int32_t UICamera::CountDragSources()
{
    EnsureSharedState();
    return CountRecords(&UICameraTouchRecord::draggedObject);
}

Managed::Ref<UICameraTouchRecord> UICamera::MouseRecord(int32_t button)
{
    EnsureSharedState();
    // Outside 0 to 2 the array raises IndexOutOfRangeException.
    return static_cast<UICameraTouchRecord*>(mouseRecords->GetRef(button));
}

Managed::Ref<UICameraTouchRecord> UICamera::ControllerRecord()
{
    EnsureSharedState();
    return controllerRecord;
}

UICamera::TouchList& UICamera::GetActiveTouches()
{
    EnsureSharedState();
    return *activeTouches;
}

Managed::Ref<UICameraTouchRecord> UICamera::TouchRecordFor(int32_t id, bool create)
{
    EnsureSharedState();
    if (id < 0)
        return MouseRecord(-id - 1);
    const int32_t index = activeTouchIds->IndexOf(id);
    if (index >= 0)
        return (*activeTouches)[index];
    if (!create)
        return nullptr;
    Managed::Ref<UICameraTouchRecord> touch = Managed::New<UICameraTouchRecord>();
    touch->pressTime = VornaEngine::Time::GetUnscaledTime();
    activeTouches->Add(touch);
    activeTouchIds->Add(id);
    return touch;
}

void UICamera::ReleaseTouchRecord(int32_t id)
{
    EnsureSharedState();
    const int32_t index = activeTouchIds->IndexOf(id);
    if (index < 0)
        return;
    activeTouchIds->RemoveAt(index);
    activeTouches->RemoveAt(index);
}

// --- Direction tests ---

int32_t UICamera::KeyDirection(int32_t up, int32_t down)
{
    if (KeyDown(up))
    {
        SetCurrentKey(up);
        return 1;
    }
    if (KeyDown(down))
    {
        SetCurrentKey(down);
        return -1;
    }
    return 0;
}

int32_t UICamera::KeyDirectionOfFour(int32_t up0, int32_t up1, int32_t down0, int32_t down1)
{
    for (int32_t key : {up0, up1})
        if (KeyDown(key))
        {
            SetCurrentKey(key);
            return 1;
        }
    for (int32_t key : {down0, down1})
        if (KeyDown(key))
        {
            SetCurrentKey(key);
            return -1;
        }
    return 0;
}

int32_t UICamera::AxisDirection(System::String* axisName)
{
    const float now = VornaEngine::Time::GetUnscaledTime();
    if (!(now > nextAxisRepeatTime) || axisName == nullptr || axisName->GetLength() == 0)
        return 0;
    const float value = ReadAxis(axisName);
    const int32_t direction = value > kAxisThreshold ? 1 : value < -kAxisThreshold ? -1 : 0;
    if (direction != 0)
    {
        SetCurrentKey(kJoystickButton0);
        nextAxisRepeatTime = now + kAxisRepeatDelay;
    }
    return direction;
}
