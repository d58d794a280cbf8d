// The progress bar: stepped values and the callbacks of a shown change, fill regions in the four
// directions, Filled sprites, hiding an empty fill, the thumb, alpha and colliders, screen and
// local points, the pan message, the start-up report and validation; and the sound volume bound
// to a bar.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/Boxing.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "Tests/UIToolkit/UI/UISpriteTestScene.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UIProgressBar.h"
#include "UIToolkit/UI/UISoundVolume.h"

using Managed::Ref;
using System::String;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;

namespace UIProgressBarTests
{
// Checks a progress bar through what it changes: the fill widget it draws with, and a listener its
// callbacks call. The fixture builds a fresh bar with both attached; a test then sets a value or
// direction and reads the fill, the thumb or the listener's record at once, with no frame update
// between. Callbacks find their method by name, so the listener's class has to be registered in
// the test assembly. The stored sound volume is shared state, so the test that changes it ends by
// setting it to 1.
VORNA_DECLARE_ASSEMBLY(UIProgressBarTestAssembly)
VORNA_ASSEMBLY(UIProgressBarTestAssembly, "UIProgressBarTests.dll")

class ChangeListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ChangeListener, VornaEngine::GameBehaviour)
public:
    // The current bar is set only while the callbacks run and is null again afterwards, so it has
    // to be read here. Copying its value at this moment shows which value was already in place
    // when the callback ran.
    void Changed()
    {
        ++changes;
        seen = UIProgressBar::GetCurrent();
        seenValue = seen != nullptr ? seen->GetValue() : -1.0f;
    }
    int32_t changes = 0;
    UIProgressBar* seen = nullptr;
    // Minus one lies outside the bar's range of 0 to 1, so it can't be mistaken for a reported
    // value.
    float seenValue = -1.0f;
};
}

// The delegate in MakeBar is built from the text "Changed", so the method needs this registration,
// and a rename has to be made in both places.
VORNA_CLASS_BEGIN(UIProgressBarTests::ChangeListener, "UIProgressBarTests", "ChangeListener", UIProgressBarTests::UIProgressBarTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Changed);
VORNA_CLASS_END

namespace
{
using UIProgressBarTests::ChangeListener;

class UIProgressBarTest : public UISpriteScene
{
protected:
    void SetUp() override { UIToolkitUITest::SetTestClock(0.0f, 10.0f, 0.0f, 0.0f); }
    // A bar with a 100 × 20 fill widget (and its listener) on an object under the scene panel.
    Ref<UIProgressBar> MakeBar(UIWidget* fill = nullptr)
    {
        Ref<VornaEngine::GameObject> object = MakeObject("bar", ScenePanel().GetGameObject().Get());
        Ref<UIProgressBar> bar = object->AddComponentOfType<UIProgressBar>();
        // A widget passed in keeps its own object and parent; only the default fill becomes a
        // child of the bar.
        m_Fill = fill != nullptr ? Ref<UIWidget>(fill) : MakeWidget("fill", 100, 20, object.Get());
        bar->SetFillWidget(m_Fill.Get());
        // The listener joins without Start being called, so a test decides when the start-up
        // report happens and can count it from zero.
        m_Listener = MakeObject("listener")->AddComponentOfType<ChangeListener>();
        Ref<EventDelegate> entry = Managed::New<EventDelegate>();
        entry->ConstructWithTarget(m_Listener.Get(), String::New("Changed").Get());
        EventDelegate::AddEntry(bar->changeCallbacks.Get(), entry.Get());
        return bar;
    }
    static void ExpectRegion(const Vector4& a, const Vector4& b)
    {
        EXPECT_FLOAT_EQ(a.x, b.x);
        EXPECT_FLOAT_EQ(a.y, b.y);
        EXPECT_FLOAT_EQ(a.z, b.z);
        EXPECT_FLOAT_EQ(a.w, b.w);
    }
    Ref<UIWidget> m_Fill;
    Ref<ChangeListener> m_Listener;
};
}

TEST_F(UIProgressBarTest, AFreshBarIsFullAndReportsItsStartingValueOnceAtStartUp)
{
    Ref<UIProgressBar> bar = MakeBar();
    EXPECT_EQ(bar->GetValue(), 1.0f);
    bar->Start();
    ExpectRegion(m_Fill->GetFillRegion(), Vector4{0.0f, 0.0f, 1.0f, 1.0f});
    EXPECT_EQ(m_Listener->changes, 1);
    EXPECT_EQ(m_Listener->seen, bar.Get());
    EXPECT_EQ(m_Listener->seenValue, 1.0f);
    EXPECT_EQ(UIProgressBar::GetCurrent(), nullptr);
}

TEST_F(UIProgressBarTest, StepsSnapTheShownValueAndOnlyAShownChangeFiresTheCallbacks)
{
    Ref<UIProgressBar> bar = MakeBar();
    bar->stepCount = 5;
    struct Case
    {
        float set;
        float raw;
        float shown;
    };
    // Five steps leave four gaps of 0.25: 0.3 × 4 = 1.2 rounds to 1 and shows 0.25, while 0.375 ×
    // 4 = 1.5 rounds to 2 and shows 0.5. Input outside 0 to 1 is clamped before it is stored, so
    // even the raw value never holds -0.5 or 1.5.
    const Case cases[] = {{0.3f, 0.3f, 0.25f}, {0.375f, 0.375f, 0.5f}, {-0.5f, 0.0f, 0.0f}, {1.5f, 1.0f, 1.0f}};
    for (const Case& c : cases)
    {
        bar->SetValue(c.set);
        EXPECT_EQ(bar->rawValue, c.raw) << c.set;
        EXPECT_EQ(bar->GetValue(), c.shown) << c.set;
    }
    // The cases above have already fired callbacks, so the count starts again here.
    m_Listener->changes = 0;
    bar->SetValue(0.3f);
    // 0.32 × 4 = 1.28 rounds to the same step as 0.3, so the raw value moves while the shown one
    // stays at 0.25 and no second call comes.
    bar->SetValue(0.32f);
    EXPECT_EQ(bar->rawValue, 0.32f);
    EXPECT_EQ(m_Listener->changes, 1);
    EXPECT_EQ(m_Listener->seenValue, 0.25f);
}

TEST_F(UIProgressBarTest, TheFillRegionFollowsTheDirectionAndAnEmptyFillIsHidden)
{
    Ref<UIProgressBar> bar = MakeBar();
    struct Case
    {
        int32_t direction;
        Vector4 region;
    };
    // A region holds left, bottom, right and top as fractions of the widget. A quarter grown from
    // the right or the top starts at 1 - 0.25 = 0.75.
    const Case cases[] = {
        {UIProgressBar::FromLeft, {0.0f, 0.0f, 0.25f, 1.0f}},
        {UIProgressBar::FromRight, {0.75f, 0.0f, 1.0f, 1.0f}},
        {UIProgressBar::FromBottom, {0.0f, 0.0f, 1.0f, 0.25f}},
        {UIProgressBar::FromTop, {0.0f, 0.75f, 1.0f, 1.0f}},
    };
    bar->SetValue(0.25f);
    for (const Case& c : cases)
    {
        // The value is not set again, so the change of direction alone has to redraw the fill.
        bar->SetFillDirection(c.direction);
        ExpectRegion(m_Fill->GetFillRegion(), c.region);
    }
    // Hiding disables the fill widget, so a later, larger value has to enable it again.
    bar->SetValue(0.0005f);
    EXPECT_FALSE(m_Fill->GetEnabled());
    bar->SetValue(0.2f);
    EXPECT_TRUE(m_Fill->GetEnabled());
}

TEST_F(UIProgressBarTest, AFilledSpriteGetsTheFractionAndABarDirectionButKeepsASweep)
{
    Ref<UIAtlas> atlas = MakeAtlas(64, 64);
    AddSprite(*atlas, "bar", 0, 0, 16, 16);
    Ref<UISprite> sprite = MakeSprite(atlas.Get(), "bar", 100, 20, UISpriteBase::Filled);
    // Starting from a horizontal bar shows that the progress bar overwrites the direction.
    sprite->SetFillDirection(UISpriteBase::HorizontalBar);
    Ref<UIProgressBar> bar = MakeBar(sprite.Get());
    bar->SetFillDirection(UIProgressBar::FromTop);
    bar->SetValue(0.4f);
    EXPECT_EQ(sprite->GetFillDirection(), UISpriteBase::VerticalBar);
    EXPECT_TRUE(sprite->GetFillReversed());
    EXPECT_FLOAT_EQ(sprite->GetFillFraction(), 0.4f);
    // The fill fraction already cuts the sprite, so the region stays whole; narrowing both would
    // shorten the fill twice.
    ExpectRegion(sprite->GetFillRegion(), Vector4{0.0f, 0.0f, 1.0f, 1.0f});

    // A sweep is not a straight bar, so the progress bar leaves it alone and passes on only the
    // fraction.
    const int32_t sweep = UISpriteBase::Sweep360;
    sprite->SetFillDirection(sweep);
    bar->SetValue(0.6f);
    EXPECT_EQ(sprite->GetFillDirection(), sweep);
    EXPECT_FLOAT_EQ(sprite->GetFillFraction(), 0.6f);
}

TEST_F(UIProgressBarTest, TheThumbSitsAtTheValueFromTheGrowingSideOnWholePixels)
{
    Ref<UIProgressBar> bar = MakeBar();
    Ref<VornaEngine::GameObject> thumb = MakeObject("thumb", bar->GetGameObject().Get());
    bar->knob = thumb->GetTransform();
    bar->SetFillDirection(UIProgressBar::FromRight);
    bar->SetValue(0.25f);
    ExpectRegion(m_Fill->GetFillRegion(), Vector4{0.75f, 0.0f, 1.0f, 1.0f});
    // The fill spans -50 to 50 around its centre, so growth from the right puts the thumb at 50 -
    // 100 × 0.25 = 25, the left edge of the region.
    EXPECT_EQ(thumb->GetTransform()->GetLocalPosition().x, 25.0f);
    EXPECT_EQ(thumb->GetTransform()->GetLocalPosition().y, 0.0f);
    bar->SetFillDirection(UIProgressBar::FromBottom);
    bar->SetValue(0.33f);
    // Turning the bar vertical has to clear the 25 left over from the horizontal placement.
    EXPECT_EQ(thumb->GetTransform()->GetLocalPosition().x, 0.0f);
    // -10 + 20 × 0.33 = -3.4 rounds to -3.
    EXPECT_EQ(thumb->GetTransform()->GetLocalPosition().y, -3.0f);
}

TEST_F(UIProgressBarTest, AlphaSwitchesTheCollidersOfFillTrackAndThumb)
{
    Ref<UIProgressBar> bar = MakeBar();
    Ref<UIWidget> track = MakeWidget("track", 100, 20, bar->GetGameObject().Get());
    Ref<UIWidget> thumb = MakeWidget("thumb", 10, 10, bar->GetGameObject().Get());
    bar->SetTrackWidget(track.Get());
    bar->knob = thumb->GetTransform();
    std::vector<Ref<VornaEngine::BoxCollider>> colliders;
    for (UIWidget* widget : {m_Fill.Get(), track.Get(), thumb.Get()})
        colliders.push_back(widget->GetGameObject()->AddComponentOfType<VornaEngine::BoxCollider>());
    bar->SetAlpha(0.0f);
    for (auto& collider : colliders)
        EXPECT_FALSE(collider->GetEnabled());
    EXPECT_EQ(bar->GetAlpha(), 0.0f);
    bar->SetAlpha(0.5f);
    for (auto& collider : colliders)
        EXPECT_TRUE(collider->GetEnabled());
    // The bar knows its thumb only as a transform, so the alpha has to reach the widget found on
    // it.
    EXPECT_EQ(thumb->GetAlpha(), 0.5f);
}

TEST_F(UIProgressBarTest, PointsOnTheBarGiveValuesAndThePanMessageMovesAgainstAnInvertedBar)
{
    Ref<UIProgressBar> bar = MakeBar();
    // The scale affects only the screen point: 0.25 world units divided by 0.01 is 25 units of the
    // bar.
    bar->GetTransform()->SetLocalScale(Vector3{0.01f, 0.01f, 0.01f});
    // (25 + 50) / 100 = 0.75. A point left of the bar gives a negative value, so callers of this
    // method get an unclamped result.
    EXPECT_FLOAT_EQ(bar->ValueAtLocalPoint(Vector2{25.0f, 0.0f}), 0.75f);
    EXPECT_FLOAT_EQ(bar->ValueAtLocalPoint(Vector2{-75.0f, 0.0f}), -0.25f);
    bar->cachedCamera = MakeCamera("bar camera", true);
    // 300 pixels are one unit: 75 pixels right of the centre is 25 of the bar's units.
    EXPECT_NEAR(bar->ValueAtScreenPoint(Vector2{475.0f, 300.0f}), 0.75f, 1e-4f);

    bar->SetFillDirection(UIProgressBar::FromRight);
    bar->SetValue(0.5f);
    // The message carries its argument as an object, hence the boxed vector. On a bar growing from
    // the right, a pan of 0.1 to the right gives 0.5 - 0.1 = 0.4.
    bar->GetGameObject()->SendMessage(String::New("OnPan").Get(), Managed::Box(Vector2{0.1f, 0.0f}).Get(),
                                      VornaEngine::kSendMessageDontRequireReceiver);
    EXPECT_FLOAT_EQ(bar->GetValue(), 0.4f);
}

TEST_F(UIProgressBarTest, ValidationClampsTheStepsAndTheValue)
{
    Ref<UIProgressBar> bar = MakeBar();
    bar->stepCount = 35;
    // Writing the field directly goes past SetValue, which would have clamped the value already.
    bar->rawValue = 1.5f;
    bar->OnValidate();
    EXPECT_EQ(bar->stepCount, 20);
    EXPECT_EQ(bar->rawValue, 1.0f);
    bar->stepCount = -2;
    bar->OnValidate();
    EXPECT_EQ(bar->stepCount, 0);
}

TEST_F(UIProgressBarTest, TheSoundVolumeStartsTheBarAtTheStoredVolumeAndWritesEveryShownChange)
{
    // The volume has to be stored before the component is added, because the bar takes it over at
    // that point, without a Start call.
    XeloTools::SetSoundVolume(0.25f);
    Ref<UIProgressBar> bar = MakeBar();
    bar->stepCount = 5;
    bar->GetGameObject()->AddComponentOfType<UISoundVolume>();
    EXPECT_EQ(bar->GetValue(), 0.25f);
    // 0.8 × 4 = 3.2 rounds to step 3, so the shown 0.75 is stored, not the 0.8 that was asked for.
    bar->SetValue(0.8f);
    EXPECT_EQ(XeloTools::GetSoundVolume(), 0.75f);
    XeloTools::SetSoundVolume(1.0f);
}
