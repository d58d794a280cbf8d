// The entry points that start a bundle load and queue it to integrate on the main thread, and the
// wait for one: from an archive file, from bytes in memory (converted into a folder of the
// in-memory file system), and the waiting step the scripts' bundle getters share.
#pragma once

#include <cstdint>

class AssetBundle;
class AssetBundleLoadFromAsyncOperation;

// The load holds the creator's reference (released once by the caller) besides the queue's. A file
// that does not open as a bundle's archive ends the load with its result; the integration logs it.
AssetBundleLoadFromAsyncOperation* LoadAssetBundleFromFileAsync(const char* path, uint32_t expectedCRC);
AssetBundleLoadFromAsyncOperation* LoadAssetBundleFromMemoryAsync(const void* bytes, uint32_t length, uint32_t expectedCRC);

// Puts a load whose archive is complete on the preload manager's queue (a failed one too, so its
// error is logged when it integrates).
void QueueAssetBundleLoad(AssetBundleLoadFromAsyncOperation& load);
// Main thread: integrates the preload manager's work until a queued load is done; answers the
// loaded bundle or null. A load never queued answers null at once.
AssetBundle* WaitForAssetBundleLoad(AssetBundleLoadFromAsyncOperation& load);
