/*
 * Forwards the legacy animation player's methods to the engine's internal calls and describes the
 * class to the managed runtime. A wrapper holds its call in a function-local static, set up on
 * first use and shared by all Animation objects, and passes this as the first argument. The
 * enumerator has no call of its own: it walks the states through GetStateCount and
 * GetStateAtIndex. The tables at the end give the C++ methods their managed names, and the inline
 * overloads from the header join their full versions there.
 */
#include "ScriptingAPI/Animation/Animation.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"

namespace VornaEngine
{
void Animation::Stop()
{
    // The signature text selects the engine function and the template argument fixes how it is
    // called, so the two must change together. Here the object is part of the managed parameter
    // list.
    static Managed::InternalCall<void(Animation*)> s_Call("VornaEngine.Animation::INTERNAL_CALL_Stop(VornaEngine.Animation)");
    s_Call(this);
}

void Animation::Sample()
{
    static Managed::InternalCall<void(Animation*)> s_Call("VornaEngine.Animation::INTERNAL_CALL_Sample(VornaEngine.Animation)");
    s_Call(this);
}

bool Animation::GetIsPlaying()
{
    // In this form the signature leaves the object out, as for an instance method, yet the native
    // call still takes it first.
    static Managed::InternalCall<bool(Animation*)> s_Call("VornaEngine.Animation::get_isPlaying()");
    return s_Call(this);
}

bool Animation::IsPlaying(System::String* name)
{
    static Managed::InternalCall<bool(Animation*, System::String*)> s_Call("VornaEngine.Animation::IsPlaying(System.String)");
    return s_Call(this, name);
}

bool Animation::Play(System::String* name, int32_t playMode)
{
    // The managed signature names the enum type, while the native side passes its underlying
    // int32_t; the same holds for the other mode arguments.
    static Managed::InternalCall<bool(Animation*, System::String*, int32_t)> s_Call(
        "VornaEngine.Animation::Play(System.String,VornaEngine.PlayMode)");
    return s_Call(this, name, playMode);
}

bool Animation::PlayDefaultAnimation(int32_t playMode)
{
    static Managed::InternalCall<bool(Animation*, int32_t)> s_Call("VornaEngine.Animation::PlayDefaultAnimation(VornaEngine.PlayMode)");
    return s_Call(this, playMode);
}

void Animation::CrossFade(System::String* name, float fadeLength, int32_t playMode)
{
    static Managed::InternalCall<void(Animation*, System::String*, float, int32_t)> s_Call(
        "VornaEngine.Animation::CrossFade(System.String,System.Single,VornaEngine.PlayMode)");
    s_Call(this, name, fadeLength, playMode);
}

void Animation::Blend(System::String* name, float targetWeight, float fadeLength)
{
    static Managed::InternalCall<void(Animation*, System::String*, float, float)> s_Call(
        "VornaEngine.Animation::Blend(System.String,System.Single,System.Single)");
    s_Call(this, name, targetWeight, fadeLength);
}

Managed::Ref<AnimationState> Animation::CrossFadeQueued(System::String* name, float fadeLength, int32_t queueMode, int32_t playMode)
{
    static Managed::InternalCall<AnimationState*(Animation*, System::String*, float, int32_t, int32_t)> s_Call(
        "VornaEngine.Animation::CrossFadeQueued(System.String,System.Single,VornaEngine.QueueMode,VornaEngine.PlayMode)");
    return s_Call(this, name, fadeLength, queueMode, playMode);
}

Managed::Ref<AnimationState> Animation::GetState(System::String* name)
{
    // Registered below as get_Item, the managed indexer's getter, so a script's lookup by name
    // ends here.
    static Managed::InternalCall<AnimationState*(Animation*, System::String*)> s_Call("VornaEngine.Animation::GetState(System.String)");
    return s_Call(this, name);
}

Managed::Ref<AnimationState> Animation::GetStateAtIndex(int32_t index)
{
    static Managed::InternalCall<AnimationState*(Animation*, int32_t)> s_Call("VornaEngine.Animation::GetStateAtIndex(System.Int32)");
    return s_Call(this, index);
}

int32_t Animation::GetStateCount()
{
    static Managed::InternalCall<int32_t(Animation*)> s_Call("VornaEngine.Animation::GetStateCount()");
    return s_Call(this);
}

Managed::Ref<Animation::Enumerator> Animation::CreateEnumerator()
{
    Managed::Ref<Enumerator> enumerator = Managed::New<Enumerator>();
    // Construct has to run before the enumerator is used: it supplies the animation to walk and
    // the start index, which has no initializer in the class.
    enumerator->Construct(this);
    return enumerator;
}

void Animation::Enumerator::Construct(Animation* outer)
{
    m_Outer = outer;
    // One before the first state, because MoveNext advances before it tests.
    m_CurrentIndex = -1;
}

bool Animation::Enumerator::MoveNext()
{
    // With two states the index goes to 0 and 1 with true, then to 2 with false. The count is
    // asked for at each step, so states added or removed during the walk shift where it ends.
    ++m_CurrentIndex;
    return m_CurrentIndex < m_Outer->GetStateCount();
}

Managed::Ref<System::Object> Animation::Enumerator::GetCurrent()
{
    // Valid only after a MoveNext that returned true; before the first one the index is -1, and
    // past the end it equals the count or more, both out of bounds for GetStateAtIndex.
    return m_Outer->GetStateAtIndex(m_CurrentIndex);
}
}

VORNA_CLASS_BEGIN(VornaEngine::Animation, "VornaEngine", "Animation", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_IMPLEMENTS(System::Collections::IEnumerable);
    VORNA_METHOD(Stop);
    VORNA_METHOD(Sample);
    VORNA_NAMED_METHOD("get_isPlaying", GetIsPlaying);
    VORNA_METHOD(IsPlaying);
    VORNA_METHOD(Play);
    // Managed overloads share one name, while each entry needs its own C++ method: this one takes
    // only a clip name and fills in the default play mode.
    VORNA_NAMED_METHOD("Play", PlayNamed);
    VORNA_METHOD(PlayDefaultAnimation);
    // Both PlayDefaultClip entries lead to PlayDefaultAnimation, which is also registered under
    // its own name.
    VORNA_NAMED_METHOD("PlayDefaultClip", PlayDefault);
    VORNA_NAMED_METHOD("PlayDefaultClip", PlayDefaultWithMode);
    VORNA_METHOD(CrossFade);
    // The shorter forms supply the 0.3 fade length, the same-layer play mode, or both, then call
    // the full CrossFade.
    VORNA_NAMED_METHOD("CrossFade", CrossFadeNamed);
    VORNA_NAMED_METHOD("CrossFade", CrossFadeNamedWithLength);
    VORNA_METHOD(Blend);
    VORNA_METHOD(CrossFadeQueued);
    VORNA_NAMED_METHOD("CrossFadeQueued", CrossFadeQueuedWithMode);
    VORNA_NAMED_METHOD("get_Item", GetState);
    VORNA_METHOD(GetStateAtIndex);
    VORNA_METHOD(GetStateCount);
    // Supplies the method that IEnumerable asks for, so scripts can use foreach on an Animation.
    VORNA_NAMED_METHOD("GetEnumerator", CreateEnumerator);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(VornaEngine::Animation::Enumerator, "VornaEngine", "Enumerator", VornaEngine::GetEngineAssembly, Managed::kClassSealed)
    VORNA_NESTED_IN(VornaEngine::Animation);
    VORNA_IMPLEMENTS(System::Collections::IEnumerator);
    // The managed field names differ from the C++ members, so a renamed member needs a change here
    // but keeps its managed name.
    VORNA_NAMED_FIELD("outer", m_Outer);
    VORNA_NAMED_FIELD("currentIndex", m_CurrentIndex);
    VORNA_METHOD(MoveNext);
    VORNA_NAMED_METHOD("get_Current", GetCurrent);
    VORNA_METHOD(Reset);
VORNA_CLASS_END
