/*
 * Turns an archive, opened from a path or fed in pieces, into a live AssetBundle object. The
 * streaming class converts fed bytes into a data file in a cache or in-memory folder, checks the
 * CRC, moves a cache entry into place and opens the result as an archive reader. The main-thread
 * step then mounts that reader, loads its serialized files and creates the bundle, which takes
 * over the reader and the folder. Until that hand-over the operation owns both, and its
 * destructors release them. Stages report failure through one result code, of which the first
 * recorded stays.
 */
#include "Runtime/AssetBundles/AssetBundleLoadFromAsyncOperation.h"

#include <algorithm>
#include <bitset>
#include <vector>

#include "Platform/Shell/DeviceServices.h"
#include "Runtime/Archive/ArchiveStorageReader.h"
#include "Runtime/Archive/AssetBundleFileSystem.h"
#include "Runtime/Archive/Compression.h"
#include "Runtime/AssetBundles/AssetBundle.h"
#include "Runtime/AssetBundles/AssetBundleCompatibility.h"
#include "Runtime/AssetBundles/AssetBundleManager.h"
#include "Runtime/AssetBundles/CacheFolders.h"
#include "Runtime/AssetBundles/CacheInfoFiles.h"
#include "Runtime/AssetBundles/CachingManager.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Files/FolderUtility.h"
#include "Runtime/Files/PathNameUtility.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Utilities/CRC32.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
const char kDataFileName[] = "__data";
const char kMemoryFolderBase[] = "mem:/";
const char kDefaultMemoryFolderName[] = "VornaAssetBundle";
const int32_t kTemporaryFolderAttempts = 100;
// The load options of a bundle's serialized files.
const uint32_t kBundleFileLoadOptions = 256;

// Indexed by result code, so the order of the entries must follow the codes; an entry put in the
// middle would shift the texts after it.
const char* const kResultFormats[] = {
    "",
    "Cancelled loading AssetBundle '%s'.",
    "AssetBundle '%s' has invalid crc!",
    "Failed to initialize cache for the AssetBundle '%s'.",
    "The '%s' file is not a valid AssetBundle.",
    "The AssetBundle '%s' can't be loaded because it doesn't have serialized data.",
    "The AssetBundle '%s' can't be loaded because it was not built with the right version or build target.",
    "The AssetBundle '%s' can't be loaded because another AssetBundle with the same files is already loaded.",
    "Failed to read data for the AssetBundle '%s'.",
    "Failed to decompress data for the AssetBundle '%s'.",
};
const char kInternalErrorFormat[] = "The AssetBundle '%s' can't be loaded because of internal error.";
// One past the last index of the table above (0 to 9), so this code gets the internal error text.
const int32_t kResultInternal = 10;

// Holds the persistent manager's loading lock for a scope: every way out lets it go.
class LoadingLock
{
public:
    explicit LoadingLock(PersistentManager& manager) : m_Manager(manager) { m_Manager.Lock(); }
    ~LoadingLock() { Unlock(); }
    // The flag makes a second call do nothing, so the destructor can follow an early unlock
    // without unlocking twice.
    void Unlock()
    {
        if (m_Held)
            m_Manager.Unlock();
        m_Held = false;
    }

private:
    PersistentManager& m_Manager;
    bool m_Held = true;
};

void UnloadFiles(PersistentManager& manager, const std::vector<core::string>& files)
{
    for (const core::string& file : files)
        manager.UnloadFile(file.c_str(), true);
}
}

core::string AssetBundleLoadResultText(int32_t code, const core::string& path)
{
    if (code == 0)
        return core::string();
    // Code 9 still finds its entry; 10, larger codes and negative ones get the internal error
    // text.
    const bool known = code > 0 && code < int32_t(sizeof(kResultFormats) / sizeof(kResultFormats[0]));
    return FormatString(known ? kResultFormats[code] : kInternalErrorFormat, path.c_str());
}

core::string AssetBundleMemoryFolderName(const core::string& firstNodePath)
{
    // The name must stay a single path component, so separators, a NUL and ".." are refused:
    // "CAB-1" is used as it is, while "a/b" gives the default name. The explicit length 3 keeps
    // the NUL in the searched set, which a plain C string would end at.
    const bool plain = !firstNodePath.empty() && firstNodePath.size() <= AssetBundleLoadFromStreamAsyncOperation::kMaxFolderNodeNameBytes &&
                       firstNodePath.find_first_of(core::string("/\\\0", 3)) == core::string::npos &&
                       firstNodePath.find("..") == core::string::npos;
    return plain ? firstNodePath : core::string(kDefaultMemoryFolderName);
}

// ---------------------------------------------------------------------------------------------
// AssetBundleLoadFromAsyncOperation

AssetBundleLoadFromAsyncOperation::AssetBundleLoadFromAsyncOperation(const core::string& path) : m_Path(path)
{
    // The creator's second reference: it releases twice when it is done.
    AddRef();
}

AssetBundleLoadFromAsyncOperation::~AssetBundleLoadFromAsyncOperation()
{
    // The reader goes first, since it may have a file open in the folder that is deleted next.
    // After a hand-over to the bundle both calls find nothing to do.
    DestroyArchiveReader();
    ReleaseDataFolder();
}

bool AssetBundleLoadFromAsyncOperation::IsDone() const
{
    // A recorded result ends the operation even when the base class has not finished it.
    return GetResult() != kResultNone || PreloadManagerOperation::IsDone();
}

void AssetBundleLoadFromAsyncOperation::SetResult(int32_t code, const char* message)
{
    int32_t expected = kResultNone;
    // The exchange succeeds just while no result is recorded, so the first one wins. Callers rely
    // on this: they report a general failure after a step that may already have recorded a more
    // exact one, such as a CRC mismatch.
    if (code == kResultNone || !m_Result.compare_exchange_strong(expected, code, std::memory_order_acq_rel))
        return;
    Mutex::AutoLock lock(m_ErrorMutex);
    m_ErrorMessage = message != nullptr ? core::string(message) : AssetBundleLoadResultText(code, m_Path);
}

core::string AssetBundleLoadFromAsyncOperation::GetError()
{
    Mutex::AutoLock lock(m_ErrorMutex);
    return m_ErrorMessage;
}

void AssetBundleLoadFromAsyncOperation::DestroyArchiveReader()
{
    if (m_ArchiveReader == nullptr)
        return;
    // The file is closed explicitly because this reference need not be the last one to the reader.
    m_ArchiveReader->CloseFile();
    m_ArchiveReader->Release(kMemFile);
    m_ArchiveReader = nullptr;
}

void AssetBundleLoadFromAsyncOperation::ReleaseDataFolder()
{
    // A cache entry is only unlocked and stays on disk for later loads, while a temporary folder
    // is deleted. The null and creation tests allow for a manager or file system that no longer
    // exists.
    if (!m_DataFolder.empty())
    {
        if (m_DataFolderIsCacheEntry)
        {
            if (CachingManager* caching = GetCachingManagerPtr())
                caching->GetCurrentCache().UnlockEntry(m_DataFolder);
        }
        else if (IsFileSystemCreated())
            DeleteFileOrDirectory(m_DataFolder.c_str());
        m_DataFolder.clear();
    }
    // Dropped after the folder is deleted, because the folder may lie in that file system.
    if (m_HoldsMemoryFileSystem && IsFileSystemCreated())
        GetFileSystem().ReleaseMemoryFileSystem();
    m_HoldsMemoryFileSystem = false;
}

// Returns 0 with the reader ready, -1 when opening or the CRC check fails, and 1 when the archive
// opens but its directory isn't loaded or it has streamed compressed blocks. Except for 0, no
// reader is left behind.
int AssetBundleLoadFromAsyncOperation::OpenArchive(const char* path, uint64_t offset)
{
    DestroyArchiveReader();
    m_ArchiveReader = VORNA_NEW(ArchiveStorageReader, kMemFile)();
    if (m_ArchiveReader->Open(path, offset) != 0)
    {
        m_ArchiveReader->Release(kMemFile);
        m_ArchiveReader = nullptr;
        return -1;
    }
    if (!m_ArchiveReader->IsDirectoryLoaded() || m_ArchiveReader->HasStreamedCompressedBlocks())
    {
        DestroyArchiveReader();
        return 1;
    }
    if (!CheckCRC())
    {
        DestroyArchiveReader();
        return -1;
    }
    return 0;
}

bool AssetBundleLoadFromAsyncOperation::CheckCRC()
{
    if (m_ArchiveReader == nullptr)
        return false;
    // An expected CRC of 0 means that none was asked for.
    if (m_ExpectedCRC == 0)
        return true;
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.resize_uninitialized(kCRCChunkSize);
    const uint64_t total = m_ArchiveReader->GetUncompressedSize();
    uint32_t crc = CRC32Begin();
    // The CRC runs over the uncompressed data in pieces: two and a half chunks of data take three
    // full reads, the last of half a chunk. A failed or empty read ends the loop, which would
    // otherwise never advance, and the CRC so far is compared.
    for (uint64_t position = 0; position < total;)
    {
        uint64_t got = 0;
        const uint64_t want = std::min<uint64_t>(total - position, kCRCChunkSize);
        if (!m_ArchiveReader->Read(position, want, buffer.data(), &got) || got == 0)
            break;
        crc = CRC32Update(crc, buffer.data(), size_t(got));
        position += got;
    }
    crc = CRC32Finish(crc);
    if (crc == m_ExpectedCRC)
        return true;
    const core::string message =
        FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'", m_ExpectedCRC, crc, m_Path.c_str());
    // Recorded here with both values in the text, before the caller can record a general failure.
    SetResult(kResultInvalidCRC, message.c_str());
    return false;
}

void AssetBundleLoadFromAsyncOperation::IntegrateMainThread()
{
    if (!MountAndLoadFiles())
        LogError();
}

bool AssetBundleLoadFromAsyncOperation::MountAndLoadFiles()
{
    // A load that was cancelled or has failed by now must not mount anything.
    if (GetResult() != kResultNone)
    {
        DestroyArchiveReader();
        return false;
    }
    // No result is recorded here, so LogError stays silent.
    if (m_ArchiveReader == nullptr)
        return false;
    const dynamic_array<ArchiveNode>& nodes = m_ArchiveReader->GetNodes();
    // The prefix comes from the first node and is set before the file paths are built and the
    // reader is mounted.
    if (!nodes.empty())
        m_ArchiveReader->SetPrefix(GetAssetBundleCABName(nodes[0].path));
    const std::vector<core::string> files = AssetBundleSerializedFilePaths(*m_ArchiveReader);
    if (files.empty())
    {
        SetResult(kResultNoSerializedData);
        return false;
    }
    PersistentManager& persistent = GetPersistentManager();
    {
        // Held from the test for loaded files until the new ones are loaded and checked, so that
        // no other load under this lock can bring in the same files in between. It is let go
        // before the bundle object is created.
        LoadingLock lock(persistent);
        for (const core::string& file : files)
        {
            if (persistent.IsStreamLoaded(file.c_str()))
            {
                // Nothing is mounted yet, so there is nothing to undo.
                SetResult(kResultAlreadyLoaded);
                return false;
            }
        }
        AssetBundleFileSystem& bundles = GetAssetBundleFileSystem();
        // Mounting comes before loading because the files are opened by their paths under the
        // mount folder.
        if (!bundles.MountBundleReader(m_ArchiveReader))
        {
            SetResult(kResultInternal);
            return false;
        }
        for (size_t i = 0; i < files.size(); ++i)
        {
            if (!persistent.LoadExternalStream(files[i].c_str(), files[i].c_str(), kBundleFileLoadOptions, 0, -1))
            {
                SetResult(kResultIncompatible);
                // Just the files loaded so far are undone: if the third fails (i is 2), files 0
                // and 1 are unloaded. They go before the archive they were read from is unmounted.
                UnloadFiles(persistent, std::vector<core::string>(files.begin(), files.begin() + i));
                bundles.UnmountBundleReader(m_ArchiveReader);
                return false;
            }
        }
        // The type tables can be read once the files are loaded, and a mismatch is found here
        // before the bundle object is read from them.
        if (GetCompatibilityChecks() & kCompatibilityTypeHashes)
        {
            for (const core::string& file : files)
            {
                core::string message;
                if (!CheckTypeHashes(file.c_str(), m_Path, message))
                {
                    SetResult(kResultIncompatible, message.c_str());
                    UnloadFiles(persistent, files);
                    bundles.UnmountBundleReader(m_ArchiveReader);
                    return false;
                }
            }
        }
    }
    return CreateAssetBundle(files[0]);
}

bool AssetBundleLoadFromAsyncOperation::CreateAssetBundle(const core::string& firstFile)
{
    PersistentManager& persistent = GetPersistentManager();
    AssetBundle* bundle = nullptr;
    // The bundle object is looked for at local identifiers 1 and 2, in that order. The class is
    // tested first so that an object of another class isn't loaded, and the first match ends the
    // search even if loading it gives null.
    for (int64_t localIdentifier : {int64_t(1), int64_t(2)})
    {
        if (persistent.GetClassIDAtPath(firstFile.c_str(), localIdentifier) != AssetBundle::kClassID)
            continue;
        Object* stored = Object::LoadFromPersistentStorage(persistent.GetInstanceIDForPathAndLocalID(firstFile.c_str(), localIdentifier));
        bundle = dynamic_cast<AssetBundle*>(stored);
        break;
    }
    if (bundle == nullptr)
    {
        // Without a stored bundle object an empty one is produced, so that the reader and the
        // folder still get an owner. Its compatibility number of 0 makes the runtime check reject
        // it, if that check is on.
        bundle = static_cast<AssetBundle*>(Object::Produce(AssetBundle::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        bundle->Reset();
        bundle->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        bundle->m_RuntimeCompatibility = 0;
    }
    bundle->SetArchiveReader(m_ArchiveReader);
    // The bundle now holds its own reference, so this one is dropped without closing the file;
    // DestroyArchiveReader would close it under the bundle.
    m_ArchiveReader->Release(kMemFile);
    m_ArchiveReader = nullptr;
    bundle->SetDataFolder(m_DataFolder, m_DataFolderIsCacheEntry, m_HoldsMemoryFileSystem);
    // Cleared because the bundle owns the folder and the memory file system reference from here
    // on; otherwise this operation's destructor would release them a second time.
    m_DataFolder.clear();
    m_HoldsMemoryFileSystem = false;

    core::string message;
    bool passed = true;
    const uint32_t checks = GetCompatibilityChecks();
    if (checks & kCompatibilityRuntimeVersion)
        passed = CheckRuntimeCompatibility(*bundle, m_Path, message);
    if (passed && (checks & kCompatibilityClassVersions))
    {
        if (const SerializedFile* file = persistent.GetSerializedFileForPath(firstFile.c_str()))
        {
            std::bitset<kAssetBundleClassSlots> classes;
            for (const SerializedObjectEntry& entry : file->GetObjects())
                if (uint32_t(entry.classID) < uint32_t(kAssetBundleClassSlots))
                    classes.set(size_t(entry.classID));
            passed = CheckClassVersions(*bundle, classes, m_Path, message);
        }
    }
    if (!passed)
    {
        SetResult(kResultIncompatible, message.c_str());
        // The bundle owns everything by now, so unloading it is the whole clean-up. The object
        // must not be used afterwards.
        bundle->Unload(true);
        return false;
    }
    GetAssetBundleManager().RegisterAssetBundle(*bundle);
    // Published last, after registration, because a non-zero ID tells other code that the bundle
    // is ready; the stream operation's progress then jumps to 1.
    m_AssetBundleInstanceID.store(bundle->GetInstanceID(), std::memory_order_release);
    return true;
}

void AssetBundleLoadFromAsyncOperation::LogError()
{
    const int32_t result = GetResult();
    // Cancelling is no error to report, and without a result there is no text.
    if (result == kResultNone || result == kResultCancelled)
        return;
    ErrorString(GetError().c_str());
}

// ---------------------------------------------------------------------------------------------
// AssetBundleLoadFromStreamAsyncOperation

AssetBundleLoadFromStreamAsyncOperation::AssetBundleLoadFromStreamAsyncOperation(const core::string& path)
    : AssetBundleLoadFromAsyncOperation(path)
{
}

AssetBundleLoadFromStreamAsyncOperation::~AssetBundleLoadFromStreamAsyncOperation()
{
    // The converter goes before the lock file and the folder, since it calls back into this object
    // and writes into that folder. The base destructor releases the folder afterwards.
    DestroyConverter();
    CloseLockFile(false);
}

float AssetBundleLoadFromStreamAsyncOperation::GetProgress() const
{
    if (GetAssetBundleInstanceID() != 0)
        return 1.0f;
    // The download carries most of the weight: fully downloaded with the base progress still at 0
    // gives 0.9.
    return 0.1f * PreloadManagerOperation::GetProgress() + 0.9f * GetDownloadProgress();
}

void AssetBundleLoadFromStreamAsyncOperation::SetPriority(int32_t priority)
{
    PreloadManagerOperation::SetPriority(priority);
    Mutex::AutoLock lock(m_ConverterMutex);
    // A converter that doesn't exist yet takes the priority when FeedData creates it.
    if (m_Converter != nullptr)
        m_Converter->SetThreadPriority(priority);
}

uint64_t AssetBundleLoadFromStreamAsyncOperation::GetConvertedSize() const
{
    Mutex::AutoLock lock(m_ConverterMutex);
    // Once the converter is gone, the size it last expected is still reported.
    return m_Converter != nullptr ? m_Converter->GetExpectedOutputSize() : m_FinalConvertedSize;
}

void AssetBundleLoadFromStreamAsyncOperation::DestroyConverter()
{
    ArchiveStorageConverter* converter;
    {
        // The pointer is taken out under the mutex and deleted outside it, so that other threads
        // find either a live converter or none, and don't wait for the deletion.
        Mutex::AutoLock lock(m_ConverterMutex);
        converter = m_Converter;
        m_Converter = nullptr;
        if (converter != nullptr)
            m_FinalConvertedSize = converter->GetExpectedOutputSize();
    }
    VORNA_DELETE(converter, kMemFile);
}

void AssetBundleLoadFromStreamAsyncOperation::CloseLockFile(bool deleteIt)
{
    if (!m_LockFileOpen)
        return;
    m_LockFileOpen = false;
    // The path is read before the file is closed, as it is needed for the deletion afterwards.
    const core::string path = m_LockFile.Path();
    m_LockFile.Lock(kFileLockRelease);
    m_LockFile.Close();
    if (deleteIt)
        DeleteFileOrDirectory(path.c_str());
}

bool AssetBundleLoadFromStreamAsyncOperation::FeedData(const void* bytes, uint32_t length)
{
    // Data is refused once a result is recorded or the finished archive is open.
    if (GetResult() != kResultNone || HasArchiveReader())
        return false;
    ArchiveStorageConverter* converter;
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        // Created by the first call, even one without bytes, so that FinishData has a converter to
        // finish.
        if (m_Converter == nullptr)
        {
            m_Converter = VORNA_NEW(ArchiveStorageConverter, kMemFile)(this, m_ConvertOnThread);
            m_Converter->SetThreadPriority(GetPriority());
        }
        converter = m_Converter;
    }
    // Feeding happens outside the mutex so that size and priority calls aren't held up by the
    // conversion. A callback may already have recorded why it stopped the conversion, and that
    // result stays.
    if (bytes != nullptr && length != 0 && converter->Feed(bytes, length) < 0)
    {
        SetResult(kResultDecompressionFailed);
        return false;
    }
    m_DownloadProgress.store(converter->GetProgress(), std::memory_order_relaxed);
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnHeaderRead(ArchiveStorageConverter& converter, ArchiveStorageReader& reader)
{
    // The cache is tried first and memory is the fallback, so a full or missing cache doesn't fail
    // the load by itself.
    if (!PrepareCacheDestination(converter) && !PrepareMemoryDestination(converter, reader))
    {
        SetResult(kResultCacheFailed);
        return false;
    }
    const core::string lockPath = JoinPath(m_DataFolder, kCacheLockFileName);
    if (!m_LockFile.Open(lockPath.c_str(), kFileOpenWrite))
    {
        SetResult(kResultCacheFailed);
        return false;
    }
    m_LockFileOpen = true;
    // Other processes' clean-up leaves a locked folder alone; whether the lock was had is not tested.
    m_LockFile.Lock(kFileLockExclusive | kFileLockNonBlocking);
    CachingManager* caching = GetCachingManagerPtr();
    // Without a caching manager the data is compressed as well.
    const bool compress = caching == nullptr || caching->IsCompressionEnabled();
    const core::string output = JoinPath(m_DataFolder, kDataFileName);
    if (!converter.OpenOutput(output.c_str(), compress ? kCompressionLZ4 : kCompressionNone, kRewriteChunkSize))
    {
        SetResult(kResultDecompressionFailed);
        return false;
    }
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareCacheDestination(ArchiveStorageConverter& converter)
{
    CachingManager* caching = GetCachingManagerPtr();
    if (m_CacheEntryName.empty() || caching == nullptr)
        return false;
    Cache& cache = caching->GetCurrentCache();
    const core::string entry = cache.GetEntryPath(m_CacheEntryName, false);
    if (entry.empty())
        return false;
    // An old entry of the same name is removed before the free space is measured, so its room can
    // count for the new data.
    if (IsDirectoryPath(entry.c_str()) && !RemoveCacheFolder(entry))
    {
        WarningString(FormatString("Couldn't remove existing cached file '%s'.", entry.c_str()).c_str());
        return false;
    }
    const int64_t needed = int64_t(converter.GetExpectedOutputSize());
    if (cache.GetFreeBytes() < needed)
    {
        // The request is for the full size, not for what is lacking, and the space is measured
        // again because it may still fall short: with 30 bytes free and 50 needed, 50 are asked
        // for.
        cache.MakeSpace(needed);
        if (cache.GetFreeBytes() < needed)
        {
            WarningString("Not enough space in cache to write file.");
            return false;
        }
    }
    // The data is written to a temporary folder, so a half-written download doesn't appear under
    // the entry's name; CommitToCache moves it there when it is complete.
    const core::string folder = CreateCacheTempFolder(cache.GetRoot());
    if (folder.empty())
    {
        WarningString(FormatString("Couldn't create temporary cache directory '%s'!", CachePath(cache.GetRoot(), kCacheTempFolderName, false).c_str())
                          .c_str());
        return false;
    }
    m_DataFolder = folder;
    m_DataFolderIsCacheEntry = true;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::PrepareMemoryDestination(ArchiveStorageConverter& converter, ArchiveStorageReader&)
{
    // The empty name makes CommitToCache succeed without doing anything.
    m_CacheEntryName.clear();
    if (!m_HoldsMemoryFileSystem)
        GetFileSystem().AcquireMemoryFileSystem();
    // Noted before the folder is created, so that ReleaseDataFolder drops the reference even when
    // that fails.
    m_HoldsMemoryFileSystem = true;
    const dynamic_array<ArchiveNode>* nodes = converter.GetDirectory();
    // The default name is used while the directory isn't known or has no nodes.
    const core::string name = AssetBundleMemoryFolderName(nodes != nullptr && !nodes->empty() ? (*nodes)[0].path : core::string());
    const core::string folder = CreateTemporaryCacheDirectory(JoinPath(kMemoryFolderBase, name).c_str(), kTemporaryFolderAttempts);
    if (folder.empty())
        return false;
    m_DataFolder = folder;
    m_DataFolderIsCacheEntry = false;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::OnDirectoryRead(ArchiveStorageConverter&, ArchiveStorageReader& reader)
{
    for (const ArchiveNode& node : reader.GetNodes())
        if ((node.flags & AssetBundle::kSerializedFileNodeFlag) != 0)
            return true;
    SetResult(kResultNotAnAssetBundle);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishData()
{
    if (GetResult() != kResultNone || HasArchiveReader())
        return false;
    if (FinishConversion())
    {
        m_DownloadProgress.store(1.0f, std::memory_order_relaxed);
        return true;
    }
    // This takes effect just when FinishConversion recorded nothing more exact.
    SetResult(kResultDecompressionFailed);
    return false;
}

bool AssetBundleLoadFromStreamAsyncOperation::FinishConversion()
{
    ArchiveStorageConverter* converter;
    {
        Mutex::AutoLock lock(m_ConverterMutex);
        converter = m_Converter;
    }
    if (converter == nullptr)
        return false;
    uint32_t crc = 0;
    const bool finished = converter->Finish(&crc);
    // Destroyed before the data file is opened for reading or its folder is moved.
    DestroyConverter();
    // An empty folder means that no destination was ever prepared.
    if (!finished || m_DataFolder.empty() || GetResult() != kResultNone)
        return false;
    const core::string data = JoinPath(m_DataFolder, kDataFileName);
    if (m_ExpectedCRC != 0)
    {
        // With no CRC from the converter, opening the archive computes and compares it from the
        // written data. The reader is then closed again, because the folder may still have to
        // move.
        if (crc == 0)
        {
            if (OpenArchive(data.c_str(), 0) != 0)
                return false;
            DestroyArchiveReader();
        }
        else if (crc != m_ExpectedCRC)
        {
            const core::string message = FormatString("CRC Mismatch. Provided %x, calculated %x from data. Will not load AssetBundle '%s'",
                                                      m_ExpectedCRC, crc, m_Path.c_str());
            SetResult(kResultInvalidCRC, message.c_str());
            return false;
        }
        // The data has passed, so the final OpenArchive below needn't read it all again.
        m_ExpectedCRC = 0;
    }
    if (!CommitToCache())
        return false;
    // The path is built anew because CommitToCache may have changed the data folder.
    return OpenArchive(JoinPath(m_DataFolder, kDataFileName).c_str(), 0) == 0;
}

bool AssetBundleLoadFromStreamAsyncOperation::CommitToCache()
{
    CachingManager* caching = GetCachingManagerPtr();
    // Data in the memory folder stays where it is.
    if (m_CacheEntryName.empty())
        return true;
    if (caching == nullptr)
    {
        SetResult(kResultCacheFailed);
        return false;
    }
    Cache& cache = caching->GetCurrentCache();
    // Written before the move, so that the entry is complete as soon as it has its final name.
    const size_t infoBytes = WriteCacheEntryInfoFile(m_DataFolder, {kDataFileName}, CurrentCacheTime());
    if (infoBytes == 0)
    {
        SetResult(kResultCacheFailed, FormatString("Couldn't write cache header file when caching AssetBundle '%s'.", m_Path.c_str()).c_str());
        return false;
    }
    const int64_t dataSize = int64_t(GetFileSizeOfPath(JoinPath(m_DataFolder, kDataFileName).c_str()));
    // The lock file is closed and deleted before the move, so that it doesn't end up in the
    // finished entry.
    CloseLockFile(true);
    if (cache.GetEntryPath(core::string(), true).empty())
    {
        SetResult(kResultCacheFailed, FormatString("Couldn't create cache folder '%s' when caching AssetBundle '%s'.", m_DataFolder.c_str(),
                                                   m_Path.c_str())
                                          .c_str());
        return false;
    }
    const core::string entry = cache.GetEntryPath(m_CacheEntryName, false);
    if (entry.empty() || !MoveCacheFolder(m_DataFolder, entry))
    {
        SetResult(kResultCacheFailed, FormatString("Couldn't move cache data '%s' into place '%s' when caching AssetBundle '%s'.",
                                                   m_DataFolder.c_str(), entry.c_str(), m_Path.c_str())
                                          .c_str());
        return false;
    }
    SetNoBackupAttribute(JoinPath(entry, kDataFileName).c_str(), true);
    // Locked before it is added to the cache's bookkeeping, as this load is using it. The lock is
    // let go by ReleaseDataFolder, unless the bundle has taken the folder over.
    cache.LockEntry(entry);
    // The entry's size counts both files: 100 bytes of information and 4000 of data give 4100.
    cache.AddEntry(entry, int64_t(infoBytes) + dataSize);
    // From here on the folder is the final entry, which is what the archive is opened from and the
    // bundle receives.
    m_DataFolder = entry;
    m_DataFolderIsCacheEntry = true;
    return true;
}

bool AssetBundleLoadFromStreamAsyncOperation::TryLoadFromCache()
{
    CachingManager* caching = GetCachingManagerPtr();
    if (m_CacheEntryName.empty() || caching == nullptr)
        return false;
    Cache& cache = caching->GetCurrentCache();
    const core::string entry = cache.GetEntryPath(m_CacheEntryName, false);
    std::vector<core::string> files;
    // An entry counts as present just when its information file can be read.
    if (!entry.empty() && ReadCacheEntryInfoFile(entry, nullptr, &files))
    {
        const int64_t now = CurrentCacheTime();
        // The same file list is written back with the current time, so both the file and the
        // cache's own record show this use.
        WriteCacheEntryInfoFile(entry, files, now);
        cache.UpdateTimestamp(entry, now);
        // A CRC that was asked for is checked here too. The entry is locked just on success; after
        // a failure the reader is already closed, so the folder can be removed below.
        if (OpenArchive(JoinPath(entry, kDataFileName).c_str(), 0) == 0)
        {
            cache.LockEntry(entry);
            m_DataFolder = entry;
            m_DataFolderIsCacheEntry = true;
            return true;
        }
    }
    // A damaged or failing entry goes; the load downloads instead.
    if (!entry.empty() && IsDirectoryPath(entry.c_str()))
        RemoveCacheFolder(entry);
    return false;
}
