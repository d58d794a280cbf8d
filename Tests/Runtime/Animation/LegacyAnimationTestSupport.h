// What the legacy player's tests share: a time manager on a clock the test sets, clips with
// a range and events, and game objects with an Animation component and the rider script.
#pragma once

#include <string>
#include <vector>

#include "Runtime/Animation/Animation.h"
#include "Runtime/Misc/TimeManager.h"
#include "Tests/Runtime/Animation/AnimationTestSupport.h"

class LegacyAnimationTest : public AnimationTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A legacy clip whose range is [start, stop] (a float curve keyed at both ends), with an
    // event calling Rider.Act with its time as text at each given time.
    AnimationClip& MakeLegacyClip(const char* name, float start, float stop, const std::vector<float>& eventTimes = {},
                                  int32_t wrapMode = 0);
    // A game object holding the rider script and an Animation with the clips (not yet awake
    // as loaded: autoplay stays off unless asked).
    Animation& MakeAnimation(const char* name, const std::vector<AnimationClip*>& clips, bool playAutomatically = false);
    // Sets the clock and runs one frame of the time manager.
    void AdvanceClockTo(double seconds);

    TimeManager* m_Time = nullptr;
};

// The clock the test's time manager reads.
double& LegacyAnimationClock();
