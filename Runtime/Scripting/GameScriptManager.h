// The script manager: the game's script assets and its script assemblies in load order
// (the first is the engine's own). Waking from load loads the assemblies, installs the
// managed unhandled-exception catcher, fills the common class table and installs the
// log's managed stack-trace extractor.
#pragma once

#include <vector>

#include "Runtime/Scripting/ScriptingManager.h"
#include "Runtime/Utilities/EngineString.h"

class GameScriptManager : public ScriptingManager
{
    DECLARE_OBJECT_CLASS(GameScriptManager, ScriptingManager, 116)
public:
    GameScriptManager(MemoryLabel label, ObjectCreationMode mode);
    ~GameScriptManager() override;

    void AwakeFromLoad(AwakeFromLoadMode mode) override;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.SetVersion(2);
        transfer.Transfer(m_Scripts, "m_Scripts");
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
    }

    ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* name) override;
    // Null past the end, for an empty name or an assembly that is not loaded.
    ScriptingImagePtr GetAssemblyImage(int32_t index) const;
    // -1 when the image is not one of the script assemblies.
    int32_t GetAssemblyIndex(ScriptingImagePtr image) const;

    const std::set<PPtr<GameScript>>& GetScripts() const { return m_Scripts; }
    std::set<PPtr<GameScript>>& GetScripts() { return m_Scripts; }
    const std::vector<core::string>& GetAssemblyNames() const { return m_AssemblyNames; }
    std::vector<core::string>& GetAssemblyNames() { return m_AssemblyNames; }

private:
    std::vector<core::string> m_AssemblyNames;
    std::vector<ScriptingImagePtr> m_AssemblyImages;
};

GameScriptManager* GetScriptingManager();
