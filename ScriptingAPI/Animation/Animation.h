// VornaEngine.Animation: the legacy animation player as scripts use it — play, cross-fade,
// blend, queue and stop clips by name, and walk or look up its states. Play modes: 0 stops
// the same layer, 4 stops all; queue modes: 0 waits for the others to complete.
#pragma once

#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "ScriptingAPI/Animation/AnimationState.h"
#include "ScriptingAPI/Core/Behaviour.h"

namespace VornaEngine
{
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
    bool PlayDefault() { return PlayDefaultAnimation(0); }
    bool PlayDefaultWithMode(int32_t playMode) { return PlayDefaultAnimation(playMode); }
    bool PlayNamed(System::String* name) { return Play(name, 0); }
    void CrossFadeNamed(System::String* name) { CrossFade(name, 0.3f, 0); }
    void CrossFadeNamedWithLength(System::String* name, float fadeLength) { CrossFade(name, fadeLength, 0); }
    Managed::Ref<AnimationState> CrossFadeQueuedWithMode(System::String* name, float fadeLength, int32_t queueMode)
    {
        return CrossFadeQueued(name, fadeLength, queueMode, 0);
    }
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
