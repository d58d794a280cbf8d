/*
 * Stores script assets, which name a managed class by assembly, namespace and class name, and ties
 * each one to the method cache of that class. Transfer or Init fills the three names,
 * RebuildScriptCache looks the class up by them, and SetScriptCache swaps the cache reference the
 * asset holds. The names must therefore be in place before the class is resolved. Class
 * registration also hands the scripting side callbacks for a script's class name and class, and
 * the functions at the end forward to the script manager's runtime set.
 */
#include "Runtime/GameScripts/GameScript.h"

#include "Runtime/GameScripts/GameScriptCache.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Serialize/TransferKinds.h"

template<class TransferFunction>
void GameScript::Transfer(TransferFunction& transfer)
{
    // A script asset stores no text and no path: its field list skips the text asset's.
    NamedObject::Transfer(transfer);
    transfer.SetVersion(kTransferVersion);
    transfer.Transfer(m_ExecutionOrder, "m_ExecutionOrder");
    // The hash goes through a wrapper for the serializer, so a read lands in this copy and has to
    // be carried back to the member.
    SerializedHash128 hash{m_PropertiesHash};
    transfer.Transfer(hash, "m_PropertiesHash");
    if (transfer.IsReading())
        m_PropertiesHash = hash.hash;
    transfer.Transfer(m_ClassName, "m_ClassName");
    transfer.Align();
    transfer.Transfer(m_Namespace, "m_Namespace");
    transfer.Align();
    transfer.Transfer(m_AssemblyName, "m_AssemblyName");
    transfer.Align();
    // For the other transfer kinds this block is discarded at compile time; only a converting read
    // looks for the old field name.
    if constexpr (std::is_same_v<TransferFunction, ConvertingReadTransfer>)
    {
        if (transfer.IsVersionSmallerOrEqual(1))
        {
            transfer.Transfer(m_AssemblyName, "m_AssemblyIdentifier");
            // Without this test, data lacking the old field would have its assembly name converted
            // anyway, turning an empty name into "Assembly - .dll".
            if (DidReadLastField(transfer))
                ConvertAssemblyIdentifier();
        }
    }
    // The last byte of the data: no alignment after it.
    transfer.Transfer(m_IsEditorScript, "m_IsEditorScript");
}

namespace
{
const char* ScriptClassNameOf(Object& script)
{
    return static_cast<GameScript&>(script).GetScriptClassName().c_str();
}

ScriptingClassPtr ScriptClassOf(Object& script)
{
    return static_cast<GameScript&>(script).GetScriptClass();
}

const ScriptAssetQueries s_ScriptAssetQueries = {GameScript::kClassID, &ScriptClassNameOf, &ScriptClassOf};

IMPLEMENT_OBJECT_SERIALIZE(GameScript, s_GameScriptTransfer);

void InitializeGameScriptClass()
{
    RegisterObjectTransferFunctions(GameScript::kClassID, &s_GameScriptTransfer);
    SetScriptAssetQueries(&s_ScriptAssetQueries);
}

void CleanupGameScriptClass()
{
    RegisterObjectTransferFunctions(GameScript::kClassID, nullptr);
    SetScriptAssetQueries(nullptr);
}

}

IMPLEMENT_OBJECT_CLASS(GameScript, &InitializeGameScriptClass, nullptr, &CleanupGameScriptClass)

GameScript::GameScript(MemoryLabel label, ObjectCreationMode mode)
    : TextAsset(label, mode), m_ExecutionOrder(0), m_ScriptCache(nullptr), m_IsEditorScript(false)
{
}

GameScript::~GameScript()
{
    ReleaseScriptCache();
}

void GameScript::CleanupBeforeDestroy()
{
    ReleaseScriptCache();
    Super::CleanupBeforeDestroy();
}

void GameScript::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    if ((mode & kAwakeSkipClassResolution) == 0)
        RebuildScriptCache();
}

void GameScript::AwakeFromLoadOnLoadingThread()
{
    RebuildScriptCache();
}

// Fills in the fields and enters the script into the runtime set, but does not resolve the class:
// AwakeFromLoad or RebuildScriptCache has to follow.
void GameScript::Init(const core::string& scriptText, const core::string& className, const core::string& nameSpace,
                      const core::string& assemblyName, bool isEditorScript)
{
    SetScript(scriptText);
    m_ClassName = className;
    m_Namespace = nameSpace;
    m_AssemblyName = assemblyName;
    m_IsEditorScript = isEditorScript;
    m_PropertiesHash.Reset();
    AddRuntimeScript(*this);
}

void GameScript::RebuildScriptCache()
{
    SetScriptCache(ScriptingManager::FindClassInContext(m_AssemblyName.c_str(), m_Namespace.c_str(), m_ClassName.c_str()));
}

// A null class still yields a cache, with script type kMissingClass (-7), so a script whose class
// was not found differs from one without a cache (-1). If this script was the last user, setting
// the same class again builds its cache anew.
void GameScript::SetScriptCache(ScriptingClassPtr klass)
{
    ReleaseScriptCache();
    // A new cache's first reference becomes the registry's.
    m_ScriptCache = GameScriptCache::Acquire(klass, 0);
}

// CleanupBeforeDestroy and the destructor both come here; the second call finds null and does
// nothing. The member is cleared first because Release may destroy the cache.
void GameScript::ReleaseScriptCache()
{
    if (m_ScriptCache == nullptr)
        return;
    GameScriptCache* cache = m_ScriptCache;
    m_ScriptCache = nullptr;
    cache->Release();
}

ScriptingClassPtr GameScript::GetScriptClass() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetClass() : nullptr;
}

int32_t GameScript::GetScriptType() const
{
    return m_ScriptCache != nullptr ? m_ScriptCache->GetScriptType() : -1;
}

core::string GameScript::GetScriptFullClassName() const
{
    if (m_Namespace.empty())
        return m_ClassName;
    return m_Namespace + "." + m_ClassName;
}

// For example, "CSharp" becomes "Assembly - CSharp.dll". The two engine identifiers get fixed file
// names instead and also overwrite the namespace read just before.
void GameScript::ConvertAssemblyIdentifier()
{
    if (m_AssemblyName == "Vorna Engine Special")
    {
        m_AssemblyName = "VornaEngine.dll";
        m_Namespace = "VornaEngine";
    }
    else if (m_AssemblyName == "Vorna Editor Special")
    {
        m_AssemblyName = "VornaEditor.dll";
        m_Namespace = "VornaEditor";
    }
    else
        m_AssemblyName = "Assembly - " + m_AssemblyName + ".dll";
}

GameScript* CreateGameScript(ScriptingClassPtr klass)
{
    if (klass == nullptr)
        return nullptr;
    GameScript* script = static_cast<GameScript*>(Object::Produce(GameScript::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    if (script == nullptr)
        return nullptr;
    script->Reset();
    script->Init(core::string(), ScriptingClassGetName(klass), ScriptingClassGetNamespace(klass), ScriptingClassGetAssemblyName(klass),
                 false);
    // Comes after Init, because the class is looked up by the names Init has set.
    script->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    return script;
}

void AddRuntimeScript(GameScript& script)
{
    // Without a script manager the script is not recorded, and the two lookups below return null.
    if (ScriptingManager* manager = GetScriptingManagerUntyped())
        manager->AddRuntimeScript(script);
}

GameScript* FindRuntimeScriptByClassName(const char* className)
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    return manager != nullptr ? static_cast<GameScript*>(manager->FindRuntimeScriptByClassName(className)) : nullptr;
}

GameScript* FindRuntimeScriptByClass(ScriptingClassPtr klass)
{
    ScriptingManager* manager = GetScriptingManagerUntyped();
    return manager != nullptr && klass != nullptr ? static_cast<GameScript*>(manager->FindRuntimeScriptByClass(klass)) : nullptr;
}
