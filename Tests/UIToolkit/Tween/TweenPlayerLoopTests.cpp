// Tweens in the engine's frame with the game paused (time scale 0): the player loop starts and
// steps them, a title fading in with TweenAlpha::Begin reaches alpha 1 and reports its finish
// once, while a tween on scaled time stays where it is.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"

using VornaEngine::Vector3;

namespace TweenPlayerLoopTests
{
// Steps two tweens through whole engine frames instead of calling their Update by hand. The
// title's fade runs on the unscaled clock and reports its end to a listener through an
// EventDelegate that names Faded. A position tween on scaled time starts beside it and has to stay
// at its start, as the time scale is 0 for all 45 frames.
VORNA_DECLARE_ASSEMBLY(TweenPlayerLoopTestAssembly)
VORNA_ASSEMBLY(TweenPlayerLoopTestAssembly, "TweenPlayerLoopTests.dll")

class FadeListener : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(FadeListener, VornaEngine::GameBehaviour)
public:
    void Faded() { ++finishes; }
    int32_t finishes = 0;
};
}

VORNA_CLASS_BEGIN(TweenPlayerLoopTests::FadeListener, "TweenPlayerLoopTests", "FadeListener", TweenPlayerLoopTests::TweenPlayerLoopTestAssembly,
                  Managed::kClassPublic)
    VORNA_METHOD(Faded);
VORNA_CLASS_END

namespace
{
class TweenPlayerLoopTest : public UIToolkitPlayerLoopScene
{
protected:
    TweenPlayerLoopTest() : UIToolkitPlayerLoopScene(80.0) {}
};
}

TEST_F(TweenPlayerLoopTest, ATitleFadesInOnTheUnscaledClockWhileTheGameIsPaused)
{
    Managed::Ref<UIWidget> title = MakeWidget("title", 200, 40);
    title->SetAlpha(0.0f);
    Managed::Ref<TweenPlayerLoopTests::FadeListener> listener = MakeObject("listener")->AddComponentOfType<TweenPlayerLoopTests::FadeListener>();
    Managed::Ref<VornaEngine::GameObject> scaledObject = MakeObject("scaled");
    m_Time->SetTimeScale(0.0f);
    // This frame runs with the scale already at 0, so the tweens begin in a game that is paused.
    Frame();

    Managed::Ref<TweenAlpha> fade = TweenAlpha::Begin(title->GetGameObject().Get(), 0.5f, 1.0f);
    Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithTarget(listener.Get(), System::String::New("Faded").Get());
    fade->AddFinishedCallbackEntry(entry.Get());
    Managed::Ref<TweenPosition> scaled = TweenPosition::Begin(scaledObject.Get(), 0.5f, Vector3{100.0f, 0.0f, 0.0f});
    // Tweens run on the unscaled clock by default, so this has to be set before the next Frame can
    // move the object.
    scaled->ignoreTimeScale = false;

    float last = 0.0f;
    for (int frame = 0; frame < 45; ++frame)
    {
        Frame();
        EXPECT_GE(title->GetAlpha(), last) << frame;
        last = title->GetAlpha();
    }
    m_Time->SetTimeScale(1.0f);
    // An exact comparison works because a finishing tween is clamped to its end.
    EXPECT_EQ(title->GetAlpha(), 1.0f);
    EXPECT_FALSE(fade->GetEnabled());
    EXPECT_EQ(listener->finishes, 1);
    EXPECT_EQ(scaledObject->GetTransform()->GetLocalPosition().x, 0.0f);
    // Still enabled, because a tween that gets no time never reaches its finish.
    EXPECT_TRUE(scaled->GetEnabled());
}
