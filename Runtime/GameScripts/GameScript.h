// A script asset: names one managed script class by assembly, namespace and class name and
// holds the shared method cache of that class. Script components refer to it; assets for
// classes added by code are made at run time (CreateGameScript).
#pragma once

#include <cstdint>

#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Scripting/ScriptingTypes.h"
#include "Runtime/Utilities/Hash128.h"

class GameScriptCache;

class GameScript : public TextAsset
{
    DECLARE_OBJECT_CLASS(GameScript, TextAsset, 115)
public:
    enum : int32_t
    {
        kTransferVersion = 4,
    };
    // Mode bit of AwakeFromLoad that leaves the class unresolved: the loader's modes carry it,
    // having resolved it on the loading thread already (AwakeFromLoadOnLoadingThread).
    static constexpr AwakeFromLoadMode kAwakeSkipClassResolution = 2;

    GameScript(MemoryLabel label, ObjectCreationMode mode);
    ~GameScript() override;

    void CleanupBeforeDestroy() override;
    void AwakeFromLoad(AwakeFromLoadMode mode) override;
    // Resolves the class right after the read, so that script components produced later in
    // the same load find a script that knows its class.
    void AwakeFromLoadOnLoadingThread() override;
    const core::string& GetScriptClassName() const override { return m_ClassName; }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer);

    void Init(const core::string& scriptText, const core::string& className, const core::string& nameSpace,
              const core::string& assemblyName, bool isEditorScript);
    // Finds the class by the three names and installs its cache.
    void RebuildScriptCache();
    // Releases the current cache, then takes and registers the shared cache of the class.
    void SetScriptCache(ScriptingClassPtr klass);

    GameScriptCache* GetScriptCache() const { return m_ScriptCache; }
    // The class of the cache, or null.
    ScriptingClassPtr GetScriptClass() const;
    // The cache's script type; -1 without a cache.
    int32_t GetScriptType() const;
    // "Namespace.Class", or the class name alone without a namespace.
    core::string GetScriptFullClassName() const;

    int32_t GetExecutionOrder() const { return m_ExecutionOrder; }
    void SetExecutionOrder(int32_t order) { m_ExecutionOrder = order; }
    const Hash128& GetPropertiesHash() const { return m_PropertiesHash; }
    void SetPropertiesHash(const Hash128& hash) { m_PropertiesHash = hash; }
    const core::string& GetNameSpace() const { return m_Namespace; }
    const core::string& GetAssemblyName() const { return m_AssemblyName; }
    bool IsEditorScript() const { return m_IsEditorScript; }

private:
    void ReleaseScriptCache();
    // Old data named the assembly by an identifier (versions up to 1).
    void ConvertAssemblyIdentifier();

    int32_t m_ExecutionOrder;
    Hash128 m_PropertiesHash;
    GameScriptCache* m_ScriptCache;
    core::string m_ClassName;
    core::string m_Namespace;
    core::string m_AssemblyName;
    bool m_IsEditorScript;
};

// A script asset for a managed class, made at run time and entered into the runtime set.
GameScript* CreateGameScript(ScriptingClassPtr klass);

// The script manager's set of script assets known at run time (made or found while running).
void AddRuntimeScript(GameScript& script);
// The first live script of the set whose class name, respectively whose class, matches;
// IDs whose object is gone leave the set on the way.
GameScript* FindRuntimeScriptByClassName(const char* className);
GameScript* FindRuntimeScriptByClass(ScriptingClassPtr klass);
