/*
 * Makes one script asset per class and attaches script components that use it.
 * AddContentScriptComponent first gets the asset from AddContentScript and then adds the
 * component, which must end up bound to that same asset. The script manager must exist by then,
 * and the script assets file must have been begun with BeginAssetsFile, or placing the asset
 * fails.
 */
#include "Tools/ContentBuilder/Builder/ContentScripts.h"

#include "Game/GameClasses.h"
#include "Platform/Effects/TrailEffect.h"
#include "Platform/Localization/TermLocalizer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/GameScripts/GameScript.h"
#include "Runtime/Scripting/GameScriptManager.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Utilities/Logging.h"
#include "ScriptingAPI/UI/Events/UITexts.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/SampleScripts/SampleScriptsAssembly.h"
#include "UIToolkit/Internal/GrowList.h"

namespace
{
const char* const kScriptAssetsFile = "globalgamemanagers.assets";
const char* const kEngineAssemblyName = "VornaEngine.dll";
// The script types of classes a script asset may name: behaviour scripts and scriptable objects.
const int32_t kBehaviourScriptType = 0;
const int32_t kScriptableObjectScriptType = 1;
}

void SetContentScriptAssemblies(GameScriptManager& manager)
{
    manager.GetAssemblyNames() = {kEngineAssemblyName, VornaEngine::UI::Texts::kAssemblyName, GetUIToolkitAssembly().GetName(), GetLocalizationKitAssembly().GetName(),
                                  GetEffectsKitAssembly().GetName(), GetGameAssembly().GetName(), BmxSamples::GetSampleScriptsAssembly().GetName()};
}

GameScript* AddContentScript(ContentBuild& build, ScriptingClassPtr klass)
{
    GameScriptManager* manager = GetScriptingManager();
    if (klass == nullptr || manager == nullptr)
    {
        ErrorString("A script asset needs a script class and the script manager.");
        return nullptr;
    }
    // Asking again for a class gives the same asset, so a class used on ten objects is stored
    // once.
    if (GameScript* existing = FindRuntimeScriptByClass(klass))
        return existing;
    GameScript& script = ProduceContentObject<GameScript>();
    script.Init("", ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass), ScriptingClassGetAssemblyName(klass), false);
    script.SetName(ScriptingClassGetName(klass));
    // Init sets only names and a flag; the cache is rebuilt from them before the script type is
    // read.
    script.RebuildScriptCache();
    const int32_t type = script.GetScriptType();
    // Any other type is turned away before the asset is placed, so it reaches neither the assets
    // file nor the manager's set.
    if (type != kBehaviourScriptType && type != kScriptableObjectScriptType)
    {
        ErrorString(FormatString("The class '%s' is no script (script type %d).", script.GetScriptFullClassName().c_str(), type).c_str());
        return nullptr;
    }
    if (!build.AddPreloadedAsset(kScriptAssetsFile, script))
        return nullptr;
    // Joins the set only after placing succeeded, so the manager is not given a script that has no
    // place in the file.
    manager->GetScripts().insert(PPtr<GameScript>(&script));
    return &script;
}

GameBehaviour* AddContentScriptComponent(ContentBuild& build, GameObject& gameObject, ScriptingClassPtr klass)
{
    GameScript* script = AddContentScript(build, klass);
    if (script == nullptr)
        return nullptr;
    core::string error;
    // The native class is GameBehaviour for every script; klass decides which managed class the
    // component runs.
    Vorna::Component* component = AddComponentByClassID(gameObject, GameBehaviour::kClassID, klass, &error);
    GameBehaviour* behaviour = component != nullptr ? static_cast<GameBehaviour*>(component) : nullptr;
    // A component alone is not enough: it must use the asset placed above, or its stored script
    // reference would point elsewhere, and it must have a managed instance, which
    // AddContentScriptOf returns to its callers.
    if (behaviour == nullptr || behaviour->GetScript() != script || behaviour->GetInstance() == nullptr)
    {
        ErrorString(FormatString("The script '%s' could not be added to '%s': %s", script->GetScriptFullClassName().c_str(),
                                 gameObject.GetName(), error.empty() ? "no script instance" : error.c_str())
                        .c_str());
        return nullptr;
    }
    return behaviour;
}
