// Script assets of the build. A script's asset is kept with the global managers' assets
// ("globalgamemanagers.assets") and listed in the script manager's script set, so that every
// scene's script components reach it and the player knows every script of the game.
#pragma once

#include "Platform/ManagedRuntime/ManagedTypes.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Scripting/ScriptingWrapper.h"

class ContentBuild;
class GameScript;
class GameScriptManager;

// The assemblies the script manager loads when it wakes, in order: the engine's, the UI toolkit's,
// the localization kit's, the effects kit's, then the game's scripts'.
void SetContentScriptAssemblies(GameScriptManager& manager);
// The script asset of the managed class, made and placed the first time; null (logged) when
// the class is no script or the asset cannot be placed.
GameScript* AddContentScript(ContentBuild& build, ScriptingClassPtr klass);
// A script component of the class on the game object, with its script asset; its managed
// instance holds the class's defaults. Null (logged) on failure.
GameBehaviour* AddContentScriptComponent(ContentBuild& build, GameObject& gameObject, ScriptingClassPtr klass);

// The script component of the class on the game object, as its managed instance; null (logged)
// on failure.
template<class Script>
Script* AddContentScriptOf(ContentBuild& build, GameObject& gameObject)
{
    GameBehaviour* behaviour = AddContentScriptComponent(build, gameObject, &Script::StaticClass());
    return behaviour != nullptr ? static_cast<Script*>(behaviour->GetInstance()) : nullptr;
}

// The managed wrapper (a scripting API class) of a native object, for a script field.
template<class Wrapper, class Native>
Managed::Ref<Wrapper> ScriptingWrapperOf(Native& object)
{
    return static_cast<Wrapper*>(GetOrCreateScriptingWrapper(&object));
}

// The first script component of the class on the game object, as its managed instance; null when
// it has none.
template<class Script>
Script* FindContentScriptOf(GameObject& gameObject)
{
    for (size_t i = 0; i < gameObject.GetComponentCount(); ++i)
    {
        Object& component = gameObject.GetComponentAtIndex(i);
        auto* behaviour = component.IsDerivedFromClassID(GameBehaviour::kClassID) ? static_cast<GameBehaviour*>(&component) : nullptr;
        if (behaviour != nullptr && behaviour->GetScriptClass() == &Script::StaticClass())
            return static_cast<Script*>(behaviour->GetInstance());
    }
    return nullptr;
}
