// Setters react only to real changes (colours exactly, NaN over NaN unchanged, a destroyed
// engine object replaced is a change); tweens move only their channels, clamp their progress and
// step with the frames: the first frame's delta over the length first, the end value twice, at
// once on an inactive host and never without a host.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ScriptingAPI/UI/Graphics/ColorTween.h"
#include "ScriptingAPI/UI/Graphics/FloatTween.h"
#include "ScriptingAPI/UI/Graphics/PropertyChangeGuard.h"
#include "ScriptingAPI/UI/Graphics/TweenCoroutineRunner.h"
#include "Tests/ScriptingAPI/UI/Graphics/GraphicsTestClasses.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using namespace VornaEngine::UI;
using VornaEngine::Color;

namespace
{
// The recorders belong to the fixture, so what one tween records stays there for the next one in
// the same test. A test that starts another tween clears the values first, or counts the earlier
// ones in.
class GuardAndTweenTest : public UIFrameworkScene
{
protected:
    Managed::Ref<UIFrameworkTests::ColorRecorder> m_Colors = Managed::New<UIFrameworkTests::ColorRecorder>();
    Managed::Ref<UIFrameworkTests::FloatRecorder> m_Floats = Managed::New<UIFrameworkTests::FloatRecorder>();

    // Red falls from 1 to 0 while green and alpha rise from 0 to 1, so a channel left out is
    // recognised by still having its start value. Blue is 0 at both ends and proves nothing about
    // the channels.
    ColorTween Tween(ColorTweenChannels channels)
    {
        ColorTween tween;
        tween.m_FromColor = Color{1.0f, 0.0f, 0.0f, 0.0f};
        tween.m_ToColor = Color{0.0f, 1.0f, 0.0f, 1.0f};
        tween.m_Channels = channels;
        tween.AddValueListener(m_Colors->Callback().Get());
        return tween;
    }
    // Running from 0 to 1 makes each recorded value equal to the progress applied, so the
    // expectations can be read as elapsed time over length.
    FloatTween Steps(float length)
    {
        FloatTween tween;
        tween.m_FromValue = 0.0f;
        tween.m_ToValue = 1.0f;
        tween.m_Length = length;
        tween.AddValueListener(m_Floats->Callback().Get());
        return tween;
    }
};
}

TEST_F(GuardAndTweenTest, TheGuardCountsOnlyRealChanges)
{
    Color stored{0.5f, 0.5f, 0.5f, 1.0f};
    EXPECT_FALSE(PropertyChangeGuard::SetColorIfChanged(stored, Color{0.5f, 0.5f, 0.5f, 1.0f}));
    // The next float above 0.5 is the smallest difference red can have here; any comparison with a
    // tolerance would take the two colours for equal and drop the change.
    const Color lastBit{std::nextafter(0.5f, 1.0f), 0.5f, 0.5f, 1.0f};
    EXPECT_TRUE(PropertyChangeGuard::SetColorIfChanged(stored, lastBit)) << "no tolerance";
    EXPECT_TRUE(UIFrameworkTests::SameColor(stored, lastBit));

    // NaN compares unequal to itself, so a guard built on a plain != would report a change each
    // time NaN is set again.
    float number = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(PropertyChangeGuard::SetValueIfChanged(number, std::numeric_limits<float>::quiet_NaN()));
    EXPECT_TRUE(PropertyChangeGuard::SetValueIfChanged(number, 2.0f));
    EXPECT_FALSE(PropertyChangeGuard::SetValueIfChanged(number, 2.0f));

    Managed::Ref<VornaEngine::GameObject> reference;
    EXPECT_FALSE(PropertyChangeGuard::SetReferenceIfChanged(reference, static_cast<VornaEngine::GameObject*>(nullptr)));
    Managed::Ref<VornaEngine::GameObject> gone = MakeObject("gone");
    // The reference takes the object before it is destroyed, so the guard meets a stored object
    // that is not null but whose engine object is gone.
    reference = gone;
    VornaEngine::Object::DestroyImmediate(gone.Get(), false);
    Managed::Ref<VornaEngine::GameObject> fresh = MakeObject("fresh");
    EXPECT_TRUE(PropertyChangeGuard::SetReferenceIfChanged(reference, fresh.Get())) << "a destroyed object replaced";
    EXPECT_EQ(reference.Get(), fresh.Get());
    EXPECT_FALSE(PropertyChangeGuard::SetReferenceIfChanged(reference, fresh.Get()));
}

TEST_F(GuardAndTweenTest, ATweenMovesOnlyItsChannelsAndClampsItsProgress)
{
    struct Case
    {
        ColorTweenChannels channels;
        float progress;
        Color expected;
    };
    // Half way, AlphaOnly keeps the start's red of 1 and gives an alpha of 0.5, while RgbOnly
    // mixes red and green to 0.5 and keeps the start's alpha of 0. A progress of 1.5 is taken as 1
    // and gives the end colour; -1 is taken as 0 and gives the start colour.
    const Case cases[] = {
        {ColorTweenChannels::AlphaOnly, 0.5f, {1.0f, 0.0f, 0.0f, 0.5f}},
        {ColorTweenChannels::RgbOnly, 0.5f, {0.5f, 0.5f, 0.0f, 0.0f}},
        {ColorTweenChannels::AllChannels, 0.5f, {0.5f, 0.5f, 0.0f, 0.5f}},
        {ColorTweenChannels::AllChannels, 1.5f, {0.0f, 1.0f, 0.0f, 1.0f}},
        {ColorTweenChannels::AllChannels, -1.0f, {1.0f, 0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases)
    {
        m_Colors->values.clear();
        Tween(c.channels).ApplyProgress(c.progress);
        ASSERT_EQ(m_Colors->values.size(), 1u);
        const Color& got = m_Colors->values[0];
        EXPECT_TRUE(UIFrameworkTests::SameColor(got, c.expected)) << int32_t(c.channels) << " at " << c.progress << ": " << got.r << ", " << got.g << ", "
                                           << got.b << ", " << got.a;
    }
    // A tween without a listener has nobody to tell, and applying progress to it has to pass
    // quietly.
    ColorTween silent;
    silent.ApplyProgress(0.5f);
    EXPECT_FALSE(silent.HasTarget());
}

TEST_F(GuardAndTweenTest, AQuarterSecondTweenOverEighthSecondFramesAppliesHalfThenTheEndTwice)
{
    Managed::Ref<UIFrameworkTests::TestGraphic> host = MakeWith<UIFrameworkTests::TestGraphic>("host");
    Managed::Ref<TweenCoroutineRunner<FloatTween>> runner = Managed::New<TweenCoroutineRunner<FloatTween>>();
    runner->BindHost(host.Get());
    // The clock settles into frames of 0.125 s (its first frames after a start are short).
    for (int32_t i = 0; i < 4; ++i)
        Frame(0.125);
    // The first step gives 0.125 / 0.25 = 0.5 before any further frame. Of the three frames that
    // follow, one reaches 0.25 / 0.25 = 1, one more value repeats the end, and nothing comes after
    // that.
    runner->BeginTween(Steps(0.25f));
    EXPECT_EQ(m_Floats->values, (std::vector<float>{0.5f})) << "the first step runs at once, with the last frame's delta";
    Frame(0.125);
    Frame(0.125);
    Frame(0.125);
    EXPECT_EQ(m_Floats->values, (std::vector<float>{0.5f, 1.0f, 1.0f}));

    m_Floats->values.clear();
    runner->BeginTween(Steps(0.0f));
    EXPECT_EQ(m_Floats->values, (std::vector<float>{1.0f})) << "a length of 0 is at its end in the first step";

    m_Floats->values.clear();
    // Both tweens take their first step at once, which makes two values, and the frame adds one
    // from the second tween alone. Were the first still running, there would be four.
    runner->BeginTween(Steps(10.0f));
    runner->BeginTween(Steps(10.0f));
    Frame(0.125);
    EXPECT_EQ(m_Floats->values.size(), 3u) << "a new tween cancels the running one";
    // Cancelling leaves the tween where it is: no end value is sent, so the count stays at 3.
    runner->CancelTween();
    Frame(0.125);
    EXPECT_EQ(m_Floats->values.size(), 3u);
}

TEST_F(GuardAndTweenTest, AnInactiveHostGetsTheEndValueAtOnceAndNoHostNothing)
{
    Managed::Ref<UIFrameworkTests::TestGraphic> host = MakeWith<UIFrameworkTests::TestGraphic>("host");
    host->GetGameObject()->SetActive(false);
    Managed::Ref<TweenCoroutineRunner<FloatTween>> runner = Managed::New<TweenCoroutineRunner<FloatTween>>();
    runner->BindHost(host.Get());
    // No frame is run here: the end value has to arrive inside BeginTween, and nothing may be left
    // running afterwards.
    runner->BeginTween(Steps(1.0f));
    EXPECT_EQ(m_Floats->values, (std::vector<float>{1.0f}));
    EXPECT_FALSE(runner->IsRunning());

    UIFrameworkLog log;
    m_Floats->values.clear();
    // This runner never gets a host, so BeginTween logs its complaint once and the listener hears
    // nothing, unlike with the inactive host above.
    Managed::Ref<TweenCoroutineRunner<FloatTween>> unbound = Managed::New<TweenCoroutineRunner<FloatTween>>();
    unbound->BeginTween(Steps(1.0f));
    EXPECT_TRUE(m_Floats->values.empty()) << "not even the end value";
    EXPECT_EQ(log.Count("no host behaviour"), 1);
}
