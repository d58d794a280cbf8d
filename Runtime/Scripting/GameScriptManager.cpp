/*
 * Keeps the script assemblies as two parallel vectors, names from the serialized data and images
 * loaded from them, so one index means the same assembly in both. The images are built only on
 * waking from load; until then lookups by index give null and class searches reach just the core
 * library. The log's stack-trace extractor is process-wide state that waking installs and the
 * destructor takes out again. The class hooks at the top connect the transfer functions to the
 * class ID and disconnect them at cleanup.
 */
#include "Runtime/Scripting/GameScriptManager.h"

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Scripting/ScriptingLookup.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingInvocation.h"
#include "Runtime/Serialize/SerializeTraits.h"

class GameScript;

// The script asset class is not linked here; its stored reference type is fixed.
template<>
const char* PPtrTypeName<PPtr<GameScript>>()
{
    // C++ requires this specialization to be declared before the first use that would instantiate
    // the general template, hence its place above the transfer includes.
    return "PPtr<GameScript>";
}

#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(GameScriptManager, s_GameScriptManagerTransfer);

void InitializeGameScriptManagerClass()
{
    RegisterObjectTransferFunctions(GameScriptManager::kClassID, &s_GameScriptManagerTransfer);
}

void CleanupGameScriptManagerClass()
{
    RegisterObjectTransferFunctions(GameScriptManager::kClassID, nullptr);
}
}

IMPLEMENT_OBJECT_CLASS(GameScriptManager, &InitializeGameScriptManagerClass, nullptr, &CleanupGameScriptManagerClass)

GameScriptManager* GetScriptingManager()
{
    return static_cast<GameScriptManager*>(GetManagerFromContext(kGameScriptManagerSlot));
}

GameScriptManager::GameScriptManager(MemoryLabel label, ObjectCreationMode mode) : ScriptingManager(label, mode)
{
}

GameScriptManager::~GameScriptManager()
{
    SetLogStackTraceExtractor(nullptr);
}

void GameScriptManager::AwakeFromLoad(AwakeFromLoadMode mode)
{
    Super::AwakeFromLoad(mode);
    // Resets every slot to null, so waking again keeps no image pointer from the previous load.
    m_AssemblyImages.assign(m_AssemblyNames.size(), nullptr);
    for (size_t i = 0; i < m_AssemblyNames.size(); ++i)
    {
        // An empty name keeps its null slot: with names A, "", B, the last image still has index
        // 2.
        if (m_AssemblyNames[i].empty())
            continue;
        ScriptingDomainGet();
        m_AssemblyImages[i] = Managed::LoadAssembly(m_AssemblyNames[i].c_str());
    }

    ScriptingInvocation catcher("VornaEngine.dll", "VornaEngine", "UnhandledExceptionHandler", "RegisterUECatcher", this);
    catcher.Invoke();

    RegisterScriptingBuiltinClasses(GetCoreClasses());
    RebuildClassIDToScriptingClass();
    SetLogStackTraceExtractor(&ExtractManagedStackTrace);
}

// The assembly name is ignored. The core library is asked first, then the images in load order,
// and the first match wins, so a class there hides one of the same namespace and name in a later
// assembly.
ScriptingClassPtr GameScriptManager::FindClass(const char*, const char* nameSpace, const char* name)
{
    if (ScriptingClassPtr klass = ScriptingClassFromName(ScriptingGetCorlibImage(), nameSpace, name))
        return klass;
    for (ScriptingImagePtr image : m_AssemblyImages)
        if (image != nullptr)
            if (ScriptingClassPtr klass = ScriptingClassFromName(image, nameSpace, name))
                return klass;
    return nullptr;
}

ScriptingImagePtr GameScriptManager::GetAssemblyImage(int32_t index) const
{
    // The negative test comes before the cast, which would turn -1 into a huge unsigned value.
    if (index < 0 || static_cast<size_t>(index) >= m_AssemblyImages.size())
        return nullptr;
    return m_AssemblyImages[index];
}

int32_t GameScriptManager::GetAssemblyIndex(ScriptingImagePtr image) const
{
    // Slots without an assembly hold null, so a null image would otherwise match the first of
    // them.
    if (image == nullptr)
        return -1;
    for (size_t i = 0; i < m_AssemblyImages.size(); ++i)
        if (m_AssemblyImages[i] == image)
            return static_cast<int32_t>(i);
    return -1;
}
