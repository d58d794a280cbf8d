// The game's services that live across scene loads: the first one to wake is kept and becomes
// the instance; a later one (the copy the next scene brings) destroys its own object at once.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Object.h"

namespace gamesingleton
{
// True when self became the instance, false when it was the later copy and is gone.
template<class T>
bool KeepFirst(Managed::Ref<T>& instance, T* self)
{
    if (VornaEngine::Object::OperatorBool(instance.Get()))
    {
        VornaEngine::Object::DestroyImmediateDefault(self->GetGameObject().Get());
        return false;
    }
    VornaEngine::Object::DontDestroyOnLoad(self->GetGameObject().Get());
    instance = self;
    return true;
}
}
