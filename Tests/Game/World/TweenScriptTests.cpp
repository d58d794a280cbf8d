// The scene scripts over the tween kit, on scripted time (the kit ticked directly): the looping
// slide's loop counts and the demonstration mover's two swings.
#include "Game/World/Movers/DemoMover.h"
#include "Game/World/Movers/LoopingSlide.h"
#include "Platform/Tween/TweenKit.h"
#include "ScriptingAPI/Core/Transform.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using VornaEngine::Vector3;

// Tween state lives in the kit's statics, not in the fixture, so each case starts from whatever
// the last teardown left there. The cases move the kit only through Tick, never through the player
// loop, which makes every position depend on the tick lengths alone.
class TweenScriptTest : public WorldTest
{
protected:
    void TearDown() override
    {
        // The tweens are killed while their targets still exist, since the base teardown destroys
        // the objects. Init then sets the kit's options again, because DemoMover's Start changes
        // them and they outlast the case.
        TweenKit::KillAll();
        TweenKit::Tick(0.0f);
        TweenKit::Init(false, true, TweenKit::kLogDefault);
        WorldTest::TearDown();
    }
    // Steps of dt seconds; the first only takes the start values.
    static void Ticks(int count, float dt)
    {
        // Ticks of 0.25 and 0.5 are exact in binary, so four quarters make exactly one second and
        // a loop boundary is hit without rounding drift.
        for (int i = 0; i < count; ++i)
            TweenKit::Tick(dt);
    }
    LoopingSlide& MakeSlide(int32_t loops)
    {
        VornaEngine::GameObject& object = MakeObject("Slide");
        // Y and Z get values of their own, so a slide that touched anything but X would show in
        // the full vector checks.
        object.GetTransform()->SetLocalPosition(Vector3{1.0f, 2.0f, 3.0f});
        LoopingSlide& slide = *object.AddComponentOfType<LoopingSlide>();
        slide.endX = 5.0f;
        slide.duration = 1.0f;
        slide.loops = loops;
        return slide;
    }
};

void ExpectNear(const Vector3& expected, const Vector3& actual, const char* what)
{
    EXPECT_NEAR(expected.x, actual.x, 1e-4f) << what;
    EXPECT_NEAR(expected.y, actual.y, 1e-4f) << what;
    EXPECT_NEAR(expected.z, actual.z, 1e-4f) << what;
}
}

TEST_F(TweenScriptTest, ASlideWithNoLoopsPlaysOnceAndStopsAtItsEnd)
{
    LoopingSlide& slide = MakeSlide(0);
    slide.Start();
    // The start values are taken at time zero, so the next four quarters cover the whole duration
    // of 1.
    TweenKit::Tick(0.0f);
    Ticks(4, 0.25f);
    ExpectNear(Vector3{5.0f, 2.0f, 3.0f}, slide.GetTransform()->GetLocalPosition(), "at the end of the one play");
    EXPECT_EQ(0, TweenKit::TotalPlayingTweens());
    // Half a second past the end, a restarted slide would stand somewhere below 5.
    Ticks(2, 0.25f);
    EXPECT_NEAR(5.0f, slide.GetTransform()->GetLocalPosition().x, 1e-4f) << "no second play";
}

TEST_F(TweenScriptTest, ASlideBelowMinusOneLoopsRestartFromTheStartForever)
{
    // Any count below -1 has to act as endless; -5 must not be taken for a finite number.
    LoopingSlide& slide = MakeSlide(-5);
    slide.Start();
    TweenKit::Tick(0.0f);
    for (int loop = 0; loop < 12; ++loop)
    {
        Ticks(4, 0.25f);
        EXPECT_EQ(1, TweenKit::TotalPlayingTweens()) << "loop " << loop;
        // Exactly on the boundary the slide already reads 1, the start of the next play, and not
        // 5, the end of the last one.
        EXPECT_NEAR(1.0f, slide.GetTransform()->GetLocalPosition().x, 1e-4f) << "back at the start after loop " << loop;
    }
    // The comma operator ticks first and reads the position afterwards. Only the bounds are
    // checked, so the case holds for whatever easing the slide uses.
    const float quarter = (TweenKit::Tick(0.25f), slide.GetTransform()->GetLocalPosition().x);
    EXPECT_GT(quarter, 1.0f);
    EXPECT_LT(quarter, 5.0f);
}

TEST_F(TweenScriptTest, ASlideOfTwoLoopsPlaysTwiceThenStops)
{
    LoopingSlide& slide = MakeSlide(2);
    slide.Start();
    TweenKit::Tick(0.0f);
    Ticks(4, 0.25f);
    EXPECT_EQ(1, TweenKit::TotalPlayingTweens()) << "the second play has begun";
    Ticks(4, 0.25f);
    EXPECT_EQ(0, TweenKit::TotalPlayingTweens());
    // The final play has no restart after it, so at two seconds X rests at 5, whereas after one
    // second it was back at the start.
    EXPECT_NEAR(5.0f, slide.GetTransform()->GetLocalPosition().x, 1e-4f);
}

TEST_F(TweenScriptTest, TheDemoMoverSwingsBothObjectsOutAndBackEndlessly)
{
    VornaEngine::GameObject& a = MakeObject("MovedA");
    VornaEngine::GameObject& b = MakeObject("MovedB");
    // The two objects start at different places but share the offset (-2, 2, 0): A goes from (1,
    // 0, 0) to (-1, 2, 0) and B from (0, 1, 4) to (-2, 3, 4).
    a.GetTransform()->SetPosition(Vector3{1.0f, 0.0f, 0.0f});
    b.GetTransform()->SetPosition(Vector3{0.0f, 1.0f, 4.0f});
    DemoMover& mover = *MakeObject("Demo").AddComponentOfType<DemoMover>();
    mover.movedA = a.GetTransform();
    mover.movedB = b.GetTransform();
    mover.Start();
    EXPECT_FALSE(TweenKit::s_Recycle);
    EXPECT_TRUE(TweenKit::s_SafeMode);
    EXPECT_EQ(2, TweenKit::s_LogBehaviour);
    EXPECT_EQ(2, TweenKit::TotalPlayingTweens());

    TweenKit::Tick(0.0f);
    for (int swing = 0; swing < 3; ++swing)
    {
        // One swing takes two seconds: 2 x 0.5 out, then 0.25 + 3 x 0.25 back. Three rounds show
        // that the return lands on the start each time and nothing creeps.
        Ticks(2, 0.5f);
        ExpectNear(Vector3{-1.0f, 2.0f, 0.0f}, a.GetTransform()->GetPosition(), "A out");
        ExpectNear(Vector3{-2.0f, 3.0f, 4.0f}, b.GetTransform()->GetPosition(), "B out");
        TweenKit::Tick(0.25f);
        const Vector3 aOffset = a.GetTransform()->GetPosition() - Vector3{1.0f, 0.0f, 0.0f};
        const Vector3 bOffset = b.GetTransform()->GetPosition() - Vector3{0.0f, 1.0f, 4.0f};
        ExpectNear(aOffset, bOffset, "both swings move alike");
        EXPECT_GT(aOffset.y, 0.0f);
        EXPECT_LT(aOffset.y, 2.0f);
        Ticks(3, 0.25f);
        ExpectNear(Vector3{1.0f, 0.0f, 0.0f}, a.GetTransform()->GetPosition(), "A back");
        ExpectNear(Vector3{0.0f, 1.0f, 4.0f}, b.GetTransform()->GetPosition(), "B back");
    }
    EXPECT_EQ(2, TweenKit::TotalPlayingTweens());
}

TEST_F(TweenScriptTest, DestroyingTheSecondObjectDropsItsTweenQuietly)
{
    VornaEngine::GameObject& a = MakeObject("MovedA");
    // B is built by hand and stays out of the fixture's object list, because the case destroys it
    // itself in mid-swing.
    Managed::Ref<VornaEngine::GameObject> b = Managed::New<VornaEngine::GameObject>();
    b->ConstructNamed(System::String::New("MovedB").Get());
    DemoMover& mover = *MakeObject("Demo").AddComponentOfType<DemoMover>();
    mover.movedA = a.GetTransform();
    mover.movedB = b->GetTransform();
    mover.Start();
    TweenKit::Tick(0.25f);
    VornaEngine::Object::DestroyImmediateDefault(b.Get());
    // This tick meets a tween whose target is gone. It must drop that tween without throwing,
    // taking the count from two to one.
    TweenKit::Tick(0.25f);
    EXPECT_EQ(1, TweenKit::TotalPlayingTweens()) << "only A's swing runs on";
}
