// UICamera: the toolkit's event camera, a behaviour on an object with an engine camera. Each
// frame the active event camera (the first enabled one on an active object, in camera-depth
// order) polls touches, the mouse, keys and controller axes, finds the object under each pointer
// by ray casts ordered by widget and panel depth and clipped by panels, and turns presses,
// movement, releases and keys into event messages (OnPress, OnClick, OnDrag, OnHover, OnSelect,
// OnKey, ...) sent by name to the objects concerned, each beside a static delegate of the same
// event. Controls read the shared state while a message runs: the current touch record and
// camera, the hovered and selected objects, the control scheme and the last event position.
//
// The members live in files by concern: state and life cycle (UICamera.cpp), schemes, keys,
// records and Notify (UICameraEventState.cpp), ray casts (UICameraRaycast.cpp), the frame pass
// (UICameraFramePass.cpp), presses and drags (UICameraPress.cpp), and hover, selection and
// tooltips (UICameraSelection.cpp).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Delegate.h"
#include "Platform/ManagedRuntime/GenericList.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Math/Plane.h"
#include "ScriptingAPI/Math/Ray.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Physics/RaycastHit.h"
#include "UIToolkit/EventCamera/UICameraDepthEntry.h"
#include "UIToolkit/EventCamera/UICameraTouchRecord.h"
#include "UIToolkit/Internal/GrowList.h"

namespace System
{
class String;
}

namespace VornaEngine
{
class Rigidbody;
class Rigidbody2D;
class Transform;
}

class UIWidget;

// UICamera.CustomTouch: what a custom touch source answers for one touch.
struct UICameraCustomTouch
{
    int32_t fingerId;
    // The engine's touch phases: 0 began, 3 ended, 4 cancelled, others moving or stationary.
    int32_t phase;
    VornaEngine::Vector2 position;
    int32_t tapCount;
};
VORNA_DECLARE_VALUE_TYPE(UICameraCustomTouch)

class UICamera : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(UICamera, VornaEngine::GameBehaviour)
public:
    enum RaycastMode : int32_t
    {
        World3D = 0,
        Widgets3D = 1,
        World2D = 2,
        Widgets2D = 3,
    };

    enum ControlScheme : int32_t
    {
        Mouse = 0,
        Touch = 1,
        Controller = 2,
    };

    // The engine's key codes the event camera names; every code from kJoystickButton0 on is a
    // controller button.
    static constexpr int32_t kKeyNone = 0;
    static constexpr int32_t kKeyReturn = 13;
    static constexpr int32_t kKeyEscape = 27;
    static constexpr int32_t kKeyAlpha0 = 48;
    static constexpr int32_t kKeypadEnter = 271;
    static constexpr int32_t kKeyUpArrow = 273;
    static constexpr int32_t kKeyDownArrow = 274;
    static constexpr int32_t kKeyRightArrow = 275;
    static constexpr int32_t kKeyLeftArrow = 276;
    static constexpr int32_t kKeyRightShift = 303;
    static constexpr int32_t kKeyLeftShift = 304;
    static constexpr int32_t kKeyRightControl = 305;
    static constexpr int32_t kKeyLeftControl = 306;
    static constexpr int32_t kKeyRightAlt = 307;
    static constexpr int32_t kKeyLeftAlt = 308;
    static constexpr int32_t kKeyMouse0 = 323;
    static constexpr int32_t kJoystickButton0 = 330;
    static constexpr int32_t kJoystickButton1 = 331;
    // The touch id of the controller record and of no pointer.
    static constexpr int32_t kNoTouch = -100;

    using List = GrowList<Managed::Ref<UICamera>>;
    using TouchRecord = UICameraTouchRecord;
    using DepthEntry = UICameraDepthEntry;
    using CustomTouch = UICameraCustomTouch;
    using HitList = GrowList<UICameraDepthEntry>;
    using TouchList = System::Collections::Generic::List<Managed::Ref<UICameraTouchRecord>>;
    using TouchIdList = System::Collections::Generic::List<int32_t>;

    // The delegate types: (GameObject) void; (GameObject, bool); (GameObject, float);
    // (GameObject, Vector2); (GameObject, GameObject); (GameObject, key code); (Vector2); key
    // tests (key code) → bool; (axis name) → float; () → bool; () → int; (index) → CustomTouch;
    // and the three parameterless notifications.
#define UICAMERA_DELEGATE(Name)                                                                                                            \
    class Name : public System::MulticastDelegate                                                                                          \
    {                                                                                                                                      \
        VORNA_CLASS(Name, System::MulticastDelegate)                                                                                       \
    };
    UICAMERA_DELEGATE(VoidHandler)
    UICAMERA_DELEGATE(BoolHandler)
    UICAMERA_DELEGATE(FloatHandler)
    UICAMERA_DELEGATE(VectorHandler)
    UICAMERA_DELEGATE(ObjectHandler)
    UICAMERA_DELEGATE(KeyCodeHandler)
    UICAMERA_DELEGATE(MoveHandler)
    UICAMERA_DELEGATE(KeyTest)
    UICAMERA_DELEGATE(AxisReader)
    UICAMERA_DELEGATE(AnyKeyTest)
    UICAMERA_DELEGATE(TouchCountSource)
    UICAMERA_DELEGATE(TouchSource)
    UICAMERA_DELEGATE(CustomInputHandler)
    UICAMERA_DELEGATE(SchemeChangeHandler)
    UICAMERA_DELEGATE(ScreenResizeHandler)
#undef UICAMERA_DELEGATE

    void Construct();

    // An engine object that exists and was not destroyed.
    static bool IsLive(VornaEngine::Object* object) { return VornaEngine::Object::OperatorBool(object); }

    // --- Life cycle (UICamera.cpp) ---
    void Awake();
    void OnEnable();
    void OnDisable();
    void Start();
    // The frame pass (UICameraFramePass.cpp); only the active event camera does anything.
    void Update();
    // The active camera only: a changed screen size refreshes the roots' anchors, then onScreenResize.
    void LateUpdate();

    // --- Event cameras ---
    // The first listed camera that exists, is enabled and is on an active object.
    static Managed::Ref<UICamera> GetActiveEventCamera();
    static Managed::Ref<VornaEngine::Camera> GetEventHandlerCamera();
    static Managed::Ref<UICamera> GetFirstEventCamera();
    bool GetIsEventHandler() { return GetActiveEventCamera().Get() == this; }
    // Obsolete: presses always stay on the pressed object during a drag.
    bool GetKeepsPressOnDrag() { return true; }
    // The engine camera on this object, looked up again once the stored one died.
    Managed::Ref<VornaEngine::Camera> GetCachedCamera();
    bool UsesTwoDimensionalColliders() const { return raycastMode == World2D || raycastMode == Widgets2D; }
    static List& GetEventCameras();
    // The first listed event camera whose engine camera draws the layer (layer mod 32), or null.
    static Managed::Ref<UICamera> EventCameraForLayer(int32_t layer);
    // 1 when a draws below b, −1 above, 0 at equal depths.
    static int32_t CompareByDepth(UICamera* a, UICamera* b);

    // --- Schemes, keys and messages (UICameraEventState.cpp) ---
    // Touch without a current key, Controller for controller buttons (330 and above) and for a
    // submit key while the stored scheme is Controller, otherwise Mouse.
    static int32_t GetCurrentScheme();
    // Moves the current key to one of the scheme (Mouse0, none, the first controller button,
    // Alpha0 for an unknown scheme) and stores the scheme.
    static void SetCurrentScheme(int32_t scheme);
    static int32_t GetCurrentKey() { return currentKey; }
    // A change of scheme hides the tooltip, shows the cursor for Mouse or hides and locks it
    // (ignoring two frames of mouse movement) when the current camera asks so, then tells
    // onSchemeChange.
    static void SetCurrentKey(int32_t key);
    // Sends the message by name (no receiver required) to an active object and a copy to the
    // message observer; at most 11 sends nest. Under the controller scheme a message for the open
    // popup list's source goes to the popup list.
    static void Notify(VornaEngine::GameObject* gameObject, System::String* message, System::Object* argument);
    static void NotifyByName(VornaEngine::GameObject* gameObject, const char* message, System::Object* argument);
    static bool GetControllerDisabled();
    static void SetControllerDisabled(bool value) { s_ControllerDisabled = value; }
    static VornaEngine::Vector2 GetLastEventPosition();
    static void SetLastEventPosition(const VornaEngine::Vector2& position) { s_LastPointerPosition = position; }
    static VornaEngine::Vector2 GetLastPointerPosition() { return s_LastPointerPosition; }
    static void SetLastPointerPosition(const VornaEngine::Vector2& position) { s_LastPointerPosition = position; }
    static VornaEngine::Ray GetCurrentRay();
    // Where the current ray meets the plane; false when it misses (or there is no current ray).
    static bool CurrentRayOnPlane(const VornaEngine::Plane& plane, VornaEngine::Vector3& hit);
    static bool GetPointerOverUI();
    static bool IsPressedByAny(VornaEngine::GameObject* gameObject);
    static int32_t CountInputSources();
    static int32_t CountDragSources();
    static int32_t GetLegacyTouchCount() { return CountInputSources(); }
    static Managed::Ref<VornaEngine::GameObject> GetMessageObserver() { return s_MessageObserver; }
    static void SetMessageObserver(VornaEngine::GameObject* observer);
    // Negative ids name the mouse records (−1 to −3); others the active touches, made when asked.
    static Managed::Ref<TouchRecord> TouchRecordFor(int32_t id, bool create);
    static Managed::Ref<TouchRecord> MouseRecord(int32_t button);
    static Managed::Ref<TouchRecord> ControllerRecord();
    static void ReleaseTouchRecord(int32_t id);
    static TouchList& GetActiveTouches();
    // +1 for the up key, −1 for the down key (the key becomes current), else 0.
    static int32_t KeyDirection(int32_t up, int32_t down);
    static int32_t KeyDirectionOfFour(int32_t up0, int32_t up1, int32_t down0, int32_t down1);
    // ±1 beyond ±0.75, at most every 0.25 s; the controller scheme takes over on a step.
    static int32_t AxisDirection(System::String* axisName);
    // The engine's tests, with controller buttons and axes silent while controller input is ignored.
    static bool DefaultKeyDown(int32_t key);
    static bool DefaultKeyUp(int32_t key);
    static bool DefaultKeyHeld(int32_t key);
    static float DefaultAxis(System::String* axisName);
    // The replaceable functions, or the defaults when a caller cleared them.
    static bool KeyDown(int32_t key);
    static bool KeyUp(int32_t key);
    static bool KeyHeld(int32_t key);
    static float ReadAxis(System::String* axisName);

    // --- Ray casts (UICameraRaycast.cpp) ---
    // Asks the event cameras in list order; the object found is lastHitObject.
    static bool Raycast(const VornaEngine::Vector3& screenPoint);
    // Ray casts the record's position and moves its current object to its last object.
    static void RaycastTouch(TouchRecord* touch);
    static bool IsHitVisible(const DepthEntry& entry);
    static bool IsPointVisible(const VornaEngine::Vector3& worldPoint, VornaEngine::GameObject* gameObject);
    static Managed::Ref<VornaEngine::Rigidbody> RootRigidbodyOf(VornaEngine::Transform* transform);
    static Managed::Ref<VornaEngine::Rigidbody2D> RootRigidbody2DOf(VornaEngine::Transform* transform);
    static int32_t CompareHitDepth(DepthEntry& a, DepthEntry& b);
    static HitList& GetHitList();

    // --- Frame pass (UICameraFramePass.cpp) ---
    void ProcessTouches();
    void ProcessMouse();
    void ProcessOthers();
    void EmulateTouchWithMouse();

    // --- Presses, drags and releases (UICameraPress.cpp) ---
    void ProcessTouch(bool pressed, bool released);
    void ProcessPress(bool pressed, float click, float drag);
    void ProcessRelease(bool isMouse, float drag);
    static bool HasEnabledCollider(VornaEngine::GameObject* gameObject);

    // --- Hover, selection, navigation target and tooltips (UICameraSelection.cpp) ---
    // The object under a dragging current touch; else the stored hovered object while it is
    // active in the hierarchy (forgotten once it is not).
    static Managed::Ref<VornaEngine::GameObject> GetHoveredObject();
    static void SetHoveredObject(VornaEngine::GameObject* gameObject);
    static bool IsHovered(VornaEngine::GameObject* gameObject);
    static Managed::Ref<VornaEngine::GameObject> GetSelectedObject();
    static void SetSelectedObject(VornaEngine::GameObject* gameObject);
    static Managed::Ref<VornaEngine::GameObject> GetNavigationTarget();
    static void SetNavigationTarget(VornaEngine::GameObject* gameObject);
    // False when the object already is the tooltip object.
    static bool ShowTooltip(VornaEngine::GameObject* gameObject);
    static bool HideTooltip() { return ShowTooltip(nullptr); }
    static Managed::Ref<VornaEngine::GameObject> GetTooltipObject() { return s_TooltipObject; }
    static bool GetTextInputFocused();
    // Active in the hierarchy and carrying a text field: selecting it gives the text input the focus.
    static bool CarriesInputField(VornaEngine::GameObject* gameObject);

    // --- Settings ---
    int32_t raycastMode = Widgets3D;
    bool deliverToColliders = false;
    int32_t eventLayerMask = -1;
    bool debugOverlay = false;
    bool mouseEnabled = true;
    bool touchEnabled = true;
    bool multiTouchEnabled = true;
    bool keyboardEnabled = true;
    bool controllerEnabled = true;
    bool tooltipSticky = true;
    float tooltipDelay = 1.0f;
    bool tooltipOnLongPress = false;
    float mouseDragDistance = 4.0f;
    float mouseClickDistance = 10.0f;
    float touchDragDistance = 40.0f;
    float touchClickDistance = 40.0f;
    float raycastRange = -1.0f;
    Managed::Ref<System::String> horizontalAxis;
    Managed::Ref<System::String> verticalAxis;
    Managed::Ref<System::String> horizontalPanAxis;
    Managed::Ref<System::String> verticalPanAxis;
    Managed::Ref<System::String> scrollAxis;
    int32_t submitKey0 = kKeyReturn;
    int32_t submitKey1 = kJoystickButton0;
    int32_t cancelKey0 = kKeyEscape;
    int32_t cancelKey1 = kJoystickButton1;
    bool hideCursorForController = true;
    float nextMouseRaycastTime = 0.0f;

    // --- Shared state ---
    static Managed::Ref<KeyTest> isKeyDown;
    static Managed::Ref<KeyTest> isKeyUp;
    static Managed::Ref<KeyTest> isKeyHeld;
    static Managed::Ref<AxisReader> readAxis;
    static Managed::Ref<AnyKeyTest> isAnyKeyDown;
    static Managed::Ref<TouchCountSource> customTouchCount;
    static Managed::Ref<TouchSource> customTouch;
    static Managed::Ref<ScreenResizeHandler> onScreenResize;
    static Managed::Ref<CustomInputHandler> onCustomInput;
    static Managed::Ref<SchemeChangeHandler> onSchemeChange;
    static inline bool tooltipsEnabled = true;
    static inline bool controllerInputIgnored = false;
    static inline VornaEngine::Vector3 lastHitWorldPosition{};
    static VornaEngine::RaycastHit lastRaycastHit;
    static Managed::Ref<VornaEngine::GameObject> lastHitObject;
    // The event camera processing or sending events, the engine camera and the touch record of that event.
    static Managed::Ref<UICamera> current;
    static Managed::Ref<VornaEngine::Camera> currentCamera;
    static Managed::Ref<TouchRecord> currentTouch;
    static inline int32_t currentTouchID = kNoTouch;
    static inline int32_t currentKey = kKeyAlpha0;
    static inline int32_t storedScheme = Mouse;
    static Managed::Ref<VornaEngine::GameObject> fallbackReceiver;
    static Managed::Ref<VoidHandler> onClick;
    static Managed::Ref<VoidHandler> onDoubleClick;
    static Managed::Ref<BoolHandler> onHover;
    static Managed::Ref<BoolHandler> onPress;
    static Managed::Ref<BoolHandler> onSelect;
    static Managed::Ref<FloatHandler> onScroll;
    static Managed::Ref<VectorHandler> onDrag;
    static Managed::Ref<VoidHandler> onDragStart;
    static Managed::Ref<ObjectHandler> onDragOver;
    static Managed::Ref<ObjectHandler> onDragOut;
    static Managed::Ref<VoidHandler> onDragEnd;
    static Managed::Ref<ObjectHandler> onDrop;
    static Managed::Ref<KeyCodeHandler> onKey;
    static Managed::Ref<KeyCodeHandler> onNavigate;
    static Managed::Ref<VectorHandler> onPan;
    static Managed::Ref<BoolHandler> onTooltip;
    static Managed::Ref<MoveHandler> onMouseMove;
    static inline int32_t lastScreenWidth = 0;
    static inline int32_t lastScreenHeight = 0;
    static inline float tooltipTime = 0.0f;
    static inline bool sendingDragEvents = false;
    static Managed::Ref<System::Array> mouseRecords;
    static Managed::Ref<TouchRecord> controllerRecord;
    static Managed::Ref<TouchList> activeTouches;
    static Managed::Ref<TouchIdList> activeTouchIds;
    static inline float nextAxisRepeatTime = 0.0f;
    static inline int32_t notifyDepth = 0;
    static inline bool skipMouseAfterTouch = true;

private:
    // The records, lists and default input functions, made once before first use.
    static void EnsureSharedState();
    static Managed::Ref<KeyTest> DefaultKeyTest(const char* method);
    // Sends a leaving or entering message with its delegate, in the order the events give.
    static void InvokeBool(BoolHandler* handler, VornaEngine::GameObject* gameObject, bool value);
    static void InvokeVoid(VoidHandler* handler, VornaEngine::GameObject* gameObject);
    static void InvokeObject(ObjectHandler* handler, VornaEngine::GameObject* gameObject, VornaEngine::GameObject* other);
    static void InvokeVector(VectorHandler* handler, VornaEngine::GameObject* gameObject, const VornaEngine::Vector2& value);
    static void InvokeKey(KeyCodeHandler* handler, VornaEngine::GameObject* gameObject, int32_t key);
    static void NotifyBool(VornaEngine::GameObject* gameObject, const char* message, bool value);
    // The selection moved by a press: no setter, so the click mode stays.
    static void SelectPressed(VornaEngine::GameObject* pressed);
    // One camera's part of Raycast; false to go on with the next camera.
    bool RaycastWith(const VornaEngine::Vector3& screenPoint);
    // plainWidget, when given, receives the object's widget if its flags alone accepted the hit
    // (no hit test ran that could have changed the object).
    static bool AcceptsWidgetHit(VornaEngine::GameObject* gameObject, const VornaEngine::Vector3& worldPoint,
                                 Managed::Ref<UIWidget>* plainWidget = nullptr);
    static bool AcceptsSingleHit(VornaEngine::GameObject* gameObject, const VornaEngine::Vector3& worldPoint);
    // Appends an accepted object of finite raycast depth to the hit list through the scratch
    // entry, which takes the object and the hit's contents (the caller's results are dropped).
    static void AddHitEntry(Managed::Ref<VornaEngine::GameObject> gameObject, VornaEngine::RaycastHit* hit,
                            const VornaEngine::Vector3& worldPoint);
    // IsHitVisible, through the entry's listed widget when there is one.
    static bool IsListedHitVisible(const DepthEntry& entry);
    // Sorts and checks the gathered entries; the list is empty again on return.
    static bool PickDeepestVisible(bool keepsHit);
    void ReadTouch(int32_t index, CustomTouch& touch);

    Managed::Ref<VornaEngine::Camera> m_CachedCamera;
    static Managed::Ref<List> s_EventCameras;
    static Managed::Ref<VornaEngine::GameObject> s_HoveredObject;
    static Managed::Ref<VornaEngine::GameObject> s_SelectedObject;
    static Managed::Ref<VornaEngine::GameObject> s_TooltipObject;
    static Managed::Ref<VornaEngine::GameObject> s_MessageObserver;
    static Managed::Ref<HitList> s_HitList;
    static inline VornaEngine::Plane s_Plane2D{VornaEngine::Vector3{0.0f, 0.0f, -1.0f}, 0.0f};
    static inline VornaEngine::Vector2 s_LastPointerPosition{};
    static inline bool s_ControllerDisabled = false;
    static inline bool s_TextInputFocused = false;
};
