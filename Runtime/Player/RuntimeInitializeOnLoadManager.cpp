#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
constexpr int32_t kLoadFirstScene = 2;
constexpr int32_t kLoadFirstSceneAlternative = 4;

InitializeOnLoadInvoker s_Invoker = nullptr;

IMPLEMENT_OBJECT_SERIALIZE(RuntimeInitializeOnLoadManager, s_RuntimeInitializeOnLoadManagerTransfer);

void InitializeRuntimeInitializeOnLoadManagerClass()
{
    RegisterObjectTransferFunctions(RuntimeInitializeOnLoadManager::kClassID, &s_RuntimeInitializeOnLoadManagerTransfer);
    GetEngineCallbackRegistry().beforeSceneAwake.Register(&RuntimeInitializeOnLoadBeforeSceneAwake);
    GetEngineCallbackRegistry().afterSceneAwake.Register(&RuntimeInitializeOnLoadAfterSceneAwake);
}

void CleanupRuntimeInitializeOnLoadManagerClass()
{
    GetEngineCallbackRegistry().beforeSceneAwake.Unregister(&RuntimeInitializeOnLoadBeforeSceneAwake);
    GetEngineCallbackRegistry().afterSceneAwake.Unregister(&RuntimeInitializeOnLoadAfterSceneAwake);
    RegisterObjectTransferFunctions(RuntimeInitializeOnLoadManager::kClassID, nullptr);
}

template<class T>
const T* At(const std::vector<T>& list, int32_t index)
{
    return index >= 0 && size_t(index) < list.size() ? &list[size_t(index)] : nullptr;
}

void ExecuteForLoadMode(int32_t loadMode, bool before)
{
    if (loadMode != kLoadFirstScene && loadMode != kLoadFirstSceneAlternative)
        return;
    auto* manager = static_cast<RuntimeInitializeOnLoadManager*>(GetManagerFromContext(kRuntimeInitializeOnLoadManagerSlot));
    if (manager != nullptr)
        manager->ExecuteInitializeOnLoad(before);
}
}

IMPLEMENT_OBJECT_CLASS(RuntimeInitializeOnLoadManager, &InitializeRuntimeInitializeOnLoadManagerClass, nullptr,
                       &CleanupRuntimeInitializeOnLoadManagerClass)

void SetInitializeOnLoadInvoker(InitializeOnLoadInvoker invoker)
{
    s_Invoker = invoker;
}

RuntimeInitializeOnLoadManager::~RuntimeInitializeOnLoadManager() = default;

void RuntimeInitializeOnLoadManager::ExecuteInitializeOnLoad(bool before)
{
    // Copies: a method may change what the manager holds.
    const OrderList engineList = before ? m_BeforeVornaMethodExecutionOrders : m_AfterVornaMethodExecutionOrders;
    ExecuteList(engineList);
    const OrderList gameList = before ? m_BeforeMethodExecutionOrders : m_AfterMethodExecutionOrders;
    ExecuteList(gameList);
}

void RuntimeInitializeOnLoadManager::ExecuteList(const OrderList& list) const
{
    for (int32_t entry : list)
    {
        if (s_Invoker == nullptr)
            return;
        // Stored indices are data: an entry pointing outside its list is skipped.
        const ClassMethodInfo* method = At(m_ClassMethodInfos, entry);
        const ClassInfo* info = method != nullptr ? At(m_ClassInfos, method->m_ClassIndex) : nullptr;
        const core::string* assembly = info != nullptr ? At(m_AssemblyNames, info->m_AssemblyNameIndex) : nullptr;
        const core::string* nameSpace = info != nullptr ? At(m_NamespaceNames, info->m_NamespaceIndex) : nullptr;
        if (assembly == nullptr || nameSpace == nullptr)
            continue;
        s_Invoker(assembly->c_str(), nameSpace->c_str(), info->m_ClassName.c_str(), method->m_MethodName.c_str());
    }
}

void RuntimeInitializeOnLoadBeforeSceneAwake(int32_t, AwakeFromLoadQueue*, int32_t loadMode)
{
    ExecuteForLoadMode(loadMode, true);
}

void RuntimeInitializeOnLoadAfterSceneAwake(int32_t, AwakeFromLoadQueue*, int32_t loadMode)
{
    ExecuteForLoadMode(loadMode, false);
}
