/*
 * Connects script calls to native Animation, AnimationClip and AnimationState objects. A binding
 * resolves the script-side self to its native object, converts a name argument to UTF-8, forwards
 * the call, and wraps a returned state or clip for script. The three Register functions at the end
 * pair these functions with the names script uses and pass them to RegisterInternalCall. The one
 * for states also installs GetAnimationStateWrapper, which the bindings here share whenever they
 * return a state.
 */
#include "Runtime/Animation/ScriptBindings/AnimationBindings.h"

#include "Runtime/Animation/Animation.h"
#include "Runtime/Animation/AnimationBindingsClassCache.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

// Null in gives null out, so a lookup that finds no state reaches script as a null reference. The
// check has to come first because the script handle is read from the state itself.
ScriptingObjectPtr GetAnimationStateWrapper(AnimationState* state)
{
    if (state == nullptr)
        return nullptr;
    return GetOrCreateHandleWrapper(state->GetScriptHandle(), AnimationBindingsClassCache::Get().animationState, state);
}

namespace AnimationBindings
{
// Returns the converted text by value. Callers take c_str() of that temporary inside the call
// expression, so the pointer is valid only until the full expression ends; keeping it in a local
// variable would leave it dangling.
core::string AnimationBindingText(ScriptingStringPtr text)
{
    return ICallString::ToUTF8(text);
}

float AnimationClip_get_length(ScriptingObjectPtr self)
{
    return GetNativeObjectOrThrow<AnimationClip>(self)->GetLength();
}

void Animation_Stop(ScriptingObjectPtr self)
{
    GetNativeObjectOrThrow<Animation>(self)->Stop();
}

void Animation_Sample(ScriptingObjectPtr self)
{
    GetNativeObjectOrThrow<Animation>(self)->Sample();
}

bool Animation_get_isPlaying(ScriptingObjectPtr self)
{
    return GetNativeObjectOrThrow<Animation>(self)->IsPlaying();
}

bool Animation_IsPlaying(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    return animation->IsPlaying(AnimationBindingText(name).c_str());
}

bool Animation_Play(ScriptingObjectPtr self, ScriptingStringPtr name, int32_t playMode)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    return animation->Play(AnimationBindingText(name).c_str(), playMode);
}

void Animation_CrossFade(ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t playMode)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    animation->CrossFade(AnimationBindingText(name).c_str(), fadeLength, playMode);
}

// targetWeight comes before fadeLength. Both are floats, so swapping them would still compile.
void Animation_Blend(ScriptingObjectPtr self, ScriptingStringPtr name, float targetWeight, float fadeLength)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    animation->Blend(AnimationBindingText(name).c_str(), targetWeight, fadeLength);
}

// queueMode and playMode are both plain integers, so their order here has to match the native
// call; the compiler cannot catch a swap.
ScriptingObjectPtr Animation_CrossFadeQueued(ScriptingObjectPtr self, ScriptingStringPtr name, float fadeLength, int32_t queueMode,
                                             int32_t playMode)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    return GetAnimationStateWrapper(animation->CrossFadeQueued(AnimationBindingText(name).c_str(), fadeLength, queueMode, playMode));
}

bool Animation_PlayDefaultAnimation(ScriptingObjectPtr self, int32_t playMode)
{
    return GetNativeObjectOrThrow<Animation>(self)->PlayDefaultAnimation(playMode);
}

// A null result is passed on as null, whereas Animation_GetStateAtIndex raises an exception when
// it gets no state.
ScriptingObjectPtr Animation_GetState(ScriptingObjectPtr self, ScriptingStringPtr name)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    return GetAnimationStateWrapper(animation->GetState(AnimationBindingText(name).c_str()));
}

ScriptingObjectPtr Animation_GetStateAtIndex(ScriptingObjectPtr self, int32_t index)
{
    Animation* animation = GetNativeObjectOrThrow<Animation>(self);
    // Checked against the count after the states are built.
    AnimationState* state = animation->GetStateAtIndex(index);
    if (state == nullptr)
        RaiseVornaException("Animation State out of bounds!");
    return GetAnimationStateWrapper(state);
}

int32_t Animation_GetStateCount(ScriptingObjectPtr self)
{
    return GetNativeObjectOrThrow<Animation>(self)->GetStateCount();
}

// States are resolved with GetNativeHandleOrThrow, not the GetNativeObjectOrThrow used for
// Animation and AnimationClip, because their wrappers are made by GetOrCreateHandleWrapper. A new
// state binding has to use the same lookup.
float AnimationState_get_time(ScriptingObjectPtr self)
{
    return static_cast<float>(GetNativeHandleOrThrow<AnimationState>(self)->GetTime());
}

void AnimationState_set_time(ScriptingObjectPtr self, float time)
{
    GetNativeHandleOrThrow<AnimationState>(self)->SetTime(time);
}

// A state whose range ends at 0 answers 0 instead of dividing by zero.
float AnimationState_get_normalizedTime(ScriptingObjectPtr self)
{
    const AnimationState* state = GetNativeHandleOrThrow<AnimationState>(self);
    const double stop = state->GetRangeStop();
    // The division is done in double and only the quotient is narrowed to float. Nothing is
    // clamped or wrapped: time 3 with a range stop of 2 gives 1.5.
    return stop != 0.0 ? static_cast<float>(state->GetTime() / stop) : 0.0f;
}

// The inverse of the getter, also without clamping: with a range stop of 2, 0.25 sets the time to
// 0.5 and 1.5 sets it to 3. With a range stop of 0, any finite input sets the time to 0.
void AnimationState_set_normalizedTime(ScriptingObjectPtr self, float time)
{
    AnimationState* state = GetNativeHandleOrThrow<AnimationState>(self);
    state->SetTime(state->GetRangeStop() * time);
}

float AnimationState_get_speed(ScriptingObjectPtr self)
{
    return GetNativeHandleOrThrow<AnimationState>(self)->GetSpeed();
}

void AnimationState_set_speed(ScriptingObjectPtr self, float speed)
{
    GetNativeHandleOrThrow<AnimationState>(self)->SetSpeed(speed);
}

float AnimationState_get_length(ScriptingObjectPtr self)
{
    // Reports the end of the range, the same value normalizedTime divides by, so a time equal to a
    // non-zero length reads as normalized time 1.
    return GetNativeHandleOrThrow<AnimationState>(self)->GetRangeStop();
}

void AnimationState_set_layer(ScriptingObjectPtr self, int32_t layer)
{
    GetNativeHandleOrThrow<AnimationState>(self)->SetLayer(layer);
}

ScriptingObjectPtr AnimationState_get_clip(ScriptingObjectPtr self)
{
    // A clip goes through the general object wrapper, not the handle wrapper that states use.
    return GetOrCreateScriptingWrapper(GetNativeHandleOrThrow<AnimationState>(self)->GetClip());
}

ScriptingStringPtr AnimationState_get_name(ScriptingObjectPtr self)
{
    return ScriptingStringNew(GetNativeHandleOrThrow<AnimationState>(self)->GetName().c_str());
}
}

namespace AnimationBindings
{
// One script name and the address of its native function. The address is stored untyped, so the
// compiler does not compare the function's signature with the script declaration; a changed
// parameter list must be changed on both sides.
struct AnimationBindingEntry
{
    const char* name;
    const void* function;
};
}

void RegisterAnimationBindings()
{
    using namespace AnimationBindings;
    // The names are lookup keys, not copies of the C++ names: Stop and Sample carry an
    // INTERNAL_CALL_ prefix that the others lack. The array is local to this call, but the string
    // literals and functions it points to last for the whole program.
    const AnimationBindingEntry entries[] = {
        {"VornaEngine.Animation::INTERNAL_CALL_Stop", reinterpret_cast<const void*>(&Animation_Stop)},
        {"VornaEngine.Animation::INTERNAL_CALL_Sample", reinterpret_cast<const void*>(&Animation_Sample)},
        {"VornaEngine.Animation::get_isPlaying", reinterpret_cast<const void*>(&Animation_get_isPlaying)},
        {"VornaEngine.Animation::IsPlaying", reinterpret_cast<const void*>(&Animation_IsPlaying)},
        {"VornaEngine.Animation::Play", reinterpret_cast<const void*>(&Animation_Play)},
        {"VornaEngine.Animation::CrossFade", reinterpret_cast<const void*>(&Animation_CrossFade)},
        {"VornaEngine.Animation::Blend", reinterpret_cast<const void*>(&Animation_Blend)},
        {"VornaEngine.Animation::CrossFadeQueued", reinterpret_cast<const void*>(&Animation_CrossFadeQueued)},
        {"VornaEngine.Animation::PlayDefaultAnimation", reinterpret_cast<const void*>(&Animation_PlayDefaultAnimation)},
        {"VornaEngine.Animation::GetState", reinterpret_cast<const void*>(&Animation_GetState)},
        {"VornaEngine.Animation::GetStateAtIndex", reinterpret_cast<const void*>(&Animation_GetStateAtIndex)},
        {"VornaEngine.Animation::GetStateCount", reinterpret_cast<const void*>(&Animation_GetStateCount)},
    };
    for (const AnimationBindingEntry& entry : entries)
        RegisterInternalCall(entry.name, entry.function);
}

void RegisterAnimationClipBindings()
{
    using namespace AnimationBindings;
    const AnimationBindingEntry entries[] = {
        {"VornaEngine.AnimationClip::get_length", reinterpret_cast<const void*>(&AnimationClip_get_length)},
    };
    for (const AnimationBindingEntry& entry : entries)
        RegisterInternalCall(entry.name, entry.function);
}

void RegisterAnimationStateBindings()
{
    using namespace AnimationBindings;
    // Access is uneven here: length, clip and name have only a getter, layer has only a setter.
    const AnimationBindingEntry entries[] = {
        {"VornaEngine.AnimationState::get_time", reinterpret_cast<const void*>(&AnimationState_get_time)},
        {"VornaEngine.AnimationState::set_time", reinterpret_cast<const void*>(&AnimationState_set_time)},
        {"VornaEngine.AnimationState::get_normalizedTime", reinterpret_cast<const void*>(&AnimationState_get_normalizedTime)},
        {"VornaEngine.AnimationState::set_normalizedTime", reinterpret_cast<const void*>(&AnimationState_set_normalizedTime)},
        {"VornaEngine.AnimationState::get_speed", reinterpret_cast<const void*>(&AnimationState_get_speed)},
        {"VornaEngine.AnimationState::set_speed", reinterpret_cast<const void*>(&AnimationState_set_speed)},
        {"VornaEngine.AnimationState::get_length", reinterpret_cast<const void*>(&AnimationState_get_length)},
        {"VornaEngine.AnimationState::set_layer", reinterpret_cast<const void*>(&AnimationState_set_layer)},
        {"VornaEngine.AnimationState::get_clip", reinterpret_cast<const void*>(&AnimationState_get_clip)},
        {"VornaEngine.AnimationState::get_name", reinterpret_cast<const void*>(&AnimationState_get_name)},
    };
    for (const AnimationBindingEntry& entry : entries)
        RegisterInternalCall(entry.name, entry.function);
    // Hands over the wrapper function itself, so code that calls it through this hook gets state
    // wrappers built the same way as those the bindings return.
    SetAnimationStateWrapperGetter(&GetAnimationStateWrapper);
}

