#include "Runtime/GfxDevice/AsyncUploadQueue.h"

#include <algorithm>
#include <chrono>

#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FileSystemEntry.h"
#include "Runtime/GfxDevice/AsyncUploadRing.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Threads/AtomicQueue.h"
#include "Runtime/Utilities/InitCleanup.h"
#include "Runtime/Utilities/Logging.h"

namespace asyncuploadqueue
{
const AsyncUploadTextureHooks* s_TextureHooks = nullptr;
void (*s_SettingsSource)(int32_t&, int32_t&) = nullptr;
AsyncUploadQueue* s_Queue = nullptr;

constexpr int32_t kDefaultTimeSliceMs = 2;
constexpr int32_t kDefaultBufferSizeMB = 4;
constexpr int32_t kWaitTimeSliceMs = 2;

void CreateQueue(void*)
{
    if (s_Queue == nullptr)
        s_Queue = VORNA_NEW(AsyncUploadQueue, kMemGfxDevice)();
}

void DestroyQueue(void*)
{
    VORNA_DELETE(s_Queue, kMemGfxDevice);
    s_Queue = nullptr;
}

const InitCleanupPairRegistrar s_QueueLifetime(&CreateQueue, &DestroyQueue, 0);

double Seconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

uint32_t NextPowerOfTwo(uint32_t value)
{
    uint32_t power = 1;
    while (power < value && power != 0x80000000u)
        power <<= 1;
    return power;
}

uint32_t RoundUp4(uint64_t bytes)
{
    return uint32_t(std::min<uint64_t>((bytes + 3) & ~uint64_t(3), 0xFFFFFFFCu));
}

// The read must lie inside the file: a range from asset data is not trusted.
bool ReadRangeFitsFile(const AsyncUploadCommand& command, uint64_t size)
{
    if (command.fileOffset < 0 || !IsFileSystemCreated())
        return false;
    FileSystemEntry entry(command.path.c_str());
    if (!entry.Exists())
        return false;
    const uint64_t fileSize = entry.Size();
    return uint64_t(command.fileOffset) <= fileSize && size <= fileSize - uint64_t(command.fileOffset);
}

bool UploadThroughDevice(GfxDevice& device, const AsyncUploadCommand& command, const uint8_t* data)
{
    const uint32_t bytes = uint32_t(command.imageBytes * command.imageCount);
    if (command.GetKind() == kAsyncUploadKind2D)
    {
        device.CreateTexture2DWithData(command.textureId, data, bytes, command.width, command.height,
                                       GfxTextureFormat(command.format), command.GetMipCount(),
                                       GfxTextureUploadFlags::None);
        return true;
    }
    device.CreateCubemapWithData(command.textureId, data, bytes, command.width, GfxTextureFormat(command.format),
                                 command.GetMipCount(), GfxTextureUploadFlags::None);
    return true;
}

bool UploadCommand(GfxDevice& device, const AsyncUploadCommand& command)
{
    const uint32_t kind = command.GetKind();
    if (kind != kAsyncUploadKind2D && kind != kAsyncUploadKindCubemap)
        return false;
    if (s_TextureHooks != nullptr)
        return kind == kAsyncUploadKind2D ? s_TextureHooks->upload2D(device, command)
                                          : s_TextureHooks->uploadCubemap(device, command);
    // Converted images need the texture code's upload.
    if ((command.description & kAsyncUploadNeedsConversion) != 0)
        return false;
    return UploadThroughDevice(device, command, command.data);
}

void ConvertJob(void* userData)
{
    auto* command = static_cast<AsyncUploadCommand*>(userData);
    if (s_TextureHooks != nullptr && s_TextureHooks->convert != nullptr)
        s_TextureHooks->convert(*command);
}
} // namespace asyncuploadqueue

void SetAsyncUploadTextureHooks(const AsyncUploadTextureHooks* hooks)
{
    asyncuploadqueue::s_TextureHooks = hooks;
}

void SetAsyncUploadSettingsSource(void (*source)(int32_t& timeSliceMs, int32_t& bufferSizeMB))
{
    asyncuploadqueue::s_SettingsSource = source;
}

void GetAsyncUploadSettings(int32_t& timeSliceMs, int32_t& bufferSizeMB)
{
    timeSliceMs = asyncuploadqueue::kDefaultTimeSliceMs;
    bufferSizeMB = asyncuploadqueue::kDefaultBufferSizeMB;
    if (asyncuploadqueue::s_SettingsSource != nullptr)
        asyncuploadqueue::s_SettingsSource(timeSliceMs, bufferSizeMB);
}

AsyncUploadQueue& GetAsyncUploadQueue()
{
    asyncuploadqueue::CreateQueue(nullptr);
    return *asyncuploadqueue::s_Queue;
}

AsyncUploadQueue::AsyncUploadQueue() : m_Requests(CreateAtomicQueue()), m_Ready(CreateAtomicQueue())
{
    for (uint32_t i = 0; i < kPooledElements; ++i)
    {
        m_FreeRequestNodes.push_back(VORNA_NEW(AtomicNode, kMemGfxDevice)());
        m_FreeReadyNodes.push_back(VORNA_NEW(AtomicNode, kMemGfxDevice)());
        m_FreeCommands.push_back(VORNA_NEW(AsyncUploadCommand, kMemGfxDevice)());
    }
}

AsyncUploadQueue::~AsyncUploadQueue()
{
    for (ReadSlot& slot : m_Slots)
        if (slot.read.status.load() == kAsyncReadQueued && GetAsyncReadManagerPtr() != nullptr)
            GetAsyncReadManager().WaitForRequest(slot.read);
    // Nodes still queued carry commands the loaders own no more; both go with the queue.
    for (AtomicQueue* queue : {m_Requests, m_Ready})
        while (AtomicNode* node = queue->Dequeue())
        {
            VORNA_DELETE(static_cast<AsyncUploadCommand*>(node->Get(0)), kMemGfxDevice);
            VORNA_DELETE(node, kMemGfxDevice);
        }
    DestroyAtomicQueue(m_Requests);
    DestroyAtomicQueue(m_Ready);
    for (ReadSlot& slot : m_Slots)
        VORNA_DELETE(slot.command, kMemGfxDevice);
    VORNA_DELETE(m_Parked, kMemGfxDevice);
    for (AtomicNode* node : m_FreeRequestNodes)
        VORNA_DELETE(node, kMemGfxDevice);
    for (AtomicNode* node : m_FreeReadyNodes)
        VORNA_DELETE(node, kMemGfxDevice);
    for (AsyncUploadCommand* command : m_FreeCommands)
        VORNA_DELETE(command, kMemGfxDevice);
    VORNA_DELETE(m_Ring, kMemGfxDevice);
}

AtomicNode* AsyncUploadQueue::TakeNode(dynamic_array<AtomicNode*>& list)
{
    Mutex::AutoLock lock(m_FreeListMutex);
    if (list.empty())
        return VORNA_NEW(AtomicNode, kMemGfxDevice)();
    AtomicNode* node = list.back();
    list.pop_back();
    return node;
}

void AsyncUploadQueue::ReturnNode(dynamic_array<AtomicNode*>& list, AtomicNode* node)
{
    Mutex::AutoLock lock(m_FreeListMutex);
    list.push_back(node);
}

AsyncUploadCommand* AsyncUploadQueue::GetFreeCommand()
{
    AsyncUploadCommand* command = nullptr;
    {
        Mutex::AutoLock lock(m_FreeListMutex);
        if (!m_FreeCommands.empty())
        {
            command = m_FreeCommands.back();
            m_FreeCommands.pop_back();
        }
    }
    if (command == nullptr)
        return VORNA_NEW(AsyncUploadCommand, kMemGfxDevice)();
    // The completion counter keeps counting: waiters compare it with what they read.
    const int32_t completions = command->completionCount.load();
    command->~AsyncUploadCommand();
    new (command) AsyncUploadCommand();
    command->completionCount.store(completions);
    return command;
}

void AsyncUploadQueue::ReturnCommand(AsyncUploadCommand* command)
{
    Mutex::AutoLock lock(m_FreeListMutex);
    m_FreeCommands.push_back(command);
}

AsyncUploadCommand* AsyncUploadQueue::QueueTextureUpload(AsyncUploadCommand* command)
{
    AtomicNode* node = TakeNode(m_FreeRequestNodes);
    node->Set(0, command);
    m_Requests->Enqueue(node);
    m_CommandsQueued.fetch_add(1);
    return command;
}

bool AsyncUploadQueue::HasUploadCompleted(const AsyncUploadCommand& command, int32_t value)
{
    return command.completionCount.load() != value;
}

uint32_t AsyncUploadQueue::GetRingSize() const
{
    return m_Ring != nullptr ? m_Ring->GetSize() : 0;
}

void AsyncUploadQueue::CompleteCommand(AsyncUploadCommand& command)
{
    ++m_CommandsCompleted;
    command.completionCount.fetch_add(1);
    if (m_Ring != nullptr)
        m_Ring->Release(command.ringBytes);
    ReturnCommand(&command);
}

void AsyncUploadQueue::CollectReads()
{
    for (uint32_t scanned = 0; scanned < kReadSlots; ++scanned)
    {
        ReadSlot& slot = m_Slots[m_ReadCursor];
        const int32_t status = slot.read.status.load();
        if (status == kAsyncReadDone)
        {
            AsyncUploadCommand& command = *slot.command;
            if ((command.description & kAsyncUploadNeedsConversion) != 0)
            {
                if (!command.conversionStarted)
                {
                    command.conversionStarted = true;
                    if (IsMainJobSystemCreated() && GetJobWorkerCount() != 0)
                        ScheduleJob(command.fence, &asyncuploadqueue::ConvertJob, &command);
                    else
                        asyncuploadqueue::ConvertJob(&command);
                }
                // Completion is in order: later reads wait behind this conversion.
                if (!JobFence::IsDone(command.fence))
                    return;
            }
            AtomicNode* node = TakeNode(m_FreeReadyNodes);
            node->Set(0, &command);
            m_Ready->Enqueue(node);
        }
        else if (status == kAsyncReadFailed)
        {
            AsyncUploadCommand& command = *slot.command;
            JobFence::Sync(command.fence);
            PrintConsole("async texture load: failed to load %s from %s\n", command.debugName.c_str(), command.path.c_str());
            CompleteCommand(command);
        }
        else
            return;
        slot.command = nullptr;
        slot.read.status.store(kAsyncReadIdle);
        m_ReadCursor = (m_ReadCursor + 1) % kReadSlots;
    }
}

bool AsyncUploadQueue::UploadReady(GfxDevice& device, int32_t waitTarget)
{
    AtomicNode* node = m_Ready->Dequeue();
    if (node == nullptr)
        return false;
    AsyncUploadCommand& command = *static_cast<AsyncUploadCommand*>(node->Get(0));
    ReturnNode(m_FreeReadyNodes, node);
    JobFence::Sync(command.fence);
    if (!asyncuploadqueue::UploadCommand(device, command))
        ErrorString("AsyncResourceUpload failed.");
    if (!command.debugName.empty())
        device.SetTextureDebugLabel(command.textureId, command.debugName.c_str());
    const bool reachedTarget = waitTarget != 0 && command.textureId == waitTarget;
    CompleteCommand(command);
    return !reachedTarget;
}

void AsyncUploadQueue::SizeRing(int32_t bufferSizeMB)
{
    if (m_ReadsIssued != m_CommandsCompleted)
        return;
    uint32_t issued = m_ReadsIssued;
    if (m_CommandsQueued.compare_exchange_strong(issued, 0))
    {
        // Idle: nothing queued that was not read and uploaded.
        VORNA_DELETE(m_Ring, kMemGfxDevice);
        m_Ring = nullptr;
        m_ReadsIssued = 0;
        m_CommandsCompleted = 0;
        return;
    }
    const uint32_t size = std::max(uint32_t(std::max(bufferSizeMB, 0)) << 20, m_LargestRequest);
    m_LargestRequest = size;
    if (size > GetRingSize())
    {
        VORNA_DELETE(m_Ring, kMemGfxDevice);
        m_Ring = VORNA_NEW(AsyncUploadRing, kMemGfxDevice)(asyncuploadqueue::NextPowerOfTwo(size));
        m_LargestRingSize = std::max(m_LargestRingSize, m_Ring->GetSize());
    }
}

uint32_t AsyncUploadQueue::RequestBytes(const AsyncUploadCommand& command) const
{
    uint64_t bytes = uint64_t(std::max<int64_t>(command.imageBytes, 0)) * uint64_t(std::max(command.imageCount, 0));
    if (asyncuploadqueue::s_TextureHooks != nullptr && asyncuploadqueue::s_TextureHooks->extraBytes != nullptr)
        bytes += asyncuploadqueue::s_TextureHooks->extraBytes(command.format);
    if ((command.description & kAsyncUploadNeedsConversion) != 0)
        bytes += uint64_t(command.converted[0].bytes) + command.converted[1].bytes;
    return asyncuploadqueue::RoundUp4(bytes);
}

bool AsyncUploadQueue::StartRead(ReadSlot& slot, AsyncUploadCommand& command)
{
    const uint32_t bytes = RequestBytes(command);
    if (bytes >= GetRingSize())
        m_LargestRequest = std::max(m_LargestRequest, bytes);
    uint8_t* data = m_Ring->Allocate(bytes);
    if (data == nullptr)
        return false;
    const uint64_t readSize = uint64_t(std::max<int64_t>(command.imageBytes, 0)) * uint64_t(std::max(command.imageCount, 0));
    command.ringBytes = bytes;
    command.data = data;
    uint8_t* converted = data + readSize;
    for (int32_t i = 0; i < 2; ++i)
    {
        command.convertedImages[i] = (command.description & kAsyncUploadNeedsConversion) != 0 ? converted : nullptr;
        converted += command.converted[i].bytes;
    }
    slot.command = &command;
    slot.read.path = command.path;
    slot.read.buffer = data;
    slot.read.size = readSize;
    slot.read.offset = uint64_t(std::max<int64_t>(command.fileOffset, 0));
    slot.read.type = kAsyncReadFile;
    if (asyncuploadqueue::ReadRangeFitsFile(command, readSize) && GetAsyncReadManagerPtr() != nullptr)
    {
        slot.read.status.store(kAsyncReadQueued);
        GetAsyncReadManager().Request(slot.read);
    }
    else
        slot.read.status.store(kAsyncReadFailed);
    ++m_ReadsIssued;
    return true;
}

void AsyncUploadQueue::IssueReads()
{
    if (m_Ring == nullptr)
        return;
    AsyncUploadCommand* command = m_Parked;
    m_Parked = nullptr;
    auto next = [this]() -> AsyncUploadCommand* {
        AtomicNode* node = m_Requests->Dequeue();
        if (node == nullptr)
            return nullptr;
        auto* taken = static_cast<AsyncUploadCommand*>(node->Get(0));
        ReturnNode(m_FreeRequestNodes, node);
        return taken;
    };
    if (command == nullptr)
        command = next();
    while (command != nullptr && m_Slots[m_IssueCursor].read.status.load() == kAsyncReadIdle &&
           m_Slots[m_IssueCursor].command == nullptr)
    {
        if (!StartRead(m_Slots[m_IssueCursor], *command))
            break;
        m_IssueCursor = (m_IssueCursor + 1) % kReadSlots;
        command = next();
    }
    // A command without room or without a free slot waits for the next step.
    m_Parked = command;
}

void AsyncUploadQueue::AsyncResourceUpload(GfxDevice& device, int32_t timeSliceMs, int32_t bufferSizeMB, int32_t waitTarget)
{
    // With every issued read completed there is nothing to collect or upload, and no clock to read.
    const bool reading = m_ReadsIssued != m_CommandsCompleted;
    // Idle (no ring, nothing read or queued; a parked command counts as queued): the steps
    // below would find nothing to collect, keep the ring away and issue nothing.
    if (!reading && m_Ring == nullptr && m_CommandsQueued.load() == 0)
        return;
    const double start = reading ? asyncuploadqueue::Seconds() : 0.0;
    CollectReads();
    const double slice = double(timeSliceMs) / 1000.0;
    while (reading && !m_Ready->IsEmpty() && asyncuploadqueue::Seconds() - start < slice && UploadReady(device, waitTarget))
    {
    }
    SizeRing(bufferSizeMB);
    IssueReads();
}

void AsyncUploadQueue::PlayerLoopStep()
{
    GfxDevice* device = CurrentGfxDeviceUnchecked();
    if (device == nullptr)
        return;
    int32_t slice = 0;
    int32_t buffer = 0;
    GetAsyncUploadSettings(slice, buffer);
    device->AsyncResourceUpload(slice, buffer, 0);
}

void AsyncUploadQueue::WaitForAsyncUpload(GfxDevice& device, int32_t waitTarget, const AsyncUploadCommand& command,
                                          int32_t value, int32_t bufferSizeMB)
{
    while (!HasUploadCompleted(command, value))
    {
        AsyncResourceUpload(device, asyncuploadqueue::kWaitTimeSliceMs, bufferSizeMB, waitTarget);
        if (HasUploadCompleted(command, value))
            return;
        if (m_Ring == nullptr && m_CommandsQueued.load() == 0)
            return;
        ReadSlot& slot = m_Slots[m_ReadCursor];
        if (m_CommandsQueued.load() != 0 && slot.read.status.load() == kAsyncReadQueued && GetAsyncReadManagerPtr() != nullptr)
            GetAsyncReadManager().WaitForRequest(slot.read);
    }
}
