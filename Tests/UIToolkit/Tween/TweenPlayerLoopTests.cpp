// Tweens in the engine's frame with the game paused (time scale 0): the player loop starts and
// steps them, a title fading in with TweenAlpha::Begin reaches alpha 1 and reports its finish
// once, while a tween on scaled time stays where it is.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Runtime/Misc/PlayerLoop.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Tween/TweenAlpha.h"
#include "UIToolkit/Tween/TweenPosition.h"

using VornaEngine::Vector3;

namespace TweenPlayerLoopTests
{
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
double s_TweenLoopNow = 0.0;

class TweenPlayerLoopTest : public UIToolkitScene
{
protected:
    void SetUp() override
    {
        s_TweenLoopNow = 80.0;
        SetPlatformClock([] { return s_TweenLoopNow; });
        m_Time = static_cast<TimeManager*>(Object::Produce(TimeManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Time->Reset();
        m_Time->AwakeFromLoad(kAwakeFromLoadDefault);
        m_Time->ResetTime(true);
        SetManagerInContext(kTimeManagerSlot, m_Time);
        UIToolkitUITest::UseEngineFrameCount(true);
    }
    void TearDown() override
    {
        UIToolkitScene::TearDown();
        UIToolkitUITest::UseEngineFrameCount(false);
        SetManagerInContext(kTimeManagerSlot, nullptr);
        m_Time->CleanupBeforeDestroy();
        Object::DeleteLocked(m_Time);
        SetPlatformClock(nullptr);
    }
    void Frame()
    {
        s_TweenLoopNow += 1.0 / 60.0;
        PlayerLoop(false);
    }
    TimeManager* m_Time = nullptr;
};
}

TEST_F(TweenPlayerLoopTest, ATitleFadesInOnTheUnscaledClockWhileTheGameIsPaused)
{
    Managed::Ref<UIWidget> title = MakeWidget("title", 200, 40);
    title->SetAlpha(0.0f);
    Managed::Ref<TweenPlayerLoopTests::FadeListener> listener = MakeObject("listener")->AddComponentOfType<TweenPlayerLoopTests::FadeListener>();
    Managed::Ref<VornaEngine::GameObject> scaledObject = MakeObject("scaled");
    m_Time->SetTimeScale(0.0f);
    Frame();

    Managed::Ref<TweenAlpha> fade = TweenAlpha::Begin(title->GetGameObject().Get(), 0.5f, 1.0f);
    Managed::Ref<EventDelegate> entry = Managed::New<EventDelegate>();
    entry->ConstructWithTarget(listener.Get(), System::String::New("Faded").Get());
    fade->AddFinishedCallbackEntry(entry.Get());
    Managed::Ref<TweenPosition> scaled = TweenPosition::Begin(scaledObject.Get(), 0.5f, Vector3{100.0f, 0.0f, 0.0f});
    scaled->ignoreTimeScale = false;

    float last = 0.0f;
    for (int frame = 0; frame < 45; ++frame)
    {
        Frame();
        EXPECT_GE(title->GetAlpha(), last) << frame;
        last = title->GetAlpha();
    }
    m_Time->SetTimeScale(1.0f);
    EXPECT_EQ(title->GetAlpha(), 1.0f);
    EXPECT_FALSE(fade->GetEnabled());
    EXPECT_EQ(listener->finishes, 1);
    EXPECT_EQ(scaledObject->GetTransform()->GetLocalPosition().x, 0.0f);
    EXPECT_TRUE(scaled->GetEnabled());
}
