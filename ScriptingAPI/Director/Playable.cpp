#include "ScriptingAPI/Director/Playable.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/CollectionInterfaces.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Director/FrameData.h"
#include "ScriptingAPI/Director/PlayableMessages.h"

namespace VornaEngine::Experimental::Director
{
namespace
{
#define DIRECTOR_CALL(Class, Name) "VornaEngine.Experimental.Director." Class "::" Name

template<class R>
R HandleQuery(Managed::InternalCall<R(const Playable*)>& call, const Playable& playable)
{
    return call(&playable);
}

bool SameValueType(System::Object* other, const Managed::Class& klass)
{
    return other != nullptr && &other->GetClass() == &klass;
}
}

bool Playable::IsValid() const
{
    static Managed::InternalCall<bool(const Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_IsValidInternal"));
    return HandleQuery(s_Call, *this);
}

void Playable::Destroy() const
{
    Playable copy = *this;
    Playables::InternalDestroy(copy);
}

int32_t Playable::GetInputCount() const
{
    static Managed::InternalCall<int32_t(const Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetInputCountInternal"));
    return HandleQuery(s_Call, *this);
}

int32_t Playable::GetOutputCount() const
{
    static Managed::InternalCall<int32_t(const Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetOutputCountInternal"));
    return HandleQuery(s_Call, *this);
}

PlayState Playable::GetPlayState() const
{
    static Managed::InternalCall<int32_t(const Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetPlayStateInternal"));
    return PlayState(HandleQuery(s_Call, *this));
}

void Playable::SetPlayState(PlayState state) const
{
    static Managed::InternalCall<void(const Playable*, int32_t)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_SetPlayStateInternal"));
    s_Call(this, int32_t(state));
}

double Playable::GetTime() const
{
    static Managed::InternalCall<double(const Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetTimeInternal"));
    return HandleQuery(s_Call, *this);
}

void Playable::SetTime(double time) const
{
    static Managed::InternalCall<void(const Playable*, double)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_SetTimeInternal"));
    s_Call(this, time);
}

double Playable::GetDuration() const
{
    static Managed::InternalCall<double(const Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetDurationInternal"));
    return HandleQuery(s_Call, *this);
}

void Playable::SetDuration(double duration) const
{
    static Managed::InternalCall<void(const Playable*, double)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_SetDurationInternal"));
    s_Call(this, duration);
}

Playable Playable::GetInput(int32_t index) const
{
    static Managed::InternalCall<void(const Playable*, int32_t, Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetInputInternal"));
    Playable input{};
    s_Call(this, index, &input);
    return input;
}

Playable Playable::GetOutput(int32_t index) const
{
    static Managed::InternalCall<void(const Playable*, int32_t, Playable*)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetOutputInternal"));
    Playable output{};
    s_Call(this, index, &output);
    return output;
}

Managed::Ref<System::Array> Playable::GetInputs() const
{
    const int32_t count = GetInputCount();
    Managed::Ref<System::Array> inputs = System::Array::NewOf<Playable>(count);
    for (int32_t i = 0; i < count; ++i)
        inputs->At<Playable>(i) = GetInput(i);
    return inputs;
}

float Playable::GetInputWeight(int32_t index) const
{
    static Managed::InternalCall<float(const Playable*, int32_t)> s_Call(DIRECTOR_CALL("Playable", "INTERNAL_CALL_GetInputWeightInternal"));
    return s_Call(this, index);
}

bool Playable::SetInputWeight(int32_t index, float weight) const
{
    static Managed::InternalCall<void(const Playable*, int32_t, float)> s_Call(
        DIRECTOR_CALL("Playable", "INTERNAL_CALL_SetInputWeightFromIndexInternal"));
    ValidateInputIndex(index, false);
    s_Call(this, index, weight);
    return true;
}

bool Playable::ValidateInputIndex(int32_t index, bool acceptMinusOne) const
{
    if (index == -1 && acceptMinusOne)
        return true;
    if (index < 0)
        Managed::Raise<System::IndexOutOfRangeException>(PlayableMessages::kNegativeInputIndex);
    const int32_t count = GetInputs()->GetLength();
    if (index < count)
        return true;
    Managed::RaiseFormatted(System::IndexOutOfRangeException::StaticClass(), PlayableMessages::kInputIndexOutOfRange, index, count);
}

bool Playable::Connect(Playable source, Playable target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    return Playables::ConnectInternal(source, target, sourceOutputPort, targetInputPort);
}

void Playable::Disconnect(Playable target, int32_t inputPort)
{
    target.ValidateInputIndex(inputPort, false);
    Playables::DisconnectInternal(target, inputPort);
}

int32_t Playable::HashValue() const
{
    return int32_t(uint32_t(uintptr_t(node)) ^ uint32_t(version));
}

bool Playable::EqualsObject(System::Object* other) const
{
    return SameValueType(other, Managed::ClassOf<Playable>::Get()) && SameHandle(Managed::UnboxAs<Playable>(other));
}

GenericMixerPlayable GenericMixerPlayable::Create()
{
    static Managed::InternalCall<void(GenericMixerPlayable*)> s_Call(DIRECTOR_CALL("GenericMixerPlayable", "InternalCreate"));
    GenericMixerPlayable mixer{};
    s_Call(&mixer);
    return mixer;
}

int32_t AnimationPlayable::AppendInput(Playable source) const
{
    if (!Playable::Connect(source, handle, -1, -1))
        Managed::Raise<System::InvalidOperationException>(PlayableMessages::kAppendRefused);
    return handle.GetInputCount() - 1;
}

bool AnimationPlayable::ReplaceInput(Playable source, int32_t index) const
{
    handle.ValidateInputIndex(index, false);
    if (handle.GetInput(index).IsValid())
        Playable::Disconnect(handle, index);
    return Playable::Connect(source, handle, -1, index);
}

bool AnimationPlayable::ReplaceAllInputs(System::Object* sources) const
{
    for (int32_t port = 0; port < handle.GetInputCount(); ++port)
        Playable::Disconnect(handle, port);
    Managed::Ref<System::Object> enumerator = Managed::EnumerableGetEnumerator(sources);
    bool connected = false;
    int32_t i = 0;
    try
    {
        for (; Managed::EnumeratorMoveNext(enumerator.Get()); ++i)
        {
            const Playable source = Managed::UnboxAs<Playable>(Managed::EnumeratorGetCurrent(enumerator.Get()));
            connected |= Playable::Connect(source, handle, -1, i < handle.GetInputCount() ? i : -1);
            handle.SetInputWeight(i, 1.0f);
        }
    }
    catch (...)
    {
        Managed::DisposeIfDisposable(enumerator.Get());
        throw;
    }
    Managed::DisposeIfDisposable(enumerator.Get());
    for (int32_t port = i; port < handle.GetInputCount(); ++port)
        handle.SetInputWeight(port, 0.0f);
    return connected;
}

bool AnimationPlayable::DisconnectInputAt(int32_t index) const
{
    handle.ValidateInputIndex(index, false);
    Playable::Disconnect(handle, index);
    return true;
}

bool AnimationPlayable::DisconnectAllInputs() const
{
    const int32_t count = handle.GetInputCount();
    for (int32_t i = 0; i < count; ++i)
        DisconnectInputAt(i);
    return true;
}

bool AnimationPlayable::EqualsObject(System::Object* other) const
{
    return SameValueType(other, Managed::ClassOf<AnimationPlayable>::Get()) && handle.SameHandle(Managed::UnboxAs<AnimationPlayable>(other).handle);
}

bool AnimatorControllerPlayable::EqualsObject(System::Object* other) const
{
    return SameValueType(other, Managed::ClassOf<AnimatorControllerPlayable>::Get()) &&
           handle.SameHandle(Managed::UnboxAs<AnimatorControllerPlayable>(other).handle);
}

Managed::Ref<System::Object> Playables::CastTo(System::Type* type, intptr_t node, int32_t version)
{
    static Managed::InternalCall<System::Object*(System::Type*, intptr_t, int32_t)> s_Call(DIRECTOR_CALL("Playables", "CastToInternal"));
    return s_Call(type, node, version);
}

void Playables::InternalDestroy(Playable& playable)
{
    static Managed::InternalCall<void(const Playable*)> s_Call(DIRECTOR_CALL("Playables", "INTERNAL_CALL_InternalDestroy"));
    s_Call(&playable);
}

bool Playables::ConnectInternal(Playable& source, Playable& target, int32_t sourceOutputPort, int32_t targetInputPort)
{
    static Managed::InternalCall<bool(const Playable*, const Playable*, int32_t, int32_t)> s_Call(
        DIRECTOR_CALL("Playables", "INTERNAL_CALL_ConnectInternal"));
    return s_Call(&source, &target, sourceOutputPort, targetInputPort);
}

void Playables::DisconnectInternal(Playable& target, int32_t inputPort)
{
    static Managed::InternalCall<void(const Playable*, int32_t)> s_Call(DIRECTOR_CALL("Playables", "INTERNAL_CALL_DisconnectInternal"));
    s_Call(&target, inputPort);
}
#undef DIRECTOR_CALL
}

using namespace VornaEngine::Experimental::Director;

VORNA_VALUE_TYPE_BEGIN(PlayState, "VornaEngine.Experimental.Director", "PlayState", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(Playable, "VornaEngine.Experimental.Director", "Playable", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(node);
    VORNA_FIELD(version);
    VORNA_METHOD(IsValid);
    VORNA_METHOD(Destroy);
    VORNA_METHOD(GetInputCount);
    VORNA_METHOD(GetOutputCount);
    VORNA_METHOD(GetPlayState);
    VORNA_METHOD(SetPlayState);
    VORNA_METHOD(GetTime);
    VORNA_METHOD(SetTime);
    VORNA_METHOD(GetDuration);
    VORNA_METHOD(SetDuration);
    VORNA_METHOD(GetInput);
    VORNA_METHOD(GetOutput);
    VORNA_METHOD(GetInputs);
    VORNA_METHOD(GetInputWeight);
    VORNA_METHOD(SetInputWeight);
    VORNA_METHOD(ValidateInputIndex);
    VORNA_METHOD(Connect);
    VORNA_METHOD(Disconnect);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(GenericMixerPlayable, "VornaEngine.Experimental.Director", "GenericMixerPlayable", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(handle);
    VORNA_METHOD(Create);
    VORNA_METHOD(Destroy);
    VORNA_NAMED_METHOD("get_handle", GetHandle);
    VORNA_NAMED_METHOD("op_Implicit", ToPlayable);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(AnimationPlayable, "VornaEngine.Experimental.Director", "AnimationPlayable", VornaEngine::GetEngineAssembly,
                       Managed::kClassPublic)
    VORNA_FIELD(handle);
    VORNA_METHOD(AppendInput);
    VORNA_METHOD(ReplaceInput);
    VORNA_METHOD(ReplaceAllInputs);
    VORNA_METHOD(DisconnectInputAt);
    VORNA_METHOD(DisconnectAllInputs);
    VORNA_NAMED_METHOD("AppendInput", AppendInputOf);
    VORNA_NAMED_METHOD("ReplaceInput", ReplaceInputOf);
    VORNA_NAMED_METHOD("ReplaceAllInputs", ReplaceAllInputsOf);
    VORNA_NAMED_METHOD("DisconnectInputAt", DisconnectInputAtOf);
    VORNA_NAMED_METHOD("DisconnectAllInputs", DisconnectAllInputsOf);
    VORNA_METHOD(GetInputCount);
    VORNA_METHOD(GetInput);
    VORNA_METHOD(IsValid);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("op_Implicit", ToPlayable);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(AnimatorControllerPlayable, "VornaEngine.Experimental.Director", "AnimatorControllerPlayable",
                       VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(handle);
    VORNA_NAMED_METHOD("Equals", EqualsObject).Override();
    VORNA_NAMED_METHOD("GetHashCode", HashValue).Override();
    VORNA_NAMED_METHOD("op_Implicit", ToPlayable);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(Playables, "VornaEngine.Experimental.Director", "Playables", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassAbstract | Managed::kClassSealed)
    VORNA_NAMED_METHOD("CastToInternal", CastTo);
    VORNA_NAMED_METHOD("INTERNAL_CALL_InternalDestroy", InternalDestroy);
    VORNA_NAMED_METHOD("INTERNAL_CALL_ConnectInternal", ConnectInternal);
    VORNA_NAMED_METHOD("INTERNAL_CALL_DisconnectInternal", DisconnectInternal);
    VORNA_METHOD(IsValid);
    VORNA_METHOD(GetInputCount);
    VORNA_METHOD(GetOutputCount);
    VORNA_METHOD(GetPlayState);
    VORNA_METHOD(SetPlayState);
    VORNA_METHOD(GetTime);
    VORNA_METHOD(SetTime);
    VORNA_METHOD(GetDuration);
    VORNA_METHOD(SetDuration);
    VORNA_METHOD(GetInput);
    VORNA_METHOD(GetOutput);
    VORNA_METHOD(GetInputWeight);
    VORNA_METHOD(SetInputWeight);
    VORNA_METHOD(ValidateInputIndex);
    VORNA_METHOD(Equals);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(ScriptPlayable, "VornaEngine.Experimental.Director", "ScriptPlayable", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
VORNA_CLASS_END

VORNA_VALUE_TYPE_BEGIN(FrameData, "VornaEngine.Experimental.Director", "FrameData", VornaEngine::GetEngineAssembly, Managed::kClassPublic)
    VORNA_FIELD(m_FrameID);
    VORNA_FIELD(m_Time);
    VORNA_FIELD(m_PreviousTime);
    VORNA_FIELD(m_EngineFrame);
VORNA_CLASS_END
