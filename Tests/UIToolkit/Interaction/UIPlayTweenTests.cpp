// The tween player through the event camera: the hover trigger's two halves and the drag out,
// reversed clicks on one group, the rewind of resetOnPlay, one finish for two tweens, the
// deactivation rules and the toggle trigger.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/UIToolkit/Interaction/PointerScene.h"
#include "UIToolkit/Interaction/UIPlayTween.h"
#include "UIToolkit/Interaction/UIToggle.h"
#include "UIToolkit/Tween/TweenScale.h"

using Managed::Ref;
using Strings = std::vector<std::string>;
using VornaEngine::GameObject;
using VornaEngine::Vector3;

namespace
{
class UIPlayTweenTest : public PointerScene
{
protected:
    void SetUp() override
    {
        PointerScene::SetUp();
        m_Panel = MakeObject("panel");
        m_Sink = MakeObject("sink");
        InteractionTest::AddReceiver(m_Sink.Get());
        m_Player = m_A->GetGameObject()->AddComponentOfType<UIPlayTween>();
        m_Player->tweenTarget = m_Panel;
        m_Player->Start();
        InteractionTest::AddEntry(m_Player->onFinished.Get(), m_Sink.Get(), "Entry");
    }
    void TearDown() override
    {
        UIPlayTween::current = nullptr;
        PointerScene::TearDown();
    }
    // A resting scale tween from 1 to 2 on the panel.
    Ref<TweenScale> AddGrow(float duration, int32_t group = 0)
    {
        Ref<TweenScale> grow = m_Panel->AddComponentOfType<TweenScale>();
        grow->from = Vector3{1.0f, 1.0f, 1.0f};
        grow->to = Vector3{2.0f, 2.0f, 2.0f};
        grow->duration = duration;
        grow->tweenGroup = group;
        grow->SetEnabled(false);
        return grow;
    }
    // Frames with the panel's tweens stepped and the player's Update after them.
    void Run(float seconds)
    {
        for (float t = 0.0f; t < seconds - 1e-4f; t += 0.05f)
        {
            RunTweens(0.05f, {m_Panel.Get()});
            m_Player->Update();
        }
    }
    int32_t Finishes()
    {
        int32_t count = 0;
        for (const std::string& line : TakeTrace())
            count += line == "Entry(sink)";
        return count;
    }
    Ref<GameObject> m_Panel;
    Ref<GameObject> m_Sink;
    Ref<UIPlayTween> m_Player;
};
}

TEST_F(UIPlayTweenTest, HoverPlaysForwardInAndBackwardOutAndADragOutAfterAHoverInPlaysBackwardOnce)
{
    Ref<TweenScale> grow = AddGrow(0.2f);
    m_Player->trigger = PlayTrigger::Hover;
    Point(400.0f, 300.0f);
    EXPECT_TRUE(grow->GetEnabled());
    EXPECT_EQ(grow->GetDirection(), Forward);
    EXPECT_TRUE(m_Player->isActivated);
    Run(0.3f);
    EXPECT_EQ(Finishes(), 1);
    Point(10.0f, 10.0f);
    EXPECT_EQ(grow->GetDirection(), Reverse);
    EXPECT_FALSE(m_Player->isActivated);
    Run(0.3f);
    EXPECT_NEAR(m_Panel->GetTransform()->GetLocalScale().x, 1.0f, 1e-5f);

    GameObject* own = m_A->GetGameObject().Get();
    SendTo(own, "OnDragOver", own);
    EXPECT_EQ(grow->GetDirection(), Forward);
    SendTo(own, "OnDragOut", own);
    EXPECT_EQ(grow->GetDirection(), Reverse);
    Run(0.3f);
    grow->Play(true);
    SendTo(own, "OnDragOut", own);
    EXPECT_EQ(grow->GetDirection(), Forward);
}

TEST_F(UIPlayTweenTest, AReversedClickPlaysItsGroupBackwardAndTwoTweensFinishOnce)
{
    Ref<TweenScale> fast = AddGrow(0.1f);
    Ref<TweenScale> slow = AddGrow(0.3f);
    Ref<TweenScale> other = AddGrow(0.1f, 1);
    // Both shown at their end, so that playing backward has a way to go.
    fast->SetTweenFactor(1.0f);
    slow->SetTweenFactor(1.0f);
    m_Player->playDirection = Reverse;
    ClickA();
    EXPECT_EQ(fast->GetDirection(), Reverse);
    EXPECT_EQ(slow->GetDirection(), Reverse);
    EXPECT_FALSE(other->GetEnabled());
    EXPECT_EQ(m_Player->activeCount, 2);
    Run(0.15f);
    EXPECT_FALSE(fast->GetEnabled());
    EXPECT_EQ(Finishes(), 0);
    Run(0.3f);
    EXPECT_EQ(Finishes(), 1);
    // The one-shot finish entries are gone: a tween played by hand finishes without the player.
    fast->Play(true);
    Run(0.2f);
    EXPECT_EQ(Finishes(), 0);
}

TEST_F(UIPlayTweenTest, ResetOnPlayRewindsAHalfPlayedTweenToItsStart)
{
    Ref<TweenScale> grow = AddGrow(0.2f);
    grow->SetTweenFactor(0.5f);
    grow->Sample(0.5f, false);
    m_Player->resetOnPlay = true;
    ClickA();
    // The play's first step starts the clock at the start value.
    EXPECT_NEAR(grow->GetTweenFactor(), 0.0f, 1e-5f);
    EXPECT_NEAR(m_Panel->GetTransform()->GetLocalScale().x, 1.0f, 1e-5f);
    Run(0.3f);
    EXPECT_NEAR(m_Panel->GetTransform()->GetLocalScale().x, 2.0f, 1e-5f);
}

TEST_F(UIPlayTweenTest, TheTargetGoesAfterTheRequestedDirectionOrAtOnceWithoutTweens)
{
    m_Player->finishDeactivation = ActiveAnimation::DeactivateAfterForward;
    ClickA();
    EXPECT_FALSE(m_Panel->GetActiveSelf());
    // Inactive targets are skipped unless the player activates them.
    Ref<TweenScale> grow = AddGrow(0.1f);
    m_Player->finishDeactivation = ActiveAnimation::DeactivateAfterReverse;
    ClickA();
    EXPECT_FALSE(grow->GetEnabled());
    m_Player->inactiveTargetMode = ActiveAnimation::ActivateThenPlay;
    ClickA();
    EXPECT_TRUE(m_Panel->GetActiveSelf());
    Run(0.2f);
    EXPECT_TRUE(m_Panel->GetActiveSelf());
    m_Player->Play(false);
    Run(0.05f);
    EXPECT_TRUE(m_Panel->GetActiveSelf());
    Run(0.2f);
    EXPECT_FALSE(m_Panel->GetActiveSelf());
    EXPECT_FALSE(m_Player->tweens);
}

TEST_F(UIPlayTweenTest, AToggleOnTheObjectPlaysItsValue)
{
    Ref<TweenScale> grow = AddGrow(0.1f);
    Ref<UIToggle> toggle = m_A->GetGameObject()->AddComponentOfType<UIToggle>();
    m_Player->trigger = PlayTrigger::ToggledOff;
    m_Player->OnEnable();
    toggle->startsActive = true;
    toggle->Start();
    EXPECT_FALSE(grow->GetEnabled());
    ClickA();
    EXPECT_TRUE(grow->GetEnabled());
    EXPECT_EQ(grow->GetDirection(), Reverse);
    // Unsubscribed while disabled.
    Run(0.2f);
    m_Player->SetEnabled(false);
    m_Player->trigger = PlayTrigger::ToggleChanged;
    m_Player->SetEnabled(true);
    m_Player->SetEnabled(false);
    ClickA();
    EXPECT_FALSE(grow->GetEnabled());
}
