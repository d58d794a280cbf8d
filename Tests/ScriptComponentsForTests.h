// Script components a test program makes by hand: the runtime script of a managed class (the one
// already known, else a new one) and a GameBehaviour running it.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"

namespace testscripts
{
// The runtime script of klass; a new one goes into made (its instance ID) when made is given.
inline GameScript* RuntimeScriptFor(ScriptingClassPtr klass, std::vector<int32_t>* made)
{
    GameScript* script = FindRuntimeScriptByClass(klass);
    if (script == nullptr)
    {
        script = CreateGameScript(klass);
        if (script != nullptr && made != nullptr)
            made->push_back(script->GetInstanceID());
    }
    return script;
}

// A new GameBehaviour of script (none when it is null), disabled unless enabled, on no game object yet.
inline GameBehaviour* NewScriptBehaviour(GameScript* script, bool enabled)
{
    auto* behaviour = static_cast<GameBehaviour*>(Object::Produce(GameBehaviour::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    behaviour->SetScriptPPtr(script != nullptr ? script->GetInstanceID() : 0);
    if (!enabled)
        behaviour->SetEnabled(false);
    return behaviour;
}
} // namespace testscripts
