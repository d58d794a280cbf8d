// VornaEngine.Animation: the legacy animation player as scripts use it — play, cross-fade,
// blend, queue and stop clips by name, and walk or look up its states.
#pragma once

#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
// VornaEngine.PlayMode: what a new clip stops.
enum PlayMode : int32_t
{
    kPlayModeStopSameLayer = 0,
    kPlayModeStopAllLayers = 4,
};

// VornaEngine.QueueMode: when a queued clip starts.
enum QueueMode : int32_t
{
    kQueueModeCompleteOthers = 0,
    kQueueModeStartAtOnce = 2,
};

class Animation : public Behaviour
{
    VORNA_CLASS(Animation, Behaviour)
public:
    class Enumerator;

    void Stop();
    void Sample();
    bool GetIsPlaying();
    bool IsPlaying(System::String* name);
    bool Play(System::String* name, int32_t playMode);
    bool PlayDefaultAnimation(int32_t playMode);
    void CrossFade(System::String* name, float fadeLength, int32_t playMode);
    void Blend(System::String* name, float targetWeight, float fadeLength);
    Managed::Ref<AnimationState> CrossFadeQueued(System::String* name, float fadeLength, int32_t queueMode, int32_t playMode);
    // The state of that name (the indexer), or null.
    Managed::Ref<AnimationState> GetState(System::String* name);
    // Raises VornaException "Animation State out of bounds!" outside [0, GetStateCount()).
    Managed::Ref<AnimationState> GetStateAtIndex(int32_t index);
    int32_t GetStateCount();

    // The managed defaults.
    bool PlayDefault() { return PlayDefaultAnimation(kPlayModeStopSameLayer); }
    bool PlayDefaultWithMode(int32_t playMode) { return PlayDefaultAnimation(playMode); }
    bool PlayNamed(System::String* name) { return Play(name, kPlayModeStopSameLayer); }
    void CrossFadeNamed(System::String* name) { CrossFade(name, kDefaultFadeLength, kPlayModeStopSameLayer); }
    void CrossFadeNamedWithLength(System::String* name, float fadeLength) { CrossFade(name, fadeLength, kPlayModeStopSameLayer); }
    Managed::Ref<AnimationState> CrossFadeQueuedWithMode(System::String* name, float fadeLength, int32_t queueMode)
    {
        return CrossFadeQueued(name, fadeLength, queueMode, kPlayModeStopSameLayer);
    }
    static constexpr float kDefaultFadeLength = 0.3f;
    Managed::Ref<Enumerator> CreateEnumerator();
};

// Steps through the states by index, reading the count anew at each step.
class Animation::Enumerator final : public System::Object
{
    VORNA_CLASS(Enumerator, System::Object)
public:
    void Construct(Animation* outer);
    bool MoveNext();
    Managed::Ref<System::Object> GetCurrent();
    void Reset() { m_CurrentIndex = -1; }

private:
    Managed::Ref<Animation> m_Outer;
    int32_t m_CurrentIndex;
};
}
