// VornaEngine.AssetBundleRequest over an asset load from a bundle: the results are the candidates
// whose script objects are of the requested type, and asking completes the load.
#include <gtest/gtest.h>

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadAssetOperation.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/GameScripts/TextAsset.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "ScriptingAPI/Core/AssetBundleRequests.h"
#include "ScriptingAPI/Core/TextAsset.h"
#include "Tests/Runtime/ScriptBindings/SceneFixture.h"

namespace
{
// Objects created through Make are remembered by instance ID and destroyed in TearDown, so a test
// can use the references freely without deleting anything.
class AssetBundleRequestBindings : public SceneFixture
{
protected:
    template<class T>
    T& Make()
    {
        T* object = static_cast<T*>(Object::Produce(T::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Made.push_back(object->GetInstanceID());
        return *object;
    }
    void TearDown() override
    {
        // The object mutex is held across both looking up and destroying the objects, and this
        // happens before the base fixture tears down the scene.
        LockObjectMutex();
        for (int32_t id : m_Made)
            DestroySingleObject(Object::IDToPointer(id));
        UnlockObjectMutex();
        SceneFixture::TearDown();
    }

    std::vector<int32_t> m_Made;
};

AssetBundleAssetInfo AssetInfo(Object& asset)
{
    AssetBundleAssetInfo info;
    info.asset.SetInstanceID(asset.GetInstanceID());
    return info;
}
}

TEST_F(AssetBundleRequestBindings, ResultsAreTheCandidatesOfTheRequestedType)
{
    AssetBundle& bundle = Make<AssetBundle>();
    ::TextAsset& beta = Make<::TextAsset>();
    ::TextAsset& alpha = Make<::TextAsset>();
    // A game object is no text asset, so it serves as the candidate that the type filter must
    // leave out.
    GameObject& holder = MakeObject("NotText");
    auto* operation = new AssetBundleLoadAssetOperation(bundle, &VornaEngine::TextAsset::StaticClass());
    // Candidates keep name order whatever order they come in.
    operation->AddCandidate("Beta", AssetInfo(beta));
    // By name the order is Aardvark, Alpha, Beta. Aardvark is the game object and is filtered out,
    // which makes alpha the first result and beta the second.
    operation->AddCandidate("Alpha", AssetInfo(alpha));
    operation->AddCandidate("Aardvark", AssetInfo(holder));
    // Only the two text assets are listed for loading, which gives the two held IDs counted after
    // completion.
    operation->GetLoadList().push_back(beta.GetInstanceID());
    operation->GetLoadList().push_back(alpha.GetInstanceID());
    Managed::Ref<VornaEngine::AssetBundleRequest> request = Managed::New<VornaEngine::AssetBundleRequest>();
    SetCachedPtrInScriptingObject(request.Get(), static_cast<AsyncOperation*>(operation));

    // A load that is not done holds nothing for the unused-asset collection yet.
    dynamic_array<int32_t> held(kMemTempAlloc);
    GetAssetBundleManager().CollectPendingLoadIDs(held);
    EXPECT_TRUE(held.empty());
    EXPECT_FALSE(request->GetIsDone());
    // Asking for the asset completes the load: GetIsDone is false just before this call and true
    // just after it.
    EXPECT_EQ(request->GetAsset().Get(), GetWrapper(&alpha));
    EXPECT_TRUE(request->GetIsDone());
    Managed::Ref<System::Array> all = request->GetAllAssets();
    ASSERT_EQ(ScriptingArrayLength(all.Get()), 2);
    EXPECT_EQ(ScriptingArrayGetRef(all.Get(), 0), GetWrapper(&alpha));
    EXPECT_EQ(ScriptingArrayGetRef(all.Get(), 1), GetWrapper(&beta));
    GetAssetBundleManager().CollectPendingLoadIDs(held);
    EXPECT_EQ(held.size(), 2u);

    // Destroying the request ends the hold on the loaded assets. The array is emptied before
    // collecting again, so the last check sees only what that call adds.
    request->InternalDestroy();
    held.clear();
    GetAssetBundleManager().CollectPendingLoadIDs(held);
    EXPECT_TRUE(held.empty());
}
