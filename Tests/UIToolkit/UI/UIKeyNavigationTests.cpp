// Key navigation: the 45° search cone, the per-axis weights and the later entry on equal
// distances, candidates never found, explicit targets and search limits, one step per frame,
// nothing while a popup list is open, tab with and without shift, the click target, the start
// selection taken again on enable, and centres in the event camera's screen space. The scene of
// three buttons in a row is walked by messages sent by name.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Interaction/UIPopupList.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Interaction/UIKeyNavigation.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector3;

namespace
{
// Key codes as the components receive them, boxed into the message argument. The same code can
// mean different things to the two messages: kRight moves the highlight through OnNavigate and
// does nothing through OnKey.
constexpr int32_t kRight = 275;
constexpr int32_t kLeft = 276;
constexpr int32_t kUp = 273;
constexpr int32_t kTab = 9;

// Runs each test against its own input manager and a cleared highlight. The highlight, the control
// scheme, the popup list's fields and the frame of the last step are static, so they outlive a
// test; SetUp and TearDown have to reset between them whatever a test here changes.
class UIKeyNavigationTest : public UIToolkitScene
{
protected:
    void SetUp() override
    {
        // Kept so that TearDown can put it back: the slot must not go on pointing at m_Input once
        // the fixture is destroyed.
        m_PreviousInput = TryGetInputManager();
        SetManagerInContext(kInputManagerSlot, &m_Input);
        UIKeyNavigation::lastNavigationFrame = -1;
        UICamera::SetHoveredObject(nullptr);
    }
    void TearDown() override
    {
        // The highlight is dropped while the scene's objects still exist, before the base
        // TearDown.
        UICamera::SetHoveredObject(nullptr);
        // Handling Tab switches the scheme to Controller, which would otherwise carry over into
        // the next test.
        UICamera::storedScheme = UICamera::Mouse;
        UIPopupList::current = nullptr;
        UIPopupList::listObject = nullptr;
        UIPopupList::fadeOutComplete = 0.0f;
        UIToolkitScene::TearDown();
        UIToolkitUITest::ClearTestClock();
        // Comes last, so m_Input is still in its slot while the scene is torn down.
        SetManagerInContext(kInputManagerSlot, m_PreviousInput);
    }
    // A 20 × 20 widget with a box collider and a started navigation component.
    Ref<UIKeyNavigation> Nav(const char* name, float x, float y)
    {
        // The collider is part of the minimum: a candidate whose collider is missing or switched
        // off is not found. Start is called by hand here, so the component is ready as soon as the
        // helper returns.
        Ref<UIWidget> widget = MakeWidget(name, 20, 20, nullptr, Vector3{x, y, 0.0f});
        widget->GetGameObject()->AddComponentOfType<VornaEngine::BoxCollider>();
        Ref<UIKeyNavigation> navigation = widget->GetGameObject()->AddComponentOfType<UIKeyNavigation>();
        navigation->Start();
        return navigation;
    }
    // The message sent by name in a new frame (or in the same frame when asked).
    void Send(UIKeyNavigation& navigation, const char* message, int32_t key, bool newFrame = true)
    {
        // Navigation takes one step per frame, so two sends in one frame count as one step.
        // Passing false for newFrame is how a test checks that rule.
        if (newFrame)
            UIToolkitUITest::NextFrame();
        // A message that finds no receiver raises no complaint, so a misspelt name would look like
        // a step that did nothing. Tests have to check the highlight after sending.
        navigation.GetGameObject()->SendMessage(System::String::New(message).Get(), Managed::Box(key).Get(),
                                                VornaEngine::kSendMessageDontRequireReceiver);
    }
    // The raw pointer is meant for comparing with an object the test already holds, or with null.
    static GameObject* Hovered() { return UICamera::GetHoveredObject().Get(); }
    // A navigation component that is also a button tinting its own widget.
    Ref<UIKeyNavigation> Button(const char* name, float x)
    {
        Ref<UIKeyNavigation> navigation = Nav(name, x, 0.0f);
        Ref<UIButton> button = navigation->GetGameObject()->AddComponentOfType<UIButton>();
        // The target is set before Start runs, so the button starts out with its own widget to
        // tint.
        button->colorTarget = navigation->GetGameObject();
        button->Start();
        return navigation;
    }
    // Valid just for objects made by Button(): the component is dereferenced without a check, and
    // Nav() alone adds no UIButton.
    static int32_t StateOf(UIKeyNavigation& navigation) { return navigation.GetComponent<UIButton>()->GetState(); }

    // GoogleTest builds a new fixture for each test, so keys held down in one test are not held in
    // the next.
    InputManager m_Input{kMemManager, kCreateObjectDefault};
    InputManager* m_PreviousInput = nullptr;
};
}

TEST_F(UIKeyNavigationTest, ACandidateQualifiesUpToFortyFiveDegreesOffTheSearchDirection)
{
    struct Case
    {
        float degrees;
        bool up;
        bool found;
    };
    // Degrees are counted from the right-hand direction, so for an upward search the offset is the
    // distance from 90: 45° lies on the edge of the cone and is found, while 44° is 46° away from
    // up and is not. 180° and -90° lie directly behind their searches.
    const Case cases[] = {
        {0.0f, false, true}, {45.0f, false, true}, {-45.0f, false, true}, {46.0f, false, false}, {180.0f, false, false},
        {90.0f, true, true}, {45.0f, true, true},  {44.0f, true, false},  {-90.0f, true, false},
    };
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    for (const Case& c : cases)
    {
        // On a circle of radius 100, 45° gives about (70.7, 70.7), with equal offsets along and
        // across, and 46° gives about (69.5, 71.9), where the sideways part is already larger.
        const float radians = c.degrees * 3.14159265f / 180.0f;
        Ref<UIKeyNavigation> candidate = Nav("candidate", 100.0f * std::cos(radians), 100.0f * std::sin(radians));
        Ref<GameObject> found = c.up ? origin->FindUp() : origin->FindRight();
        EXPECT_EQ(c.found ? candidate->GetGameObject().Get() : nullptr, found.Get()) << c.degrees << (c.up ? " up" : " right");
        // Disabling takes the candidate out of the searches; otherwise one found in an earlier
        // case would still be there to answer a later one.
        candidate->SetEnabled(false);
    }
}

TEST_F(UIKeyNavigationTest, SidewaysOffsetsCountTwiceAndEqualDistancesGoToTheLaterEntry)
{
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    // Nearer unweighted (12025 against 14400), farther once its height counts twice (18100).
    Ref<UIKeyNavigation> high = Nav("high", 100.0f, 45.0f);
    Ref<UIKeyNavigation> level = Nav("level", 120.0f, 0.0f);
    EXPECT_EQ(level->GetGameObject().Get(), origin->FindRight().Get());
    // Unweighted, the higher one is nearer.
    EXPECT_EQ(high->GetGameObject().Get(), origin->FindInDirection(Vector3{1.0f, 0.0f, 0.0f}, 1.0f, 1.0f).Get());
    // Both leave the search, so that the next two candidates compete just with each other.
    high->SetEnabled(false);
    level->SetEnabled(false);

    // 100² against 60² + (2 × 40)²: equal, so the later of the two.
    Ref<UIKeyNavigation> first = Nav("first", 100.0f, 0.0f);
    // 60² + 80² = 3600 + 6400 = 10000 = 100². These whole numbers are exact in float, so it is a
    // true tie and not a rounding accident. At about 34° off the axis the candidate is well inside
    // the cone.
    Ref<UIKeyNavigation> later = Nav("later", 60.0f, 40.0f);
    EXPECT_EQ(later->GetGameObject().Get(), origin->FindRight().Get());
}

// Without a widget a candidate's centre is its position; with one, its rectangle's middle.
TEST_F(UIKeyNavigationTest, ACandidateWithoutAWidgetIsPlacedByItsPosition)
{
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    Ref<GameObject> bare = MakeObject("bare");
    bare->GetTransform()->SetPosition(Vector3{80.0f, 0.0f, 0.0f});
    bare->AddComponentOfType<VornaEngine::BoxCollider>();
    bare->AddComponentOfType<UIKeyNavigation>();
    EXPECT_EQ(UIKeyNavigation::NavigationCenter(bare.Get()), (Vector3{80.0f, 0.0f, 0.0f}));
    // At 90 it lies between the two places the bare object takes, 80 and 100, so the nearest
    // candidate changes with the move.
    Ref<UIKeyNavigation> farther = Nav("farther", 90.0f, 0.0f);
    EXPECT_EQ(bare.Get(), origin->FindRight().Get());
    // Nothing is re-enabled or restarted after the move, so the second search passes just if it
    // reads the position afresh.
    bare->GetTransform()->SetPosition(Vector3{100.0f, 0.0f, 0.0f});
    EXPECT_EQ(farther->GetGameObject().Get(), origin->FindRight().Get());
}

// The centre is the middle of the world corners' diagonal (on the event camera's screen) to the
// last bit, whatever the widget's pivot, odd size, rotation and scale and its parent's.
TEST_F(UIKeyNavigationTest, AWidgetsCentreIsTheMiddleOfItsWorldCornersDiagonal)
{
    struct Case
    {
        UIWidget::Pivot pivot;
        int32_t width, height;
        Vector3 position, eulerAngles, scale, parentEulerAngles, parentScale;
    };
    // Scales are written out even when they are one, because an empty brace pair means zero, which
    // suits a rotation but would collapse the widget. The last case mirrors the widget with a
    // negative scale; opposite corners stay opposite, so the middle of the diagonal still holds.
    const Case cases[] = {
        {UIWidget::Pivot::Center, 21, 13, {0.1f, -0.7f, 0.0f}, {}, {1.0f, 1.0f, 1.0f}, {}, {1.0f, 1.0f, 1.0f}},
        {UIWidget::Pivot::TopLeft, 37, 11, {13.3f, 7.1f, 2.0f}, {0.0f, 0.0f, 33.0f}, {0.3f, 1.7f, 1.0f}, {10.0f, 20.0f, 30.0f}, {1.1f, 0.9f, 2.0f}},
        {UIWidget::Pivot::BottomRight, 5, 99, {-40.0f, 3.3f, -1.0f}, {70.0f, -15.0f, 5.0f}, {-1.0f, 2.5f, 0.5f}, {0.0f, 180.0f, 0.0f}, {0.01f, 3.0f, 1.0f}},
    };
    for (const Case& c : cases)
    {
        Ref<GameObject> parent = MakeObject("parent");
        parent->GetTransform()->SetLocalEulerAngles(c.parentEulerAngles);
        parent->GetTransform()->SetLocalScale(c.parentScale);
        Ref<UIWidget> widget = MakeWidget("widget", c.width, c.height, parent.Get(), c.position);
        widget->SetPivotNoMove(c.pivot);
        widget->GetTransform()->SetLocalEulerAngles(c.eulerAngles);
        widget->GetTransform()->SetLocalScale(c.scale);
        System::Array& corners = *widget->GetCornersWorld();
        // Corners 0 and 2 are opposite each other. The other diagonal has the same middle on
        // paper, but its rounding can differ, and the comparison below allows no difference at
        // all.
        Vector3 expected = Vector3::LerpClamped(corners.At<Vector3>(0), corners.At<Vector3>(2), 0.5f);
        // The expectation follows whichever space applies: with an event camera for the widget's
        // layer the centre is a screen point with z cleared, without one it stays in world space.
        if (Ref<UICamera> eventCamera = UICamera::EventCameraForLayer(widget->GetGameObject()->GetLayer()))
        {
            expected = eventCamera->GetCachedCamera()->WorldToScreenPoint(expected);
            expected.z = 0.0f;
        }
        const Vector3 centre = UIKeyNavigation::NavigationCenter(widget->GetGameObject().Get());
        // Comparing bytes is stricter than comparing floats: even 0.0 and -0.0 count as different.
        // A change in the order of the arithmetic can fail here although the result looks the
        // same.
        EXPECT_EQ(std::memcmp(&centre, &expected, sizeof(Vector3)), 0) << int32_t(c.pivot);
    }
}

TEST_F(UIKeyNavigationTest, HiddenSwitchedOffAndTargetsOnlyCandidatesAreNeverFound)
{
    // All three candidates stand straight to the right and well within reach, so nothing but their
    // state can keep them from being found.
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    Ref<UIKeyNavigation> hidden = Nav("hidden", 100.0f, 0.0f);
    hidden->GetComponent<UIWidget>()->SetAlpha(0.0f);
    Ref<UIKeyNavigation> switchedOff = Nav("switched off", 110.0f, 0.0f);
    // Just the collider goes off; the navigation component itself stays enabled and is still
    // refused.
    switchedOff->GetComponent<VornaEngine::BoxCollider>()->SetEnabled(false);
    Ref<UIKeyNavigation> targetsOnly = Nav("targets only", 120.0f, 0.0f);
    // The limit works both ways: it stops the component's own searches and also hides it from the
    // searches of others.
    targetsOnly->searchLimit = UIKeyNavigation::TargetsOnly;
    EXPECT_FALSE(origin->FindRight());
    EXPECT_FALSE(switchedOff->GetIsSelectable());
    EXPECT_FALSE(UIKeyNavigation::IsNavigable(switchedOff->GetGameObject().Get()));
    EXPECT_FALSE(UIKeyNavigation::IsNavigable(nullptr));
    // A targets-only component is still reached as an explicit target.
    origin->rightTarget = targetsOnly->GetGameObject();
    EXPECT_EQ(targetsOnly->GetGameObject().Get(), origin->FindRight().Get());
}

// A search reads each candidate's current widget and collider, also when they were replaced,
// removed or added since the last search.
TEST_F(UIKeyNavigationTest, SearchesFollowWidgetsAndCollidersChangedBetweenThem)
{
    using Change = void (*)(GameObject&);
    // The lambdas capture nothing, so each converts to the plain function pointer. Every change
    // must make the near candidate unusable, since the test then expects the far one.
    struct Case
    {
        const char* name;
        bool bare;
        Change change;
    };
    const Case cases[] = {
        {"collider removed", false, [](GameObject& o) { VornaEngine::Object::DestroyImmediate(o.GetComponent<VornaEngine::BoxCollider>().Get(), false); }},
        {"collider replaced by a switched-off one", false,
         [](GameObject& o) {
             VornaEngine::Object::DestroyImmediate(o.GetComponent<VornaEngine::BoxCollider>().Get(), false);
             // The new collider exists but is off. A search that still used the old one, or just
             // asked whether there is a collider, would wrongly keep this candidate.
             o.AddComponentOfType<VornaEngine::BoxCollider>()->SetEnabled(false);
         }},
        {"widget replaced by a transparent one", false,
         [](GameObject& o) {
             VornaEngine::Object::DestroyImmediate(o.GetComponent<UIWidget>().Get(), false);
             o.AddComponentOfType<UIWidget>()->SetAlpha(0.0f);
         }},
        {"transparent widget added to a bare candidate", true, [](GameObject& o) { o.AddComponentOfType<UIWidget>()->SetAlpha(0.0f); }},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
        Ref<GameObject> near;
        if (c.bare)
        {
            near = MakeObject("near");
            near->GetTransform()->SetPosition(Vector3{50.0f, 0.0f, 0.0f});
            near->AddComponentOfType<VornaEngine::BoxCollider>();
            near->AddComponentOfType<UIKeyNavigation>();
        }
        else
            near = Nav("near", 50.0f, 0.0f)->GetGameObject();
        Ref<UIKeyNavigation> far = Nav("far", 100.0f, 0.0f);
        // This first search is needed: it gives anything remembered about the candidate the chance
        // to be stored, so that the change afterwards can expose it as out of date.
        EXPECT_EQ(near.Get(), origin->FindRight().Get());
        c.change(*near);
        EXPECT_EQ(far->GetGameObject().Get(), origin->FindRight().Get());
        // Every case builds its objects at the same places, so leftovers would take part in the
        // next case's search and tie with its own candidates.
        for (GameObject* object : {origin->GetGameObject().Get(), near.Get(), far->GetGameObject().Get()})
            VornaEngine::Object::DestroyImmediate(object, false);
    }
}

TEST_F(UIKeyNavigationTest, SearchLimitsLeaveTheForbiddenDirectionsToExplicitTargets)
{
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    Ref<UIKeyNavigation> left = Nav("left", -100.0f, 0.0f);
    Ref<UIKeyNavigation> above = Nav("above", 0.0f, 100.0f);
    Ref<UIKeyNavigation> far = Nav("far", -300.0f, 0.0f);
    // The left neighbour is in plain reach at 100, so an empty result comes from the limit and not
    // from a lack of candidates.
    origin->searchLimit = UIKeyNavigation::UpDownOnly;
    EXPECT_FALSE(origin->FindLeft());
    EXPECT_EQ(above->GetGameObject().Get(), origin->FindUp().Get());
    // The target is at 300, farther than the left neighbour at 100, so returning it shows that the
    // explicit target is taken and no search was made.
    origin->leftTarget = far->GetGameObject();
    EXPECT_EQ(far->GetGameObject().Get(), origin->FindLeft().Get());

    origin->searchLimit = UIKeyNavigation::TargetsOnly;
    EXPECT_FALSE(origin->FindUp());
    EXPECT_EQ(far->GetGameObject().Get(), origin->FindLeft().Get());

    // A target that cannot be navigated to falls back to the search.
    origin->searchLimit = UIKeyNavigation::AnyDirection;
    // With its collider off the target is no longer navigable, and the search, now allowed in any
    // direction, gives the neighbour at 100.
    far->GetComponent<VornaEngine::BoxCollider>()->SetEnabled(false);
    EXPECT_EQ(left->GetGameObject().Get(), origin->FindLeft().Get());
}

TEST_F(UIKeyNavigationTest, ThreeButtonsInARowAreWalkedOneStepPerFrameAndNotWhileAPopupListIsOpen)
{
    Ref<UIKeyNavigation> a = Button("a", 0.0f);
    Ref<UIKeyNavigation> b = Button("b", 100.0f);
    Ref<UIKeyNavigation> c = Button("c", 200.0f);
    UICamera::SetHoveredObject(a->GetGameObject().Get());
    EXPECT_EQ(a.Get(), UIKeyNavigation::GetCurrent().Get());
    EXPECT_EQ(UIButtonColor::Hover, StateOf(*a));
    Send(*a, "OnNavigate", kRight);
    EXPECT_EQ(b->GetGameObject().Get(), Hovered());
    // The highlight is the buttons' hover state.
    EXPECT_EQ(UIButtonColor::Normal, StateOf(*a));
    EXPECT_EQ(UIButtonColor::Hover, StateOf(*b));
    // A second component told in the same frame does not move it again.
    Send(*b, "OnNavigate", kRight, false);
    EXPECT_EQ(b->GetGameObject().Get(), Hovered());
    Send(*b, "OnNavigate", kRight);
    EXPECT_EQ(c->GetGameObject().Get(), Hovered());
    // The last button in the row has nothing to its right: the highlight stays where it is and
    // does not wrap round to the first.
    Send(*c, "OnNavigate", kRight);
    EXPECT_EQ(c->GetGameObject().Get(), Hovered());
    Send(*c, "OnNavigate", kUp);
    EXPECT_EQ(c->GetGameObject().Get(), Hovered());

    // Open, then fading out on the unscaled clock: nothing moves; faded: the step happens.
    UIToolkitUITest::SetTestClock(0.0f, 10.0f, 0.0f);
    Ref<GameObject> popupObject = MakeObject("popup");
    UIPopupList::listObject = MakeObject("list");
    UIPopupList::current = popupObject->AddComponentOfType<UIPopupList>();
    // With no popup this would step to b, as the last send of the test does, so standing still is
    // the popup's doing.
    Send(*c, "OnNavigate", kLeft);
    EXPECT_EQ(c->GetGameObject().Get(), Hovered());
    UIPopupList::listObject = nullptr;
    // The clock reads 10, so a fade that ends at 10.5 is still running, and the list counts as
    // open although its object is gone.
    UIPopupList::fadeOutComplete = 10.5f;
    EXPECT_TRUE(UIPopupList::GetIsOpen());
    Send(*c, "OnKey", kTab);
    EXPECT_EQ(c->GetGameObject().Get(), Hovered());
    // 9.5 lies before the clock's 10, so the fade is over. The current popup is still set, which
    // alone does not keep the list open.
    UIPopupList::fadeOutComplete = 9.5f;
    EXPECT_FALSE(UIPopupList::GetIsOpen());
    Send(*c, "OnNavigate", kLeft);
    EXPECT_EQ(b->GetGameObject().Get(), Hovered());
}

TEST_F(UIKeyNavigationTest, TabGoesRightFirstLeftFirstWithShiftAndSwitchesToTheController)
{
    // The three neighbours are equally far away, each in its own direction, so just the order in
    // which Tab tries the directions can decide.
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    Ref<UIKeyNavigation> right = Nav("right", 100.0f, 0.0f);
    Ref<UIKeyNavigation> below = Nav("below", 0.0f, -100.0f);
    Ref<UIKeyNavigation> left = Nav("left", -100.0f, 0.0f);
    Send(*origin, "OnKey", kTab);
    EXPECT_EQ(right->GetGameObject().Get(), Hovered());
    EXPECT_EQ(UICamera::Controller, UICamera::GetCurrentScheme());
    // Holding this key in the fixture's input manager is what turns Tab to the left; it is
    // released again before the tab target is tried.
    m_Input.SetKeyState(303, true);
    Send(*origin, "OnKey", kTab);
    EXPECT_EQ(left->GetGameObject().Get(), Hovered());
    m_Input.SetKeyState(303, false);
    // The right neighbour is still available and would win without the target, so the target comes
    // before the search.
    origin->tabTarget = below->GetGameObject();
    Send(*origin, "OnKey", kTab);
    EXPECT_EQ(below->GetGameObject().Get(), Hovered());
    // Other keys are not navigation keys.
    Send(*origin, "OnKey", kRight);
    EXPECT_EQ(below->GetGameObject().Get(), Hovered());
}

TEST_F(UIKeyNavigationTest, AClickTargetAndTheStartSelectionTakeTheHighlightAgainOnEveryEnable)
{
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    Ref<UIKeyNavigation> other = Nav("other", 300.0f, 300.0f);
    origin->clickTarget = other->GetGameObject();
    origin->GetGameObject()->SendMessage(System::String::New("OnClick").Get(), nullptr, VornaEngine::kSendMessageDontRequireReceiver);
    EXPECT_EQ(other->GetGameObject().Get(), Hovered());

    // Set after Start has already run, so it takes effect through the enable that follows.
    origin->selectAtStart = true;
    origin->SetEnabled(false);
    EXPECT_FALSE(UIKeyNavigation::GetEnabledList().Contains(origin.Get()));
    origin->SetEnabled(true);
    EXPECT_EQ(origin->GetGameObject().Get(), Hovered());
    // Enabling again appends the component at the end of the list. As equal distances go to the
    // later entry, the order of enabling decides such ties.
    EXPECT_EQ(origin.Get(), UIKeyNavigation::GetEnabledList()[UIKeyNavigation::GetEnabledList().size - 1].Get());

    // Without an enabled collider it does not take it.
    UICamera::SetHoveredObject(other->GetGameObject().Get());
    origin->GetComponent<VornaEngine::BoxCollider>()->SetEnabled(false);
    origin->SetEnabled(false);
    origin->SetEnabled(true);
    EXPECT_EQ(other->GetGameObject().Get(), Hovered());
}

TEST_F(UIKeyNavigationTest, CentresAreInTheScreenSpaceOfTheLayersEventCamera)
{
    Ref<UIKeyNavigation> origin = Nav("origin", 0.0f, 0.0f);
    // There is no event camera yet, so the centre comes back in world units.
    const Vector3 world = UIKeyNavigation::NavigationCenter(origin->GetGameObject().Get());
    EXPECT_TRUE(Vector3::OperatorEquals(world, Vector3{0.0f, 0.0f, 0.0f}));
    Ref<VornaEngine::Camera> camera = MakeCamera("events", true);
    // Adding the UICamera makes this the event camera of the widget's layer; the same call for the
    // same unmoved widget now gives pixels.
    camera->GetGameObject()->AddComponentOfType<UICamera>();
    const Vector3 screen = UIKeyNavigation::NavigationCenter(origin->GetGameObject().Get());
    // The world origin lies in the middle of this camera's view, so it lands at half the screen's
    // width and height.
    EXPECT_FLOAT_EQ(float(UIToolkitUITest::kScreenWidth) / 2.0f, screen.x);
    EXPECT_FLOAT_EQ(float(UIToolkitUITest::kScreenHeight) / 2.0f, screen.y);
    // The depth is cleared, so that distances between centres are measured on the screen plane
    // alone.
    EXPECT_EQ(0.0f, screen.z);
}
