/*
 * Runs legacy animation tests on simulated time. SetUp installs a platform clock that reads one
 * shared double, then a time manager on top of it; AdvanceClockTo moves that double and runs one
 * update, so a test decides how much time passes in a frame. The builders make clips and game
 * objects in code, filling in the data before the clip is awakened or the component attached.
 * TearDown undoes the setup, with the clock going last.
 */
#include "Tests/Runtime/Animation/LegacyAnimationTestSupport.h"

#include <cstdio>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Misc/PlatformClock.h"
#include "Tests/Runtime/Animation/AnimationTestScripts.h"
#include "Tests/Runtime/Misc/TimeManagerTestSupport.h"

double& LegacyAnimationClock()
{
    static double now = 0.0;
    return now;
}

void LegacyAnimationTest::SetUp()
{
    // The value is reset here because the static outlives a single test.
    LegacyAnimationClock() = 100.0;
    SetPlatformClock([] { return LegacyAnimationClock(); });
    m_Time = InstallTimeManagerForTests();
    ASSERT_NE(m_Time, nullptr);
    // The first frame after a reset does not advance; from here the time follows the clock.
    m_Time->Update();
}

void LegacyAnimationTest::TearDown()
{
    AnimationScriptAction() = nullptr;
    AnimationTest::TearDown();
    // The context slot is emptied before the manager is deleted, so it does not keep a pointer to
    // a destroyed object.
    SetManagerInContext(kTimeManagerSlot, nullptr);
    m_Time->CleanupBeforeDestroy();
    Object::DeleteLocked(m_Time);
    SetPlatformClock(nullptr);
}

AnimationClip& LegacyAnimationTest::MakeLegacyClip(const char* name, float start, float stop, const std::vector<float>& eventTimes,
                                                   int32_t wrapMode)
{
    AnimationClip& clip = MakeClip(name);
    clip.m_Legacy = true;
    clip.m_WrapMode = wrapMode;
    FloatCurve& record = clip.m_FloatCurves.emplace_back();
    // The keys at start and stop give the clip its range; the value runs from 0 to 1 between them.
    record.curve.AddKey(Keyframe(start, 0.0f));
    record.curve.AddKey(Keyframe(stop, 1.0f));
    record.attribute = "m_Value";
    for (float time : eventTimes)
    {
        AnimationEvent& event = clip.m_Events.emplace_back();
        event.time = time;
        event.functionName = "Act";
        char text[32];
        // %g drops trailing zeros, so an event at 0.5 carries "0.5" and one at 1.0 carries "1";
        // tests compare against that text.
        std::snprintf(text, sizeof(text), "%g", time);
        event.data = text;
    }
    // Curves, events and wrap mode must be in place before this call, which stands in for loading
    // the clip.
    clip.AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return clip;
}

Animation& LegacyAnimationTest::MakeAnimation(const char* name, const std::vector<AnimationClip*>& clips, bool playAutomatically)
{
    GameObject& gameObject = MakeObject(name);
    AddScript(gameObject, "Rider");
    auto* animation = static_cast<Animation*>(Object::Produce(Animation::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    animation->SetPlayAutomatically(playAutomatically);
    if (!clips.empty())
        animation->SetClip(clips.front());
    for (AnimationClip* clip : clips)
        animation->AddClip(clip);
    gameObject.AddComponentEntry(*animation);
    return *animation;
}

void LegacyAnimationTest::AdvanceClockTo(double seconds)
{
    LegacyAnimationClock() = seconds;
    m_Time->Update();
}
