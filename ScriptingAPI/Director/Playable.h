// VornaEngine.Experimental.Director: the scripts' handles of engine playable nodes. Playable is
// the handle itself (the node and the version it was issued with; 0 for a default value);
// GenericMixerPlayable, AnimationPlayable and AnimatorControllerPlayable wrap one. Every call goes
// to the engine's checked internal calls; the managed side adds the input-index checks and the
// animation playables' input-list management. Playables holds the static forms.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

namespace System
{
class Array;
class Type;
}

namespace VornaEngine
{
namespace Experimental
{
namespace Director
{
enum PlayState : int32_t
{
    kPlayStatePaused = 0,
    kPlayStatePlaying = 1,
};

struct Playable
{
    intptr_t node;
    int32_t version;

    bool IsValid() const;
    void Destroy() const;
    int32_t GetInputCount() const;
    int32_t GetOutputCount() const;
    PlayState GetPlayState() const;
    void SetPlayState(PlayState state) const;
    double GetTime() const;
    void SetTime(double time) const;
    double GetDuration() const;
    void SetDuration(double duration) const;
    Playable GetInput(int32_t index) const;
    Playable GetOutput(int32_t index) const;
    // One input read per port.
    Managed::Ref<System::Array> GetInputs() const;
    float GetInputWeight(int32_t index) const;
    bool SetInputWeight(int32_t index, float weight) const;
    // True for an input index (and for -1 when accepted); IndexOutOfRangeException otherwise.
    bool ValidateInputIndex(int32_t index, bool acceptMinusOne) const;
    static bool Connect(Playable source, Playable target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void Disconnect(Playable target, int32_t inputPort);

    // The low 32 bits of the node XOR the version.
    int32_t HashValue() const;
    // True only for another Playable of the same node and version.
    bool EqualsObject(System::Object* other) const;
    bool SameHandle(const Playable& other) const { return node == other.node && version == other.version; }
};

struct GenericMixerPlayable
{
    Playable handle;

    static GenericMixerPlayable Create();
    void Destroy() const { handle.Destroy(); }
    Playable GetHandle() const { return handle; }
    static Playable ToPlayable(GenericMixerPlayable mixer) { return mixer.handle; }
};

struct AnimationPlayable
{
    Playable handle;

    // The new input's index; InvalidOperationException when the connection is refused.
    int32_t AppendInput(Playable source) const;
    bool ReplaceInput(Playable source, int32_t index) const;
    // The sources (any IEnumerable of Playable) take ports 0, 1 … at weight 1; ports past them are
    // left empty at weight 0.
    bool ReplaceAllInputs(System::Object* sources) const;
    // The port stays: the input count does not shrink.
    bool DisconnectInputAt(int32_t index) const;
    bool DisconnectAllInputs() const;
    int32_t GetInputCount() const { return handle.GetInputCount(); }
    Playable GetInput(int32_t index) const { return handle.GetInput(index); }
    bool IsValid() const { return handle.IsValid(); }
    int32_t HashValue() const { return handle.HashValue(); }
    bool EqualsObject(System::Object* other) const;
    static Playable ToPlayable(AnimationPlayable playable) { return playable.handle; }

    static int32_t AppendInputOf(AnimationPlayable playable, Playable source) { return playable.AppendInput(source); }
    static bool ReplaceInputOf(AnimationPlayable playable, Playable source, int32_t index) { return playable.ReplaceInput(source, index); }
    static bool ReplaceAllInputsOf(AnimationPlayable playable, System::Object* sources) { return playable.ReplaceAllInputs(sources); }
    static bool DisconnectInputAtOf(AnimationPlayable playable, int32_t index) { return playable.DisconnectInputAt(index); }
    static bool DisconnectAllInputsOf(AnimationPlayable playable) { return playable.DisconnectAllInputs(); }
};

struct AnimatorControllerPlayable
{
    Playable handle;

    int32_t HashValue() const { return handle.HashValue(); }
    bool EqualsObject(System::Object* other) const;
    static Playable ToPlayable(AnimatorControllerPlayable playable) { return playable.handle; }
};

// The static forms: each takes the handle by value and the calling wrapper's run-time type,
// which is passed along and not used.
class Playables : public System::Object
{
    VORNA_CLASS(Playables, System::Object)
public:
    static Managed::Ref<System::Object> CastTo(System::Type* type, intptr_t node, int32_t version);
    static void InternalDestroy(Playable& playable);
    static bool ConnectInternal(Playable& source, Playable& target, int32_t sourceOutputPort, int32_t targetInputPort);
    static void DisconnectInternal(Playable& target, int32_t inputPort);

    static bool IsValid(Playable playable, System::Type*) { return playable.IsValid(); }
    static int32_t GetInputCount(Playable playable, System::Type*) { return playable.GetInputCount(); }
    static int32_t GetOutputCount(Playable playable, System::Type*) { return playable.GetOutputCount(); }
    static PlayState GetPlayState(Playable playable, System::Type*) { return playable.GetPlayState(); }
    static void SetPlayState(Playable playable, PlayState state, System::Type*) { playable.SetPlayState(state); }
    static double GetTime(Playable playable, System::Type*) { return playable.GetTime(); }
    static void SetTime(Playable playable, double time, System::Type*) { playable.SetTime(time); }
    static double GetDuration(Playable playable, System::Type*) { return playable.GetDuration(); }
    static void SetDuration(Playable playable, double duration, System::Type*) { playable.SetDuration(duration); }
    static Playable GetInput(Playable playable, int32_t index, System::Type*) { return playable.GetInput(index); }
    static Playable GetOutput(Playable playable, int32_t index, System::Type*) { return playable.GetOutput(index); }
    static float GetInputWeight(Playable playable, int32_t index, System::Type*) { return playable.GetInputWeight(index); }
    static bool SetInputWeight(Playable playable, int32_t index, float weight, System::Type*) { return playable.SetInputWeight(index, weight); }
    static bool ValidateInputIndex(Playable playable, int32_t index, bool acceptMinusOne, System::Type*)
    {
        return playable.ValidateInputIndex(index, acceptMinusOne);
    }
    static bool Equals(Playable playable, System::Object* other) { return other != nullptr && playable.EqualsObject(other); }
};

// The base of script playables.
class ScriptPlayable : public System::Object
{
    VORNA_CLASS(ScriptPlayable, System::Object)
public:
    void Construct() {}
};
}
}
}

VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::PlayState)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::Playable)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::GenericMixerPlayable)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::AnimationPlayable)
VORNA_DECLARE_VALUE_TYPE(VornaEngine::Experimental::Director::AnimatorControllerPlayable)
