/*
 * Ties script-written animation playables to their director handle. Construct raises if the handle
 * is still not valid after the base construction, and SetHandle is the way the engine supplies it.
 * The queries, the input-list calls and Destroy all work on that handle, and the two conversions
 * hand it out plain or wrapped in an AnimationPlayable. The three director callbacks are
 * registered as virtual so that script classes can override them.
 */
#include "ScriptingAPI/Animation/CustomAnimationPlayable.h"

#include <string>

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/ManagedException.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "ScriptingAPI/Core/Object.h"
#include "ScriptingAPI/Director/PlayableMessages.h"

namespace VornaEngine::Experimental::Director
{
void CustomAnimationPlayable::Construct()
{
    ScriptPlayable::Construct();
    if (handle.IsValid())
        return;
    const Managed::Class& klass = GetClass();
    // The dot is added only for a non-empty namespace: Game and Walk give Game.Walk, while Walk
    // without a namespace stays Walk.
    const std::string name = std::string(klass.GetNamespace()) + (klass.GetNamespace()[0] != '\0' ? "." : "") + klass.GetName();
    Managed::RaiseFormatted(System::InvalidOperationException::StaticClass(), PlayableMessages::kScriptConstruction, name.c_str(), name.c_str(),
                            name.c_str());
}

void CustomAnimationPlayable::SetHandle(int32_t version, intptr_t node)
{
    handle.version = version;
    handle.node = node;
}

void CustomAnimationPlayable::Destroy()
{
    // InternalDestroy gets a local copy, so the handle field keeps its version and node whatever
    // the call does to its argument.
    Playable copy = handle;
    Playables::InternalDestroy(copy);
}

Playable CustomAnimationPlayable::ToPlayable(CustomAnimationPlayable* playable)
{
    if (playable == nullptr)
        Managed::ThrowNullReference();
    return playable->handle;
}

AnimationPlayable CustomAnimationPlayable::ToAnimationPlayable(CustomAnimationPlayable* playable)
{
    // The null check is left to ToPlayable, so a null instance raises here as well.
    return AnimationPlayable{ToPlayable(playable)};
}
}

using VornaEngine::Experimental::Director::CustomAnimationPlayable;

VORNA_CLASS_BEGIN(CustomAnimationPlayable, "VornaEngine.Experimental.Director", "CustomAnimationPlayable", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic)
    VORNA_FIELD(handle);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(SetHandle);
    VORNA_METHOD(Destroy);
    VORNA_METHOD(PrepareFrame).Virtual();
    VORNA_METHOD(ProcessFrame).Virtual();
    VORNA_METHOD(OnSetTime).Virtual();
    VORNA_METHOD(GetInputCount);
    VORNA_METHOD(GetInput);
    VORNA_METHOD(GetOutputCount);
    VORNA_METHOD(GetOutput);
    VORNA_METHOD(GetInputWeight);
    VORNA_METHOD(SetInputWeight);
    VORNA_METHOD(GetPlayState);
    VORNA_METHOD(SetPlayState);
    VORNA_METHOD(GetTime);
    VORNA_METHOD(SetTime);
    VORNA_METHOD(GetDuration);
    VORNA_METHOD(SetDuration);
    VORNA_METHOD(AppendInput);
    VORNA_METHOD(ReplaceInput);
    VORNA_METHOD(ReplaceAllInputs);
    VORNA_METHOD(DisconnectInputAt);
    VORNA_METHOD(DisconnectAllInputs);
    // Both conversions share the name op_Implicit and the same parameter, so only the return type
    // tells them apart.
    VORNA_NAMED_METHOD("op_Implicit", ToPlayable);
    VORNA_NAMED_METHOD("op_Implicit", ToAnimationPlayable);
VORNA_CLASS_END
