// Toggles through the event camera's clicks: radio groups with and without an allowed none, the
// right button, a vetoing validator, the starting value applied at once and announced, silent
// changes from inside another toggle's callbacks, the group walk that restarts when a callback
// changes the toggle list, the widget fade and the played tween; the played animation and
// animator (its engine calls scripted); the editor-time start; and the components and objects
// that follow a toggle.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/Interaction/PointerScene.h"
#include "Tests/UIToolkit/UI/UIToolkitTestAnimations.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Interaction/UIToggledComponents.h"
#include "UIToolkit/Interaction/UIToggledObjects.h"
#include "UIToolkit/Internal/ActiveAnimation.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenScale.h"
#include "UIToolkit/UI/UISprite.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using Strings = std::vector<std::string>;
using VornaEngine::GameObject;

namespace UIToggleTests
{
// Clicks toggles through the event camera and compares the order of their announcements with an
// expected list. Each toggle from MakeToggle has a callback on the shared Watcher, which writes
// "name=value" to the event trace; Said takes the trace and keeps those lines. MakeToggle leaves
// Start to the test, because fields such as the tween, the animation or the old settings have to
// be set before it. The Watcher can also change or hide another toggle from inside a callback,
// which is how nested changes arise. The motion fixture adds scripted animations and steps them by
// hand.
VORNA_DECLARE_ASSEMBLY(UIToggleTestAssembly)
VORNA_ASSEMBLY(UIToggleTestAssembly, "UIToggleTests.dll")

// Logs every announcement as "toggle=value" and can act from inside it.
class Watcher : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(Watcher, VornaEngine::GameBehaviour)
public:
    // Reads the toggle from the static current, so it works just while a toggle is announcing. The
    // line is logged before the actions below, so anything they cause comes after it in the trace.
    void Changed()
    {
        UIToggle* toggle = UIToggle::GetCurrent();
        EventCameraTest::Trace().push_back(System::String::ToUTF8(toggle->GetGameObject()->GetName().Get()) + "=" +
                                           (toggle->GetValue() ? "true" : "false"));
        if (turnOn)
            turnOn->SetValue(true);
        // Acts just when a toggle goes off. Hiding the object disables its toggle, which takes it
        // out of the toggle list while the group walk is still running.
        if (hideOnOff && !toggle->GetValue())
            hideOnOff->SetActive(false);
    }
    // The method the old receiver is called by. Its line contains "=" too, so Said would keep it.
    void OnActivate(bool value) { EventCameraTest::Trace().push_back(std::string("OnActivate=") + (value ? "true" : "false")); }
    // Lets a toggle go off but not on. Being static, it is bound without a target object.
    static bool RefuseOn(bool value) { return !value; }
    // While set, it is turned on at every announcement, so a test clears it after the click it is
    // meant for.
    Ref<UIToggle> turnOn;
    Ref<GameObject> hideOnOff;
};
}

// Changed and RefuseOn are looked up by these names when the delegates are built, and OnActivate
// is called by name on the old receiver.
VORNA_CLASS_BEGIN(UIToggleTests::Watcher, "UIToggleTests", "Watcher", UIToggleTests::UIToggleTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Changed);
    VORNA_METHOD(OnActivate);
    VORNA_METHOD(RefuseOn);
VORNA_CLASS_END

namespace
{
using UIToggleTests::Watcher;

// Below the scene's button a.
constexpr float kRow = 400.0f;

class UIToggleTest : public PointerScene
{
protected:
    void SetUp() override
    {
        PointerScene::SetUp();
        m_Watcher = MakeObject("watcher")->AddComponentOfType<Watcher>();
    }
    // The current toggle is static; clearing it keeps a test that stopped inside a callback from
    // silencing the next one's announcements.
    void TearDown() override
    {
        UIToggle::current = nullptr;
        PointerScene::TearDown();
    }
    // A toggle on a fresh button at x with a check-mark widget; Start is left to the test.
    Ref<UIToggle> MakeToggle(const char* name, float x, int32_t group, bool startsActive)
    {
        Ref<UIWidget> button = MakeButton(name, x, kRow);
        Ref<UIToggle> toggle = button->GetGameObject()->AddComponentOfType<UIToggle>();
        toggle->group = group;
        toggle->startsActive = startsActive;
        // A child of the button, so it has an object of its own on which fades and animations can
        // be looked for.
        toggle->activeSprite = MakeWidget((std::string(name) + "-mark").c_str(), 10, 10, button->GetGameObject().Get());
        // Hooked up before Start, so the starting value is logged as well.
        Watch(*toggle);
        return toggle;
    }
    void Watch(UIToggle& toggle)
    {
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(m_Watcher.Get(), System::String::New("Changed").Get());
        EventDelegate::AddEntry(toggle.onChange.Get(), entry.Get());
    }
    // Press and release take a frame each, so the camera sees a full click. Every toggle sits on
    // the same row, and x alone picks one.
    void Click(float x, int32_t button = 0)
    {
        Point(x, kRow);
        MouseButton(button, true);
        Frame();
        MouseButton(button, false);
        Frame();
    }
    // The announcements only.
    Strings Said()
    {
        // The trace also holds the scene's own event lines. Taking it empties it, so each call
        // returns what was said since the last one.
        Strings said;
        for (const std::string& line : TakeTrace())
            if (line.find('=') != std::string::npos)
                said.push_back(line);
        return said;
    }
    Ref<Watcher> m_Watcher;
};
}

TEST_F(UIToggleTest, ARadioGroupAnnouncesItsStartAndKeepsOneOnUnlessNoneIsAllowed)
{
    Ref<UIToggle> toggles[] = {MakeToggle("t1", 200.0f, 1, true), MakeToggle("t2", 400.0f, 1, false), MakeToggle("t3", 600.0f, 1, false)};
    // Before Start the value is read from startsActive.
    EXPECT_TRUE(toggles[0]->GetValue());
    // Started in array order, which is the order of the announcements; toggles that start off are
    // announced too.
    for (Ref<UIToggle>& toggle : toggles)
        toggle->Start();
    EXPECT_EQ(Said(), (Strings{"t1=true", "t2=false", "t3=false"}));
    // The start is shown at once, without a fade.
    EXPECT_EQ(toggles[0]->activeSprite->GetAlpha(), 1.0f);
    EXPECT_EQ(toggles[1]->activeSprite->GetAlpha(), 0.0f);
    EXPECT_FALSE(toggles[0]->activeSprite->GetGameObject()->GetComponent<TweenAlpha>());
    EXPECT_EQ(UIToggle::GetActiveToggle(1).Get(), toggles[0].Get());

    Click(400.0f);
    // The toggle that goes off speaks before the one that was clicked.
    EXPECT_EQ(Said(), (Strings{"t1=false", "t2=true"}));
    Ref<TweenAlpha> fade = toggles[1]->activeSprite->GetGameObject()->GetComponent<TweenAlpha>();
    ASSERT_TRUE(fade);
    EXPECT_FLOAT_EQ(fade->duration, 0.15f);
    EXPECT_EQ(fade->to, 1.0f);
    EXPECT_EQ(UIToggle::GetActiveToggle(1).Get(), toggles[1].Get());
    // In a group that allows no none, clicking the toggle that is on changes nothing and so says
    // nothing.
    Click(400.0f);
    EXPECT_EQ(Said(), Strings{});
    EXPECT_TRUE(toggles[1]->GetValue());

    // The right button never flips; with none allowed an on toggle is clicked off.
    Click(200.0f, 1);
    EXPECT_FALSE(toggles[0]->GetValue());
    // Set on the clicked toggle alone; the others in the group keep their setting.
    toggles[1]->optionCanBeNone = true;
    Click(400.0f);
    EXPECT_EQ(Said(), Strings{"t2=false"});
    EXPECT_FALSE(UIToggle::GetActiveToggle(1));
    EXPECT_FALSE(UIToggle::current);
}

TEST_F(UIToggleTest, AVetoKeepsTheToggleOffAndAChangeFromInsideAnotherToggleIsNotAnnounced)
{
    // Group 0 means no group: silent and loud end up on together further down.
    Ref<UIToggle> vetoed = MakeToggle("vetoed", 200.0f, 0, false);
    Ref<UIToggle> silent = MakeToggle("silent", 400.0f, 0, false);
    Ref<UIToggle> loud = MakeToggle("loud", 600.0f, 0, false);
    for (UIToggle* toggle : {vetoed.Get(), silent.Get(), loud.Get()})
        toggle->Start();
    // Drops the starting announcements.
    TakeTrace();
    // The validator is asked before the value changes, so the refused click leaves no announcement
    // either.
    vetoed->validator = Managed::As<UIToggle::Validator>(
        System::MulticastDelegate::Create(UIToggle::Validator::StaticClass(), nullptr, *Watcher::StaticClass().FindMethod("RefuseOn")).Get());
    Click(200.0f);
    EXPECT_FALSE(vetoed->GetValue());
    EXPECT_EQ(Said(), Strings{});

    m_Watcher->turnOn = silent;
    Click(600.0f);
    m_Watcher->turnOn = nullptr;
    // The nested change takes effect and fades its check mark in, but its callbacks do not run
    // while another toggle is the current one.
    EXPECT_EQ(Said(), Strings{"loud=true"});
    EXPECT_TRUE(silent->GetValue());
    EXPECT_EQ(silent->activeSprite->GetGameObject()->GetComponent<TweenAlpha>()->to, 1.0f);
}

TEST_F(UIToggleTest, TheGroupWalkStartsOverWhenACallbackChangesTheToggleList)
{
    Ref<UIToggle> first = MakeToggle("first", 200.0f, 1, true);
    // Starts in a group of its own; in group 1 it could not be on together with the first.
    Ref<UIToggle> second = MakeToggle("second", 400.0f, 2, true);
    Ref<UIToggle> clicked = MakeToggle("clicked", 600.0f, 1, false);
    for (UIToggle* toggle : {first.Get(), second.Get(), clicked.Get()})
        toggle->Start();
    // Two toggles of group 1 on at once, the first leaving the list when it goes off.
    second->group = 1;
    // When first goes off, its callback hides it and the list gets shorter in the middle of the
    // walk. A walk that simply went on to the next index could pass over second and leave it on.
    m_Watcher->hideOnOff = first->GetGameObject();
    TakeTrace();
    Click(600.0f);
    EXPECT_EQ(Said(), (Strings{"first=false", "second=false", "clicked=true"}));
    EXPECT_FALSE(second->GetValue());
}

TEST_F(UIToggleTest, TheTweenJumpsAtStartAndPlaysWithLaterChanges)
{
    Ref<UIToggle> toggle = MakeToggle("t", 400.0f, 0, true);
    Ref<GameObject> box = MakeObject("box", toggle->GetGameObject().Get());
    Ref<TweenScale> grow = box->AddComponentOfType<TweenScale>();
    grow->from = VornaEngine::Vector3{1.0f, 1.0f, 1.0f};
    grow->to = VornaEngine::Vector3{2.0f, 2.0f, 2.0f};
    grow->duration = 0.2f;
    // Disabled so that it does not play by itself; the toggle has to start it.
    grow->SetEnabled(false);
    toggle->tween = grow;
    toggle->Start();
    // The starting value is on, so the tween is put at its end at once.
    EXPECT_EQ(grow->GetTweenFactor(), 1.0f);
    Click(400.0f);
    EXPECT_FALSE(toggle->GetValue());
    EXPECT_TRUE(grow->GetEnabled());
    EXPECT_EQ(grow->GetDirection(), Reverse);
    // Longer than the tween's 0.2 seconds, so it runs all the way back to the scale of 1.
    RunTweens(0.3f, {box.Get()});
    EXPECT_NEAR(box->GetTransform()->GetLocalScale().x, 1.0f, 1e-5f);
}

TEST_F(UIToggleTest, WithoutCallbacksTheOldReceiverGetsTheValueAndAnEditorStartOnlyMovesOldFields)
{
    Ref<UIToggle> toggle = MakeToggle("t", 400.0f, 0, false);
    // Removes the entry MakeToggle added. The old receiver is called just when the callback list
    // is empty.
    toggle->onChange->Clear();
    toggle->legacyReceiver = m_Watcher->GetGameObject();
    // Stronger than the startsActive of false given above: Start turns the toggle on and clears
    // this field.
    toggle->legacyStartsOn = true;
    toggle->Start();
    EXPECT_TRUE(toggle->GetValue());
    EXPECT_FALSE(toggle->legacyStartsOn);
    Click(400.0f);
    // Just the last line counts, as the click leaves event lines in the trace as well.
    EXPECT_EQ(TakeTrace().back(), "OnActivate=false");

    // Not playing: no value is applied; a callback list makes the old receiver go.
    Ref<UIToggle> edited = MakeToggle("edited", 200.0f, 0, true);
    Ref<UISprite> old = MakeObject("old")->AddComponentOfType<UISprite>();
    // Left empty so that the old sprite can move in.
    edited->activeSprite = nullptr;
    edited->legacySprite = old;
    edited->legacyReceiver = m_Watcher->GetGameObject();
    // A global switch, on for the Start call alone.
    UIToolkitUITest::SetEditorMode(true);
    edited->Start();
    UIToolkitUITest::SetEditorMode(false);
    EXPECT_FALSE(edited->isStarted);
    EXPECT_EQ(edited->activeSprite.Get(), old.Get());
    EXPECT_FALSE(edited->legacySprite);
    EXPECT_FALSE(edited->legacyReceiver);
    EXPECT_EQ(edited->legacyFunctionName.Get(), nullptr);
    // It has a callback and was to start on, yet nothing was announced.
    EXPECT_EQ(Said(), Strings{});
}

TEST_F(UIToggleTest, ToggledComponentsAndObjectsFollowTheValueFromTheStartAndSkipUnsetEntries)
{
    Ref<UIToggle> toggle = MakeToggle("t", 400.0f, 0, true);
    GameObject* own = toggle->GetGameObject().Get();
    Ref<GameObject> shown = MakeObject("shown");
    Ref<GameObject> hidden = MakeObject("hidden");
    Ref<UIToggledObjects> objects = own->AddComponentOfType<UIToggledObjects>();
    objects->legacyTarget = shown;
    // An unset entry ahead of a real one: the walk has to go past it and still reach hidden.
    objects->deactivate->Add(nullptr);
    objects->deactivate->Add(hidden);
    Ref<UIToggledComponents> components = own->AddComponentOfType<UIToggledComponents>();
    Ref<Watcher> first = MakeObject("first")->AddComponentOfType<Watcher>();
    Ref<Watcher> last = MakeObject("last")->AddComponentOfType<Watcher>();
    components->activate->Add(first);
    components->activate->Add(nullptr);
    components->activate->Add(last);
    // Awake hooks the followers into the toggle's callbacks, so it has to come before Start for
    // the starting value to reach them.
    objects->Awake();
    components->Awake();
    // Lists already set: the old target is dropped, not added.
    EXPECT_FALSE(objects->legacyTarget);
    EXPECT_EQ(objects->activate->GetCount(), 0);

    // Turned off by hand, so that finding them on later is the toggle's doing.
    first->SetEnabled(false);
    last->SetEnabled(false);
    toggle->Start();
    EXPECT_FALSE(hidden->GetActiveSelf());
    EXPECT_TRUE(first->GetEnabled());
    EXPECT_TRUE(last->GetEnabled());
    Click(400.0f);
    // Going off reverses both lists: what deactivate names comes back, what activate names goes.
    EXPECT_TRUE(hidden->GetActiveSelf());
    EXPECT_FALSE(last->GetEnabled());

    // An old target with empty lists joins activate and follows the value.
    Ref<UIToggle> other = MakeToggle("other", 200.0f, 0, false);
    Ref<UIToggledObjects> follower = other->GetGameObject()->AddComponentOfType<UIToggledObjects>();
    follower->legacyTarget = shown;
    follower->Awake();
    EXPECT_EQ(follower->activate->GetCount(), 1);
    other->Start();
    // The starting value of off is followed too, and hides the object.
    EXPECT_FALSE(shown->GetActiveSelf());
    Click(200.0f);
    EXPECT_TRUE(shown->GetActiveSelf());
    // Outside an announcement there is no value to follow.
    EXPECT_THROW(follower->Toggle(), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(UIToggleTest, TheFollowersNeedAToggleAndADisabledToggleLeavesTheList)
{
    Ref<GameObject> bare = MakeObject("bare");
    Ref<UIToggledObjects> objects = bare->AddComponentOfType<UIToggledObjects>();
    Ref<UIToggledComponents> components = bare->AddComponentOfType<UIToggledComponents>();
    // Awake looks for a toggle on its own object, and here there is none.
    EXPECT_THROW(objects->Awake(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(components->Awake(), Managed::Thrown<System::NullReferenceException>);

    Ref<UIToggle> toggle = MakeToggle("t", 400.0f, 3, true);
    toggle->Start();
    EXPECT_EQ(UIToggle::GetActiveToggle(3).Get(), toggle.Get());
    // Leaving the list is enough for the group to have no active toggle; no click turns it off.
    toggle->SetEnabled(false);
    EXPECT_FALSE(UIToggle::GetActiveToggle(3));
}

TEST_F(UIToggleTest, AGroupedTweenPlaysEveryTweenOfItsGroupUnderItsObject)
{
    Ref<UIToggle> toggle = MakeToggle("t", 400.0f, 0, true);
    Ref<GameObject> box = MakeObject("box");
    Ref<GameObject> inner = MakeObject("inner", box.Get());
    Ref<TweenScale> lead = box->AddComponentOfType<TweenScale>();
    Ref<TweenScale> member = inner->AddComponentOfType<TweenScale>();
    Ref<TweenScale> stranger = inner->AddComponentOfType<TweenScale>();
    for (TweenScale* tween : {lead.Get(), member.Get(), stranger.Get()})
    {
        tween->tweenGroup = 2;
        tween->SetEnabled(false);
    }
    // Sits on the same object as member and differs in its group alone, so the group is what
    // leaves it out.
    stranger->tweenGroup = 0;
    // Just the lead is handed over; its group number and its object lead to the other member,
    // which sits on a child.
    toggle->tween = lead;
    toggle->Start();
    EXPECT_EQ(lead->GetTweenFactor(), 1.0f);
    EXPECT_EQ(member->GetTweenFactor(), 1.0f);
    EXPECT_EQ(stranger->GetTweenFactor(), 0.0f);
    EXPECT_FALSE(stranger->GetEnabled());
}

namespace
{
class UIToggleMotionTest : public UIToggleTest
{
protected:
    void SetUp() override
    {
        UIToggleTest::SetUp();
        // Opened after the base scene and closed after it, so the animations are still there while
        // the scene's objects are torn down.
        m_Animations.Open();
    }
    void TearDown() override
    {
        UIToggleTest::TearDown();
        m_Animations.Close();
    }
    static float TimeOf(VornaEngine::Animation& animation) { return animation.GetState(System::String::New("check").Get())->GetTime(); }
    // Sets the clock's delta and updates the playing component by hand. The component has to
    // exist, so the tests assert it first.
    static void Step(VornaEngine::GameObject& animated, float delta)
    {
        UIToolkitUITest::SetTestClock(0.0f, 0.0f, delta);
        animated.GetComponent<ActiveAnimation>()->Update();
    }
    UIToolkitTestAnimations m_Animations;
};
}

TEST_F(UIToggleMotionTest, TheStartLeavesTheAnimationAtItsEndAndAClickOffPlaysItBack)
{
    Ref<UIToggle> toggle = MakeToggle("t", 200.0f, 0, true);
    Ref<GameObject> mark = toggle->activeSprite->GetGameObject();
    Ref<VornaEngine::Animation> animation = m_Animations.Add(mark.Get(), {{"check", 1.0f}});
    toggle->activeAnimation = animation;
    toggle->Start();
    EXPECT_EQ(Said(), Strings{"t=true"});
    ASSERT_TRUE(mark->GetComponent<ActiveAnimation>());
    EXPECT_EQ(Forward, mark->GetComponent<ActiveAnimation>()->lastDirection);
    // The clip is 1 second long and the toggle starts on, so the jump ends at time 1.
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));

    Click(200.0f);
    EXPECT_EQ(Said(), Strings{"t=false"});
    EXPECT_EQ(Reverse, mark->GetComponent<ActiveAnimation>()->lastDirection);
    // Played, not jumped: the clip runs back from its end.
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));
    Step(*mark, 0.25f);
    // 1 − 0.25 = 0.75, running backwards.
    EXPECT_FLOAT_EQ(0.75f, TimeOf(*animation));

    // A disabled toggle jumps to the end.
    toggle->SetEnabled(false);
    // From 0.75 a forward play would have stayed there until the next step; a time of 1 shows the
    // jump.
    toggle->Set(true);
    EXPECT_EQ(Forward, mark->GetComponent<ActiveAnimation>()->lastDirection);
    EXPECT_FLOAT_EQ(1.0f, TimeOf(*animation));
}

TEST_F(UIToggleMotionTest, AnAnimatorComesBeforeTheAnimationAndAnEditorStartMovesTheOldAnimation)
{
    Ref<UIToggle> toggle = MakeToggle("t", 200.0f, 0, false);
    Ref<VornaEngine::Animation> animation = m_Animations.Add(toggle->activeSprite->GetGameObject().Get(), {{"check", 1.0f}});
    toggle->activeAnimation = animation;
    // An object apart from the check mark, so the one that receives the playing component shows
    // which of the two was used.
    Ref<GameObject> slide = MakeObject("slide");
    toggle->animator = m_Animations.AddAnimator(slide.Get(), {"check"});
    VornaEngine::Animator& animator = *toggle->animator;
    // Half way into its state before the toggle starts.
    animator.Update(0.5f);
    toggle->Start();
    EXPECT_EQ(Said(), Strings{"t=false"});
    EXPECT_FALSE(toggle->activeSprite->GetGameObject()->GetComponent<ActiveAnimation>());
    ASSERT_TRUE(slide->GetComponent<ActiveAnimation>());
    EXPECT_EQ(Reverse, slide->GetComponent<ActiveAnimation>()->lastDirection);
    // Jumped to the end of the backward play (which the animator takes in its next update).
    animator.Update(0.0f);
    EXPECT_EQ(0.0f, UIToolkitTestAnimations::StateTime(animator));

    Click(200.0f);
    EXPECT_EQ(Forward, slide->GetComponent<ActiveAnimation>()->lastDirection);
    EXPECT_EQ(0.0f, UIToolkitTestAnimations::StateTime(animator));
    // The click plays forward from 0, and a quarter of a second brings the state to 0.25.
    Step(*slide, 0.25f);
    EXPECT_FLOAT_EQ(0.25f, UIToolkitTestAnimations::StateTime(animator));

    Ref<UIToggle> edited = MakeToggle("edited", 400.0f, 0, true);
    edited->legacyAnimation = animation;
    UIToolkitUITest::SetEditorMode(true);
    edited->Start();
    UIToolkitUITest::SetEditorMode(false);
    EXPECT_EQ(edited->activeAnimation.Get(), animation.Get());
    EXPECT_FALSE(edited->legacyAnimation);
}
