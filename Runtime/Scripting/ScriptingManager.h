// The global manager that knows the game's managed classes: the script assets and
// assemblies (GameScriptManager) and the tables of common managed classes.
#pragma once

#include <cstdint>
#include <set>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Core/PPtr.h"
#include "Runtime/Scripting/CommonScriptingClasses.h"
#include "Runtime/Scripting/ScriptingTypes.h"

class GameScript;

class ScriptingManager : public GlobalGameManager
{
public:
    ScriptingManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

    // The class by namespace and name: the core library first, then the script assemblies.
    virtual ScriptingClassPtr FindClass(const char* assemblyName, const char* nameSpace, const char* name) = 0;
    // Rebuilds the table of managed classes by engine class ID (filled by the script host).
    virtual void RebuildClassIDTable() {}
    virtual int32_t GetReservedOperation() { return 0; }

    const CommonScriptingClasses& GetCommonClasses() const { return m_CommonClasses; }
    CommonScriptingClasses& GetCommonClasses() { return m_CommonClasses; }

    // Through the manager in context slot 5; null when there is none.
    static ScriptingClassPtr FindClassInContext(const char* assemblyName, const char* nameSpace, const char* name);

protected:
    std::set<PPtr<GameScript>> m_Scripts;

private:
    CommonScriptingClasses m_CommonClasses;
};

ScriptingManager* GetScriptingManagerUntyped();
