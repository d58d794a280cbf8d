// The small stock behaviours over frames of 0.02 s: the self-destruct after its time (children
// detached first when asked), the rotator's own and world axes on a tilted object, the frame
// counter's scaled rate (a counter without a GUI text stops itself, a frame without time counts
// nothing), the shader globals set at start and waving on the real clock, and records appended.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "Game/GameNames.h"
#include "Game/StockScripts/ObjectScripts.h"
#include "Game/StockScripts/ScriptRecords.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/ShaderPassContext.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "ScriptingAPI/Core/Time.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/Shader.h"
#include "ScriptingAPI/Text/GUIElement.h"
#include "Tests/Game/StockScripts/VectorExpectations.h"
#include "Tests/Game/World/WorldTestEnvironment.h"
#include "Tests/LogRecorderForTests.h"

namespace
{
using VornaEngine::Vector3;
using stockscripttest::ExpectNear;
namespace Names = GameNames::StockScripts;

class ObjectScriptTest : public WorldTest
{
protected:
    static Vector4f Global(const char* name)
    {
        ShaderPropertySheet& globals = GetGlobalShaderPassContextForScripts().properties;
        const int32_t index = globals.FindIndex(kShaderPropVector, VornaEngine::Shader::PropertyToID(System::String::New(name).Get()));
        return index >= 0 ? globals.GetVector(index) : Vector4f(-1, -1, -1, -1);
    }
    static std::string TextOf(VornaEngine::GUIText& text) { return System::String::ToUTF8(text.GetText().Get()).c_str(); }
};

TEST_F(ObjectScriptTest, TheSelfDestructWaitsItsTimeAndDetachesTheChildrenWhenAsked)
{
    for (bool detach : {false, true})
    {
        VornaEngine::GameObject& parent = MakeObject("Doomed");
        VornaEngine::GameObject& child = MakeObject("Child");
        child.GetTransform()->SetParentWithDefaults(parent.GetTransform().Get());
        TimedSelfDestruct& destruct = *parent.AddComponentOfType<TimedSelfDestruct>();
        destruct.detachChildren = detach;
        // Woken with its default second: 50 frames.
        RunFrames(45);
        ASSERT_TRUE(VornaEngine::Object::OperatorBool(&parent)) << detach;
        RunFrames(10);
        EXPECT_FALSE(VornaEngine::Object::OperatorBool(&parent)) << detach;
        EXPECT_EQ(detach, VornaEngine::Object::OperatorBool(&child)) << "a detached child outlives its parent";
    }
}

TEST_F(ObjectScriptTest, TheRotatorTurnsAboutItsOwnOrTheWorldsAxes)
{
    for (bool selfSpace : {true, false})
    {
        VornaEngine::GameObject& object = MakeObject("Spinner");
        object.GetTransform()->SetEulerAngles(Vector3{90.0f, 0.0f, 0.0f});
        AxisRotator& rotator = *object.AddComponentOfType<AxisRotator>();
        rotator.selfSpace = selfSpace;
        rotator.speedX = 0.0f;
        rotator.speedY = 450.0f;
        // Nine degrees a frame, ten frames: a quarter turn about the chosen up axis.
        RunFrames(10);
        // Tilted 90 degrees about x, its own up is the world's forward: turning about it keeps it
        // there, turning about the world's up swings it to the right.
        ExpectNear(object.GetTransform()->GetUpAxis(), selfSpace ? Vector3{0.0f, 0.0f, 1.0f} : Vector3{1.0f, 0.0f, 0.0f});
        const Vector3 forward = object.GetTransform()->GetForwardAxis();
        if (selfSpace)
            ExpectNear(forward, Vector3{1.0f, 0.0f, 0.0f});
        else
            ExpectNear(forward, Vector3{0.0f, -1.0f, 0.0f});
        VornaEngine::Object::DestroyImmediateDefault(&object);
    }
}

TEST_F(ObjectScriptTest, TheFrameCounterShowsTheScaledRateOverItsInterval)
{
    // A frame first, so that a clock an earlier case moved without a frame does not give the
    // counter's first frame a longer delta.
    RunFrames(1);
    VornaEngine::GameObject& object = MakeObject("Counter");
    VornaEngine::GUIText& text = *object.AddComponentOfType<VornaEngine::GUIText>();
    FrameRateCounter& counter = *object.AddComponentOfType<FrameRateCounter>();
    GetTimeManager().SetTimeScale(0.5f);
    // 50 real frames a second at half speed: each frame's delta is 0.01 and adds 0.5 / 0.01; the
    // interval of 0.5 scaled seconds lasts a real second.
    RunFrames(48);
    EXPECT_EQ("", TextOf(text));
    RunFrames(4);
    EXPECT_EQ("50.0", TextOf(text));

    // A paused frame has no rate: it is not counted, and the text never reads NaN.
    GetTimeManager().SetTimeScale(0.0f);
    RunFrames(60);
    EXPECT_EQ("50.0", TextOf(text));
    EXPECT_TRUE(std::isfinite(counter.accumulated));
}

TEST_F(ObjectScriptTest, AFrameCounterWithoutAGUITextSaysSoAndStops)
{
    VornaEngine::GameObject& object = MakeObject("Counter");
    FrameRateCounter& counter = *object.AddComponentOfType<FrameRateCounter>();
    LogRecorderForTests log;
    RunFrames(30);
    EXPECT_FALSE(counter.GetEnabled());
    EXPECT_EQ(0, counter.frames);
    bool said = false;
    for (const LoggedMessageForTests& entry : log.entries)
        said = said || entry.message == Names::kFrameCounterNeedsText;
    EXPECT_TRUE(said);
}

TEST_F(ObjectScriptTest, TheAnimatorSetsItsGlobalsAndWavesThreeOfThemOnTheRealClock)
{
    VornaEngine::GameObject& object = MakeObject("Animator");
    ShaderGlobalAnimator& animator = *object.AddComponentOfType<ShaderGlobalAnimator>();
    RunFrames(1);
    const Vector4f base = Global(Names::kShaderGlobals[3]);
    EXPECT_FLOAT_EQ(0.73f, base.x);
    EXPECT_FLOAT_EQ(0.85f, base.y);
    RunFrames(3);
    const float t = VornaEngine::Time::GetRealtimeSinceStartup();
    const VornaEngine::Vector4 a = animator.waveA;
    const float waves[3] = {std::sin(t * animator.frequencyA), std::sin((t - animator.phaseB) * animator.frequencyB),
                            std::sin(t * animator.frequencyB)};
    for (int32_t i = 0; i < 3; ++i)
    {
        const Vector4f colour = Global(Names::kShaderGlobals[i]);
        EXPECT_NEAR(a.x * waves[i], colour.x, 1e-4f) << i;
        EXPECT_NEAR(a.z * waves[i], colour.z, 1e-4f) << i;
        EXPECT_FLOAT_EQ(a.w, colour.w) << "the alpha is not scaled";
    }
}

TEST_F(ObjectScriptTest, AddRecordAppendsOneRecordWithItsArguments)
{
    VornaEngine::GameObject& object = MakeObject("Records");
    ObjectRecordList& list = *object.AddComponentOfType<ObjectRecordList>();
    list.AddRecord(&object, true, Vector3{1, 2, 3}, Vector3{4, 5, 6}, Vector3{7, 8, 9});
    list.AddRecord(nullptr, false, Vector3{}, Vector3{}, Vector3{});
    ASSERT_EQ(2, list.records->GetCount());
    const ObjectRecord& first = *list.records->GetItem(0);
    EXPECT_EQ(&object, first.target.Get());
    EXPECT_TRUE(first.flag);
    EXPECT_FLOAT_EQ(8.0f, first.third.y);
    EXPECT_FALSE(list.records->GetItem(1)->flag);
}
}
