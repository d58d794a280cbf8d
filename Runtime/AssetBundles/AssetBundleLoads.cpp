/*
 * Starts bundle loads and waits for them. Each starter creates a load, opens or converts its
 * archive before queuing it, and queues it even after a failure; the preload manager then
 * integrates it. Waiting drives that manager on the calling thread until the load is done.
 */
#include "Runtime/AssetBundles/AssetBundleLoads.h"

#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"
#include "Runtime/SceneManager/PreloadManager.h"
#include "Runtime/Threads/Thread.h"

namespace
{
const char kMemoryPath[] = "memory";
}

AssetBundleLoadFromAsyncOperation* LoadAssetBundleFromFileAsync(const char* path, uint32_t expectedCRC)
{
    auto* load = new AssetBundleLoadFromAsyncOperation(path != nullptr ? path : "");
    load->SetExpectedCRC(expectedCRC);
    // A result already set while opening stays, because the first one set wins.
    if (load->OpenArchive(load->GetPath().c_str(), 0) != 0)
        load->SetResult(AssetBundleLoadFromAsyncOperation::kResultNotAnAssetBundle);
    QueueAssetBundleLoad(*load);
    load->Release();
    return load;
}

AssetBundleLoadFromAsyncOperation* LoadAssetBundleFromMemoryAsync(const void* bytes, uint32_t length, uint32_t expectedCRC)
{
    auto* load = new AssetBundleLoadFromStreamAsyncOperation(kMemoryPath);
    load->SetExpectedCRC(expectedCRC);
    // The whole buffer is fed as one chunk, and finishing runs only when that chunk was accepted.
    if (length == 0 || bytes == nullptr)
        load->SetResult(AssetBundleLoadFromAsyncOperation::kResultNotAnAssetBundle);
    else if (load->FeedData(bytes, length))
        load->FinishData();
    QueueAssetBundleLoad(*load);
    load->Release();
    return load;
}

void QueueAssetBundleLoad(AssetBundleLoadFromAsyncOperation& load)
{
    load.MarkQueued();
    GetPreloadManager().QueueOperation(load);
}

AssetBundle* WaitForAssetBundleLoad(AssetBundleLoadFromAsyncOperation& load)
{
    // Nothing would integrate a load that is not queued, so the loop below could not end.
    if (!load.IsQueued())
        return nullptr;
    while (!load.IsDone())
    {
        if (!GetPreloadManager().UpdatePreloadingSingleStep(PreloadManager::kStepWaitingForAll, PreloadManager::kNoTimeLimit))
            Thread::Sleep(0.001);
    }
    return dynamic_cast<AssetBundle*>(Object::IDToPointer(load.GetAssetBundleInstanceID()));
}
