/*
 * Loads stored objects from serialized files and hands them to the running program in two stages.
 * Under the loading mutex, an instance ID is mapped to a file and a local ID, the file is opened
 * if needed, and the object is produced, put in the activation queue and read. Completed entries
 * are then taken out, put in the object map and awakened. Nested calls take the loading mutex
 * again on the same thread; where several locks are held, the order is loading, integration,
 * object.
 */
#include "Runtime/Serialize/PersistentManager.h"

#include <algorithm>

#include "Runtime/Core/AwakeFromLoadQueue.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/ExternalReferencePath.h"
#include "Runtime/Serialize/PathNamePersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Threads/Thread.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/Word.h"

namespace
{
enum : uint32_t
{
    // Passed to SerializedFile::Open for the files that IsBuiltinResourcesPath recognises; other
    // files opened by LoadFileStream get 0.
    kBuiltinResourcesOpenOption = 0x1000000,
};

enum : int32_t
{
    kGameBehaviourClassID = 114,
    kGameScriptClassID = 115,
};

// A preallocated block holds an ID for every local ID up to the file's highest, and IDs are
// never handed out twice: a file of a few objects at huge local IDs would use up the positive
// range in a few loads, after which no file loads anything. A block may hold at most this many
// IDs per object the file lists.
constexpr int64_t kMostBlockIDsPerObject = 4;

// Null until a function is installed; ProduceObject then skips the script hand-over altogether.
ScriptedBehaviourProducedFunction s_ScriptedBehaviourProduced = nullptr;

PersistentManager* s_PersistentManager = nullptr;

const char* const kRecursiveSerialization =
    "Recursive Serialization is not supported. You can't dereference a PPtr while loading. (Constructors of C# classes may not "
    "load objects either. See stacktrace.)";

// Tests the logical name, before any redirect or path resolution, so a redirected built-in file
// still opens with the built-in option.
bool IsBuiltinResourcesPath(const core::string& path)
{
    return CompareStringsIgnoreCase(path.c_str(), "library/vorna default resources") == 0 ||
           CompareStringsIgnoreCase(path.c_str(), "library/vorna editor resources") == 0;
}

// Takes the object mutex itself; the caller need not hold it. The result is null for an object
// that is still in the activation queue, because objects enter the map at integration.
Object* FindInIDMapLocked(int32_t instanceID)
{
    LockObjectMutex();
    Object* object = Object::IDToPointer(instanceID);
    UnlockObjectMutex();
    return object;
}

// A file is read through two blocks of its read cache, each block a request to the read thread
// and a wake of it (on a single core, a switch to it and back). A large file takes larger
// blocks, doubled from the base size up to eight times it while the two stay within a
// sixteenth of the file: a load of a file of 100,000 objects makes an eighth of the requests,
// and a small file keeps its small buffers.
uint64_t ReadCacheBlockSizeFor(uint64_t fileBytes)
{
    constexpr uint64_t kLargest = 8 * uint64_t(PersistentManager::kReadCacheBlockSize);
    uint64_t size = PersistentManager::kReadCacheBlockSize;
    // A file of at least 64 base blocks gets blocks of twice the base size, one of 128 gets four
    // times and one of 256 gets eight times, where the loop stops. Below 64 the base size stays.
    while (size < kLargest && 2 * size * 32 <= fileBytes)
        size *= 2;
    return size;
}

// A read on a thread other than the main thread tells the field code so.
int32_t ReadModeOfThisThread()
{
    return Thread::CurrentThreadIsMainThread() ? 0 : 1;
}
}

void SetScriptedBehaviourProducedFunction(ScriptedBehaviourProducedFunction function)
{
    s_ScriptedBehaviourProduced = function;
}

// LoadProgress

void LoadProgress::Step()
{
    // Capped at the total, so extra steps cannot push the fraction past the weight. With a total
    // of 4 and a weight of 0.5, the first step publishes 0.125 and the fourth 0.5; a total of 0
    // publishes 1.
    current = std::min(current + 1.0f, total);
    if (progress != nullptr)
        progress->store(total != 0.0f ? current * weight / total : 1.0f, std::memory_order_relaxed);
}

void LoadProgress::ReportObject(Object& object) const
{
    // Each entry pairs a function with the user data it gets back as its first argument.
    for (const auto& callback : callbacks)
        callback.first(callback.second, object);
}

// Set-up

PersistentManager::PersistentManager()
{
    RegisterDefaultConverters();
    SetPersistentObjectStorage(this);
    SetPersistentIDMapping(this);
}

PersistentManager::~PersistentManager()
{
    // The global hooks go first, so they no longer lead to this manager while it is torn down. The
    // open files are released before the converters and the async read manager go.
    SetPersistentIDMapping(nullptr);
    SetPersistentObjectStorage(nullptr);
    for (size_t i = 0; i < m_Streams.size(); ++i)
        CloseStream(int32_t(i));
    ClearConverters();
    DestroyAsyncReadManager();
}

void CreatePersistentManager()
{
    // A second call keeps the existing manager, so the file indices and instance IDs already
    // handed out stay valid.
    if (s_PersistentManager == nullptr)
        s_PersistentManager = new PathNamePersistentManager();
}

void DestroyPersistentManager()
{
    delete s_PersistentManager;
    s_PersistentManager = nullptr;
}

PersistentManager& GetPersistentManager()
{
    // Dereferences without a check: the manager must have been created. GetPersistentManagerPtr is
    // the form for callers that may run earlier or later than that.
    return *s_PersistentManager;
}

PersistentManager* GetPersistentManagerPtr()
{
    return s_PersistentManager;
}

// The three arrays are indexed by file index and must grow together, one record for each path that
// gets an index. Code that registers a path must not skip this call, or the new index would lie
// past their ends.
void PersistentManager::AddStreamRecord()
{
    m_Streams.emplace_back();
    m_GlobalToLocal.emplace_back();
    m_LocalToGlobal.emplace_back();
}

bool PersistentManager::Stream::IsDestroyed(int64_t localID) const
{
    // The list is allocated at the first destroyed object, so null means that none was recorded
    // for the file. The search is linear.
    return destroyed != nullptr && std::find(destroyed->begin(), destroyed->end(), localID) != destroyed->end();
}

void PersistentManager::SetPathRedirect(const char* path, const char* realPath)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    // The list is kept sorted without regard to case, so the binary search finds either the entry
    // or the place where it belongs. A null or empty real path removes the entry.
    auto less = [](const std::pair<core::string, core::string>& entry, const char* key) {
        return CompareStringsIgnoreCase(entry.first.c_str(), key) < 0;
    };
    auto at = std::lower_bound(m_Redirects.begin(), m_Redirects.end(), path, less);
    const bool present = at != m_Redirects.end() && CompareStringsIgnoreCase(at->first.c_str(), path) == 0;
    if (realPath == nullptr || realPath[0] == '\0')
    {
        if (present)
            m_Redirects.erase(at);
        return;
    }
    if (!present)
        m_Redirects.insert(at, {core::string(path), core::string(realPath)});
}

const char* PersistentManager::FindRedirect(const core::string& path) const
{
    for (const auto& redirect : m_Redirects)
    {
        if (CompareStringsIgnoreCase(redirect.first.c_str(), path.c_str()) == 0)
            return redirect.second.c_str();
    }
    return nullptr;
}

// Identifiers

bool PersistentManager::InstanceIDToLocalIdentifier(int32_t instanceID, ObjectIdentifier& out)
{
    return m_Remap.InstanceIDToLocalIdentifier(instanceID, out);
}

// For callers that do not hold the loading mutex; InstanceIDToLocalIdentifier is the same lookup
// without taking it.
bool PersistentManager::InstanceIDToLocalIdentifierLocked(int32_t instanceID, ObjectIdentifier& out)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    return m_Remap.InstanceIDToLocalIdentifier(instanceID, out);
}

// Resolves a reference as stored in a file. File ID 0 means the file itself and others go through
// its map of externals: if external 1 of file 3 is file 7, then (3, 1, 42) gives the ID of object
// 42 in file 7, and (3, 0, 42) that of object 42 in file 3. The target file is not opened, so an
// ID says nothing about whether the object exists.
bool PersistentManager::LocalIdentifierToInstanceID(int32_t fileIndex, int32_t fileID, int64_t pathID, int32_t& outInstanceID)
{
    outInstanceID = 0;
    if (pathID == 0 || fileIndex < 0 || size_t(fileIndex) >= m_Streams.size())
        return false;
    int32_t globalIndex = fileIndex;
    if (fileID != 0)
    {
        const auto& localToGlobal = m_LocalToGlobal[size_t(fileIndex)];
        const auto found = localToGlobal.find(fileID);
        if (found == localToGlobal.end())
            return false;
        globalIndex = found->second;
    }
    outInstanceID = m_Remap.GetOrCreateInstanceID(ObjectIdentifier{globalIndex, pathID});
    return outInstanceID != 0;
}

int32_t PersistentManager::FileIdentifierToInstanceID(int32_t fileID, int64_t pathID)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    int32_t instanceID = 0;
    // The stream's file IDs have a meaning relative to the file being read, which is why each read
    // sets m_LoadingFileIndex first. When it is -1, the range check fails and the reference
    // becomes null.
    LocalIdentifierToInstanceID(m_LoadingFileIndex, fileID, pathID, instanceID);
    return instanceID;
}

void PersistentManager::InstanceIDToFileIdentifier(int32_t instanceID, int32_t& outFileID, int64_t& outPathID)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    outFileID = 0;
    outPathID = 0;
    ObjectIdentifier identifier;
    // Only meaningful while a file is written; nothing is written without one.
    if (m_WritingFileIndex == -1 || !m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
        return;
    auto& globalToLocal = m_GlobalToLocal[size_t(m_WritingFileIndex)];
    // The first reference to another file adds that file to the written file's externals. File IDs
    // count from 1, so the list's size after the addition is the new ID: with two externals
    // already listed, the next gets 3. Both maps record it, so later references reuse the entry.
    auto found = globalToLocal.find(identifier.serializedFileIndex);
    if (found == globalToLocal.end())
    {
        SerializedFile* written = m_Streams[size_t(m_WritingFileIndex)].file;
        if (written == nullptr)
            return;
        ExternalReference external;
        external.path = PathIndexToPathName(identifier.serializedFileIndex);
        written->AddExternalReference(external);
        const int32_t fileID = int32_t(written->GetExternals().size());
        found = globalToLocal.emplace(identifier.serializedFileIndex, fileID).first;
        m_LocalToGlobal[size_t(m_WritingFileIndex)][fileID] = identifier.serializedFileIndex;
    }
    outFileID = found->second;
    outPathID = identifier.localIdentifier;
}

int32_t PersistentManager::GetInstanceIDForPath(const char* path, int64_t localIdentifier)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    // Registers the path if it is new but opens no file: the ID is handed out whether or not the
    // file or the object exists.
    const int32_t fileIndex = InsertPathNameCString(path, true);
    if (fileIndex < 0 || localIdentifier == 0)
        return 0;
    return m_Remap.GetOrCreateInstanceID(ObjectIdentifier{fileIndex, localIdentifier});
}

int32_t PersistentManager::GetClassIDOfInstanceID(int32_t instanceID)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    ObjectIdentifier identifier;
    if (!m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
        return -1;
    // May open the file to find the class. Gives -1 for an unknown ID, a file that does not open,
    // and an object that is absent or recorded as destroyed.
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex, identifier.localIdentifier);
    return file != nullptr ? file->GetObjectClassID(identifier.localIdentifier) : -1;
}

int32_t PersistentManager::GetClassIDAtPath(const char* path, int64_t localIdentifier)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    SerializedFile* file = GetSerializedFile(InsertPathNameCString(path, true), localIdentifier);
    return file != nullptr ? file->GetObjectClassID(localIdentifier) : -1;
}

bool PersistentManager::IsInstanceIDStoredInFile(int32_t instanceID)
{
    const int32_t classID = GetClassIDOfInstanceID(instanceID);
    const RuntimeTypeRecord* type = classID >= 0 ? FindTypeByClassID(classID) : nullptr;
    // Being listed in the file is not enough: the class must also be known here, not abstract, and
    // have a factory that can make it.
    return type != nullptr && !type->isAbstract && type->factory != nullptr;
}

int32_t PersistentManager::GetHighestInstanceID()
{
    Mutex::AutoLock lock(m_LoadingMutex);
    return m_Remap.GetHighestInstanceID();
}

// Scripts come first, then the rest by file and local ID, which lets a file be read in one
// direction. For example, object 5 of file 1, object 9 of file 0 and a script in file 2 come out
// as the script, object 9, object 5.
void PersistentManager::SortInLoadOrder(int32_t* instanceIDs, size_t count)
{
    struct Record
    {
        int32_t group;
        int32_t fileIndex;
        int64_t localIdentifier;
        int32_t instanceID;
    };
    // The keys are gathered once under the mutex, so the sort itself runs without it and does not
    // repeat the file lookups in every comparison.
    std::vector<Record> records(count);
    {
        Mutex::AutoLock lock(m_LoadingMutex);
        for (size_t i = 0; i < count; ++i)
        {
            ObjectIdentifier identifier;
            // IDs without an identifier sort as object 0 of file 0; the stable sort keeps them in
            // their given order.
            if (!m_Remap.InstanceIDToLocalIdentifier(instanceIDs[i], identifier))
                identifier = ObjectIdentifier{0, 0};
            const bool script = GetClassIDOfInstanceID(instanceIDs[i]) == kGameScriptClassID;
            records[i] = Record{script ? -1 : 0, identifier.serializedFileIndex, identifier.localIdentifier, instanceIDs[i]};
        }
    }
    std::stable_sort(records.begin(), records.end(), [](const Record& a, const Record& b) {
        if (a.group != b.group)
            return a.group < b.group;
        if (a.fileIndex != b.fileIndex)
            return a.fileIndex < b.fileIndex;
        return a.localIdentifier < b.localIdentifier;
    });
    for (size_t i = 0; i < count; ++i)
        instanceIDs[i] = records[i].instanceID;
}

// Files

SerializedFile* PersistentManager::GetSerializedFile(int32_t fileIndex, int64_t localIdentifier)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    return GetSerializedFileWhileLoading(fileIndex, localIdentifier);
}

// For callers that already hold the loading mutex, such as the loop in ReadObjectsWithProgress,
// which would otherwise take it again for each object. It opens the file on demand and hides
// objects recorded as destroyed, even though the file still lists them.
SerializedFile* PersistentManager::GetSerializedFileWhileLoading(int32_t fileIndex, int64_t localIdentifier)
{
    if (fileIndex < 0 || size_t(fileIndex) >= m_Streams.size() || !LoadFileStream(fileIndex))
        return nullptr;
    const Stream& stream = m_Streams[size_t(fileIndex)];
    if (!stream.file->HasObject(localIdentifier) || stream.IsDestroyed(localIdentifier))
        return nullptr;
    return stream.file;
}

// Takes no lock itself, so the caller holds the loading mutex. Null means the file could not be
// opened.
SerializedFile* PersistentManager::GetSerializedFileForPath(const char* path)
{
    const int32_t fileIndex = InsertPathNameCString(path, true);
    if (fileIndex < 0 || !LoadFileStream(fileIndex))
        return nullptr;
    return m_Streams[size_t(fileIndex)].file;
}

// Opens the file unless it is open already. The caller holds the loading mutex and passes a valid
// index. A failed attempt leaves the stream closed, so the next call tries again.
bool PersistentManager::LoadFileStream(int32_t fileIndex)
{
    Stream& stream = m_Streams[size_t(fileIndex)];
    if (stream.file != nullptr)
        return true;
    const core::string name = PathIndexToPathName(fileIndex);
    if (name.empty())
        return false;
    // A redirect replaces the file system's own resolution of the name; the two are not combined.
    const char* redirect = FindRedirect(name);
    const core::string realPath = redirect != nullptr ? core::string(redirect) : GetFileSystem().ResolvePath(name.c_str());
    if (!IsExistingFile(realPath.c_str()))
        return false;
    const bool builtin = IsBuiltinResourcesPath(name);

    ResourceImageGroup images;
    const char* const extensions[2] = {"resG", "res"};
    for (int32_t i = 0; i < 2; ++i)
    {
        // Companion files sit beside the real path, not the logical one: a file resolved to
        // "data/level0" looks for "data/level0.resG" and "data/level0.res". A missing one leaves
        // its place unset and is no error.
        const core::string companion = realPath + "." + extensions[i];
        if (IsExistingFile(companion.c_str()))
            images.images[i] = new ResourceFileImage(companion.c_str());
    }

    SerializedFile* file = new SerializedFile();
    const int32_t result = file->Open(realPath.c_str(), images, ReadCacheBlockSizeFor(GetFileSizeOfPath(realPath.c_str())),
                                      builtin ? uint32_t(kBuiltinResourcesOpenOption) : 0u, 0, -1);
    // Kept on failure too, since GetLoadErrorText chooses its message from it.
    stream.loadResult = result;
    if (result != SerializedFile::kOpenSuccess)
    {
        file->Release();
        return false;
    }
    stream.file = file;
    // The maximum is kept over every opening of the file, so a reopened file cannot lower it.
    stream.highestLocalID = std::max(stream.highestLocalID, file->GetHighestPathID());
    // Comes last because naming the externals can add stream records; the stream reference taken
    // above is not used after it.
    BuildFileMaps(fileIndex);
    return true;
}

// Builds both directions between the file's own numbering of externals and the manager's file
// indices. External n of the list has file ID n, counted from 1, because 0 is kept for the file
// itself. A skipped external leaves a gap, so those after it keep their numbers.
void PersistentManager::BuildFileMaps(int32_t fileIndex)
{
    const SerializedFile& file = *m_Streams[size_t(fileIndex)].file;
    const dynamic_array<ExternalReference>& externals = file.GetExternals();
    for (size_t n = 1; n <= externals.size(); ++n)
    {
        const char* path = externals[n - 1].path.c_str();
        // References into a refused file stay unmapped and so resolve to null.
        if (!IsSafeExternalReferencePath(path))
        {
            ErrorString(FormatString("The serialized file '%s' refers to '%s', which is not a path inside the data folder or a "
                                     "virtual file system; references into it are ignored.",
                                     PathIndexToPathName(fileIndex).c_str(), path)
                            .c_str());
            continue;
        }
        const int32_t global = InsertPathNameCString(path, true);
        m_LocalToGlobal[size_t(fileIndex)][int32_t(n)] = global;
        m_GlobalToLocal[size_t(fileIndex)][global] = int32_t(n);
    }
    // Written after the externals, so the file's own index maps to 0 even if the file also lists
    // itself as an external.
    m_GlobalToLocal[size_t(fileIndex)][fileIndex] = 0;
    m_LocalToGlobal[size_t(fileIndex)][0] = fileIndex;
}

void PersistentManager::CloseStream(int32_t fileIndex)
{
    Stream& stream = m_Streams[size_t(fileIndex)];
    if (stream.file != nullptr)
    {
        stream.file->Release();
        stream.file = nullptr;
    }
    // Both maps describe the file that was open and are rebuilt by BuildFileMaps at the next
    // opening. The path's index, its remembered instance IDs and its destroyed list outlive the
    // close.
    m_GlobalToLocal[size_t(fileIndex)].clear();
    m_LocalToGlobal[size_t(fileIndex)].clear();
}

// Opens a file, or a part of one given by offset and size, under a name that need not match its
// real path. It refuses a name whose stream is already open, and false also stands for a missing
// file or a failed open.
bool PersistentManager::LoadExternalStream(const char* pathName, const char* realPath, uint32_t options, uint32_t offset, int64_t size)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = InsertPathNameCString(pathName, true);
    if (fileIndex < 0)
        return false;
    if (m_Streams[size_t(fileIndex)].file != nullptr)
    {
        ErrorString("Tryng to load a stream which is already loaded.");
        return false;
    }
    if (!IsExistingFile(realPath))
        return false;
    SerializedFile* file = new SerializedFile();
    // A negative size leaves the length open, so the file's full size chooses the cache blocks;
    // otherwise the part's own length does.
    const uint64_t bytes = size >= 0 ? uint64_t(size) : GetFileSizeOfPath(realPath);
    const int32_t result = file->Open(realPath, ResourceImageGroup(), ReadCacheBlockSizeFor(bytes), options, offset, size);
    m_Streams[size_t(fileIndex)].loadResult = result;
    if (result != SerializedFile::kOpenSuccess)
    {
        file->Release();
        return false;
    }
    // Exempts the file from UnloadUnusedStreams: LoadFileStream would look it up by its name and
    // could not know the real path or the offset given here.
    file->m_ExternalStream = true;
    Stream& stream = m_Streams[size_t(fileIndex)];
    stream.file = file;
    stream.highestLocalID = std::max(stream.highestLocalID, file->GetHighestPathID());
    BuildFileMaps(fileIndex);
    Mutex::AutoLock names(m_StreamNamesMutex);
    m_LoadedStreams.insert(core::string(pathName));
    return true;
}

// True for any open file, including those opened on demand. It waits for the loading mutex, so a
// running load can hold it up.
bool PersistentManager::IsStreamOpen(const char* path)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = FindPathIndex(path);
    return fileIndex >= 0 && m_Streams[size_t(fileIndex)].file != nullptr;
}

// Answers from the set that LoadExternalStream fills, under a mutex of its own, so it does not
// wait for a load in progress. Files opened on demand are not in the set.
bool PersistentManager::IsStreamLoaded(const char* path)
{
    Mutex::AutoLock names(m_StreamNamesMutex);
    return m_LoadedStreams.count(core::string(path)) != 0;
}

void PersistentManager::UnloadFile(const char* path, bool forgetDestroyed)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = FindPathIndex(path);
    if (fileIndex < 0 || m_Streams[size_t(fileIndex)].file == nullptr)
        return;
    CloseStream(fileIndex);
    // Without this the destroyed objects stay hidden when the file is opened again.
    if (forgetDestroyed)
        m_Streams[size_t(fileIndex)].destroyed.reset();
    Mutex::AutoLock names(m_StreamNamesMutex);
    m_LoadedStreams.erase(core::string(path));
}

void PersistentManager::UnloadUnusedStreams()
{
    Mutex::AutoLock lock(m_LoadingMutex);
    int32_t closed = 0;
    int32_t kept = 0;
    for (size_t i = 0; i < m_Streams.size(); ++i)
    {
        const Stream& stream = m_Streams[i];
        if (stream.file == nullptr)
            continue;
        // A file stays open if it was opened externally, asked to be kept, or has objects recorded
        // as destroyed. The others can be opened again by LoadFileStream when next needed.
        if (stream.file->m_ExternalStream || stream.file->m_KeepLoaded || (stream.destroyed != nullptr && !stream.destroyed->empty()))
        {
            ++kept;
            continue;
        }
        CloseStream(int32_t(i));
        ++closed;
    }
    PrintConsole("Unloading %d Unused Serialized files (Serialized files now loaded: %d)\n", closed, kept);
}

void PersistentManager::ListLocalIdentifiers(const char* path, dynamic_array<int64_t>& outLocalIDs)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = InsertPathNameCString(path, true);
    if (fileIndex < 0 || !LoadFileStream(fileIndex))
        return;
    const Stream& stream = m_Streams[size_t(fileIndex)];
    // New IDs are appended, so the filter starts here and leaves alone what the caller already
    // had: with 3 IDs on entry, positions 0 to 2 are not examined.
    const size_t first = outLocalIDs.size();
    stream.file->GetInstantiablePathIDs(outLocalIDs);
    if (stream.destroyed != nullptr)
    {
        const auto end = std::remove_if(outLocalIDs.begin() + first, outLocalIDs.end(),
                                        [&](int64_t id) { return stream.IsDestroyed(id); });
        outLocalIDs.resize(size_t(end - outLocalIDs.begin()));
    }
}

// Lists the file's objects and their classes without producing or reading any. One class ID is
// appended for each local ID added, so two arrays of equal length on entry still match by position
// afterwards.
void PersistentManager::LoadFileCompletely(const char* path, dynamic_array<int64_t>& outLocalIDs, dynamic_array<int32_t>& outClassIDs)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const size_t first = outLocalIDs.size();
    ListLocalIdentifiers(path, outLocalIDs);
    SerializedFile* file = GetSerializedFileForPath(path);
    for (size_t i = first; i < outLocalIDs.size(); ++i)
        outClassIDs.push_back(file != nullptr ? file->GetObjectClassID(outLocalIDs[i]) : -1);
}

bool PersistentManager::RemoveInstanceIDsOfFile(const char* path)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = FindPathIndex(path);
    if (fileIndex < 0)
        return false;
    // Forgets the identifiers and leaves the file open; an object of it asked for by path later
    // gets its ID from the remap anew.
    m_Remap.RemoveFile(fileIndex);
    return true;
}

void PersistentManager::GetLoadedInstanceIDsOfFile(const char* path, std::set<int32_t>& out)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = FindPathIndex(path);
    if (fileIndex < 0)
        return;
    // Held over the whole walk, so the result reflects one state of the object map. Objects still
    // waiting in the activation queue are left out.
    LockObjectMutex();
    m_Remap.ForEachIDOfFile(fileIndex, [&](int32_t instanceID) {
        if (Object::IDToPointer(instanceID) != nullptr)
            out.insert(instanceID);
    });
    UnlockObjectMutex();
}

core::string PersistentManager::GetLoadErrorText(const char* path)
{
    // Called from the preload thread as well: opening a stream needs the loading mutex.
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = InsertPathNameCString(path, true);
    if (fileIndex < 0)
        return core::string();
    LoadFileStream(fileIndex);
    switch (m_Streams[size_t(fileIndex)].loadResult)
    {
        case SerializedFile::kOpenNewerFormat:
            return FormatString("Failed to load '%s' because its serialized file version is higher than what this version of Vorna supports.", path);
        case SerializedFile::kOpenInvalid:
            return FormatString("Unknown error occurred while loading '%s'.", path);
        default:
            return core::string();
    }
}

// Objects

Object* PersistentManager::ProduceObject(SerializedFile& file, const ObjectIdentifier& identifier, int32_t instanceID)
{
    int32_t classID = -1;
    ScriptReference script;
    MemoryLabel label = kMemBaseObject;
    if (!file.FindObjectEntry(identifier.localIdentifier, classID, script, label))
        return nullptr;
    Object* object = Object::Produce(classID, instanceID, label, kCreateObjectFromLoadingThread);
    if (object == nullptr)
    {
        ErrorString(FormatString("Could not produce class with ID %d.\nThis could be caused by a class being stripped from the build "
                                 "even though it is needed. Try disabling 'Strip Engine Code' in Player Settings.",
                                 classID)
                        .c_str());
        return nullptr;
    }
    // A behaviour is told of its script before its fields are read, as this runs ahead of
    // ReadQueuedObject.
    if (script.pathID != 0 && IsDerivedFrom(classID, kGameBehaviourClassID) && s_ScriptedBehaviourProduced != nullptr)
        HandOverScript(*object, identifier.serializedFileIndex, script);
    return object;
}

void PersistentManager::HandOverScript(Object& behaviour, int32_t fileIndex, const ScriptReference& script)
{
    int32_t scriptID = 0;
    // The script reference is relative to the behaviour's file, so the file index is passed in and
    // m_LoadingFileIndex is not relied on.
    LocalIdentifierToInstanceID(fileIndex, script.fileIndex, script.pathID, scriptID);
    auto isScript = [](const Object* object) { return object != nullptr && IsDerivedFrom(object->GetClassID(), kGameScriptClassID); };
    // The queue is searched before the object map because a script loaded in the same batch may
    // not be integrated yet. If neither holds it, the function still gets the script's ID, with a
    // null pointer.
    Object* scriptObject = FindInActivationQueue(scriptID);
    if (!isScript(scriptObject))
        scriptObject = FindInIDMapLocked(scriptID);
    s_ScriptedBehaviourProduced(behaviour, scriptID, isScript(scriptObject) ? scriptObject : nullptr);
}

// Finds or makes the object and claims its entry for reading. The caller holds the integration
// mutex, which protects the queue and m_UnstartedEntries. An entry left by LoadObjectThreaded
// already has its object, which must be reused because others may hold a pointer to it.
Object* PersistentManager::BeginRead(int32_t instanceID, const ObjectIdentifier& identifier, SerializedFile& file, int32_t aheadInstanceID)
{
    if (aheadInstanceID != 0)
        m_ActivationQueue.Prefetch(aheadInstanceID);
    if (ActivationEntry* found = m_ActivationQueue.FindValue(instanceID))
    {
        // m_UnstartedEntries counts the queued entries whose read has not begun, so it drops once,
        // when the flag first turns true. Entries created further down start out claimed and are
        // never counted.
        if (!found->readStarted)
            --m_UnstartedEntries;
        found->readStarted = true;
        return found->object;
    }
    Object* object = ProduceObject(file, identifier, instanceID);
    if (object == nullptr)
        return nullptr;
    ActivationEntry& entry = m_ActivationQueue.FindOrInsert(instanceID);
    entry.object = object;
    // Kept in the entry so that integration can sort the object by class without touching its
    // memory.
    entry.classID = object->GetStoredClassID();
    entry.readStarted = true;
    return object;
}

void PersistentManager::ReadQueuedObject(SerializedFile& file, const ObjectIdentifier& identifier, Object& object, bool persistent)
{
    // Saved and restored, not reset to -1, because LoadFileCompletelyThreaded sets the index
    // around its whole batch and each read nests inside that.
    const int32_t previousFile = m_LoadingFileIndex;
    m_LoadingFileIndex = identifier.serializedFileIndex;
    file.ReadObject(identifier.localIdentifier, ReadModeOfThisThread(), persistent, nullptr, nullptr, object);
    m_LoadingFileIndex = previousFile;
    // Finished before the entry counts as read: once it does, the main thread may integrate and
    // awaken the object at any moment.
    object.AwakeFromLoadOnLoadingThread();
}

void PersistentManager::ReadIntoQueuedObject(SerializedFile& file, const ObjectIdentifier& identifier, int32_t instanceID, Object& object,
                                             bool persistent)
{
    // Reads without the integration mutex, so other threads can use the queue meanwhile, and takes
    // it just to mark the result.
    ReadQueuedObject(file, identifier, object, persistent);
    Mutex::AutoLock integration(m_IntegrationMutex);
    MarkReadComplete(instanceID);
}

// Removes an entry that can no longer be read. Left in place, it would stay unstarted and keep
// ReadPendingEntries looping for good.
void PersistentManager::DropUnreadableEntry(int32_t instanceID)
{
    Object* object = nullptr;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        const ActivationEntry* found = m_ActivationQueue.FindValue(instanceID);
        // A started entry belongs to a read already under way or done, so it is left alone.
        if (found == nullptr || found->readStarted)
            return;
        object = found->object;
        m_ActivationQueue.Erase(instanceID);
        --m_UnstartedEntries;
    }
    ErrorStringObject(FormatString("The object with instance ID %d was queued for loading, but its file no longer holds it; it "
                                   "is dropped.",
                                   instanceID)
                          .c_str(),
                      instanceID);
    // The error and the deletion come after the integration mutex is released; by then the entry
    // is gone, so no other thread can find the object through the queue.
    Object::DeleteLocked(object);
}

// Reads one object into the activation queue without integrating it. An entry whose read has
// started is returned as it is, possibly with its fields still incomplete; an unstarted one is
// read into the object it already holds.
Object* PersistentManager::ReadObjectThreaded(int32_t instanceID)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        const ActivationEntry* found = m_ActivationQueue.FindValue(instanceID);
        if (found != nullptr && found->readStarted)
            return found->object;
    }
    ObjectIdentifier identifier;
    SerializedFile* file = nullptr;
    if (m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
        file = GetSerializedFile(identifier.serializedFileIndex, identifier.localIdentifier);
    if (file == nullptr)
    {
        DropUnreadableEntry(instanceID);
        return nullptr;
    }
    Object* object = nullptr;
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        object = BeginRead(instanceID, identifier, *file);
    }
    if (object != nullptr)
        ReadIntoQueuedObject(*file, identifier, instanceID, *object, true);
    return object;
}

// Must be entered with the integration mutex held and releases it on both paths. It takes
// completed entries alone, since the loading thread may still be writing to the others.
Object* PersistentManager::IntegrateCompletedEntryAndUnlock(int32_t instanceID)
{
    const ActivationEntry* found = m_ActivationQueue.FindValue(instanceID);
    if (found == nullptr || !found->readComplete)
    {
        m_IntegrationMutex.Unlock();
        return nullptr;
    }
    // Copied before the erase, after which the entry must not be used.
    Object* object = found->object;
    m_ActivationQueue.Erase(instanceID);
    LockObjectMutex();
    // Done before the integration mutex is released, so a thread that checks the queue and the map
    // under it, as ClearQueuedOrLoaded does, finds the object in one or the other.
    Object::StoreClassIDAndInsert(*object);
    UnlockObjectMutex();
    m_IntegrationMutex.Unlock();
    // Runs with neither mutex held by this function, as awake code may itself ask for objects.
    object->AwakeFromLoad(kAwakeFromLoadRecomputeActive);
    return object;
}

Object* PersistentManager::IntegrateCompletedEntry(int32_t instanceID)
{
    m_IntegrationMutex.Lock();
    return IntegrateCompletedEntryAndUnlock(instanceID);
}

PersistentManager::TryIntegrateResult PersistentManager::TryIntegrateFromActivationQueue(int32_t instanceID)
{
    // Gives up at once when another thread holds the mutex, so that a caller can retry later and
    // not stall. Busy therefore says nothing about whether the entry is ready.
    if (!m_IntegrationMutex.TryLock())
        return kTryIntegrateBusy;
    return IntegrateCompletedEntryAndUnlock(instanceID) != nullptr ? kTryIntegrateDone : kTryIntegrateNothingToDo;
}

// Loads an object and awakens it before returning. The first step needs no loading mutex, so an
// object already read can be had while another thread is in the middle of a long load.
Object* PersistentManager::ReadObject(int32_t instanceID)
{
    if (Object* object = IntegrateCompletedEntry(instanceID))
        return object;
    Mutex::AutoLock lock(m_LoadingMutex);
    // The loading mutex is held here, so an index other than -1 was set by this same thread
    // further up the stack: the call comes from inside a read.
    if (m_LoadingFileIndex != -1)
    {
        ErrorString(kRecursiveSerialization);
        return nullptr;
    }
    // Another thread may have loaded it while this one waited for the lock.
    if (Object* object = FindInIDMapLocked(instanceID))
        return object;
    Object* object = ReadObjectThreaded(instanceID);
    // Integrates the whole queue, not just this object, because reading it may have queued objects
    // it refers to.
    if (object != nullptr)
        IntegrateAllThreadedObjects();
    return object;
}

// Gives a pointer at once but queues the read: the object is produced, its fields stay unread, and
// ReadPendingEntries fills them later. This lets a reference be followed during a load without
// starting a read inside another.
Object* PersistentManager::LoadObjectThreaded(int32_t instanceID)
{
    if (instanceID == 0)
        return nullptr;
    // Loaded objects are returned without touching the loading mutex. After that the queue is
    // checked, so an object queued earlier is not produced twice.
    if (Object* object = FindInIDMapLocked(instanceID))
        return object;
    Mutex::AutoLock lock(m_LoadingMutex);
    if (Object* object = FindInActivationQueue(instanceID))
        return object;
    ObjectIdentifier identifier;
    if (!m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
        return nullptr;
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex, identifier.localIdentifier);
    if (file == nullptr)
        return nullptr;
    Object* object = ProduceObject(*file, identifier, instanceID);
    if (object == nullptr)
        return nullptr;
    Mutex::AutoLock integration(m_IntegrationMutex);
    ActivationEntry& entry = m_ActivationQueue.FindOrInsert(instanceID);
    // Counts the entry if it is new. The count is what tells ReadPendingEntries that there is
    // work, so an entry left uncounted could stay unread.
    if (entry.object == nullptr && !entry.readStarted)
        ++m_UnstartedEntries;
    entry.object = object;
    entry.classID = object->GetStoredClassID();
    return object;
}

void PersistentManager::ClearQueuedOrLoaded(int32_t* instanceIDs, size_t count)
{
    // One hold of both locks for a run of IDs instead of two per ID; runs are short enough not
    // to keep the main thread from the object map for long. The order (integration, then
    // object) is the integration's own.
    constexpr size_t kIDsPerHold = 1024;
    // With 2500 IDs the locks are held three times, for 1024, 1024 and 452 of them.
    for (size_t start = 0; start < count; start += kIDsPerHold)
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        LockObjectMutex();
        for (size_t i = start; i < count && i < start + kIDsPerHold; ++i)
        {
            // Both maps' buckets are fetched a few IDs ahead: neither follows the IDs' order.
            constexpr size_t kAhead = 8;
            if (i + kAhead < count)
            {
                m_ActivationQueue.Prefetch(instanceIDs[i + kAhead]);
                Object::PrefetchIDMapEntry(instanceIDs[i + kAhead]);
            }
            const int32_t id = instanceIDs[i];
            if (id != 0 && (m_ActivationQueue.Find(id).object != nullptr || Object::IDToPointer(id) != nullptr))
                instanceIDs[i] = 0;
        }
        UnlockObjectMutex();
    }
}

// Reads a batch in the given order; the caller holds the loading mutex. IDs that are 0, have no
// identifier or cannot be found in their file are skipped without an error, and the objects stay
// queued for integration.
void PersistentManager::ReadObjectsWithProgress(const int32_t* instanceIDs, int32_t count, bool persistent, LoadProgress* progress)
{
    if (count > 0)
    {
        // Each object read takes an entry: one table growth instead of one per doubling.
        Mutex::AutoLock integration(m_IntegrationMutex);
        m_ActivationQueue.Reserve(size_t(count));
    }
    // The activation queue's entries (whose buckets do not follow the IDs' order) and the IDs'
    // identifiers are fetched this many objects ahead.
    constexpr int32_t kAhead = 8;
    // The object read last, marked complete in the same hold of the integration mutex that
    // starts the next one (one hold an object instead of two); instance ID 0 when none.
    int32_t unmarked = 0;
    for (int32_t i = 0; i < count; ++i)
    {
        // Steps before any of the skips below, so the progress reaches the end even when some
        // objects are not read.
        if (progress != nullptr)
            progress->Step();
        if (i + kAhead < count)
            m_Remap.PrefetchLocalIdentifier(instanceIDs[i + kAhead]);
        const int32_t instanceID = instanceIDs[i];
        if (instanceID == 0)
            continue;
        ObjectIdentifier identifier;
        if (!m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
            continue;
        SerializedFile* file = GetSerializedFileWhileLoading(identifier.serializedFileIndex, identifier.localIdentifier);
        if (file == nullptr)
            continue;
        Object* object = nullptr;
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            // The previous object's awake on the loading thread is finished by now, so the main
            // thread may take it from here on.
            if (unmarked != 0)
                MarkReadComplete(unmarked);
            unmarked = 0;
            object = BeginRead(instanceID, identifier, *file, i + kAhead < count ? instanceIDs[i + kAhead] : 0);
        }
        if (object == nullptr)
            continue;
        ReadQueuedObject(*file, identifier, *object, persistent);
        unmarked = instanceID;
        if (progress != nullptr)
        {
            // A reported object is already marked read, as before the hold was shared.
            {
                Mutex::AutoLock integration(m_IntegrationMutex);
                MarkReadComplete(unmarked);
            }
            unmarked = 0;
            progress->ReportObject(*object);
        }
    }
    // No next object follows the last one to mark it, so without this it would stay queued and
    // never be integrated.
    if (unmarked != 0)
    {
        Mutex::AutoLock integration(m_IntegrationMutex);
        MarkReadComplete(unmarked);
    }
}

void PersistentManager::LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress)
{
    if (count <= 0)
        return;
    Mutex::AutoLock lock(m_LoadingMutex);
    // Copied because the next step overwrites IDs with 0, and the caller's array is const.
    std::vector<int32_t> ids(instanceIDs, instanceIDs + count);
    ClearQueuedOrLoaded(ids.data(), ids.size());
    ReadObjectsWithProgress(ids.data(), count, true, progress);
    // Reads what the batch's objects queued through LoadObjectThreaded, so that when this returns
    // no queued entry is left unread.
    ReadPendingEntries();
}

// Returns true on failure, that is when the file cannot be opened. With a count of -1 it loads
// every listed object and ignores the two arrays passed in; otherwise it fills instanceIDs with
// one ID for each local ID, and IDs already queued or loaded may be set to 0.
bool PersistentManager::LoadFileCompletelyThreaded(const char* path, const int64_t* localIDs, int32_t* instanceIDs, int32_t count,
                                                   bool preallocate, LoadProgress* progress)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t fileIndex = InsertPathNameCString(path, true);
    if (fileIndex < 0 || !LoadFileStream(fileIndex))
        return true;

    dynamic_array<int64_t> listed(kMemTempAlloc);
    std::vector<int32_t> madeIDs;
    if (count == -1)
    {
        ListLocalIdentifiers(path, listed);
        localIDs = listed.data();
        count = int32_t(listed.size());
        // The number of objects was not known to the caller, so it is added to the total here,
        // before the first step.
        if (progress != nullptr)
            progress->total += float(count);
        madeIDs.resize(size_t(count));
        instanceIDs = madeIDs.data();
    }

    int64_t highestLocalID = 0;
    for (int32_t i = 0; i < count; ++i)
        highestLocalID = std::max(highestLocalID, localIDs[i]);
    // A block past the positive ID range, or mostly of IDs no object takes, falls back to one
    // remembered ID per object.
    const bool dense = highestLocalID <= kMostBlockIDsPerObject * int64_t(count);
    const bool reserved = preallocate && dense && m_Remap.Preallocate(fileIndex, highestLocalID);
    // Must follow Preallocate, so that the IDs can come from the reserved block.
    m_Remap.GetOrCreateInstanceIDs(fileIndex, localIDs, instanceIDs, count);
    // IDs of a fresh block belong to no existing object, so the check is needed just for
    // remembered IDs.
    if (!reserved && count > 0)
        ClearQueuedOrLoaded(instanceIDs, size_t(count));

    const int32_t previousFile = m_LoadingFileIndex;
    // Set for the whole batch, so a ReadObject call made by this thread between two reads is
    // refused as well.
    m_LoadingFileIndex = fileIndex;
    ReadObjectsWithProgress(instanceIDs, count, !preallocate, progress);
    m_LoadingFileIndex = previousFile;
    ReadPendingEntries();
    // Comes after the pending entries are read, since their references into this file must still
    // resolve to IDs in the block.
    if (reserved)
        m_Remap.ClearPreallocation();
    if (preallocate)
    {
        // Scene objects are not found again by identifier after the load (those of a block
        // are in no map; objects stored outside the block got remembered IDs like any other).
        for (int32_t i = 0; i < count; ++i)
            m_Remap.Remove(instanceIDs[i]);
    }
    return false;
}

bool PersistentManager::LoadAndIntegrateFile(const char* path)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    // True means failure here as well; nothing is integrated in that case.
    if (LoadFileCompletelyThreaded(path, nullptr, nullptr, -1, false, nullptr))
        return true;
    IntegrateAllThreadedObjects();
    return false;
}

// Reads the stored fields again into the existing object, so pointers to it and its instance ID
// stay valid. The object does not pass through the activation queue; both of its awake steps are
// called directly, and then anything its references queued is integrated.
bool PersistentManager::ReloadFromDisk(Object& object)
{
    Mutex::AutoLock lock(m_LoadingMutex);
    const int32_t instanceID = object.GetInstanceID();
    ObjectIdentifier identifier;
    if (!m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
    {
        ErrorStringObject("Trying to reload asset from disk that is not stored on disk", instanceID);
        return false;
    }
    SerializedFile* file = GetSerializedFile(identifier.serializedFileIndex, identifier.localIdentifier);
    if (file == nullptr)
    {
        ErrorStringObject("Trying to reload asset but can't find object on disk", instanceID);
        return false;
    }
    const int32_t previousFile = m_LoadingFileIndex;
    m_LoadingFileIndex = identifier.serializedFileIndex;
    file->ReadObject(identifier.localIdentifier, ReadModeOfThisThread(), true, nullptr, nullptr, object);
    m_LoadingFileIndex = previousFile;
    object.AwakeFromLoadOnLoadingThread();
    object.AwakeFromLoad(kAwakeFromLoadRecomputeActive);
    IntegrateAllThreadedObjects();
    return true;
}

void PersistentManager::MakeObjectUnpersistent(int32_t instanceID, bool destroying)
{
    Object* loaded = FindInIDMapLocked(instanceID);
    // A loaded object that is not persistent returns before the loading mutex is taken. An object
    // that is not loaded goes on, since the remap may still know its ID.
    if (loaded != nullptr && !loaded->IsPersistent())
        return;
    Mutex::AutoLock lock(m_LoadingMutex);
    ObjectIdentifier identifier;
    if (m_Remap.InstanceIDToLocalIdentifier(instanceID, identifier))
    {
        // The cast turns a negative index into a huge one, so this single comparison rejects both
        // ends of the range.
        if (destroying && size_t(identifier.serializedFileIndex) < m_Streams.size())
        {
            Stream& stream = m_Streams[size_t(identifier.serializedFileIndex)];
            if (stream.destroyed == nullptr)
                stream.destroyed = std::make_unique<std::vector<int64_t>>();
            // The file itself is not changed, so this record is what keeps the object from being
            // listed or loaded again. It must be made before the ID is removed below; the
            // identifier was copied out beforehand.
            stream.destroyed->push_back(identifier.localIdentifier);
        }
        m_Remap.Remove(instanceID);
    }
    if (loaded != nullptr)
        Object::SetIsPersistent(*loaded, false);
}

// The activation queue

void PersistentManager::MarkReadComplete(int32_t instanceID)
{
    // A started entry is never removed by another thread.
    ActivationEntry* entry = m_ActivationQueue.FindValue(instanceID);
    if (entry == nullptr)
        return;
    entry->readComplete = true;
}

// Finds an object at any stage, even one whose fields are not read yet;
// FindCompletedInActivationQueue is the lookup for those ready to use.
Object* PersistentManager::FindInActivationQueue(int32_t instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_ActivationQueue.Find(instanceID).object;
}

Object* PersistentManager::FindCompletedInActivationQueue(int32_t instanceID)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    const ActivationEntry* found = m_ActivationQueue.FindValue(instanceID);
    return found != nullptr && found->readComplete ? found->object : nullptr;
}

size_t PersistentManager::GetActivationQueueSize()
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    return m_ActivationQueue.GetCount();
}

// Repeats until no unstarted entry is left, because each read may queue further objects. If A
// refers to B and B to C, the first pass reads B and the second C.
void PersistentManager::ReadPendingEntries()
{
    for (;;)
    {
        std::vector<int32_t> pending;
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            // The count spares a walk over the whole queue in the usual case where nothing is
            // waiting.
            if (m_UnstartedEntries == 0)
                return;
            // IDs are collected first and read after the walk: reading changes the queue and
            // should not hold the integration mutex.
            m_ActivationQueue.ForEach([&](int32_t instanceID, const ActivationEntry& entry) {
                if (!entry.readStarted)
                    pending.push_back(instanceID);
            });
        }
        if (pending.empty())
            return;
        // Every attempt either reads the entry or drops it, so the loop ends.
        for (int32_t instanceID : pending)
            ReadObjectThreaded(instanceID);
    }
}

void PersistentManager::IntegrateAllThreadedObjects()
{
    // The loading mutex first: reading pending entries takes it, and the lock order is fixed.
    Mutex::AutoLock lock(m_LoadingMutex);
    // Awakening may load and queue more objects, so rounds go on until one finds nothing complete
    // to take out.
    for (;;)
    {
        ReadPendingEntries();
        AwakeFromLoadQueue queue(kMemTempAlloc);
        {
            Mutex::AutoLock integration(m_IntegrationMutex);
            // The objects are queued in the entries' bucket order, as they are taken out, from
            // what the entries hold: the buckets follow no memory order of the objects, which
            // are first read by their awake, in instance-ID (and so allocation) order.
            m_ActivationQueue.EraseIf([&](int32_t instanceID, const ActivationEntry& entry) {
                if (!entry.readComplete)
                    return false;
                // The ID and class come from the entry, so the object itself is not touched here.
                queue.Add(AwakeFromLoadQueue::Item{entry.object, instanceID, entry.classID});
                return true;
            });
        }
        bool empty = true;
        for (int32_t bucket = 0; bucket < AwakeFromLoadQueue::kBucketCount && empty; ++bucket)
            empty = queue.GetBucket(bucket).empty();
        if (empty)
            return;
        // The whole round enters the object map before the first awake, so objects that refer to
        // one another can be found whatever their order.
        queue.InsertInIDMap();
        queue.AwakeInInstanceIDOrder(kAwakeFromLoadRecomputeActive);
    }
}

// Moves the completed entries among the given IDs into the caller's queue. Putting them in the
// object map and awakening them is then up to the caller; IDs that are absent or still being read
// are passed over and stay where they are.
void PersistentManager::ExtractFromActivationQueue(const int32_t* instanceIDs, int32_t count, AwakeFromLoadQueue& out)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    for (int32_t i = 0; i < count; ++i)
    {
        const ActivationEntry* found = m_ActivationQueue.FindValue(instanceIDs[i]);
        if (found == nullptr || !found->readComplete)
            continue;
        // Added before the erase, because the pointer into the queue is no longer valid after it.
        out.Add(*found->object);
        m_ActivationQueue.Erase(instanceIDs[i]);
    }
}

void PersistentManager::CollectActivationQueue(void (*collect)(void* userData, int32_t instanceID), void* userData)
{
    Mutex::AutoLock integration(m_IntegrationMutex);
    // The callback runs under the integration mutex and in the middle of the walk, so it should do
    // no more than note the ID; entries at every stage are reported.
    m_ActivationQueue.ForEach([&](int32_t instanceID, const ActivationEntry&) { collect(userData, instanceID); });
}
