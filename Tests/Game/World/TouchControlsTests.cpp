// The on-screen controls over scripted touches through the engine's Input, frame by frame
// through the player loop: the pool of five records, the buttons' press, toggle, release and
// force, the sticks' claims, taps, clamp and dead zone, and the pads over sticks and buttons.
#include "Game/Controls/RectUtil.h"
#include "Game/Controls/TouchButton.h"
#include "Game/Controls/TouchButtonPad.h"
#include "Game/Controls/TouchButtonVariants.h"
#include "Game/Controls/TouchControl.h"
#include "Game/Controls/TouchControlVariants.h"
#include "Game/Controls/TouchInputManager.h"
#include "Game/Controls/TouchReaders.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Camera.h"
#include "ScriptingAPI/Graphics/MeshRenderer.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "Tests/Game/World/TouchTestSupport.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "UIToolkit/Tween/SpringPosition.h"
#include "UIToolkit/UI/UISprite.h"

namespace curvetest
{
Managed::Assembly& GetCurveTestAssembly();
}

namespace touchtest
{
// Counts the taps and presses the controls report.
class EventCounter : public System::Object
{
    VORNA_CLASS(EventCounter, System::Object)
public:
    void OnTap(TouchControl*) { ++taps; }
    void OnPressed(TouchButton*) { ++presses; }
    int32_t taps = 0;
    int32_t presses = 0;
};
}

// HandlerOf looks these methods up by name at run time, so a handler method added to EventCounter
// has to be listed here before a delegate can be built on it.
VORNA_CLASS_BEGIN(touchtest::EventCounter, "TouchTests", "EventCounter", curvetest::GetCurveTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(OnTap);
    VORNA_METHOD(OnPressed);
VORNA_CLASS_END

namespace
{
using touchtest::EventCounter;
using VornaEngine::Vector3;

constexpr int32_t kBegan = 0;
constexpr int32_t kMoved = 1;

// A test builds its controls, fills in their fields, runs one frame so that they start up, then
// feeds fingers through Frame and checks the state left behind. Fields read at startup have to be
// set before that first frame.
class TouchControlsTest : public WorldTest
{
protected:
    void SetUp() override
    {
        InstallTouchScreen();
        m_Manager = MakeObject("Touch").AddComponentOfType<TouchInputManager>().Get();
    }
    void TearDown() override
    {
        // The base class cleans up first, while the touch source is still installed. The claimed
        // stick and the name tables are static and outlive a test; left filled, they would show
        // the next test controls that are gone.
        WorldTest::TearDown();
        RemoveTouchScreen();
        TouchControl::s_Claimed = nullptr;
        TouchButton::s_Names = nullptr;
        TouchControl::s_Names = nullptr;
        TouchDirectionPad::s_Names = nullptr;
    }

    // One frame with these fingers on the table.
    static void Frame(const std::vector<ScriptedFinger>& fingers)
    {
        // The list replaces the whole table: a finger left out counts as lifted, and an empty list
        // lifts them all. It also stays in place, so a later RunFrames shows the same fingers with
        // the same phases. Call Frame({}) before idling if no finger should be down.
        SetScriptedFingers(fingers);
        RunFrames(1);
    }

    // An orthographic camera over the screen: 1 world unit is 60 pixels, the centre at (400, 300).
    void MakeCamera()
    {
        VornaEngine::GameObject& object = MakeObject("Camera");
        object.GetTransform()->SetPosition(Vector3{0.0f, 0.0f, -10.0f});
        Managed::Ref<VornaEngine::Camera> camera = object.AddComponentOfType<VornaEngine::Camera>();
        camera->SetOrthographic(true);
        camera->SetOrthographicSize(5.0f);
    }

    // A button whose unit box at the origin covers pixels 370..430 × 270..330.
    template<class Button = TouchButton>
    Button& MakeButton(const char* name)
    {
        // The collider is added before the button and serves as its hit area. The name is set
        // before any frame runs, and after one frame FindByName finds the button. Buttons made
        // here share the origin, so one finger at (400, 300) can press several at once.
        VornaEngine::GameObject& object = MakeObject(name);
        object.AddComponentOfType<VornaEngine::BoxCollider>();
        Button& button = *object.AddComponentOfType<Button>();
        button.ButtonName = System::String::New(name);
        return button;
    }

    // A part object drawn by a mesh renderer.
    VornaEngine::GameObject& MakePart(const char* name)
    {
        VornaEngine::GameObject& part = MakeObject(name);
        part.AddComponentOfType<VornaEngine::MeshRenderer>();
        return part;
    }

    static bool Drawn(VornaEngine::GameObject& object)
    {
        return object.GetComponent<VornaEngine::MeshRenderer>()->GetEnabled();
    }

    // With GrabAnyTouch on, a touch anywhere claims the stick, so a test of the stick alone needs
    // neither a camera nor a hit area and can start at (100, 100).
    TouchControl& MakeStick(const char* name)
    {
        VornaEngine::GameObject& target = MakeObject("StickTarget");
        TouchControl& stick = *MakeObject(name).AddComponentOfType<TouchControl>();
        stick.Target = &target;
        stick.GrabAnyTouch = true;
        return stick;
    }

    // Builds the delegate by reflection: the method is found by name in the target's class, and
    // the untyped delegate is cast to the handler type the event field takes. The name must be
    // registered with VORNA_METHOD and the signature must fit.
    template<class Handler, class Target>
    static Managed::Ref<Handler> HandlerOf(Target& target, const char* method)
    {
        return Managed::Cast<Handler>(System::MulticastDelegate::Create(Handler::StaticClass(), &target, *Managed::ClassOf<Target>::Get().FindMethod(method)).Get());
    }

    TouchInputManager* m_Manager = nullptr;
};
}

TEST_F(TouchControlsTest, TheManagerKeepsFiveFingersAndGivesAFreedRecordToTheSixthNextFrame)
{
    ASSERT_EQ(TouchInputManager::GetInstance(), m_Manager);
    Frame({{1, 10, 10, kBegan}, {2, 20, 20, kBegan}, {3, 30, 30, kBegan}, {4, 40, 40, kBegan}, {5, 50, 50, kBegan}, {6, 60, 60, kBegan}});
    EXPECT_TRUE(ScriptedMultiTouch());
    EXPECT_EQ(m_Manager->ActiveTouches()->GetCount(), 5);
    EXPECT_EQ(m_Manager->FindByFinger(6), nullptr) << "the sixth finger is dropped";
    TouchInputRecord* first = m_Manager->FindByFinger(1);
    ASSERT_NE(first, nullptr);

    // Finger 1 lifts: its record reads ended at zero this frame, finger 6 still waits.
    Frame({{2, 22, 25, kMoved}, {3, 30, 30, kMoved}, {4, 40, 40, kMoved}, {5, 50, 50, kMoved}, {6, 60, 60, kMoved}});
    // The lifted finger's record is marked free but still reports the ended phase for this frame.
    // Handing it to finger 6 at once would lose the end of finger 1's touch.
    EXPECT_EQ(first->FingerId, TouchInputRecord::kFree);
    EXPECT_EQ(first->Phase, TouchInputRecord::kEnded);
    EXPECT_EQ(first->Position.x, 0.0f);
    EXPECT_EQ(m_Manager->FindByFinger(6), nullptr);
    TouchInputRecord* second = m_Manager->FindByFinger(2);
    ASSERT_NE(second, nullptr);
    // Finger 2 went from (20, 20) to (22, 25), so the delta is (2, 5). The script leaves its own
    // dx and dy at 0, so the manager must have worked this out itself.
    EXPECT_EQ(second->Delta.x, 2.0f) << "the delta is measured against the stored position";
    EXPECT_EQ(second->Delta.y, 5.0f);

    Frame({{2, 22, 25, kMoved}, {3, 30, 30, kMoved}, {4, 40, 40, kMoved}, {5, 50, 50, kMoved}, {6, 61, 60, kMoved}});
    // Finger 6 gets the record although its phase is moved, not began: a finger that had to wait
    // is still taken in, at this frame's position.
    EXPECT_EQ(m_Manager->FindByFinger(6), first) << "the freed record goes to the waiting finger";
    EXPECT_EQ(first->Position.x, 61.0f);
}

TEST_F(TouchControlsTest, ASecondManagerDestroysItselfAndTheFirstsTearDownClearsTheInstance)
{
    VornaEngine::GameObject& other = MakeObject("Other");
    // The refusal happens while the component is being added, with no frame run, and takes the
    // whole game object with it. The managed wrapper remains, so OperatorBool, not a pointer test,
    // tells whether the object is alive.
    other.AddComponentOfType<TouchInputManager>();
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&other));
    EXPECT_EQ(TouchInputManager::GetInstance(), m_Manager);
    VornaEngine::Object::DestroyImmediateDefault(m_Manager->GetGameObject().Get());
    EXPECT_EQ(TouchInputManager::GetInstance(), nullptr);
}

TEST_F(TouchControlsTest, AButtonPressesInsideHoldsAndReleasesOutside)
{
    MakeCamera();
    TouchButton& button = MakeButton("Jump");
    Managed::Ref<EventCounter> held = Managed::New<EventCounter>();
    EventCounter& counter = *held;
    button.PressedEvent = HandlerOf<TouchButtonHandler>(counter, "OnPressed");
    RunFrames(1);
    EXPECT_EQ(TouchButton::FindByName(System::String::New("Jump").Get()), &button);

    Frame({{1, 100, 100, kBegan}});
    EXPECT_FALSE(button.Pressed) << "outside the box";
    Frame({{2, 400, 300, kBegan}});
    EXPECT_TRUE(button.Pressed);
    EXPECT_TRUE(button.PressedThisFrame);
    EXPECT_EQ(counter.presses, 1);
    Frame({{2, 405, 300, kMoved}});
    EXPECT_TRUE(button.Pressed);
    EXPECT_FALSE(button.PressedThisFrame);
    // One frame is 0.02 s. The press frame itself adds nothing, so after the first frame of
    // holding the time is one step.
    EXPECT_FLOAT_EQ(button.HeldTime, 0.02f);
    Frame({{2, 500, 300, kMoved}});
    EXPECT_FALSE(button.Pressed) << "released outside";
    EXPECT_TRUE(button.ReleasedThisFrame);
    EXPECT_EQ(button.HeldTime, 0.0f);
    // The finger is back inside the box, but its phase is moved, so sliding in does not press
    // again.
    Frame({{2, 400, 300, kMoved}});
    EXPECT_FALSE(button.Pressed) << "only a new touch presses";
}

TEST_F(TouchControlsTest, AToggleButtonUnderTwoNewFingersEndsUnchangedAndAForcedOneHolds)
{
    MakeCamera();
    TouchButton& toggle = MakeButton("Toggle");
    toggle.Toggle = true;
    RunFrames(1);
    // Each new finger inside flips the toggle, so two in one frame take it from off to on and back
    // to off. A single new finger afterwards leaves it on.
    Frame({{1, 400, 300, kBegan}, {2, 410, 310, kBegan}});
    EXPECT_FALSE(toggle.Pressed);
    Frame({{3, 400, 300, kBegan}});
    EXPECT_TRUE(toggle.Pressed);
    Frame({});
    EXPECT_TRUE(toggle.Pressed) << "a toggle holds without a finger";

    TouchButton& forced = MakeButton("Forced");
    RunFrames(1);
    forced.SetForced(true);
    Frame({});
    EXPECT_TRUE(forced.Pressed);
    forced.SetForced(false);
    EXPECT_FALSE(forced.Pressed) << "no touch holds it";
}

TEST_F(TouchControlsTest, StickClaimsCountTapsWithinTheWindow)
{
    TouchControl& stick = MakeStick("Stick");
    Managed::Ref<EventCounter> held = Managed::New<EventCounter>();
    EventCounter& counter = *held;
    stick.TapEvent = HandlerOf<TouchControlHandler>(counter, "OnTap");
    RunFrames(1);
    // A tap takes two frames, one down and one up, and ends with an empty table, so the idle
    // frames after it hold no finger. Different finger numbers count toward the same series.
    const auto tap = [&](int32_t finger) {
        Frame({{finger, 100, 100, kBegan}});
        Frame({});
    };
    tap(1);
    EXPECT_EQ(stick.get_TapCount(), 1);
    RunFrames(3);
    tap(2);
    EXPECT_EQ(stick.get_TapCount(), 2);
    EXPECT_EQ(counter.taps, 1);
    tap(3);
    EXPECT_EQ(stick.get_TapCount(), 3);
    EXPECT_EQ(counter.taps, 1) << "odd counts raise nothing";
    // These idle frames end 12 frames, or 0.24 s, after the first touch, past the 0.2 s window.
    // The window runs from the first tap: measured from the third it would be 5 frames, 0.1 s, and
    // the count would still stand.
    RunFrames(4);
    EXPECT_EQ(stick.get_TapCount(), 0) << "0.2 s after the first tap";
}

TEST_F(TouchControlsTest, AStickClampsToItsRadiusAndDeadZonesItsAxes)
{
    TouchControl& stick = MakeStick("Stick");
    stick.DeadZone = VornaEngine::Vector2{0.2f, 0.2f};
    RunFrames(1);
    Frame({{1, 100, 100, kBegan}});
    ASSERT_TRUE(stick.IsTouched());
    // A drag of 100 pixels against a radius of 50 is clamped to 50, so the raw axis is 50 / 50 =
    // 1. The dead zone leaves full deflection at 1: (1 − 0.2) / (1 − 0.2).
    Frame({{1, 200, 100, kMoved}});
    EXPECT_FLOAT_EQ(stick.Offset.x, 50.0f) << "twice the radius clamps to the radius";
    EXPECT_FLOAT_EQ(stick.GetRawX(), 1.0f);
    EXPECT_FLOAT_EQ(stick.GetX(), 1.0f);
    EXPECT_FLOAT_EQ(stick.GetSquaredMagnitude(), 1.0f);
    EXPECT_FLOAT_EQ(stick.GetAngle(), 0.0f);
    // 10 pixels down is −10 / 50 = −0.2, exactly the dead zone, which still counts as rest.
    Frame({{1, 100, 90, kMoved}});
    EXPECT_FLOAT_EQ(stick.GetY(), -0.0f) << "exactly at the dead zone";
    EXPECT_EQ(stick.GetSquaredMagnitude(), 0.0f);
    // 40 pixels down is −0.8. What lies beyond the dead zone is stretched over the full range:
    // (0.8 − 0.2) / (1 − 0.2) = 0.75, with the sign put back. The axis therefore grows from 0 at
    // the edge instead of jumping to 0.2.
    Frame({{1, 100, 60, kMoved}});
    EXPECT_FLOAT_EQ(stick.GetY(), -0.75f);
    EXPECT_FLOAT_EQ(stick.GetAngle(), -90.0f);
    Frame({});
    EXPECT_FALSE(stick.IsTouched());
    EXPECT_EQ(stick.Offset.y, 0.0f);
}

TEST_F(TouchControlsTest, TheDeadZoneRuleAsATable)
{
    struct Case
    {
        float v, dead, full, expected;
    };
    // Expected values follow (|v| − dead) / (full − dead), held between 0 and 1, with the sign of
    // v. For −0.6 with dead 0.2 and full 1 that is 0.4 / 0.8, so −0.5; 0.9 against full 0.8 gives
    // 1.125 and is held at 1.
    for (const Case& c : {Case{0.1f, 0.2f, 1.0f, 0.0f}, Case{0.2f, 0.2f, 1.0f, 0.0f}, Case{-0.6f, 0.2f, 1.0f, -0.5f}, Case{0.9f, 0.0f, 0.8f, 1.0f},
                          Case{0.8f, 0.0f, 0.8f, 1.0f}, Case{-1.0f, 0.5f, 1.0f, -1.0f}})
        EXPECT_FLOAT_EQ(TouchControl::DeadZoned(c.v, c.dead, c.full), c.expected) << c.v << " " << c.dead << " " << c.full;
}

TEST_F(TouchControlsTest, TheScreenRegionIsInclusive)
{
    TouchControl& stick = MakeStick("Region");
    stick.GrabAnyTouch = false;
    stick.UseScreenRegion = true;
    stick.RegionMin = VornaEngine::Vector2{0.0f, 0.0f};
    stick.RegionMax = VornaEngine::Vector2{0.5f, 0.5f};
    RunFrames(1);
    // On the 800×600 screen the region ends at pixel (400, 300). x = 401 is a fraction of 0.50125
    // and falls outside; 400 / 800 is exactly 0.5 and is accepted.
    Frame({{1, 401, 300, kBegan}});
    EXPECT_FALSE(stick.IsTouched());
    Frame({{2, 400, 300, kBegan}});
    EXPECT_TRUE(stick.IsTouched()) << "exactly on the region's maximum";
}

TEST_F(TouchControlsTest, AStickDrivenPadForcesItsButtons)
{
    MakeCamera();
    TouchButton& left = MakeButton("Left");
    TouchButton& up = MakeButton("Up");
    TouchControl& stick = MakeStick("PadStick");
    TouchButtonPad& pad = *MakeObject("Pad").AddComponentOfType<TouchButtonPad>();
    pad.LeftObject = left.GetGameObject();
    pad.UpObject = up.GetGameObject();
    pad.SourceStick = &stick;
    RunFrames(1);
    EXPECT_TRUE(left.Disabled);
    EXPECT_TRUE(pad.IsSet(0));
    Frame({{1, 100, 100, kBegan}});
    // The offset (−40, 30) is 50 pixels long, just at the radius, and gives axes −0.8 and 0.6:
    // left and up at once.
    Frame({{1, 60, 130, kMoved}});
    // The position is kept for a second frame because the stick's axes have to travel through the
    // pad to the buttons, which may take longer than the frame of the move. The two empty frames
    // below do the same for the release.
    Frame({{1, 60, 130, kMoved}});
    EXPECT_TRUE(pad.GetLeft());
    EXPECT_TRUE(pad.GetUp());
    EXPECT_FALSE(pad.IsSet(TouchDirectionPad::kRight | TouchDirectionPad::kDown));
    EXPECT_TRUE(left.Pressed) << "forced with no finger on it";
    EXPECT_TRUE(up.Pressed);
    Frame({});
    Frame({});
    EXPECT_TRUE(pad.IsSet(0));
    EXPECT_FALSE(left.Pressed);
}

TEST_F(TouchControlsTest, AButtonPadWithoutAStickFollowsItsButtons)
{
    MakeCamera();
    TouchButton& right = MakeButton("Right");
    TouchButtonPad& pad = *MakeObject("Pad").AddComponentOfType<TouchButtonPad>();
    pad.RightObject = right.GetGameObject();
    pad.Horizontal = true;
    RunFrames(1);
    // Without a source stick the data runs the other way: the finger presses the button, and the
    // pad reads the button. The second frame gives the pad time to see the press.
    Frame({{1, 400, 300, kBegan}});
    Frame({{1, 400, 300, kMoved}});
    EXPECT_TRUE(pad.GetRight());
    EXPECT_FALSE(pad.GetLeft());
    Frame({});
    Frame({});
    EXPECT_FALSE(pad.GetRight());
}

TEST_F(TouchControlsTest, ReadersCopyTheirSourceAndOneWithoutASourceDestroysItself)
{
    TouchControl& stick = MakeStick("ReadStick");
    TouchStickReader& reader = *stick.GetGameObject()->AddComponentOfType<TouchStickReader>();
    VornaEngine::GameObject& lonely = MakeObject("Lonely");
    lonely.AddComponentOfType<TouchPadReader>();
    RunFrames(1);
    EXPECT_EQ(reader.Stick.Get(), &stick) << "found on its own object";
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&lonely));
    Frame({{1, 100, 100, kBegan}});
    Frame({{1, 125, 100, kMoved}});
    Frame({{1, 125, 100, kMoved}});
    // 25 pixels of the 50 pixel radius is 0.5. X equals RawX because the stick's dead zone was
    // left at its default, which takes nothing off here.
    EXPECT_FLOAT_EQ(reader.RawX, 0.5f);
    EXPECT_FLOAT_EQ(reader.X, 0.5f);
    EXPECT_EQ(reader.TapCount, 1);
}

TEST(RectUtilTest, ScaleKeepsTheCentre)
{
    struct Case
    {
        VornaEngine::Rect rect;
        float sx, sy;
        VornaEngine::Rect expected;
    };
    // The centre is fixed while the size is scaled. For (0, 0, 10, 20) it is (5, 10), and the new
    // size 20 × 10 puts the corner at (5 − 10, 10 − 5) = (−5, 5). In the last case a factor of 0
    // shrinks the width to nothing around x = 2.
    for (const Case& c : {Case{{0, 0, 10, 20}, 2, 0.5f, {-5, 5, 20, 10}}, Case{{10, 10, 4, 4}, 1, 1, {10, 10, 4, 4}}, Case{{-2, 4, 8, 2}, 0, 3, {2, 2, 0, 6}}})
    {
        const VornaEngine::Rect r = RectUtil::Scale(c.rect, c.sx, c.sy);
        EXPECT_FLOAT_EQ(r.x, c.expected.x);
        EXPECT_FLOAT_EQ(r.y, c.expected.y);
        EXPECT_FLOAT_EQ(r.width, c.expected.width);
        EXPECT_FLOAT_EQ(r.height, c.expected.height);
    }
}

TEST_F(TouchControlsTest, TheSpringButtonNeedsAColliderAndShowsRendererPartsByState)
{
    MakeCamera();
    VornaEngine::GameObject& bare = MakeObject("Bare");
    bare.AddComponentOfType<SpringTouchButton>()->ReleasedPart = &MakePart("BareUp");
    VornaEngine::GameObject& defaults = MakeObject("Defaults");
    defaults.AddComponentOfType<ColliderTouchButton>()->ReleasedPart = &MakePart("DefaultsUp");
    SpringTouchButton& button = MakeButton<SpringTouchButton>("Spring");
    VornaEngine::GameObject& up = MakePart("Up");
    VornaEngine::GameObject& down = MakePart("Down");
    down.AddComponentOfType<SpringPosition>()->SetEnabled(false);
    button.ReleasedPart = &up;
    button.PressedPart = &down;
    // MakeButton put the collider on the button's own object, so that object is the hit area. It
    // is set before the first frame, when an object without a collider is destroyed.
    button.HitObject = button.GetGameObject();
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&bare)) << "no collider on its hit object";
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&defaults)) << "the defaults-only class needs one too";
    EXPECT_TRUE(Drawn(up));

    Frame({{1, 400, 300, kBegan}});
    EXPECT_TRUE(button.Pressed);
    EXPECT_FALSE(Drawn(up)) << "the released part hides";
    EXPECT_TRUE(Drawn(down)) << "a spring part has nothing to switch";
    Frame({});
    Frame({});
    EXPECT_TRUE(Drawn(up));
}

TEST_F(TouchControlsTest, TheGuiButtonSwitchesGuiElementsAndRefusesAnObjectWithoutHitArea)
{
    MakeCamera();
    VornaEngine::GameObject& bare = MakeObject("Bare");
    bare.AddComponentOfType<GuiElementTouchButton>();
    GuiTouchButton& button = MakeButton<GuiTouchButton>("Gui");
    VornaEngine::GameObject& up = MakeObject("Up");
    VornaEngine::GameObject& down = MakeObject("Down");
    Managed::Ref<VornaEngine::GUIText> upText = up.AddComponentOfType<VornaEngine::GUIText>();
    Managed::Ref<VornaEngine::GUIText> downText = down.AddComponentOfType<VornaEngine::GUIText>();
    button.ReleasedPart = &up;
    button.PressedPart = &down;
    button.HitObject = button.GetGameObject();
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&bare)) << "neither a GUI element nor a collider";
    // The first frame already puts the parts in the released state: the pressed text is switched
    // off although nothing has been touched.
    EXPECT_FALSE(downText->GetEnabled());
    EXPECT_TRUE(upText->GetEnabled());
    Frame({{1, 400, 300, kBegan}});
    EXPECT_TRUE(button.Pressed) << "a collider hit area wins over the GUI rectangle";
    EXPECT_TRUE(downText->GetEnabled());
    EXPECT_FALSE(upText->GetEnabled());
}

TEST_F(TouchControlsTest, TheBehaviourAndPanelButtonsSwitchTheirWidgets)
{
    MakeCamera();
    BehaviourTouchButton& plain = MakeButton<BehaviourTouchButton>("Plain");
    PanelTouchButton& panel = MakeButton<PanelTouchButton>("Panel");
    std::vector<Managed::Ref<UISprite>> sprites;
    // The list needs one element type, hence the casts to the common base. Sprites are stored as
    // released, then pressed, for one button after the other, so even indices are released parts
    // and odd ones pressed parts.
    for (TouchButton* button : {static_cast<TouchButton*>(&plain), static_cast<TouchButton*>(&panel)})
    {
        VornaEngine::GameObject& up = MakeObject("Up");
        VornaEngine::GameObject& down = MakeObject("Down");
        sprites.push_back(up.AddComponentOfType<UISprite>());
        sprites.push_back(down.AddComponentOfType<UISprite>());
        button->ReleasedPart = &up;
        button->PressedPart = &down;
        button->HitObject = button->GetGameObject();
    }
    RunFrames(1);
    for (size_t i = 0; i < sprites.size(); i += 2)
    {
        EXPECT_TRUE(sprites[i]->GetEnabled());
        EXPECT_FALSE(sprites[i + 1]->GetEnabled());
    }
    Frame({{1, 400, 300, kBegan}});
    for (size_t i = 0; i < sprites.size(); i += 2)
    {
        EXPECT_FALSE(sprites[i]->GetEnabled()) << i;
        EXPECT_TRUE(sprites[i + 1]->GetEnabled()) << i;
    }
}

TEST_F(TouchControlsTest, TheDualPartStickNeedsASpringAndMovesItsTargetInItsParentsSpace)
{
    MakeCamera();
    VornaEngine::GameObject& plainTarget = MakeObject("PlainTarget");
    VornaEngine::GameObject& refused = MakeObject("Refused");
    refused.AddComponentOfType<DualPartTouchControl>()->Target = &plainTarget;

    VornaEngine::GameObject& base = MakeObject("Base");
    base.GetTransform()->SetPosition(Vector3{1.0f, 0.0f, 0.0f});
    VornaEngine::GameObject& target = MakeObject("Knob");
    // The knob is parented without keeping its world position, so it sits at the base's x = 1,
    // which is pixel 400 + 60 = 460.
    target.GetTransform()->SetParent(base.GetTransform().Get(), false);
    target.GetTransform()->SetLocalPosition(Vector3{0.0f, 0.0f, 2.0f});
    target.AddComponentOfType<SpringPosition>()->SetEnabled(false);
    target.AddComponentOfType<VornaEngine::BoxCollider>();
    DualPartTouchControl& stick = *base.AddComponentOfType<DualPartTouchControl>();
    stick.Target = &target;
    stick.FixedOrigin = true;
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&refused)) << "its target has no spring";
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(&base));
    EXPECT_FLOAT_EQ(stick.ScreenPosition.x, 460.0f);
    EXPECT_FLOAT_EQ(stick.Origin.z, 2.0f) << "the origin is the local position";

    Frame({{1, 460, 300, kBegan}});
    ASSERT_TRUE(stick.IsTouched());
    Frame({{1, 490, 300, kMoved}});
    // The finger moved 30 pixels, within the radius. That pixel count goes straight into the
    // knob's local x, with no conversion by the 60 pixels a unit, so the knob stands 30 units off.
    EXPECT_FLOAT_EQ(stick.Offset.x, 30.0f);
    const Vector3 local = target.GetTransform()->GetLocalPosition();
    EXPECT_FLOAT_EQ(local.x, 30.0f) << "the offset is applied to the local position";
    EXPECT_FLOAT_EQ(local.z, 2.0f) << "the local depth is kept";
    Frame({});
    Frame({});
    EXPECT_FLOAT_EQ(target.GetTransform()->GetLocalPosition().x, 0.0f) << "released back to the origin";
}

TEST_F(TouchControlsTest, TheSinglePartStickNeedsAColliderAndSwitchesItsRenderers)
{
    MakeCamera();
    VornaEngine::GameObject& plainTarget = MakeObject("PlainTarget");
    VornaEngine::GameObject& refused = MakeObject("Refused");
    refused.AddComponentOfType<SinglePartTouchControl>()->Target = &plainTarget;

    VornaEngine::GameObject& base = MakeObject("Base");
    base.AddComponentOfType<VornaEngine::MeshRenderer>();
    VornaEngine::GameObject& target = MakePart("Knob");
    target.AddComponentOfType<VornaEngine::BoxCollider>();
    SinglePartTouchControl& stick = *base.AddComponentOfType<SinglePartTouchControl>();
    stick.Target = &target;
    stick.AlwaysVisible = false;
    RunFrames(1);
    EXPECT_FALSE(VornaEngine::Object::OperatorBool(&refused)) << "no collider to hit";
    // No extra part was assigned: the stick picks up its target's renderer on startup and switches
    // it together with its own.
    EXPECT_EQ(stick.ExtraPart.Get(), target.GetComponent<VornaEngine::MeshRenderer>().Get());
    EXPECT_FALSE(Drawn(base)) << "hidden without a touch";
    EXPECT_FALSE(Drawn(target));
    Frame({{1, 400, 300, kBegan}});
    ASSERT_TRUE(stick.IsTouched());
    EXPECT_TRUE(Drawn(base));
    EXPECT_TRUE(Drawn(target)) << "the second part follows the stick";
    stick.InvertSecondPart = true;
    stick.SetVisible(true, true);
    EXPECT_FALSE(Drawn(target)) << "an inverted second part stays off while the stick shows";
}

TEST_F(TouchControlsTest, TheScreenRegionStickMovesInScreenFractions)
{
    VornaEngine::GameObject& target = MakeObject("Knob");
    // The position is a fraction of the screen, not a world point: 0.25 × 800 = 200 and 0.5 × 600
    // = 300 pixels. No camera is needed for it.
    target.GetTransform()->SetPosition(Vector3{0.25f, 0.5f, 0.0f});
    Managed::Ref<VornaEngine::GUIText> text = target.AddComponentOfType<VornaEngine::GUIText>();
    ScreenRegionTouchControl& stick = *MakeObject("Region").AddComponentOfType<ScreenRegionTouchControl>();
    stick.Target = &target;
    stick.GrabAnyTouch = true;
    stick.FixedOrigin = true;
    stick.AlwaysVisible = false;
    RunFrames(1);
    EXPECT_EQ(stick.ExtraPart.Get(), text.Get());
    EXPECT_FALSE(text->GetEnabled());
    Frame({{1, 200, 300, kBegan}});
    EXPECT_FLOAT_EQ(stick.TouchStart.x, 200.0f) << "the target's fraction of the screen";
    EXPECT_FLOAT_EQ(stick.TouchStart.y, 300.0f);
    EXPECT_TRUE(text->GetEnabled());
    // The move of (40, 30) pixels is divided by the screen size, 40 / 800 and 30 / 600, which
    // gives 0.05 on both axes; added to the origin's 0.25 it puts the knob at x = 0.3.
    Frame({{1, 240, 330, kMoved}});
    EXPECT_FLOAT_EQ(stick.VisualOffset.x, 0.05f);
    EXPECT_FLOAT_EQ(stick.VisualOffset.y, 0.05f);
    EXPECT_FLOAT_EQ(target.GetTransform()->GetPosition().x, 0.3f);
}
