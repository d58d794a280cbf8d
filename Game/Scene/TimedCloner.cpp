/*
 * Makes copies of a prefab one at a time over a duration. Start derives the interval, allocates
 * one slot per copy and spawns the first; Update then counts timer down and calls SpawnNext, which
 * clones, records and configures a copy. The index next ties these together: it is the slot to
 * fill as well as the number of copies made, and spawning ends when it reaches cloneCount.
 */
#include "Game/Scene/TimedCloner.h"

#include "Game/GameClasses.h"
#include "Game/GameRequire.h"
#include "Game/Scene/AnimationSpeedRandomizer.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedCast.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Time.h"

using gamerequire::Require;

void TimedCloner::Construct()
{
    cloneCount = 10;
    duration = 3.0f;
    // A placeholder, since Start replaces it with a value derived from duration and cloneCount.
    interval = 1.0f;
    speed = 1.0f;
}

void TimedCloner::Start()
{
    // The defaults give 3 / 10 = 0.3 s, so copies are due at 0, 0.3 and so on up to 2.7, the last
    // one an interval before the duration ends.
    interval = duration / static_cast<float>(cloneCount);
    spawned = System::Array::New(AnimationSpeedRandomizer::StaticClass(), cloneCount);
    SpawnNext();
}

void TimedCloner::SpawnNext()
{
    if (next < cloneCount)
    {
        Managed::Ref<VornaEngine::GameObject> copy = Managed::Cast<VornaEngine::GameObject>(VornaEngine::Object::CloneChecked(prefab.Get()).Get());
        // The prefab must carry this component, because Configure works on it.
        Managed::Ref<AnimationSpeedRandomizer> randomizer = Require(copy).GetComponent<AnimationSpeedRandomizer>();
        spawned->SetRef(next, randomizer.Get());
        Configure(randomizer.Get());
    }
    ++next;
    // Restarts from the full interval and drops any overshoot, so after a long frame the remaining
    // copies come later instead of in a burst.
    timer = interval;
}

void TimedCloner::Update()
{
    if (next >= cloneCount)
        return;
    // Tested before the subtraction, so the current frame's time already counts toward the next
    // copy.
    if (timer <= 0.0f)
        SpawnNext();
    timer -= VornaEngine::Time::GetDeltaTime();
}

void TimedCloner::Configure(AnimationSpeedRandomizer* copy)
{
    AnimationSpeedRandomizer& target = Require(copy);
    target.offsetRange = offsetRange;
    target.referenceA = referenceA;
    target.referenceB = referenceB;
    target.pairA = pair;
    target.pairB = pair;
    target.valueA = valueA;
    target.valueB = valueB;
    target.wideValue = wideValue;
    target.speed = speed;
    // Comes last so that it runs with the settings copied above, not with the prefab's own.
    target.RandomOffset();
}

VORNA_CLASS_BEGIN(TimedCloner, "", "TimedCloner", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(prefab).Public();
    VORNA_FIELD(spawned);
    VORNA_FIELD(cloneCount).Public();
    VORNA_FIELD(duration).Public();
    VORNA_FIELD(interval);
    VORNA_FIELD(timer);
    VORNA_FIELD(next);
    VORNA_FIELD(offsetRange).Public();
    VORNA_FIELD(referenceA).Public();
    VORNA_FIELD(referenceB).Public();
    VORNA_FIELD(pair).Public();
    VORNA_FIELD(valueA).Public();
    VORNA_FIELD(valueB).Public();
    VORNA_FIELD(wideValue).Public();
    VORNA_FIELD(speed).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(Start);
    VORNA_METHOD(Update);
    VORNA_METHOD(SpawnNext);
    VORNA_METHOD(Configure);
VORNA_CLASS_END
