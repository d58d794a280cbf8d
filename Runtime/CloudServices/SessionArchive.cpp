/*
 * Gathers event records into blocks held in a fixed set of slots and stores each block as a folder
 * of small files that can be loaded again. QueueEvent hands a record to the scheduler, and its job
 * appends it to the current block. A block is finished when it is full, when an event asks for it,
 * on a timeout, a flush or a close: it is saved, shown to the listener while the container is
 * sending, and cleared unless the dispatcher holds it. Initialize must come before StartSession,
 * and events are taken only while running or stopping.
 */
#include "Runtime/CloudServices/SessionArchive.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "Runtime/CloudServices/CloudClock.h"
#include "Runtime/CloudServices/CloudFileFlags.h"
#include "Runtime/CloudServices/CloudJobScheduler.h"
#include "Runtime/Files/FileAccessor.h"
#include "Runtime/Files/FileAccessorHandler.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/SpookyHash.h"

namespace VornaEngine::CloudWebService
{
namespace
{
const char kEventsFile[] = "e";
const char kHeaderFile[] = "s";
const char kSentMarkerFile[] = "d";
// Part of the folder name's hash: another seed gives the same block another folder.
const uint64_t kFolderHashSeed = 0x12345678u;

// The process-wide block counter: 16 bits, wrapping.
std::atomic<uint16_t> s_BlockCounter {0};

bool WriteArchiveFile(const core::string& path, const core::string& bytes)
{
    if (!WriteBytesToFileAtomically(bytes.data(), bytes.size(), path.c_str()))
        return false;
    ExcludeFromBackup(path);
    return true;
}

// Undoes the line format of Save: "(4)abc" gives flags 4 and the text "abc", while "abc" gives
// flags 0. The line must end in a null byte for sscanf. The closing bracket is looked up first
// because sscanf reports the number even when the bracket is missing. The caller owns the returned
// reference.
EventRecord* RecordOfLine(const char* line, size_t length)
{
    uint32_t flags = 0;
    const char* close = length > 0 && line[0] == '(' ? static_cast<const char*>(std::memchr(line, ')', length)) : nullptr;
    if (close != nullptr && std::sscanf(line, "(%u)", &flags) == 1)
        return EventRecord::Create(core::string_view(close + 1, size_t(line + length - close - 1)), flags);
    return EventRecord::Create(core::string_view(line, length), 0);
}
}

// --- EventRecord and EventList ---

EventRecord* EventRecord::Create(core::string_view text, uint32_t flags)
{
    // Record and text share one allocation, the text directly behind the object, so a single
    // delete frees both. The text has no null byte at its end and must be read by its length.
    EventRecord* record = new (VORNA_MALLOC(kMemCloudService, sizeof(EventRecord) + text.size())) EventRecord();
    char* bytes = reinterpret_cast<char*>(record + 1);
    if (!text.empty())
        std::memcpy(bytes, text.data(), text.size());
    record->m_Text = core::string_view(bytes, text.size());
    record->m_Flags = flags;
    return record;
}

void EventRecord::Release()
{
    // The thread that drops the last reference must see the other threads' writes before it
    // destroys the record, hence acquire and release together.
    if (m_RefCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        VORNA_DELETE(this, kMemCloudService);
}

void EventList::Add(EventRecord* record)
{
    // The list takes a reference of its own; the caller keeps and releases its own one. The urgent
    // count follows the record's flags, so these must not change while it is listed.
    record->Retain();
    m_Records.push_back(record);
    if ((record->m_Flags & EventRecord::kFlagCloseBlock) != 0)
        ++m_UrgentCount;
}

void EventList::RemoveFront(size_t count)
{
    // A count past the end is cut to the size: removing 10 from 3 removes 3.
    const size_t removed = count < m_Records.size() ? count : m_Records.size();
    for (size_t i = 0; i < removed; ++i)
    {
        // The flags are read before Release, which may free the record.
        if ((m_Records[i]->m_Flags & EventRecord::kFlagCloseBlock) != 0)
            --m_UrgentCount;
        m_Records[i]->Release();
    }
    m_Records.erase(m_Records.begin(), m_Records.begin() + removed);
}

void EventList::Clear()
{
    RemoveFront(m_Records.size());
}

// --- DataBlock ---

void DataBlock::AssignId()
{
    m_Created = GetCloudTimeSeconds();
    m_Counter = s_BlockCounter.fetch_add(1, std::memory_order_relaxed);
    // The counter is at most 65535, so it fits below the factor and both parts can be recovered:
    // second 1000 and counter 7 give 100000007. The cast comes first so that the product is
    // computed in 64 bits. An id of 0 means that none has been assigned.
    m_Id = uint64_t(m_Created) * 100000u + m_Counter;
}

void DataBlock::Append(EventRecord* event)
{
    m_Events.Add(event);
    // The id is taken with the first event, so the creation time is that of the block's first
    // content.
    if (m_Id == 0)
        AssignId();
    m_Dirty = true;
}

core::string DataBlock::MakeFolderName() const
{
    uint64_t first = kFolderHashSeed;
    uint64_t second = kFolderHashSeed;
    // Only the header is hashed, and the low 32 bits of the first half become the eight hex digits
    // after the dot.
    SpookyHash::Hash128(m_Header.data(), m_Header.size(), &first, &second);
    return FormatString("%llu.%08x", static_cast<unsigned long long>(m_Id), uint32_t(first));
}

uint64_t DataBlock::IdOfFolderName(const core::string& folder)
{
    uint64_t id = 0;
    for (char c : folder)
    {
        // Stops at the dot: "100000007.0a1b2c3d" gives 100000007. A name that does not begin with
        // a digit gives 0.
        if (c < '0' || c > '9')
            break;
        id = id * 10 + uint64_t(c - '0');
    }
    return id;
}

bool DataBlock::Save()
{
    // The folder name is chosen at the first save and kept, so later saves replace the files in
    // the same folder.
    if (m_Folder.empty())
    {
        if (m_Id == 0)
            AssignId();
        m_Folder = MakeFolderName();
    }
    const core::string folder = JoinPath(m_Root, m_Folder);
    if (!CreateDirectoryAtPath(folder.c_str()))
        return false;
    bool written = false;
    if (m_Events.GetCount() > 0)
    {
        core::string lines;
        for (size_t i = 0; i < m_Events.GetCount(); ++i)
        {
            const EventRecord& event = *m_Events[i];
            // Flags of 0 are left out, and reading a line without a prefix gives 0 again. The text
            // must not contain a line break, since Load splits there.
            if (event.m_Flags != 0)
                lines += FormatString("(%u)", event.m_Flags);
            lines += event.m_Text;
            lines += "\n";
        }
        written = WriteArchiveFile(JoinPath(folder, kEventsFile), lines);
    }
    // The call stands to the left of the operator so that the header is written even when the
    // events already were.
    written = WriteArchiveFile(JoinPath(folder, kHeaderFile), m_Header) || written;
    if (written)
        m_Dirty = false;
    return written;
}

bool DataBlock::Load(const core::string& folderName, uint8_t* buffer, size_t bufferSize)
{
    m_Id = IdOfFolderName(folderName);
    // Splits the id as AssignId joined it: 100000007 gives second 1000 and counter 7.
    m_Created = uint32_t(m_Id / 100000u);
    m_Counter = uint16_t(m_Id % 100000u);
    m_Folder = folderName;
    const core::string folder = JoinPath(m_Root, folderName);

    m_Events.Clear();
    bool eventsRead = false;
    FileAccessor file;
    // Without a buffer the events are skipped and only the header is read.
    if (bufferSize > 0 && file.OpenPath(JoinPath(folder, kEventsFile).c_str(), kFileOpenRead))
    {
        const uint64_t size = file.Size();
        core::string line;
        uint64_t consumed = 0;
        eventsRead = size > 0;
        while (eventsRead && consumed < size)
        {
            uint64_t got = 0;
            // The file is read in pieces of the buffer's size: 10 bytes through a buffer of 4 come
            // as 4, 4 and 2.
            const uint64_t want = size - consumed < bufferSize ? size - consumed : bufferSize;
            // A read that succeeds with no bytes must also end the loop, which would otherwise
            // never advance.
            if (!file.Read(want, buffer, &got) || got == 0)
            {
                eventsRead = false;
                break;
            }
            consumed += got;
            size_t start = 0;
            for (size_t i = 0; i < got; ++i)
            {
                if (buffer[i] != '\n')
                    continue;
                // Joins the rest of a line begun in the previous chunk: "ab\ncd" followed by "e\n"
                // gives "ab" and "cde".
                line.append(reinterpret_cast<const char*>(buffer) + start, i - start);
                start = i + 1;
                if (!line.empty())
                {
                    EventRecord* record = RecordOfLine(line.c_str(), line.size());
                    m_Events.Add(record);
                    // Add took its own reference, so the one from creation is dropped and the list
                    // is the only owner.
                    record->Release();
                }
                line.clear();
            }
            // A line may go on in the next chunk; text after the last line break is dropped.
            line.append(reinterpret_cast<const char*>(buffer) + start, size_t(got) - start);
        }
        file.Close();
    }
    core::string header;
    // An empty header file counts as not read and leaves m_Header as it was.
    const bool headerRead = ReadTextFile(header, JoinPath(folder, kHeaderFile).c_str()) && !header.empty();
    if (headerRead)
        m_Header = header;
    if (eventsRead || headerRead)
        m_Dirty = false;
    return eventsRead || headerRead;
}

void DataBlock::Clear()
{
    // The slot number, owner and root stay, since Initialize sets them for the slot's whole life.
    // Clearing m_InUse gives the slot back to AppendEvent. The folder on disk is not touched.
    m_Folder.clear();
    m_Header.clear();
    m_Events.Clear();
    m_InUse = false;
    m_Dirty = false;
    m_HeldByDispatcher = false;
    m_TimerFired = false;
    m_Id = 0;
    m_Created = 0;
    m_Counter = 0;
}

void DataBlock::RemoveFront(size_t count)
{
    const bool hadEvents = m_Events.GetCount() > 0;
    m_Events.RemoveFront(count);
    // The stored file still has the removed events, so the block must be saved again.
    if (hadEvents)
        m_Dirty = true;
}

bool DataBlock::HasSentMarker(const core::string& folder) const
{
    return IsExistingFile(JoinPath(JoinPath(m_Root, folder), kSentMarkerFile).c_str());
}

void DataBlock::WriteSentMarker(const core::string& folder) const
{
    // The marker is an empty file; only its existence is tested.
    WriteArchiveFile(JoinPath(JoinPath(m_Root, folder), kSentMarkerFile), core::string());
}

bool DataBlock::DeleteFolder(const core::string& folderName)
{
    // Index 0 stands for the events file and 1 for the header file, in the order of the list
    // below.
    for (size_t i = 0; i < 2; ++i)
        m_DeleteResults[i] = m_DeleteLocked[i] = false;
    const core::string folder = JoinPath(m_Root, folderName);
    for (int attempt = 0; attempt < 2; ++attempt)
    {
        DeleteFileOrDirectory(folder.c_str());
        // Success is judged by whether the folder is gone, not by what the delete call answered.
        if (!PathExists(folder.c_str()))
            return true;
    }
    // A file that will not go: its lock state noted, its first byte overwritten, then once more.
    const char* const files[] = {kEventsFile, kHeaderFile};
    for (size_t i = 0; i < 2; ++i)
    {
        const core::string path = JoinPath(folder, files[i]);
        // A file that no longer exists counts as deleted.
        if (!PathExists(path.c_str()) || DeleteFileOrDirectory(path.c_str()))
        {
            m_DeleteResults[i] = true;
            continue;
        }
        m_DeleteLocked[i] = IsFileLocked(path.c_str());
        FileAccessor file;
        if (file.OpenPath(path.c_str(), kFileOpenReadWrite))
        {
            uint64_t written = 0;
            file.WriteAt(0, 1, "\n", &written);
            file.Close();
        }
        m_DeleteResults[i] = DeleteFileOrDirectory(path.c_str());
    }
    DeleteFileOrDirectory(folder.c_str());
    return !PathExists(folder.c_str());
}

// --- SessionContainer ---

bool SessionContainer::Initialize(const core::string& archiveFolder, ICloudJobScheduler& scheduler)
{
    if (GetState() != kOff)
        return false;
    m_Scheduler = &scheduler;
    m_Current = kNoBlock;
    for (int32_t slot = 0; slot < kSlotCount; ++slot)
    {
        DataBlock& block = m_Blocks[slot];
        block.Clear();
        block.m_Slot = uint16_t(slot);
        // The timeout job gets only a block and finds its container through this pointer.
        block.m_Owner = this;
        block.m_Root = archiveFolder;
    }
    // Set last, so the container leaves the off state only when its slots are ready.
    m_State = kIdle;
    return true;
}

bool SessionContainer::Shutdown()
{
    if (GetState() == kOff)
        return false;
    // Only the state changes here; saving an open block is the work of Close.
    m_State = kOff;
    return true;
}

bool SessionContainer::StartSession(const core::string& header, int32_t maxEventsPerBlock, int32_t blockTimeout)
{
    const int32_t state = GetState();
    if (state == kOff)
        return false;
    // A second start while running answers true but keeps the first header and limits.
    if (state == kRunning)
        return true;
    m_Header = header;
    m_MaxEventsPerBlock = maxEventsPerBlock;
    m_BlockTimeout = blockTimeout;
    m_TimerArmed = 0;
    m_TimerToken = 0;
    m_TimerSeenToken = 0;
    m_State = kRunning;
    return true;
}

bool SessionContainer::StopSession(bool flush)
{
    if (GetState() != kRunning)
        return false;
    // Events are still accepted while stopping, but CheckTimeout no longer acts.
    m_State = kStopping;
    if (flush)
        m_Scheduler->Schedule(&CloseCurrentJob, this);
    return true;
}

bool SessionContainer::Flush()
{
    if (GetState() == kOff)
        return false;
    m_Scheduler->Schedule(&CloseCurrentJob, this);
    return true;
}

bool SessionContainer::IsSending() const
{
    const int32_t state = GetState();
    return state == kRunning || state == kStopping;
}

bool SessionContainer::Close()
{
    if (!IsSending())
        return false;
    // The state changes first, so that jobs still queued see the session as ended. When such jobs
    // exist the last of them finishes the block; otherwise it is finished here. Either way it is
    // saved if dirty but not reported to the listener, because IsSending is already false.
    m_State = kIdle;
    m_TimerArmed = 0;
    const int32_t current = m_Current.load(std::memory_order_acquire);
    if (m_PendingJobs.load(std::memory_order_acquire) == 0 && current != kNoBlock)
        FinishBlock(m_Blocks[current]);
    return true;
}

bool SessionContainer::QueueEvent(EventRecord* event)
{
    if (!IsSending())
        return false;
    // Counted before the job is scheduled, so Close cannot read 0 while this event is on its way.
    // The extra reference keeps the record alive until AppendJob releases it.
    m_PendingJobs.fetch_add(1, std::memory_order_acq_rel);
    event->m_Owner = this;
    event->Retain();
    m_Scheduler->Schedule(&AppendJob, event);
    return true;
}

void SessionContainer::AppendJob(void* data)
{
    EventRecord* event = static_cast<EventRecord*>(data);
    SessionContainer* container = event->m_Owner;
    container->AppendEvent(event);
    event->Release();
    // Lowered after the append, so the count that AppendEvent sees includes its own job.
    container->m_PendingJobs.fetch_sub(1, std::memory_order_acq_rel);
}

void SessionContainer::AppendEvent(EventRecord* event)
{
    int32_t current = m_Current.load(std::memory_order_acquire);
    if (current == kNoBlock)
    {
        for (int32_t slot = 0; slot < kSlotCount && current == kNoBlock; ++slot)
        {
            if (m_Blocks[slot].m_InUse)
                continue;
            m_Blocks[slot].m_InUse = true;
            // The block takes a copy of the header, so a later session's header does not change
            // it.
            m_Blocks[slot].m_Header = m_Header;
            current = slot;
        }
        // Every slot is taken (the dispatcher still holds blocks): the event is dropped.
        if (current == kNoBlock)
            return;
        m_Current.store(current, std::memory_order_release);
    }
    DataBlock& block = m_Blocks[current];
    block.Append(event);
    // With a limit of 3 the third event fills the block and is still part of it. A limit of 0 or
    // less finishes a block after each event.
    const bool full = int64_t(block.m_Events.GetCount()) >= int64_t(m_MaxEventsPerBlock);
    // While sending, an event with the close flag goes straight to FinishBlock, and others do so
    // only when the block is full. After Close the block stays open while further jobs wait: a
    // count of 1 is this job alone, so it finishes the block.
    if (IsSending())
    {
        if ((event->m_Flags & EventRecord::kFlagCloseBlock) == 0)
        {
            if ((event->m_Flags & EventRecord::kFlagSaveBlock) != 0)
            {
                block.Save();
                // The start is reported only when the saved event is the block's first one.
                if (block.m_Events.GetCount() == 1 && m_Listener != nullptr)
                    m_Listener->OnBlockStarted(block);
            }
            if (!full)
            {
                if (!block.m_TimerArmed)
                {
                    // The token names the block by creation second in the upper 32 bits and slot
                    // in the lower. It is stored before m_TimerArmed, so a check that sees the
                    // timer armed finds the token already there. Later events do not arm it again
                    // and so do not extend the timeout.
                    m_TimerToken.store((uint64_t(block.m_Created) << 32) | block.m_Slot, std::memory_order_release);
                    block.m_TimerArmed = true;
                    block.m_TimerFired = false;
                    m_TimerArmed = 1;
                }
                return;
            }
        }
    }
    else if (!full && m_PendingJobs.load(std::memory_order_acquire) > 1)
        return;
    m_TimerArmed = 0;
    FinishBlock(block);
}

void SessionContainer::FinishBlock(DataBlock& block)
{
    int32_t expected = block.m_Slot;
    // Clears the current slot only if it is this block, and does so before saving, so that the
    // next event opens another slot.
    m_Current.compare_exchange_strong(expected, kNoBlock, std::memory_order_acq_rel);
    block.m_TimerArmed = false;
    block.m_TimerFired = false;
    if (block.m_Dirty)
        block.Save();
    // The listener runs before the test below, so a hold set during the call keeps the block's
    // contents and slot.
    if (m_Listener != nullptr && IsSending())
        m_Listener->OnBlockFinished(block);
    if (!block.m_HeldByDispatcher)
        block.Clear();
}

void SessionContainer::CloseCurrentJob(void* data)
{
    SessionContainer& container = *static_cast<SessionContainer*>(data);
    const int32_t current = container.m_Current.load(std::memory_order_acquire);
    // A second flush in a row finds no current block and has nothing to do.
    if (current == kNoBlock)
        return;
    container.m_TimerArmed = 0;
    container.FinishBlock(container.m_Blocks[current]);
}

void SessionContainer::CheckTimeout()
{
    if (GetState() != kRunning || m_TimerArmed.load(std::memory_order_acquire) != 1)
        return;
    const uint32_t now = GetCloudTimeSeconds();
    const uint64_t token = m_TimerToken.load(std::memory_order_acquire);
    // The time runs from the first check that sees a new token, not from the block's creation:
    // with a timeout of 30 and a first check at 1000, it fires at 1030.
    if (m_TimerSeenToken != token)
    {
        m_TimerStart = now;
        m_TimerSeenToken = token;
    }
    // The signed difference keeps a clock that was set back from looking like a huge elapsed time:
    // 990 against 1000 gives -10.
    if (int64_t(now) - int64_t(m_TimerStart) < int64_t(m_BlockTimeout))
        return;
    // Disarmed before scheduling, so later checks do not queue a second job for this timeout.
    m_TimerArmed = 0;
    const uint32_t slot = uint32_t(token & 0xFFFFFFFFu);
    if (slot >= uint32_t(kSlotCount))
        return;
    m_Blocks[slot].m_TimerFired = true;
    m_Scheduler->Schedule(&TimeoutJob, &m_Blocks[slot]);
}

void SessionContainer::TimeoutJob(void* data)
{
    DataBlock& block = *static_cast<DataBlock*>(data);
    SessionContainer& container = *block.m_Owner;
    // The block may have been finished, and its slot reused, before this job runs. FinishBlock
    // clears both flags and a newly armed timer clears m_TimerFired, so an outdated job leaves the
    // newer block alone.
    if (block.m_TimerArmed && block.m_TimerFired && container.IsSending())
        container.FinishBlock(block);
}
}
