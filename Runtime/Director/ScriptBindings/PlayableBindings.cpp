// A script's playable value crosses by reference with the layout of the engine's handle (the
// record, then the version). Every call but IsValidInternal and CastToInternal checks the
// handle first and raises the director's exceptions for a default, null or stale one. What a
// playable's locks refuse is logged as an error with an empty file name, not raised.
#include "Runtime/Director/ScriptBindings/PlayableBindings.h"

#include "Runtime/Director/DirectorManager.h"
#include "Runtime/Director/Playable.h"
#include "Runtime/Director/PlayableHandleChecks.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"

namespace PlayableBindings
{
namespace
{
// What the engine hands out for a port with nothing connected: no record, the on-demand version.
constexpr PlayableHandle kNullHandle{nullptr, kPlayableHandleVersionOnDemand};

// Only logs and comes back, so a caller has to return by itself to leave the playable unchanged.
void LogRefusal(const char* message)
{
    LogMessage(message, 0, "", 0, kLogModeError);
}

// An unconnected port and one holding the marker look the same to scripts. The marker is no real
// address, so GetHandle must not be called on it. The null handle's version is not 0, so passing
// it back in is reported as null and not as never created.
PlayableHandle HandleOf(Playable* playable)
{
    return IsRealPlayable(playable) ? playable->GetHandle() : kNullHandle;
}
}

// A bad handle is an answer here and not an error: default, null and stale handles all give false.
bool INTERNAL_CALL_IsValidInternal(const PlayableHandle* handle)
{
    return handle->IsValid();
}

int32_t INTERNAL_CALL_GetPlayStateInternal(const PlayableHandle* handle)
{
    return int32_t(CheckValid(*handle).GetPlayState());
}

void INTERNAL_CALL_SetPlayStateInternal(const PlayableHandle* handle, int32_t state)
{
    // The number is passed on without a range check; PlayState names 0 for paused and 1 for
    // playing.
    CheckValid(*handle).SetPlayState(uint32_t(state));
}

double INTERNAL_CALL_GetTimeInternal(const PlayableHandle* handle)
{
    return CheckValid(*handle).GetTime();
}

void INTERNAL_CALL_SetTimeInternal(const PlayableHandle* handle, double time)
{
    CheckValid(*handle).SetTime(time);
}

double INTERNAL_CALL_GetDurationInternal(const PlayableHandle* handle)
{
    return CheckValid(*handle).GetDuration();
}

void INTERNAL_CALL_SetDurationInternal(const PlayableHandle* handle, double duration)
{
    CheckValid(*handle).SetDuration(duration);
}

int32_t INTERNAL_CALL_GetInputCountInternal(const PlayableHandle* handle)
{
    // Counts ports, whether or not a source is connected to them.
    return int32_t(CheckValid(*handle).GetInputCount());
}

int32_t INTERNAL_CALL_GetOutputCountInternal(const PlayableHandle* handle)
{
    return int32_t(CheckValid(*handle).GetOutputCount());
}

void INTERNAL_CALL_GetInputInternal(const PlayableHandle* handle, int32_t index, PlayableHandle* out)
{
    // The handle is checked before the index, so a bad handle raises even when the index is bad
    // too. A negative index is caught before the cast would make it a huge port number; one past
    // the end comes back from GetInputSource as null and so becomes the null handle.
    Playable& playable = CheckValid(*handle);
    *out = index >= 0 ? HandleOf(playable.GetInputSource(uint32_t(index))) : kNullHandle;
}

void INTERNAL_CALL_GetOutputInternal(const PlayableHandle* handle, int32_t index, PlayableHandle* out)
{
    // Both ends of the range are tested here: with 2 outputs, index 2 or −1 gives the null handle
    // and no exception.
    Playable& playable = CheckValid(*handle);
    *out = index >= 0 && uint32_t(index) < playable.GetOutputCount() ? HandleOf(playable.GetOutputTarget(uint32_t(index))) : kNullHandle;
}

void INTERNAL_CALL_SetInputWeightFromIndexInternal(const PlayableHandle* handle, int32_t index, float weight)
{
    Playable& playable = CheckValid(*handle);
    // The lock is read from the playable itself, so the handle check has to come first.
    if ((playable.GetLocks() & kPlayableLockWeights) != 0)
    {
        LogRefusal("Cannot change weights on playables where canSetWeights is false.");
        return;
    }
    // Past the lock, a negative weight or a missing port is dropped without a message.
    Playable::SetInputWeight(playable, index, weight);
}

float INTERNAL_CALL_GetInputWeightInternal(const PlayableHandle* handle, int32_t index)
{
    const Playable& playable = CheckValid(*handle);
    // Scripts get 0 for a missing port, where the playable's own accessor would give −1.
    return index >= 0 && uint32_t(index) < playable.GetInputCount() ? playable.GetInputWeight(uint32_t(index)) : 0.0f;
}

// A plain playable of the director's label that scripts mix through.
void InternalCreate(PlayableHandle* out)
{
    *out = NewPlayable<Playable>(nullptr, nullptr, true)->GetHandle();
}

// Takes the handle in two pieces, record and version, and has three ways to fail: an exception
// without a playable, null for an outdated version, and a cast exception for an unrelated type.
ScriptingObjectPtr CastToInternal(ScriptingObjectPtr type, PlayableHandleRecord* node, int32_t version)
{
    Playable* playable = node != nullptr ? node->playable.load(std::memory_order_acquire) : nullptr;
    if (playable == nullptr)
        RaiseNullException("(null)");
    // The script's signed version is compared as unsigned. A handle of version 11 whose record now
    // carries another number gives null, even if the record holds a playable.
    if (node->version.load(std::memory_order_acquire) != uint32_t(version))
        return nullptr;
    ScriptingObjectPtr cast = Playable::CreateManagedObject(*playable, type != nullptr ? ScriptingClassFromSystemType(type) : nullptr);
    // CreateManagedObject makes an object only when the playable is of the class, so null is taken
    // as a failed cast.
    if (cast == nullptr)
        RaiseInvalidCastException("Invalid cast between unrelated Playable types");
    return cast;
}

void INTERNAL_CALL_InternalDestroy(const PlayableHandle* handle)
{
    Playable& playable = CheckValid(*handle);
    if ((playable.GetLocks() & kPlayableLockDestroy) != 0)
    {
        LogRefusal("Cannot destroy playables where canDestroy is false.");
        return;
    }
    // Without a director the call ends quietly and the playable stays.
    if (DirectorManager* director = GetDirectorManager())
        director->DestroyPlayable(&playable);
}

bool INTERNAL_CALL_ConnectInternal(const PlayableHandle* source, const PlayableHandle* target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    // The target is checked first, so its exception wins when both handles are bad.
    Playable& into = CheckValid(*target);
    // A null source is let through and reaches Connect as a null playable; a default or stale one
    // still raises.
    Playable* from = CheckArgumentValid(*source, true);
    // Only the target's lock counts, since it is the target's inputs that change; the source's
    // locks are not looked at.
    if ((into.GetLocks() & kPlayableLockInputs) != 0)
    {
        LogRefusal("Cannot change inputs on playables where canChangeInputs is false.");
        return false;
    }
    return Playable::Connect(from, &into, sourceOutputPort, targetInputPort);
}

void INTERNAL_CALL_DisconnectInternal(const PlayableHandle* target, int32_t inputPort)
{
    Playable& playable = CheckValid(*target);
    if ((playable.GetLocks() & kPlayableLockInputs) != 0)
    {
        LogRefusal("Cannot change inputs on playables where canChangeInputs is false.");
        return;
    }
    Playable::Disconnect(&playable, inputPort);
}
}

// Joins the class and the function's own name into the registered name, for example
// "VornaEngine.Experimental.Director.Playable::IsValidInternal". Renaming a function therefore
// changes the name scripts must bind to. The cast drops the signature, so the compiler cannot
// notice parameters that differ from the script's declaration.
#define PLAYABLE_BINDING(Class, Name) \
    RegisterInternalCall("VornaEngine.Experimental.Director." Class "::" #Name, reinterpret_cast<const void*>(&PlayableBindings::Name))

void RegisterPlayableBindings()
{
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_IsValidInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetPlayStateInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_SetPlayStateInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetTimeInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_SetTimeInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetDurationInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_SetDurationInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetInputCountInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetOutputCountInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetInputInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetOutputInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_SetInputWeightFromIndexInternal);
    PLAYABLE_BINDING("Playable", INTERNAL_CALL_GetInputWeightInternal);
}

void RegisterGenericMixerPlayableBindings()
{
    PLAYABLE_BINDING("GenericMixerPlayable", InternalCreate);
}

// These go under "Playables", the calls on a single handle under "Playable"; the names differ by
// one letter.
void RegisterPlayablesBindings()
{
    PLAYABLE_BINDING("Playables", CastToInternal);
    PLAYABLE_BINDING("Playables", INTERNAL_CALL_InternalDestroy);
    PLAYABLE_BINDING("Playables", INTERNAL_CALL_ConnectInternal);
    PLAYABLE_BINDING("Playables", INTERNAL_CALL_DisconnectInternal);
}
#undef PLAYABLE_BINDING
