#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Core/ClassRegistry.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/RuntimeSceneManager.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"

namespace
{
std::vector<std::string> s_Calls;

void RecordCall(const char* assembly, const char* nameSpace, const char* className, const char* method)
{
    s_Calls.push_back(std::string(assembly) + "/" + nameSpace + "." + className + "::" + method);
}

class InitializeOnLoad : public testing::Test
{
protected:
    void SetUp() override
    {
        s_Calls.clear();
        SetInitializeOnLoadInvoker(&RecordCall);
        m_Manager.m_AssemblyNames = {"VornaEngine", "Game"};
        m_Manager.m_NamespaceNames = {"", "Bmx"};
        m_Manager.m_ClassInfos = {MakeClass(0, 0, "Boot"), MakeClass(1, 1, "Rider")};
        m_Manager.m_ClassMethodInfos = {MakeMethod(0, "EngineBefore", 9), MakeMethod(1, "GameBefore", 0),
                                        MakeMethod(0, "EngineAfter", 5), MakeMethod(1, "GameAfter", 1)};
        // Engine first whatever the order numbers say.
        m_Manager.m_BeforeMethodExecutionOrders = {1};
        m_Manager.m_BeforeVornaMethodExecutionOrders = {0};
        m_Manager.m_AfterMethodExecutionOrders = {3};
        m_Manager.m_AfterVornaMethodExecutionOrders = {2};
        SetManagerInContext(kRuntimeInitializeOnLoadManagerSlot, &m_Manager);
    }
    void TearDown() override
    {
        SetManagerInContext(kRuntimeInitializeOnLoadManagerSlot, nullptr);
        SetInitializeOnLoadInvoker(nullptr);
    }

    static RuntimeInitializeOnLoadManager::ClassInfo MakeClass(int32_t assembly, int32_t nameSpace, const char* name)
    {
        RuntimeInitializeOnLoadManager::ClassInfo info;
        info.m_AssemblyNameIndex = assembly;
        info.m_NamespaceIndex = nameSpace;
        info.m_ClassName = name;
        return info;
    }
    static RuntimeInitializeOnLoadManager::ClassMethodInfo MakeMethod(int32_t classIndex, const char* name, int32_t order)
    {
        RuntimeInitializeOnLoadManager::ClassMethodInfo info;
        info.m_ClassIndex = classIndex;
        info.m_MethodName = name;
        info.m_OrderNumber = order;
        return info;
    }

    RuntimeInitializeOnLoadManager m_Manager{kMemManager, kCreateObjectDefault};
    AwakeFromLoadQueue m_Queue{kMemTempAlloc};
};
}

TEST_F(InitializeOnLoad, OnlyTheFirstSceneLoadModesRunTheLists)
{
    for (int32_t mode : {0, 1, 3, 5, -1})
    {
        RuntimeInitializeOnLoadBeforeSceneAwake(0, &m_Queue, mode);
        RuntimeInitializeOnLoadAfterSceneAwake(0, &m_Queue, mode);
    }
    EXPECT_TRUE(s_Calls.empty());
    for (int32_t mode : {2, 4})
    {
        s_Calls.clear();
        RuntimeInitializeOnLoadBeforeSceneAwake(0, &m_Queue, mode);
        EXPECT_EQ((std::vector<std::string>{"VornaEngine/.Boot::EngineBefore", "Game/Bmx.Rider::GameBefore"}), s_Calls);
        s_Calls.clear();
        RuntimeInitializeOnLoadAfterSceneAwake(0, &m_Queue, mode);
        EXPECT_EQ((std::vector<std::string>{"VornaEngine/.Boot::EngineAfter", "Game/Bmx.Rider::GameAfter"}), s_Calls);
    }
    // Without the manager or the invoker nothing runs.
    SetManagerInContext(kRuntimeInitializeOnLoadManagerSlot, nullptr);
    s_Calls.clear();
    RuntimeInitializeOnLoadBeforeSceneAwake(0, &m_Queue, 2);
    SetManagerInContext(kRuntimeInitializeOnLoadManagerSlot, &m_Manager);
    SetInitializeOnLoadInvoker(nullptr);
    m_Manager.ExecuteInitializeOnLoad(true);
    EXPECT_TRUE(s_Calls.empty());
}

TEST_F(InitializeOnLoad, SceneLoadsReachTheListsThroughTheSceneAwakeCallbacks)
{
    GetEngineCallbackRegistry().beforeSceneAwake.Invoke(0, &m_Queue, 2);
    EXPECT_EQ((std::vector<std::string>{"VornaEngine/.Boot::EngineBefore", "Game/Bmx.Rider::GameBefore"}), s_Calls);
    s_Calls.clear();
    GetEngineCallbackRegistry().afterSceneAwake.Invoke(0, &m_Queue, 2);
    EXPECT_EQ((std::vector<std::string>{"VornaEngine/.Boot::EngineAfter", "Game/Bmx.Rider::GameAfter"}), s_Calls);
}

TEST_F(InitializeOnLoad, EntriesOutsideTheirListsAreSkipped)
{
    m_Manager.m_ClassInfos.push_back(MakeClass(5, 0, "NoAssembly"));
    m_Manager.m_ClassInfos.push_back(MakeClass(0, -3, "NoNamespace"));
    m_Manager.m_ClassMethodInfos.push_back(MakeMethod(2, "A", 0));
    m_Manager.m_ClassMethodInfos.push_back(MakeMethod(3, "B", 0));
    m_Manager.m_ClassMethodInfos.push_back(MakeMethod(40, "C", 0));
    m_Manager.m_BeforeVornaMethodExecutionOrders = {-1, 4, 99, 5, 6, 0};
    m_Manager.ExecuteInitializeOnLoad(true);
    EXPECT_EQ((std::vector<std::string>{"VornaEngine/.Boot::EngineBefore", "Game/Bmx.Rider::GameBefore"}), s_Calls);
}

TEST_F(InitializeOnLoad, StoredFormRoundTrips)
{
    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    WriteObjectToMemory(m_Manager, bytes, 0);
    RuntimeInitializeOnLoadManager read(kMemManager, kCreateObjectDefault);
    ReadObjectFromMemory(read, bytes, 0);
    EXPECT_EQ(m_Manager.m_AssemblyNames, read.m_AssemblyNames);
    EXPECT_EQ(m_Manager.m_NamespaceNames, read.m_NamespaceNames);
    ASSERT_EQ(2u, read.m_ClassInfos.size());
    EXPECT_EQ("Rider", read.m_ClassInfos[1].m_ClassName);
    EXPECT_EQ(1, read.m_ClassInfos[1].m_NamespaceIndex);
    ASSERT_EQ(4u, read.m_ClassMethodInfos.size());
    EXPECT_EQ("GameAfter", read.m_ClassMethodInfos[3].m_MethodName);
    EXPECT_EQ(9, read.m_ClassMethodInfos[0].m_OrderNumber);
    EXPECT_EQ(m_Manager.m_AfterVornaMethodExecutionOrders, read.m_AfterVornaMethodExecutionOrders);
    EXPECT_EQ(m_Manager.m_BeforeMethodExecutionOrders, read.m_BeforeMethodExecutionOrders);

    TypeTree tree(kMemTypeTree);
    TypeTreeBuildTransfer build(tree, 0);
    m_Manager.TransferGenerateTypeTree(build);
    EXPECT_STREQ("RuntimeInitializeOnLoadManager", tree.Root().GetTypeName());
    EXPECT_STREQ("ClassInfo", tree.Root().FindChildByName("m_ClassInfos.Array.data").GetTypeName());
    EXPECT_STREQ("ClassMethodInfo", tree.Root().FindChildByName("m_ClassMethodInfos.Array.data").GetTypeName());
    EXPECT_FALSE(tree.Root().FindChildByName("m_ClassInfos.Array.data.m_IsVornaClass").IsNull());
}

TEST(PlayerClasses, RegisteredForTheirManagerSlots)
{
    const ManagerContext& context = GetManagerContext();
    EXPECT_EQ(PlayerSettings::kClassID, context.classIDs[kPlayerSettingsSlot]);
    EXPECT_EQ(RuntimeInitializeOnLoadManager::kClassID, context.classIDs[kRuntimeInitializeOnLoadManagerSlot]);
    for (int32_t classID : {PlayerSettings::kClassID, RuntimeInitializeOnLoadManager::kClassID})
    {
        const RuntimeTypeRecord* type = FindTypeByClassID(classID);
        ASSERT_NE(nullptr, type);
        EXPECT_NE(nullptr, type->factory);
        EXPECT_EQ(GlobalGameManager::kClassID, type->base->classID);
    }
}
