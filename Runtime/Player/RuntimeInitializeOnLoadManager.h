// The static script methods the build marked to run when the game starts, before or after the
// first scene's objects wake. The lists name each method by assembly, namespace, class and
// method; the script host resolves and invokes them through the installed invoker.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Core/GameManager.h"
#include "Runtime/Utilities/EngineString.h"

class AwakeFromLoadQueue;

// Filled by the script host: finds the class (by assembly, namespace and name) and its method
// by name with any parameter count and invokes it as a static method without arguments. A
// missing class or method is skipped without a message; a managed exception is logged by the
// invocation and does not stop the caller.
using InitializeOnLoadInvoker = void (*)(const char* assemblyName, const char* namespaceName, const char* className,
                                         const char* methodName);
void SetInitializeOnLoadInvoker(InitializeOnLoadInvoker invoker);

class RuntimeInitializeOnLoadManager : public GlobalGameManager
{
    DECLARE_OBJECT_CLASS(RuntimeInitializeOnLoadManager, GlobalGameManager, 300)
public:
    struct ClassInfo
    {
        int32_t m_AssemblyNameIndex = 0;
        int32_t m_NamespaceIndex = 0;
        core::string m_ClassName;
        // Recorded by the build; not read at run time.
        int32_t m_NumOfMethods = 0;
        int32_t m_MethodIndex = 0;
        bool m_IsVornaClass = false;

        static const char* GetTypeString() { return "ClassInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_AssemblyNameIndex, "m_AssemblyNameIndex");
            transfer.Transfer(m_NamespaceIndex, "m_NamespaceIndex");
            transfer.Align();
            transfer.Transfer(m_ClassName, "m_ClassName");
            transfer.Align();
            transfer.Transfer(m_NumOfMethods, "m_NumOfMethods");
            transfer.Transfer(m_MethodIndex, "m_MethodIndex");
            transfer.Align();
            transfer.Transfer(m_IsVornaClass, "m_IsVornaClass");
        }
    };

    struct ClassMethodInfo
    {
        int32_t m_ClassIndex = 0;
        core::string m_MethodName;
        // Recorded by the build (the order lists are already sorted); not read at run time.
        int32_t m_OrderNumber = 0;

        static const char* GetTypeString() { return "ClassMethodInfo"; }
        template<class TransferFunction>
        void Transfer(TransferFunction& transfer)
        {
            transfer.Transfer(m_ClassIndex, "m_ClassIndex");
            transfer.Transfer(m_MethodName, "m_MethodName");
            transfer.Align();
            transfer.Transfer(m_OrderNumber, "m_OrderNumber");
        }
    };

    using OrderList = std::vector<int32_t>;

    RuntimeInitializeOnLoadManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}
    ~RuntimeInitializeOnLoadManager() override;

    void AwakeFromLoad(AwakeFromLoadMode) override {}
    virtual void ReservedManagerHook() {}

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        Super::Transfer(transfer);
        transfer.Transfer(m_AssemblyNames, "m_AssemblyNames");
        transfer.Transfer(m_NamespaceNames, "m_NamespaceNames");
        transfer.Align();
        transfer.Transfer(m_ClassInfos, "m_ClassInfos");
        transfer.Align();
        transfer.Transfer(m_ClassMethodInfos, "m_ClassMethodInfos");
        transfer.Align();
        transfer.Transfer(m_BeforeVornaMethodExecutionOrders, "m_BeforeVornaMethodExecutionOrders");
        transfer.Transfer(m_AfterVornaMethodExecutionOrders, "m_AfterVornaMethodExecutionOrders");
        transfer.Transfer(m_BeforeMethodExecutionOrders, "m_BeforeMethodExecutionOrders");
        transfer.Transfer(m_AfterMethodExecutionOrders, "m_AfterMethodExecutionOrders");
        transfer.Align();
        transfer.Align();
    }

    // The engine's list, then the game's: before the scene wakes or after it.
    void ExecuteInitializeOnLoad(bool before);

    std::vector<core::string> m_AssemblyNames;
    std::vector<core::string> m_NamespaceNames;
    std::vector<ClassInfo> m_ClassInfos;
    std::vector<ClassMethodInfo> m_ClassMethodInfos;
    // Indices into m_ClassMethodInfos in execution order.
    OrderList m_BeforeVornaMethodExecutionOrders;
    OrderList m_AfterVornaMethodExecutionOrders;
    OrderList m_BeforeMethodExecutionOrders;
    OrderList m_AfterMethodExecutionOrders;

private:
    void ExecuteList(const OrderList& list) const;
};

// The scene load's two hooks (scene handle, awake queue, load mode): they run the methods of
// the manager in context slot 19 for load modes 2 (the first scene) and 4 only.
void RuntimeInitializeOnLoadBeforeSceneAwake(int32_t sceneHandle, AwakeFromLoadQueue* queue, int32_t loadMode);
void RuntimeInitializeOnLoadAfterSceneAwake(int32_t sceneHandle, AwakeFromLoadQueue* queue, int32_t loadMode);
