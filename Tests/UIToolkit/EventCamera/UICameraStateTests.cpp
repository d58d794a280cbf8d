// The event camera's shared state: control schemes and the current key, Notify's receivers and
// nesting limit, the direction tests, the touch records and the list of event cameras.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Tests/UIToolkit/EventCamera/EventCameraScene.h"
#include "UIToolkit/Interaction/UIPopupList.h"

using Managed::Ref;
using Strings = std::vector<std::string>;
using VornaEngine::GameObject;

namespace UICameraStateTests
{
// Drives UICamera through its static members and checks what they hold afterwards. The fixture
// makes one event camera and hangs a counting listener on the scheme change before each test.
// Nester is a real component in its own small assembly, because messages and delegates find their
// methods by name. Most of the state outlives a test, so the order of calls matters: a value is
// set, the effect read, and the static put back before the next step relies on it.
VORNA_DECLARE_ASSEMBLY(StateTestAssembly)
VORNA_ASSEMBLY(StateTestAssembly, "UICameraStateTests.dll")

// Answers "Ping" by sending it to its own object again, one level deeper.
class Nester : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Nester, VornaEngine::GameBehaviour)
public:
    // Counts before sending, so received equals the number of deliveries. Nothing here ends the
    // recursion; it stops when NotifyByName declines to go deeper.
    void Ping()
    {
        ++received;
        UICamera::NotifyByName(GetGameObject().Get(), "Ping", nullptr);
    }
    // Static, so the delegate made in SetUp needs no target object.
    static void SchemeChanged() { ++schemeChanges; }
    int32_t received = 0;
    static inline int32_t schemeChanges = 0;
};
}

// Both names have to be listed: Ping is delivered by name, and SetUp looks SchemeChanged up by
// name and dereferences what it finds.
VORNA_CLASS_BEGIN(UICameraStateTests::Nester, "UICameraStateTests", "Nester", UICameraStateTests::StateTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Ping);
    VORNA_METHOD(SchemeChanged);
VORNA_CLASS_END

namespace
{
using UICameraStateTests::Nester;

class UICameraStateTest : public EventCameraScene
{
protected:
    void SetUp() override
    {
        EventCameraScene::SetUp();
        // Later tests use this camera as m_EventCamera; further ones are held in locals from the
        // return value.
        MakeEventCamera("camera");
        // The counter is static and would otherwise carry over from the test before.
        Nester::schemeChanges = 0;
        // Create returns a general multicast delegate, so it is cast to the handler's type before
        // it is stored.
        UICamera::onSchemeChange = Managed::As<UICamera::SchemeChangeHandler>(
            System::MulticastDelegate::Create(UICamera::SchemeChangeHandler::StaticClass(), nullptr,
                                              *Nester::StaticClass().FindMethod("SchemeChanged"))
                .Get());
    }
    void TearDown() override
    {
        // The popup list's state is static too. An open list left behind would redirect controller
        // messages and keep the controller enabled in the next test.
        UIPopupList::listObject = nullptr;
        UIPopupList::fadeOutComplete = 0.0f;
        UIPopupList::current = nullptr;
        EventCameraScene::TearDown();
    }
};

TEST_F(UICameraStateTest, SchemesFollowTheCurrentKey)
{
    struct Case
    {
        int32_t scheme;
        int32_t key;
    };
    // Setting a scheme also picks a key to stand for it. The unknown scheme 7 is stored as it is
    // and gets key 48.
    for (const Case& c : {Case{UICamera::Touch, 0}, Case{UICamera::Mouse, 323}, Case{UICamera::Controller, 330}, Case{7, 48}})
    {
        UICamera::SetCurrentScheme(c.scheme);
        EXPECT_EQ(UICamera::GetCurrentKey(), c.key) << c.scheme;
        EXPECT_EQ(UICamera::storedScheme, c.scheme);
    }
    // Return reads as the controller's only while the stored scheme is the controller's and
    // Return is a submit key of the current event camera.
    UICamera::current = m_EventCamera;
    UICamera::SetCurrentScheme(UICamera::Controller);
    // The scheme is derived from the key, and Return alone does not settle it. The same key is set
    // three times, with the stored scheme or the submit key changed in between.
    UICamera::SetCurrentKey(UICamera::kKeyReturn);
    EXPECT_EQ(UICamera::GetCurrentScheme(), UICamera::Controller);
    UICamera::SetCurrentScheme(UICamera::Mouse);
    UICamera::SetCurrentKey(UICamera::kKeyReturn);
    EXPECT_EQ(UICamera::GetCurrentScheme(), UICamera::Mouse);
    UICamera::SetCurrentScheme(UICamera::Controller);
    // With Escape in its place Return is no longer a submit key, so it reads as the mouse although
    // the controller was stored just before.
    m_EventCamera->submitKey0 = UICamera::kKeyEscape;
    UICamera::SetCurrentKey(UICamera::kKeyReturn);
    EXPECT_EQ(UICamera::GetCurrentScheme(), UICamera::Mouse);
    UICamera::current = nullptr;
}

TEST_F(UICameraStateTest, AChangeOfSchemeIgnoresTwoFramesOfMouseMovementAndTellsTheListeners)
{
    UICamera::current = m_EventCamera;
    UICamera::SetCurrentScheme(UICamera::Mouse);
    // Taken after the scheme is set, because that call may itself reach the listener.
    const int32_t before = Nester::schemeChanges;
    // A mouse key under the mouse scheme changes nothing, so no listener is told.
    UICamera::SetCurrentKey(UICamera::kKeyMouse0);
    EXPECT_EQ(Nester::schemeChanges, before);
    UICamera::SetCurrentKey(UICamera::kJoystickButton0);
    EXPECT_EQ(Nester::schemeChanges, before + 1);
    EXPECT_EQ(UICamera::MouseRecord(0)->framesToIgnoreDelta, 2);
    // Cleared so that the next check shows whether the second change to the controller sets it
    // again.
    UICamera::MouseRecord(0)->framesToIgnoreDelta = 0;
    m_EventCamera->hideCursorForController = false;
    UICamera::SetCurrentKey(UICamera::kKeyMouse0);
    // With hideCursorForController off, the change leaves the mouse record alone but is still
    // announced. The two changes, to the mouse and back, take the count from before + 1 to before
    // + 3.
    UICamera::SetCurrentKey(UICamera::kJoystickButton1);
    EXPECT_EQ(UICamera::MouseRecord(0)->framesToIgnoreDelta, 0);
    EXPECT_EQ(Nester::schemeChanges, before + 3);
    UICamera::current = nullptr;
}

TEST_F(UICameraStateTest, NotifyReachesActiveObjectsAndTheObserverAndNestsElevenDeep)
{
    Ref<GameObject> target = MakeButton("target", 400.0f, 300.0f)->GetGameObject();
    Ref<GameObject> observer = MakeObject("observer");
    AddRecorder(observer.Get());
    UICamera::SetMessageObserver(observer.Get());
    // The target hears the message first and the observer second.
    UICamera::NotifyByName(target.Get(), "OnClick", nullptr);
    EXPECT_EQ(TakeTrace(), (Strings{"OnClick(target)", "OnClick(observer)"}));
    // When the observer is itself the target it gets the message once, not twice.
    UICamera::NotifyByName(observer.Get(), "OnClick", nullptr);
    EXPECT_EQ(TakeTrace(), (Strings{"OnClick(observer)"}));
    // An inactive target stops the whole delivery, so the observer hears nothing either.
    target->SetActive(false);
    UICamera::NotifyByName(target.Get(), "OnClick", nullptr);
    EXPECT_EQ(TakeTrace(), Strings{});
    UICamera::SetMessageObserver(nullptr);

    Ref<Nester> nester = MakeObject("nester")->AddComponentOfType<Nester>();
    UICamera::NotifyByName(nester->GetGameObject().Get(), "Ping", nullptr);
    // The call above delivers the first Ping and ten nested calls deliver the rest; the twelfth
    // call is turned down. The depth then counts back to 0, which later messages need in order to
    // have the full nesting again.
    EXPECT_EQ(nester->received, 11);
    EXPECT_EQ(UICamera::notifyDepth, 0);
}

TEST_F(UICameraStateTest, ControllerMessagesForAnOpenPopupListsSourceGoToTheList)
{
    Ref<GameObject> source = MakeButton("source", 400.0f, 300.0f)->GetGameObject();
    Ref<GameObject> listObject = MakeObject("popup");
    AddRecorder(listObject.Get());
    Ref<UIPopupList> popup = listObject->AddComponentOfType<UIPopupList>();
    // The redirection is tried with all three in place: the list names the source, it is the
    // current list, and a list object is open.
    popup->source = source;
    UIPopupList::current = popup;
    UIPopupList::listObject = MakeObject("open list");
    UICamera::SetCurrentScheme(UICamera::Controller);
    UICamera::NotifyByName(source.Get(), "OnClick", nullptr);
    UICamera::SetCurrentScheme(UICamera::Mouse);
    UICamera::NotifyByName(source.Get(), "OnClick", nullptr);
    // The first entry comes from the controller scheme and was sent to the source but received by
    // the popup. The second, under the mouse scheme, stays with the source.
    EXPECT_EQ(TakeTrace(), (Strings{"OnClick(popup)", "OnClick(source)"}));
    // While a list is open the stored switch does not disable the controller.
    UICamera::SetControllerDisabled(true);
    EXPECT_FALSE(UICamera::GetControllerDisabled());
    // The stored switch was kept all along and shows as soon as the list is gone.
    UIPopupList::listObject = nullptr;
    EXPECT_TRUE(UICamera::GetControllerDisabled());
}

TEST_F(UICameraStateTest, AxisDirectionsFireBeyondThreeQuartersAndRepeatAfterAQuarterSecond)
{
    // From here on keys and axes are read from m_KeysDown and m_Axes.
    ScriptKeysAndAxes();
    Ref<System::String> axis = System::String::New("Vertical");
    struct Case
    {
        float value;
        int32_t expected;
    };
    // The limit itself does not fire: 0.75 gives 0 and 0.76 gives 1, and the same holds for the
    // negative side.
    for (const Case& c : {Case{0.75f, 0}, Case{-0.75f, 0}, Case{0.76f, 1}, Case{-0.9f, -1}})
    {
        // A direction that fired sets the next time it may fire. Without this reset the 0.76 case
        // would silence the −0.9 case after it.
        UICamera::nextAxisRepeatTime = 0.0f;
        m_Axes = {{"Vertical", c.value}};
        EXPECT_EQ(UICamera::AxisDirection(axis.Get()), c.expected) << c.value;
    }
    // An axis that fires makes the controller's first button the current key, which switches the
    // scheme with it.
    EXPECT_EQ(UICamera::GetCurrentKey(), UICamera::kJoystickButton0);
    m_Axes = {{"Vertical", 1.0f}};
    // The −0.9 case has just fired, so even a full deflection the other way waits.
    EXPECT_EQ(UICamera::AxisDirection(axis.Get()), 0);
    // 0.26 seconds is just past the quarter second, so the axis fires again.
    UIToolkitUITest::SetTestClock(0.0f, m_Clock + 0.26f, 0.0f);
    EXPECT_EQ(UICamera::AxisDirection(axis.Get()), 1);
    UICamera::nextAxisRepeatTime = 0.0f;
    EXPECT_EQ(UICamera::AxisDirection(System::String::New("").Get()), 0);

    m_KeysDown = {UICamera::kKeyDownArrow};
    // The first key counts as 1 and the second as −1; the pressed key becomes the current one.
    EXPECT_EQ(UICamera::KeyDirection(UICamera::kKeyUpArrow, UICamera::kKeyDownArrow), -1);
    EXPECT_EQ(UICamera::GetCurrentKey(), UICamera::kKeyDownArrow);
    m_KeysDown = {119};
    // The first two keys are alternatives for 1 and the last two for −1. The current key is the
    // one really pressed, not its partner.
    EXPECT_EQ(UICamera::KeyDirectionOfFour(UICamera::kKeyUpArrow, 119, UICamera::kKeyDownArrow, 115), 1);
    EXPECT_EQ(UICamera::GetCurrentKey(), 119);
    m_KeysDown = {};
    EXPECT_EQ(UICamera::KeyDirection(UICamera::kKeyUpArrow, UICamera::kKeyDownArrow), 0);
}

TEST_F(UICameraStateTest, TheDefaultInputFunctionsSilenceTheControllerWhenAsked)
{
    m_Input.SetKeyState(UICamera::kJoystickButton0, true);
    m_Input.SetKeyState(UICamera::kKeyReturn, true);
    EXPECT_TRUE(UICamera::KeyDown(UICamera::kJoystickButton0));
    EXPECT_TRUE(UICamera::KeyHeld(UICamera::kJoystickButton0));
    UICamera::controllerInputIgnored = true;
    EXPECT_FALSE(UICamera::KeyDown(UICamera::kJoystickButton0));
    EXPECT_FALSE(UICamera::KeyHeld(UICamera::kJoystickButton0));
    // The flag silences the controller's button but leaves the keyboard working.
    EXPECT_TRUE(UICamera::KeyDown(UICamera::kKeyReturn));
    EXPECT_EQ(UICamera::ReadAxis(System::String::New("Horizontal").Get()), 0.0f);
    // The flag is static; left on, it would mute the controller in later tests.
    UICamera::controllerInputIgnored = false;
}

TEST_F(UICameraStateTest, TouchRecordsComeAndGoWithTheirIds)
{
    // With false the call looks a record up without making one, so the count below stays 0.
    EXPECT_FALSE(UICamera::TouchRecordFor(3, false));
    EXPECT_EQ(UICamera::GetActiveTouches().GetCount(), 0);
    Ref<UICamera::TouchRecord> three = UICamera::TouchRecordFor(3, true);
    Ref<UICamera::TouchRecord> five = UICamera::TouchRecordFor(5, true);
    // Asking again for a known id returns the same record instead of adding a second.
    EXPECT_EQ(UICamera::TouchRecordFor(3, true).Get(), three.Get());
    EXPECT_TRUE(three->justBegan);
    EXPECT_EQ(three->clickMode, UICamera::TouchRecord::Always);
    // Negative ids belong to the mouse: −2 is the record of button 1.
    EXPECT_EQ(UICamera::TouchRecordFor(-2, false).Get(), UICamera::MouseRecord(1).Get());
    // Releasing an id that has no record does nothing.
    UICamera::ReleaseTouchRecord(9);
    EXPECT_EQ(UICamera::GetActiveTouches().GetCount(), 2);
    UICamera::ReleaseTouchRecord(3);
    ASSERT_EQ(UICamera::GetActiveTouches().GetCount(), 1);
    EXPECT_EQ(UICamera::GetActiveTouches()[0].Get(), five.Get());

    Ref<GameObject> pressed = MakeObject("pressed");
    five->pressedObject = pressed;
    UICamera::ControllerRecord()->pressedObject = pressed;
    UICamera::MouseRecord(2)->draggedObject = pressed;
    EXPECT_TRUE(UICamera::IsPressedByAny(pressed.Get()));
    // The pressed touch and the pressed controller make two. The mouse record is only dragging, so
    // it counts as a drag source and not here.
    EXPECT_EQ(UICamera::CountInputSources(), 2);
    EXPECT_EQ(UICamera::CountDragSources(), 1);
    EXPECT_EQ(UICamera::GetLegacyTouchCount(), 2);
}

TEST_F(UICameraStateTest, EventCamerasKeepDepthOrderAndEnablingOrderAtEqualDepths)
{
    // Made at the default depth, equal to the first camera's, so it has to come after it. The
    // camera at depth 3 goes before both, although it was made last.
    Ref<UICamera> second = MakeEventCamera("second");
    Ref<UICamera> high = MakeEventCamera("high", 3.0f);
    UICamera::List& cameras = UICamera::GetEventCameras();
    ASSERT_EQ(cameras.size, 3);
    EXPECT_EQ(cameras[0].Get(), high.Get());
    EXPECT_EQ(cameras[1].Get(), m_EventCamera.Get());
    EXPECT_EQ(cameras[2].Get(), second.Get());
    EXPECT_EQ(UICamera::GetFirstEventCamera().Get(), high.Get());

    high->GetCachedCamera()->SetCullingMask(1 << 5);
    m_EventCamera->GetCachedCamera()->SetCullingMask(1 << 8);
    EXPECT_EQ(UICamera::EventCameraForLayer(5).Get(), high.Get());
    // The layer wraps at 32: 40 becomes 8, the one bit in this camera's mask.
    EXPECT_EQ(UICamera::EventCameraForLayer(8 + 32).Get(), m_EventCamera.Get());
    // Neither narrowed mask holds layer 2, so the search runs on to the last camera, whose mask
    // was left alone.
    EXPECT_EQ(UICamera::EventCameraForLayer(2).Get(), second.Get());

    // Disabling the front camera hands the event handling to the next one in order.
    high->SetEnabled(false);
    EXPECT_EQ(UICamera::GetActiveEventCamera().Get(), m_EventCamera.Get());
    EXPECT_EQ(UICamera::GetEventHandlerCamera().Get(), m_EventCamera->GetCachedCamera().Get());
    EXPECT_FALSE(high->GetIsEventHandler());
}

TEST_F(UICameraStateTest, StartMakesTheCameraSortOrthographicallyAndSendNoEngineMouseEvents)
{
    Ref<VornaEngine::Camera> camera = m_EventCamera->GetCachedCamera();
    EXPECT_EQ(camera->GetTransparencySortMode(), 2);
    // An empty mask keeps the engine from sending its own mouse messages beside those of UICamera.
    EXPECT_EQ(camera->GetEventMask(), 0);
    EXPECT_EQ(UICamera::fallbackReceiver.Get(), m_EventCamera->GetGameObject().Get());
    EXPECT_EQ(System::String::ToUTF8(m_EventCamera->horizontalAxis.Get()), "Horizontal");
    EXPECT_EQ(System::String::ToUTF8(m_EventCamera->verticalAxis.Get()), "Vertical");
    EXPECT_EQ(System::String::ToUTF8(m_EventCamera->scrollAxis.Get()), "Mouse ScrollWheel");
}
}
