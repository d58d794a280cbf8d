#include "Runtime/CloudServices/DataDispatcher.h"

#include <set>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/CloudJobScheduler.h"
#include "Runtime/CloudServices/CloudJson.h"
#include "Runtime/Files/FileEntryInfo.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Utilities/Hash128.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace VornaEngine::CloudWebService
{
namespace
{
const uint32_t kDefaultRetryWait = 60;

core::string Decimal(uint64_t value)
{
    return FormatString("%lu", static_cast<unsigned long>(value));
}

// A block too old to send: a creation time of 0 or in the future never expires.
bool IsExpired(uint32_t created, uint32_t now, int32_t expiry)
{
    return created != 0 && created <= now && expiry >= 1 && uint64_t(now - created) >= uint64_t(expiry);
}
}

bool DataDispatcher::Initialize(const core::string& archiveFolder, uint8_t* buffer, size_t bufferSize, ICloudJobScheduler& scheduler)
{
    if (GetState() != kOff)
        return false;
    m_ArchiveFolder = archiveFolder;
    m_ReadBuffer = buffer;
    m_ReadBufferSize = bufferSize;
    m_Scheduler = &scheduler;
    m_Sending = nullptr;
    m_ArchiveBlock.Clear();
    m_ArchiveBlock.m_Root = archiveFolder;
    m_ProducingFolder.clear();
    m_Receiver.SetListener(this);
    m_Client->SetDownloader(&m_Receiver);
    m_State = kIdle;
    return true;
}

bool DataDispatcher::Shutdown()
{
    if (GetState() == kOff)
        return false;
    m_State = kOff;
    return true;
}

bool DataDispatcher::Start(const DispatchConfig& config)
{
    const int32_t state = GetState();
    if (state == kOff)
        return false;
    if (state == kRunning)
        return true;
    m_Config = &config;
    m_Client->SetUrl(config.m_Url);
    m_Client->SetRequestHeader("Accept", "*/*");
    m_Client->SetRequestHeader("Content-Type", "application/json");
    m_State = kRunning;
    if (m_Sending.load(std::memory_order_acquire) == nullptr)
        m_Scheduler->Schedule(&DispatchNextJob, this);
    return true;
}

bool DataDispatcher::Stop()
{
    if (GetState() != kRunning)
        return false;
    m_State = kIdle;
    return true;
}

void DataDispatcher::ResetRetryWait()
{
    m_RetryIndex = 0;
    if (m_RetryWait.load(std::memory_order_acquire) == 0)
        return;
    const bool haveList = m_Config != nullptr && !m_Config->m_RetryIntervals.empty();
    StartWait(haveList ? uint32_t(m_Config->m_RetryIntervals[0]) : kDefaultRetryWait);
}

void DataDispatcher::StartWait(uint32_t seconds)
{
    // A configured wait below one second (0 or negative) would read as "no wait pending" or as
    // decades: such a request is tried again after a second.
    if (int32_t(seconds) < 1)
        seconds = 1;
    m_RetryStart.store(GetCloudTimeSeconds(), std::memory_order_release);
    m_RetryWait.store(seconds, std::memory_order_release);
}

void DataDispatcher::Update()
{
    if (GetState() != kRunning)
        return;
    if (m_Client->NeedsPolling())
        m_Client->Poll();
    const uint32_t wait = m_RetryWait.load(std::memory_order_acquire);
    if (wait == 0)
        return;
    const uint32_t start = m_RetryStart.load(std::memory_order_acquire);
    if (int64_t(GetCloudTimeSeconds()) - int64_t(start) < int64_t(wait))
        return;
    m_RetryWait.store(0, std::memory_order_release);
    m_Scheduler->Schedule(&RetryJob, this);
}

void DataDispatcher::OnBlockStarted(DataBlock& block)
{
    m_ProducingFolder = block.m_Folder;
}

void DataDispatcher::OnBlockFinished(DataBlock& block)
{
    m_ProducingFolder.clear();
    if (m_Idle)
        SendBlock(block);
}

void DataDispatcher::OnRequestComplete(RestDownloader&)
{
    if (GetState() != kRunning)
        return;
    const int32_t code = m_Client->GetResponseCode();
    if (!m_Receiver.IsFailed() || (code >= 400 && code <= 499))
    {
        m_RetryWait.store(0, std::memory_order_release);
        m_RetryIndex = 0;
        m_Scheduler->Schedule(&AcceptedJob, this);
        return;
    }
    if (m_Config == nullptr)
        return;
    // The first failure waits the second interval: the first serves ResetRetryWait.
    const std::vector<int32_t>& intervals = m_Config->m_RetryIntervals;
    if (m_RetryIndex + 1 < intervals.size())
        ++m_RetryIndex;
    StartWait(intervals.empty() ? kDefaultRetryWait : uint32_t(intervals[m_RetryIndex]));
}

// --- worker steps ---

void DataDispatcher::DispatchNextJob(void* self)
{
    static_cast<DataDispatcher*>(self)->DispatchNext();
}

void DataDispatcher::RetryJob(void* self)
{
    static_cast<DataDispatcher*>(self)->Retry();
}

void DataDispatcher::AcceptedJob(void* self)
{
    static_cast<DataDispatcher*>(self)->OnResponseAccepted();
}

void DataDispatcher::DispatchNext()
{
    while (m_Sending.load(std::memory_order_acquire) == nullptr)
    {
        if (GetState() != kRunning)
            break;
        DataBlock* block = FindNextArchivedBlock();
        if (block == nullptr)
            break;
        SendBlock(*block);
    }
    if (m_Sending.load(std::memory_order_acquire) != nullptr)
        return;
    m_Idle = true;
    m_ContinuousCount = 0;
}

bool DataDispatcher::DeleteArchivedFolder(DataBlock& block, const core::string& folder)
{
    if (block.DeleteFolder(folder))
    {
        m_FailedDeletes.erase(folder);
        return true;
    }
    ++m_FailedDeletes[folder];
    return false;
}

DataBlock* DataDispatcher::ScanArchive()
{
    std::set<core::string> entries;
    ListDirectory(m_ArchiveFolder.c_str(), kEnumerateSkipHiddenFiles | kEnumerateSkipVisibleFiles, entries);
    const uint32_t now = GetCloudTimeSeconds();
    const int32_t expiry = m_Config != nullptr ? m_Config->m_ArchiveExpiry : 0;
    for (const core::string& entry : entries)
    {
        const core::string name = PathLastComponent(entry);
        if (name == m_ProducingFolder)
            return nullptr;
        if (m_FailedDeletes.find(name) == m_FailedDeletes.end())
        {
            if (IsExpired(uint32_t(DataBlock::IdOfFolderName(name) / 100000u), now, expiry))
                ++m_ExpiredDropped;
            else if (!m_ArchiveBlock.HasSentMarker(name))
            {
                m_ArchiveBlock.Clear();
                if (m_ArchiveBlock.Load(name, m_ReadBuffer, m_ReadBufferSize))
                    return &m_ArchiveBlock;
            }
        }
        DeleteArchivedFolder(m_ArchiveBlock, name);
    }
    return nullptr;
}

DataBlock* DataDispatcher::FindNextArchivedBlock()
{
    // A second listing finds what was archived while the first was walked.
    for (int pass = 0; pass < 2; ++pass)
        if (DataBlock* block = ScanArchive())
            return block;
    m_ArchiveBlock.Clear();
    return nullptr;
}

bool DataDispatcher::SendBlock(DataBlock& block)
{
    if (GetState() != kRunning)
        return false;
    m_Idle = false;
    block.m_InUse = true;
    block.m_HeldByDispatcher = true;
    m_Sending.store(&block, std::memory_order_release);
    if (PrepareRequest(block) != 0)
        return true;
    // Nothing to send. A folder that will not go is remembered, or the scan would find it again.
    DeleteArchivedFolder(block, block.m_Folder);
    block.Clear();
    m_Sending.store(nullptr, std::memory_order_release);
    m_Idle = true;
    return false;
}

size_t DataDispatcher::PrepareRequest(DataBlock& block)
{
    size_t count = block.m_Events.GetCount();
    if (m_Config->m_MaxEventsPerRequest > 0 && count > size_t(m_Config->m_MaxEventsPerRequest))
        count = size_t(m_Config->m_MaxEventsPerRequest);
    m_EventsInRequest = count;
    if (count == 0)
        return 0;

    m_Body.clear();
    if (m_Config->m_JsonForm)
    {
        m_Body += "{";
        if (!block.m_Header.empty())
            m_Body += "\"" + m_Config->m_HeaderKey + "\":" + block.m_Header + ",";
        m_Body += "\"" + m_Config->m_EventsKey + "\":[";
        bool first = true;
        for (size_t i = 0; i < count; ++i)
        {
            const core::string_view text = block.m_Events[i]->m_Text;
            if (text.empty())
                continue;
            if (!first)
                m_Body += ",";
            m_Body += text;
            first = false;
        }
        m_Body += "]}";
    }
    else
    {
        if (!block.m_Header.empty())
            m_Body += "{\"" + m_Config->m_HeaderKey + "\":" + block.m_Header + "}\n";
        for (size_t i = 0; i < count; ++i)
        {
            const core::string_view text = block.m_Events[i]->m_Text;
            if (!text.empty())
            {
                m_Body += text;
                m_Body += "\n";
            }
        }
    }

    SetBodyHeaders(count);
    ++m_ContinuousCount;
    const int32_t maxContinuous = m_Config->m_MaxContinuousRequests;
    if (maxContinuous != 0 && int64_t(m_ContinuousCount) > int64_t(maxContinuous) && m_Config->m_ContinuousPause != 0)
    {
        // Posted by the wait's retry.
        m_ContinuousCount = 1;
        StartWait(uint32_t(m_Config->m_ContinuousPause));
        return count;
    }
    Post();
    return count;
}

void DataDispatcher::SetBodyHeaders(size_t eventCount)
{
    m_AttemptCount = 0;
    m_Client->SetRequestHeader("Accept", "*/*");
    m_Client->SetRequestHeader("Content-Type", "application/json");
    m_Client->SetRequestHeader("event_count", Decimal(eventCount));
    m_Client->SetBody(m_Body.data(), m_Body.size());
    Hash128 hash;
    SpookyHash::Hash128(m_Body.data(), m_Body.size(), &hash.u64[0], &hash.u64[1]);
    m_Client->SetRequestHeader("data_block_id", Hash128ToHexString(hash));
    m_Client->SetRequestHeader("expired_session_dropped", Decimal(m_ExpiredDropped));
    m_ExpiredDropped = 0;
}

void DataDispatcher::Post()
{
    ++m_AttemptCount;
    m_Client->SetRequestHeader("data_retry_count", Decimal(m_AttemptCount));
    m_Client->SetRequestHeader("continuous_request", Decimal(m_ContinuousCount));
    m_Client->Post();
}

void DataDispatcher::Retry()
{
    DataBlock* block = m_Sending.load(std::memory_order_acquire);
    if (block == nullptr || GetState() != kRunning)
        return;
    if (!IsExpired(block->m_Created, GetCloudTimeSeconds(), m_Config->m_ArchiveExpiry))
    {
        Post();
        return;
    }
    ++m_ExpiredDropped;
    if (FinishBlock(*block))
        DispatchNext();
}

void DataDispatcher::OnResponseAccepted()
{
    if (DataBlock* block = m_Sending.load(std::memory_order_acquire))
    {
        block->RemoveFront(size_t(m_EventsInRequest));
        if (GetState() != kRunning)
        {
            ReleaseStoppedBlock(*block);
            return;
        }
        if (PrepareRequest(*block) != 0)
            return;
        if (!FinishBlock(*block))
            return;
    }
    DispatchNext();
}

bool DataDispatcher::FinishBlock(DataBlock& block)
{
    if (!block.DeleteFolder(block.m_Folder))
    {
        block.WriteSentMarker(block.m_Folder);
        ReportDeleteFailure(block);
        return false;
    }
    block.Clear();
    m_Sending.store(nullptr, std::memory_order_release);
    m_Idle = true;
    return true;
}

void DataDispatcher::ReleaseStoppedBlock(DataBlock& block)
{
    // The rest is kept for a later run.
    if (block.m_Dirty)
    {
        if (block.m_Events.GetCount() == 0)
            block.DeleteFolder(block.m_Folder);
        else
            block.Save();
    }
    block.Clear();
    m_Sending.store(nullptr, std::memory_order_release);
    m_Idle = true;
}

void DataDispatcher::ReportDeleteFailure(DataBlock& block)
{
    m_FailedDeletes[block.m_Folder] = 1;

    // The path and folder go through the JSON writer's escaping: a name holding a quote stays
    // inside its string.
    JsonDocument report;
    JsonAllocator& allocator = report.GetAllocator();
    report.SetObject();
    report.AddMember("type", "error", allocator);
    report.AddMember("name", "delete_failed", allocator);
    JsonValue params(rapidjson::kObjectType);
    params.AddMember("path", JsonValue(block.m_Root.c_str(), rapidjson::SizeType(block.m_Root.size()), allocator), allocator);
    params.AddMember("folder", JsonValue(block.m_Folder.c_str(), rapidjson::SizeType(block.m_Folder.size()), allocator), allocator);
    JsonValue files(rapidjson::kArrayType);
    const char* const names[] = {"e", "s"};
    for (size_t i = 0; i < 2; ++i)
    {
        JsonValue file(rapidjson::kObjectType);
        file.AddMember("name", rapidjson::StringRef(names[i]), allocator);
        file.AddMember("result", block.m_DeleteResults[i] ? 1 : 0, allocator);
        file.AddMember("locked", block.m_DeleteLocked[i] ? 1 : 0, allocator);
        files.PushBack(file, allocator);
    }
    params.AddMember("files", files, allocator);
    report.AddMember("custom_params", params, allocator);

    m_Body = "{";
    if (!block.m_Header.empty())
        m_Body += "\"" + m_Config->m_HeaderKey + "\":" + block.m_Header + ",";
    m_Body += "\"" + m_Config->m_EventsKey + "\":[" + WriteCompactJson(report) + "]}";
    m_EventsInRequest = 1;
    block.Clear();
    m_Sending.store(nullptr, std::memory_order_release);
    m_Idle = true;
    SetBodyHeaders(1);
    Post();
}
}
