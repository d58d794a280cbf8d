// Script assets of the build. A script's asset is kept with the global managers' assets
// ("globalgamemanagers.assets") and listed in the script manager's script set, so that every
// scene's script components reach it and the player knows every script of the game.
#pragma once

#include "Runtime/Scripting/ScriptingTypes.h"

class ContentBuild;
class GameBehaviour;
class GameObject;
class GameScript;
class GameScriptManager;

// The assemblies the script manager loads when it wakes, in order: the engine's, the UI toolkit's,
// the localization kit's, then the game's scripts'.
void SetContentScriptAssemblies(GameScriptManager& manager);
// The script asset of the managed class, made and placed the first time; null (logged) when
// the class is no script or the asset cannot be placed.
GameScript* AddContentScript(ContentBuild& build, ScriptingClassPtr klass);
// A script component of the class on the game object, with its script asset; its managed
// instance holds the class's defaults. Null (logged) on failure.
GameBehaviour* AddContentScriptComponent(ContentBuild& build, GameObject& gameObject, ScriptingClassPtr klass);
// The managed instance of a script component of the class on the game object, as AddContentScriptComponent adds it.
ScriptingObjectPtr AddContentScriptInstance(ContentBuild& build, GameObject& gameObject, ScriptingClassPtr klass);
template<class Script>
Script* AddContentScriptInstance(ContentBuild& build, GameObject& gameObject)
{
    return static_cast<Script*>(AddContentScriptInstance(build, gameObject, &Script::StaticClass()));
}
