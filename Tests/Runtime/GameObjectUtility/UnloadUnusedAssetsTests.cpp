#include <gtest/gtest.h>

#include <cstdarg>

#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/GameObjectUtility/UnloadUnusedAssets.h"
#include "Runtime/Math/AssetReferenceStorage.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/EngineCallbackRegistry.h"
#include "UtilityTestSupport.h"

template<int32_t ID>
template<class TransferFunction>
void ReferencingAsset<ID>::Transfer(TransferFunction& transfer)
{
    NamedObject::Transfer(transfer);
    PPtr<Object> reference(m_Reference);
    transfer.Transfer(reference, "m_Reference");
    if (transfer.IsReadingPPtr())
        m_Reference = reference.GetInstanceID();
}

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(Material, s_MaterialTransfer);
IMPLEMENT_OBJECT_SERIALIZE(Mesh, s_MeshTransfer);

std::vector<std::string> s_Console;

bool RecordConsole(int, const char* format, va_list args)
{
    s_Console.push_back(FormatStringV(format, args).c_str());
    return false;
}

template<class T>
T& MakeAsset(int32_t reference = 0)
{
    auto* asset = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    asset->m_Reference = reference;
    return *asset;
}

bool IsLoaded(const Object& object, int32_t instanceID)
{
    return Object::IDToPointer(instanceID) == &object;
}

class UnloadTest : public testing::Test
{
protected:
    void SetUp() override
    {
        SetPrintConsoleHook(&RecordConsole);
        // What earlier tests left unreferenced goes first, so the counts are this test's.
        UnloadUnusedAssets(false);
        s_Console.clear();
    }
    void TearDown() override { SetPrintConsoleHook(nullptr); }
};
}

void InitializeMaterial()
{
    RegisterObjectTransferFunctions(Material::kClassID, &s_MaterialTransfer);
}

void InitializeMesh()
{
    RegisterObjectTransferFunctions(Mesh::kClassID, &s_MeshTransfer);
}

TEST_F(UnloadTest, FreesWhatNothingReachableRefersTo)
{
    GameObject& scene = MakeGameObject("Scene");
    GameObject& child = MakeGameObject("Child", scene.GetTransform());
    auto& holder = static_cast<RefHolder&>(*AddComponentByClassID(child, RefHolder::kClassID));

    Material& orphan = MakeAsset<Material>();
    Material& chained = MakeAsset<Material>();
    Material& used = MakeAsset<Material>(chained.GetInstanceID());
    holder.m_Target = used.GetInstanceID();
    Material& behindLeaf = MakeAsset<Material>();
    Mesh& mesh = MakeAsset<Mesh>(behindLeaf.GetInstanceID());
    Material& kept = MakeAsset<Material>();
    kept.SetHideFlags(kHideFlagsKeepInUnload);
    Material& keptChain = MakeAsset<Material>();
    kept.m_Reference = keptChain.GetInstanceID();
    // Referenced through the mesh only: the mesh is marked, its references are not followed.
    auto& meshUser = static_cast<RefHolder&>(*AddComponentByClassID(scene, RefHolder::kClassID));
    meshUser.m_Target = mesh.GetInstanceID();

    struct Expectation
    {
        Object* object;
        int32_t instanceID;
        bool survives;
    };
    const Expectation expectations[] = {
        {&scene, scene.GetInstanceID(), true},          {&child, child.GetInstanceID(), true},
        {scene.GetTransform(), scene.GetTransform()->GetInstanceID(), true},
        {&holder, holder.GetInstanceID(), true},        {&used, used.GetInstanceID(), true},
        {&chained, chained.GetInstanceID(), true},      {&mesh, mesh.GetInstanceID(), true},
        {&kept, kept.GetInstanceID(), true},            {&keptChain, keptChain.GetInstanceID(), true},
        {&orphan, orphan.GetInstanceID(), false},       {&behindLeaf, behindLeaf.GetInstanceID(), false},
    };
    const size_t before = Object::GetIDMap().GetCount();
    UnloadUnusedAssets(false);
    for (const Expectation& each : expectations)
        EXPECT_EQ(IsLoaded(*each.object, each.instanceID), each.survives) << each.instanceID;

    const size_t after = Object::GetIDMap().GetCount();
    ASSERT_EQ(s_Console.size(), 2u);
    EXPECT_EQ(s_Console[0], FormatString("\nUnloading %d unused Assets to reduce memory usage. Loaded Objects now: %d.\n",
                                         static_cast<int32_t>(before - after), static_cast<int32_t>(after))
                                .c_str());
    EXPECT_EQ(before - after, 2u);
    EXPECT_EQ(s_Console[1].rfind("Total: ", 0), 0u);
    EXPECT_NE(s_Console[1].find(" ms (FindLiveObjects: "), std::string::npos);
    EXPECT_NE(s_Console[1].find(" ms  DeleteObjects: "), std::string::npos);
    EXPECT_EQ(s_Console[1].substr(s_Console[1].size() - 6), " ms)\n\n");
}

TEST_F(UnloadTest, RegisteredRootCallbacksKeepObjects)
{
    Material& pending = MakeAsset<Material>();
    Material& reached = MakeAsset<Material>();
    pending.m_Reference = reached.GetInstanceID();
    const int32_t ids[] = {pending.GetInstanceID(), reached.GetInstanceID()};
    int32_t rootID = pending.GetInstanceID();
    const CallbackArray<GarbageCollectorState*>::FunctionWithUserData callback = [](const void* userData,
                                                                                    GarbageCollectorState* state) {
        MarkObjectByInstanceID(*static_cast<const int32_t*>(userData), *state);
    };
    GetEngineCallbackRegistry().markUnusedAssetRoots.Register(callback, &rootID);
    UnloadUnusedAssets(false);
    GetEngineCallbackRegistry().markUnusedAssetRoots.Unregister(callback, &rootID);
    EXPECT_TRUE(IsLoaded(pending, ids[0]));
    EXPECT_TRUE(IsLoaded(reached, ids[1]));

    UnloadUnusedAssets(false);
    EXPECT_EQ(Object::IDToPointer(ids[0]), nullptr);
    EXPECT_EQ(Object::IDToPointer(ids[1]), nullptr);
}

TEST_F(UnloadTest, AssetReferencesKeepTheirAssetsWhileTheyLive)
{
    ASSERT_NE(GetAssetReferenceStorage(), nullptr);
    Material& held = MakeAsset<Material>();
    Material& reached = MakeAsset<Material>();
    held.m_Reference = reached.GetInstanceID();
    const int32_t ids[] = {held.GetInstanceID(), reached.GetInstanceID()};
    {
        AssetReference reference(ids[0]);
        UnloadUnusedAssets(false);
        EXPECT_TRUE(IsLoaded(held, ids[0]));
        EXPECT_TRUE(IsLoaded(reached, ids[1]));
    }
    UnloadUnusedAssets(false);
    EXPECT_EQ(Object::IDToPointer(ids[0]), nullptr);
    EXPECT_EQ(Object::IDToPointer(ids[1]), nullptr);
}
