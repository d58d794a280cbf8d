// Button colour and button driven by the event camera's messages sent by name, with the event
// camera's touch, scheme and hovered object set directly: the state table and its tints reached
// over the tween's duration, instant states on start and disable, the Normal colour's setter,
// the collider-backed enabled state, the sprite per state and clicks; and the hovered-object query.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Collider2D.h"
#include "ScriptingAPI/Graphics/Light.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "UIToolkit/Tween/TweenColor.h"
#include "UIToolkit/UI/UIButton.h"
#include "UIToolkit/EventCamera/UICamera.h"

using Managed::Ref;
using System::String;
using VornaEngine::Color;

namespace UIButtonTests
{
VORNA_DECLARE_ASSEMBLY(UIButtonTestAssembly)
VORNA_ASSEMBLY(UIButtonTestAssembly, "UIButtonTests.dll")

class ClickCounter : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ClickCounter, VornaEngine::GameBehaviour)
public:
    // Runs as the click callback and notes which button is current at that moment. This has to be
    // read here because the current button is cleared again once the click is over.
    void Clicked()
    {
        ++clicks;
        seen = UIButton::GetCurrent();
        // A click raised inside a click callback is ignored.
        if (nested)
            nested->OnClick();
    }
    int32_t clicks = 0;
    UIButton* seen = nullptr;
    // When set, the callback clicks this button too, which raises a click while another is still
    // being handled.
    Ref<UIButton> nested;
};
}

// The callback entry is given Clicked as a text, so the method has to be registered with the
// runtime under that name to be found.
VORNA_CLASS_BEGIN(UIButtonTests::ClickCounter, "UIButtonTests", "ClickCounter", UIButtonTests::UIButtonTestAssembly, Managed::kClassPublic)
    VORNA_METHOD(Clicked);
VORNA_CLASS_END

namespace
{
using UIButtonTests::ClickCounter;

// The helpers set no tints on the button, so these three are the values it is expected to have by
// default.
const Color kHover{225.0f / 255.0f, 200.0f / 255.0f, 150.0f / 255.0f, 1.0f};
const Color kPressed{183.0f / 255.0f, 163.0f / 255.0f, 123.0f / 255.0f, 1.0f};
const Color kGrey{0.5f, 0.5f, 0.5f, 1.0f};

// Plays the part of the event camera: Touch and the hovered object set the state that the button
// reads, Send delivers the message, and RunTween lets the time pass that a tint needs. State that
// matters to a message has to be set before the message is sent.
class UIButtonTest : public UISpriteScene
{
protected:
    void SetUp() override
    {
        // The time of 10 equals the starting value of m_Clock, so the first step of RunTween goes
        // on from here without a jump.
        UIToolkitUITest::SetTestClock(0.0f, 10.0f, 0.0f, 0.0f);
        m_Atlas = MakeAtlas(64, 64);
        for (const char* name : {"normal", "hover", "pressed", "disabled"})
            AddSprite(*m_Atlas, name, 0, 0, 8, 8);
    }
    void TearDown() override
    {
        // The touch, key, scheme and hovered object are static and would otherwise carry over into
        // the next test. They are reset before the base class takes down the scene whose objects
        // they may refer to.
        UICamera::currentTouch = nullptr;
        UICamera::currentKey = 48;
        UICamera::storedScheme = UICamera::Mouse;
        UICamera::SetHoveredObject(nullptr);
        UISpriteScene::TearDown();
    }
    // A sprite target under the scene panel and a started button with a box collider tinting it.
    enum ColliderKind
    {
        kNoCollider,
        kBox,
        kBox2D,
    };
    // Makes a sprite and a button that tints it, and brings the button to the state after its
    // start. Each call replaces m_Target, so with two buttons the colour and sprite helpers report
    // on the later one.
    Ref<UIButton> MakeButton(ColliderKind collider = kBox)
    {
        m_Target = MakeSprite(m_Atlas.Get(), "normal", 20, 20);
        // Configured while inactive, as a loaded scene's button is before it wakes.
        Ref<VornaEngine::GameObject> object = MakeObject("button");
        // The target, sprite names and collider must be in place before the object wakes, because
        // the button reads its normal look and its enabled state from them.
        object->SetActive(false);
        if (collider == kBox)
            object->AddComponentOfType<VornaEngine::BoxCollider>();
        else if (collider == kBox2D)
            object->AddComponentOfType<VornaEngine::BoxCollider2D>();
        Ref<UIButton> button = object->AddComponentOfType<UIButton>();
        button->colorTarget = m_Target->GetGameObject();
        button->hoverSpriteName = String::New("hover");
        button->pressedSpriteName = String::New("pressed");
        button->disabledSpriteName = String::New("disabled");
        object->SetActive(true);
        // The test calls Start itself, after the object has become active.
        button->Start();
        return button;
    }
    // Delivers the message by name through the object, the way the event camera does, so the
    // button's methods must be reachable under these names. A message without a receiver is no
    // error.
    void Send(UIButton& button, const char* message, System::Object* argument = nullptr)
    {
        button.GetGameObject()->SendMessage(String::New(message).Get(), argument, VornaEngine::kSendMessageDontRequireReceiver);
    }
    // A message carries an object as its argument, so the bool is boxed first.
    void SendBool(UIButton& button, const char* message, bool value) { Send(button, message, Managed::Box(value).Get()); }
    // Runs the target's colour tween through the frames of that many seconds.
    void RunTween(float seconds)
    {
        Ref<TweenColor> tween = m_Target->GetGameObject()->GetComponent<TweenColor>();
        // A failed assertion here leaves just this helper, and the calling test goes on.
        ASSERT_TRUE(tween);
        // A new tween gets one update before the clock moves, so the steps are counted from its
        // start. RunTween(0.1f) then makes two steps of 0.05 and brings a tween of 0.2 seconds to
        // its middle.
        tween->Update();
        // The small margin keeps rounding in the summed steps from adding one step too many. The
        // loop also ends early once the tween has switched itself off.
        for (float t = 0.0f; t < seconds - 1e-4f && tween->GetEnabled(); t += 0.05f)
        {
            m_Clock += 0.05f;
            UIToolkitUITest::SetTestClock(0.0f, m_Clock, 0.05f, 0.0f);
            tween->Update();
        }
    }
    Color Shown() const { return m_Target->GetColor(); }
    std::string ShownSprite() const { return String::ToUTF8(m_Target->GetSpriteName().Get()); }
    // Makes a new touch the current one, with the object under it and the object on which the
    // press began. It is returned so that a test can set more, such as a started drag.
    Ref<UICamera::TouchRecord> Touch(VornaEngine::GameObject* under, VornaEngine::GameObject* pressed)
    {
        Ref<UICamera::TouchRecord> touch = Managed::New<UICamera::TouchRecord>();
        touch->currentObject = under;
        touch->pressedObject = pressed;
        UICamera::currentTouch = touch;
        return touch;
    }

    Ref<UIAtlas> m_Atlas;
    Ref<UISprite> m_Target;
    // The test clock is set to absolute times, so the fixture keeps the running time here across
    // several calls of RunTween.
    float m_Clock = 10.0f;
};

// Compares each channel with a small tolerance, because tweened colours and the fractions of 255
// are not exact.
void ExpectColor(const Color& a, const Color& b)
{
    EXPECT_NEAR(a.r, b.r, 1e-5f);
    EXPECT_NEAR(a.g, b.g, 1e-5f);
    EXPECT_NEAR(a.b, b.b, 1e-5f);
    EXPECT_NEAR(a.a, b.a, 1e-5f);
}
}

TEST_F(UIButtonTest, HoverAndPressTintOverTheTweenDurationAndASecondHoverStartsNoTween)
{
    Ref<UIButton> button = MakeButton();
    ASSERT_TRUE(button->GetIsEnabled());
    ExpectColor(button->GetNormalColor(), Color{1, 1, 1, 1});
    SendBool(*button, "OnHover", true);
    EXPECT_EQ(button->GetState(), UIButtonColor::Hover);
    EXPECT_EQ(ShownSprite(), "hover");
    Ref<TweenColor> tween = m_Target->GetGameObject()->GetComponent<TweenColor>();
    ASSERT_TRUE(tween);
    EXPECT_EQ(tween->duration, 0.2f);
    RunTween(0.1f);
    // Half of the duration gives half of the way from white to the hover tint: green goes from 1
    // towards 200 / 255, about 0.784, and stands near 0.892.
    EXPECT_NEAR(Shown().g, 1.0f + (kHover.g - 1.0f) * 0.5f, 1e-4f);
    const float halfWay = tween->factor;
    SendBool(*button, "OnHover", true);
    // A restarted tween would begin again from another factor. The unchanged one shows that a
    // message for the state already reached is ignored.
    EXPECT_EQ(tween->factor, halfWay);
    RunTween(0.2f);
    ExpectColor(Shown(), kHover);
    EXPECT_FALSE(tween->GetEnabled());

    // The press message reads the current touch, so one has to exist before it is sent.
    Touch(button->GetGameObject().Get(), button->GetGameObject().Get());
    SendBool(*button, "OnPress", true);
    EXPECT_EQ(button->GetState(), UIButtonColor::Pressed);
    EXPECT_EQ(ShownSprite(), "pressed");
    RunTween(0.2f);
    ExpectColor(Shown(), kPressed);
}

TEST_F(UIButtonTest, AReleaseReturnsToHoverOnlyForAMouseStillOverTheButtonOrTheController)
{
    Ref<UIButton> button = MakeButton();
    VornaEngine::GameObject* own = button->GetGameObject().Get();
    Ref<VornaEngine::GameObject> elsewhere = MakeObject("elsewhere");
    struct Case
    {
        int32_t scheme;
        bool overButton;
        bool hovered;
        int32_t expected;
    };
    // Over the button, the mouse must also have it as the hovered object, the controller needs no
    // hovered object, and a finger returns to Normal even with both. A mouse that has left the
    // button gets Normal although it still counts as hovered.
    const Case cases[] = {
        {UICamera::Mouse, true, true, UIButtonColor::Hover},
        {UICamera::Mouse, true, false, UIButtonColor::Normal},
        {UICamera::Touch, true, true, UIButtonColor::Normal},
        {UICamera::Controller, true, false, UIButtonColor::Hover},
        {UICamera::Mouse, false, true, UIButtonColor::Normal},
    };
    for (const Case& c : cases)
    {
        UICamera::SetCurrentScheme(c.scheme);
        EXPECT_EQ(UICamera::GetCurrentScheme(), c.scheme);
        // The press began on the button in every row, so the rows differ only in what lies under
        // the touch at the release.
        Touch(c.overButton ? own : elsewhere.Get(), own);
        UICamera::SetHoveredObject(c.hovered ? own : nullptr);
        // Each row presses first, so the state after the release cannot be left over from the row
        // before.
        SendBool(*button, "OnPress", true);
        EXPECT_EQ(button->GetState(), UIButtonColor::Pressed);
        SendBool(*button, "OnPress", false);
        EXPECT_EQ(button->GetState(), c.expected) << c.scheme << " " << c.overButton << " " << c.hovered;
    }
    // Without a current touch the press message changes nothing.
    UICamera::currentTouch = nullptr;
    SendBool(*button, "OnPress", true);
    // The last row ended in Normal, so a press that was accepted would be visible here.
    EXPECT_NE(button->GetState(), UIButtonColor::Pressed);
}

TEST_F(UIButtonTest, DragOverAndOutFollowOnlyTheDragThatBeganOnTheButtonUnlessAnyDragHighlights)
{
    Ref<UIButton> button = MakeButton();
    Ref<VornaEngine::GameObject> other = MakeObject("other");
    // The pointer is over the button, but the press began on another object, so by default the
    // button does not follow this drag.
    Touch(button->GetGameObject().Get(), other.Get());
    Send(*button, "OnDragOver", other.Get());
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
    button->highlightAnyDrag = true;
    Send(*button, "OnDragOver", other.Get());
    EXPECT_EQ(button->GetState(), UIButtonColor::Pressed);
    Send(*button, "OnDragOut", other.Get());
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
}

TEST_F(UIButtonTest, DisablingAPressedButtonPutsTheNormalColourOnAtOnceAndStopsItsTween)
{
    Ref<UIButton> button = MakeButton();
    Touch(button->GetGameObject().Get(), button->GetGameObject().Get());
    SendBool(*button, "OnPress", true);
    // Stops in the middle of the tint, so the colour shown is neither the normal nor the pressed
    // one when the button is disabled.
    RunTween(0.1f);
    button->SetEnabled(false);
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
    ExpectColor(Shown(), Color{1, 1, 1, 1});
    // A tween left running would go on pulling the colour towards the pressed tint after the
    // normal one was put back.
    EXPECT_FALSE(m_Target->GetGameObject()->GetComponent<TweenColor>()->GetEnabled());
    EXPECT_EQ(ShownSprite(), "normal");
}

TEST_F(UIButtonTest, TheNormalColourSetterReTweensInNormalAndChangesNothingVisibleWhileDisabled)
{
    Ref<UIButton> button = MakeButton();
    const Color blue{0.0f, 0.0f, 1.0f, 1.0f};
    button->SetNormalColor(blue);
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
    RunTween(0.2f);
    ExpectColor(Shown(), blue);

    button->SetIsEnabled(false);
    // This enabled state is kept in the collider, not in the button component, so switching it off
    // stops input while the component stays on.
    EXPECT_FALSE(button->GetComponent<VornaEngine::Collider>()->GetEnabled());
    EXPECT_EQ(button->GetState(), UIButtonColor::Disabled);
    EXPECT_EQ(ShownSprite(), "disabled");
    RunTween(0.2f);
    ExpectColor(Shown(), kGrey);
    Ref<TweenColor> tween = m_Target->GetGameObject()->GetComponent<TweenColor>();
    const float settled = tween->factor;
    // The factor serves as a probe: a tween that was started again would change the 0.5. The
    // settled value is put back before the colour is checked.
    tween->factor = 0.5f;
    button->SetNormalColor(Color{1.0f, 0.0f, 0.0f, 1.0f});
    EXPECT_EQ(tween->factor, 0.5f);
    tween->factor = settled;
    ExpectColor(Shown(), kGrey);
    // Setting the value it already has does nothing.
    button->SetIsEnabled(false);
    EXPECT_EQ(button->GetState(), UIButtonColor::Disabled);
    button->SetIsEnabled(true);
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
    EXPECT_EQ(ShownSprite(), "normal");
    // Goes back to the white found on the target at first, past both the blue and the red that
    // were set since.
    button->ResetNormalColor();
    RunTween(0.2f);
    ExpectColor(Shown(), Color{1, 1, 1, 1});
}

TEST_F(UIButtonTest, WithoutAColliderAButtonTakesNoInputAndStartsDisabledAtOnce)
{
    Ref<UIButton> button = MakeButton(kNoCollider);
    // The component itself is enabled, but with no collider it can receive no input and so counts
    // as disabled.
    EXPECT_TRUE(button->GetEnabled());
    EXPECT_FALSE(button->GetIsEnabled());
    EXPECT_EQ(button->GetState(), UIButtonColor::Disabled);
    // No tween has been run, so the grey was put on directly by the start.
    ExpectColor(Shown(), kGrey);
    SendBool(*button, "OnHover", true);
    EXPECT_EQ(button->GetState(), UIButtonColor::Disabled);
}

TEST_F(UIButtonTest, ClicksFireTheListWithCurrentSetAndNotWhileDisabledOrInsideAClick)
{
    Ref<UIButton> button = MakeButton();
    Ref<UIButton> second = MakeButton();
    Ref<ClickCounter> counter = MakeObject("counter")->AddComponentOfType<ClickCounter>();
    for (UIButton* b : {button.Get(), second.Get()})
    {
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(counter.Get(), String::New("Clicked").Get());
        // Both buttons report to the same counter, so a nested click that got through would raise
        // the count above one.
        EventDelegate::AddEntry(b->clickCallbacks.Get(), entry.Get());
    }
    counter->nested = second;
    Send(*button, "OnClick");
    EXPECT_EQ(counter->clicks, 1);
    EXPECT_EQ(counter->seen, button.Get());
    // The current button is set just for the duration of the callbacks and is null again
    // afterwards.
    EXPECT_EQ(UIButton::GetCurrent(), nullptr);
    button->SetIsEnabled(false);
    Send(*button, "OnClick");
    // The count stays at one because the click on a disabled button does not reach the callbacks.
    EXPECT_EQ(counter->clicks, 1);
}

TEST_F(UIButtonTest, AnEmptyHoverSpriteShowsTheNormalOneAndAnEmptyPressedOneKeepsWhatIsShown)
{
    Ref<UIButton> button = MakeButton();
    button->hoverSpriteName = String::New("");
    button->pressedSpriteName = nullptr;
    SendBool(*button, "OnHover", true);
    EXPECT_EQ(ShownSprite(), "normal");
    Touch(button->GetGameObject().Get(), button->GetGameObject().Get());
    SendBool(*button, "OnPress", true);
    // The sprite on show was the normal one from the hover before, and pressing leaves it as it
    // is.
    EXPECT_EQ(ShownSprite(), "normal");
    // A new normal sprite shows at once while the widget shows the old normal one.
    button->SetNormalSprite(String::New("hover").Get());
    EXPECT_EQ(ShownSprite(), "hover");
    EXPECT_EQ(String::ToUTF8(button->GetNormalSprite().Get()), "hover");
}

TEST_F(UIButtonTest, WhilePlayingAButtonWithoutATargetTintsNothing)
{
    Ref<VornaEngine::GameObject> object = MakeObject("bare");
    // The collider is there so that the missing target is the one thing that keeps the button from
    // reacting.
    object->AddComponentOfType<VornaEngine::BoxCollider>();
    Ref<UIButton> button = object->AddComponentOfType<UIButton>();
    button->Start();
    SendBool(*button, "OnHover", true);
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
    EXPECT_FALSE(button->colorTarget);
    // The button's own object gets no tween either, so playing without a target does not fall back
    // to it.
    EXPECT_FALSE(object->GetComponent<TweenColor>());
    // Called directly the state is still recorded.
    button->SetState(UIButtonColor::Pressed, false);
    EXPECT_EQ(button->GetState(), UIButtonColor::Pressed);
}

TEST_F(UIButtonTest, TheHoveredObjectIsTheOneUnderADraggingTouchAndIsForgottenOnceInactive)
{
    Ref<VornaEngine::GameObject> stored = MakeObject("stored");
    Ref<VornaEngine::GameObject> dragged = MakeObject("under the drag");
    UICamera::SetHoveredObject(stored.Get());
    EXPECT_EQ(UICamera::GetHoveredObject().Get(), stored.Get());
    Ref<UICamera::TouchRecord> touch = Touch(dragged.Get(), nullptr);
    // Once its drag has started, the touch's object takes the place of the stored hovered object.
    // The stored one is kept and counts again when the touch is gone.
    touch->dragStarted = true;
    EXPECT_EQ(UICamera::GetHoveredObject().Get(), dragged.Get());
    UICamera::currentTouch = nullptr;
    stored->SetActive(false);
    // The query has an effect: finding the stored object inactive, it also forgets it. That is why
    // activating the object again below does not bring it back.
    EXPECT_EQ(UICamera::GetHoveredObject().Get(), nullptr);
    stored->SetActive(true);
    EXPECT_EQ(UICamera::GetHoveredObject().Get(), nullptr);
    EXPECT_FALSE(UICamera::IsHovered(stored.Get()));
}

TEST_F(UIButtonTest, ABoxCollider2DGivesTheEnabledStateWhenThereIsNo3DCollider)
{
    Ref<UIButton> button = MakeButton(kBox2D);
    Ref<VornaEngine::Collider2D> collider = button->GetComponent<VornaEngine::Collider2D>();
    ASSERT_TRUE(collider);
    EXPECT_TRUE(button->GetIsEnabled());
    button->SetIsEnabled(false);
    EXPECT_FALSE(collider->GetEnabled());
    // As with the 3D collider, the collider is switched and the button component stays enabled.
    EXPECT_TRUE(button->GetEnabled());
    EXPECT_EQ(button->GetState(), UIButtonColor::Disabled);
    button->SetIsEnabled(true);
    EXPECT_TRUE(collider->GetEnabled());
    EXPECT_EQ(button->GetState(), UIButtonColor::Normal);
}

TEST_F(UIButtonTest, AButtonColourTintsALightAndDropsATargetItCannotTint)
{
    Ref<VornaEngine::GameObject> lamp = MakeObject("lamp");
    Ref<VornaEngine::Light> light = lamp->AddComponentOfType<VornaEngine::Light>();
    light->SetColor(Color{0.2f, 0.3f, 0.4f, 1.0f});
    Ref<UIButtonColor> tint = MakeObject("tint")->AddComponentOfType<UIButtonColor>();
    tint->colorTarget = lamp;
    // Nothing has started this component, so asking for the normal colour is what makes it read
    // the light's colour.
    ExpectColor(tint->GetNormalColor(), Color{0.2f, 0.3f, 0.4f, 1.0f});
    // The second argument makes the change instant, so the light has the tint without a tween
    // being run.
    tint->SetState(UIButtonColor::Hover, true);
    ExpectColor(light->GetColor(), kHover);

    Ref<UIButtonColor> lost = MakeObject("lost")->AddComponentOfType<UIButtonColor>();
    lost->colorTarget = MakeObject("nothing to tint");
    lost->CacheNormalColor();
    // The object has nothing that can take a colour, so the target is cleared and the component
    // does not count as initialized.
    EXPECT_FALSE(lost->colorTarget);
    EXPECT_FALSE(lost->isInitialized);
}

TEST_F(UIButtonTest, SettingTheNormalColourInHoverTweensTheHoverColourAgainAndKeepsHover)
{
    Ref<UIButton> button = MakeButton();
    SendBool(*button, "OnHover", true);
    // Running longer than the duration of 0.2 lets the tween finish and switch itself off, so
    // finding it enabled later means that the setter started it.
    RunTween(0.3f);
    Ref<TweenColor> tween = m_Target->GetGameObject()->GetComponent<TweenColor>();
    EXPECT_FALSE(tween->GetEnabled());
    button->SetNormalColor(Color{0.0f, 1.0f, 0.0f, 1.0f});
    EXPECT_EQ(button->GetState(), UIButtonColor::Hover);
    EXPECT_TRUE(tween->GetEnabled());
    // In Hover the tween still aims at the hover tint. The new normal colour is stored and becomes
    // the aim when the button returns to Normal.
    ExpectColor(tween->to, kHover);
    ExpectColor(button->GetNormalColor(), Color{0.0f, 1.0f, 0.0f, 1.0f});
}

TEST_F(UIButtonTest, OutsidePlayAButtonWithoutATargetTintsItsOwnWidget)
{
    Ref<UISprite> own = MakeSprite(m_Atlas.Get(), "normal", 20, 20);
    own->SetColor(Color{0.25f, 0.5f, 0.75f, 1.0f});
    Ref<UIButtonColor> tint = own->GetGameObject()->AddComponentOfType<UIButtonColor>();
    // Editor mode is switched on just around this call because it is shared state. While playing,
    // the same call would leave the target empty.
    UIToolkitUITest::SetEditorMode(true);
    tint->CacheNormalColor();
    UIToolkitUITest::SetEditorMode(false);
    EXPECT_EQ(tint->colorTarget.Get(), own->GetGameObject().Get());
    ExpectColor(tint->startingColor, Color{0.25f, 0.5f, 0.75f, 1.0f});
}
