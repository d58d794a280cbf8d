// Texture data of loaded assets streamed from disk and uploaded a little each frame: loaders
// queue upload commands from any thread; 32 read slots read the file ranges into one ring
// buffer on the read manager's thread; read data that needs it is converted on a job; the
// device's thread uploads finished reads within a per-frame time budget. The ring grows to
// the configured size (or the largest request) while there is work and is freed when idle.
#pragma once

#include <atomic>
#include <cstdint>

#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Jobs/JobFence.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AsyncUploadRing;
class AtomicQueue;
class GfxDevice;
struct AtomicNode;

// Bits of AsyncUploadCommand::description.
enum AsyncUploadDescription : uint32_t
{
    kAsyncUploadMipCountMask = 0xFF,
    kAsyncUploadKindShift = 14,
    kAsyncUploadKindMask = 0xFu << 14,
    kAsyncUploadFormatClassShift = 18,
    kAsyncUploadFormatClassMask = 0xFu << 18,
    kAsyncUploadDimensionShift = 22,
    kAsyncUploadDimensionMask = 0x7u << 22,
    kAsyncUploadColorSpaceShift = 25,
    kAsyncUploadColorSpaceMask = 0x3u << 25,
    kAsyncUploadNeedsConversion = 1u << 29,
    kAsyncUploadHasSecondary = 1u << 30,
    kAsyncUploadSecondarySampler = 1u << 31,
};

enum AsyncUploadKind : uint32_t
{
    kAsyncUploadKind2D = 2,
    kAsyncUploadKindCubemap = 4,
};

// An image the conversion makes: the texture's filtered copy or its unscaled copy.
struct AsyncUploadImage
{
    int32_t format = 0;
    int32_t width = 0;
    int32_t height = 0;
    // Every image with its levels.
    uint32_t bytes = 0;
    int32_t mipCount = 1;
};

// One texture's upload, filled by the loader between GetFreeCommand and QueueTextureUpload.
struct AsyncUploadCommand
{
    int32_t textureId = 0;
    // Uploaded after the main texture when kAsyncUploadHasSecondary is set.
    int32_t secondaryTextureId = 0;
    int64_t imageBytes = 0;
    int32_t imageCount = 1;
    int32_t width = 0;
    int32_t height = 0;
    int32_t format = 0;
    // Levels of the read data (the conversion walks them).
    int32_t dataMipCount = 1;
    uint32_t description = 0;
    // The read data in the ring.
    uint8_t* data = nullptr;
    // With kAsyncUploadNeedsConversion: room for the two converted images follows the read
    // data in the same ring allocation; the conversion fills them.
    AsyncUploadImage converted[2];
    uint8_t* convertedImages[2] = {nullptr, nullptr};
    int64_t fileOffset = 0;
    // How the texture code uploads and samples it.
    uint32_t uploadFlags = 0;
    int32_t usage = 0;
    int32_t sRGB = 0;
    int32_t filterMode = 0;
    int32_t anisotropy = 1;
    int32_t wrapMode = 0;
    float mipBias = 0.0f;
    // Grows when the command completes, uploaded or failed (see HasUploadCompleted).
    std::atomic<int32_t> completionCount{0};
    uint32_t ringBytes = 0;
    JobFence fence;
    bool conversionStarted = false;
    core::string path;
    core::string debugName;

    uint32_t GetKind() const { return (description & kAsyncUploadKindMask) >> kAsyncUploadKindShift; }
    int32_t GetMipCount() const { return int32_t(description & kAsyncUploadMipCountMask); }
};

// What the texture code supplies; without them the queue uploads through the device's own
// texture creation and counts conversions as failed uploads.
struct AsyncUploadTextureHooks
{
    // The secondary texture is uploaded by the same call. False on failure.
    bool (*upload2D)(GfxDevice& device, const AsyncUploadCommand& command);
    bool (*uploadCubemap)(GfxDevice& device, const AsyncUploadCommand& command);
    // Bytes a format needs after its images.
    uint32_t (*extraBytes)(int32_t format);
    // Fills the command's converted images from its read data (runs on a job).
    void (*convert)(AsyncUploadCommand& command);
};
void SetAsyncUploadTextureHooks(const AsyncUploadTextureHooks* hooks);

// The current quality level's time slice (ms) and buffer size (MB); the quality settings
// install it. Without it 2 ms and 4 MB.
void SetAsyncUploadSettingsSource(void (*source)(int32_t& timeSliceMs, int32_t& bufferSizeMB));
void GetAsyncUploadSettings(int32_t& timeSliceMs, int32_t& bufferSizeMB);

class AsyncUploadQueue
{
public:
    enum : uint32_t
    {
        kReadSlots = 32,
        kPooledElements = 32,
    };

    AsyncUploadQueue();
    ~AsyncUploadQueue();
    AsyncUploadQueue(const AsyncUploadQueue&) = delete;
    AsyncUploadQueue& operator=(const AsyncUploadQueue&) = delete;

    // Any thread. A command with its fields cleared.
    AsyncUploadCommand* GetFreeCommand();
    AsyncUploadCommand* QueueTextureUpload(AsyncUploadCommand* command);
    // On the device's thread: collect finished reads, upload within the slice, size the ring,
    // issue reads. Stops uploading after the command whose texture is waitTarget (0 none).
    void AsyncResourceUpload(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB, int32_t waitTarget);
    // The frame's step on the current device with the quality level's settings.
    static void PlayerLoopStep();
    // True once the command completed after its counter read `value`.
    static bool HasUploadCompleted(const AsyncUploadCommand& command, int32_t value);
    // Steps (2 ms slices) until the command completed; returns when the queue went idle
    // without completing it, so a command never queued cannot hang the caller.
    void WaitForAsyncUpload(GfxDevice& device, int32_t waitTarget, const AsyncUploadCommand& command, int32_t value,
                            int32_t bufferSizeMB);

    uint32_t GetRingSize() const;
    uint32_t GetLargestRingSize() const { return m_LargestRingSize; }
    uint32_t GetReadsIssued() const { return m_ReadsIssued; }
    uint32_t GetCommandsCompleted() const { return m_CommandsCompleted; }
    uint32_t GetCommandsQueued() const { return m_CommandsQueued.load(); }
    bool HasParkedCommand() const { return m_Parked != nullptr; }

private:
    struct ReadSlot
    {
        AsyncReadCommand read;
        AsyncUploadCommand* command = nullptr;
    };

    void CollectReads();
    bool UploadReady(GfxDevice& device, int32_t waitTarget);
    void SizeRing(int32_t bufferSizeMB);
    void IssueReads();
    uint32_t RequestBytes(const AsyncUploadCommand& command) const;
    bool StartRead(ReadSlot& slot, AsyncUploadCommand& command);
    void CompleteCommand(AsyncUploadCommand& command);
    AtomicNode* TakeNode(dynamic_array<AtomicNode*>& list);
    void ReturnNode(dynamic_array<AtomicNode*>& list, AtomicNode* node);
    void ReturnCommand(AsyncUploadCommand* command);

    uint32_t m_ReadsIssued = 0;
    uint32_t m_CommandsCompleted = 0;
    std::atomic<uint32_t> m_CommandsQueued{0};
    uint32_t m_LargestRequest = 0;
    uint32_t m_ReadCursor = 0;
    uint32_t m_IssueCursor = 0;
    uint32_t m_LargestRingSize = 0;
    AtomicQueue* m_Requests;
    AtomicQueue* m_Ready;
    AsyncUploadCommand* m_Parked = nullptr;
    ReadSlot m_Slots[kReadSlots];
    AsyncUploadRing* m_Ring = nullptr;
    Mutex m_FreeListMutex;
    dynamic_array<AtomicNode*> m_FreeRequestNodes{kMemGfxDevice};
    dynamic_array<AtomicNode*> m_FreeReadyNodes{kMemGfxDevice};
    dynamic_array<AsyncUploadCommand*> m_FreeCommands{kMemGfxDevice};
};

// The process's queue (made by a static initialiser pair at start-up, destroyed at exit).
AsyncUploadQueue& GetAsyncUploadQueue();
