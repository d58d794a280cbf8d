// The single owner of the serialized files the engine reads: it names files by small
// indices, hands out instance IDs for stored objects before they are loaded, opens files
// lazily, reads objects on demand or in bulk on a loading thread, and makes them live on the
// main thread. Lock order: loading mutex, integration mutex, object mutex (all recursive).
#pragma once

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <set>
#include <utility>
#include <vector>

#include "Runtime/Core/InstanceIDHashMap.h"
#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/InstanceIDRemap.h"
#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Threads/Mutex.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class AwakeFromLoadQueue;
class SerializedFile;
struct ScriptReference;

// A script component (a class derived from GameBehaviour) produced from an entry that names a
// script gets, on the reading thread, its script's instance ID and the script object when one
// is queued or loaded (null otherwise), so it can store the reference and rebuild itself from
// the script. The script module installs it; without it such components are produced as they are.
using ScriptedBehaviourProducedFunction = void (*)(Object& behaviour, int32_t scriptInstanceID, Object* script);
void SetScriptedBehaviourProducedFunction(ScriptedBehaviourProducedFunction function);

// Progress of a bulk load: each step (one per requested ID) advances the count. The progress
// value is read by other threads while the load runs.
struct LoadProgress
{
    using ObjectCallback = void (*)(void* userData, Object& object);

    std::atomic<float>* progress = nullptr;
    float weight = 1.0f;
    float total = 0.0f;
    float current = 0.0f;
    std::vector<std::pair<ObjectCallback, void*>> callbacks;

    void Step();
    void ReportObject(Object& object) const;
};

class PersistentManager : public PersistentObjectStorage, public PersistentIDMapping
{
public:
    enum : int32_t
    {
        // The read cache's block size for a small file; a large one takes larger blocks.
        kReadCacheBlockSize = 7168,
    };

    PersistentManager();
    virtual ~PersistentManager();
    PersistentManager(const PersistentManager&) = delete;
    PersistentManager& operator=(const PersistentManager&) = delete;

    // Path names: indices are given in order of first use and never reused.
    virtual int32_t InsertPathNameCString(const char* path, bool create) = 0;
    virtual int32_t InsertPathName(const core::string& path, bool create) = 0;
    virtual core::string PathIndexToPathName(int32_t fileIndex) = 0;
    virtual core::string PathIndexToPathNameEngineString(int32_t fileIndex) = 0;

    // An empty real path removes the redirect; an existing redirect is kept.
    void SetPathRedirect(const char* path, const char* realPath);

    // Identifiers.
    bool InstanceIDToLocalIdentifier(int32_t instanceID, ObjectIdentifier& out);
    bool InstanceIDToLocalIdentifierLocked(int32_t instanceID, ObjectIdentifier& out);
    bool LocalIdentifierToInstanceID(int32_t fileIndex, int32_t fileID, int64_t pathID, int32_t& outInstanceID);
    int32_t FileIdentifierToInstanceID(int32_t fileID, int64_t pathID) override;
    void InstanceIDToFileIdentifier(int32_t instanceID, int32_t& outFileID, int64_t& outPathID) override;
    int32_t GetInstanceIDForPath(const char* path, int64_t localIdentifier);
    int32_t GetInstanceIDForPathAndLocalID(const char* path, int64_t localIdentifier) { return GetInstanceIDForPath(path, localIdentifier); }
    int32_t GetClassIDOfInstanceID(int32_t instanceID);
    int32_t GetClassIDAtPath(const char* path, int64_t localIdentifier);
    bool IsInstanceIDStoredInFile(int32_t instanceID) override;
    int32_t GetHighestInstanceID();
    // Orders a list of objects to load: scripts (stored class 115) first, then by file index,
    // then by local identifier; IDs without an identifier sort as file 0, local identifier 0.
    void SortInLoadOrder(int32_t* instanceIDs, size_t count);

    // Files.
    SerializedFile* GetSerializedFile(int32_t fileIndex, int64_t localIdentifier);
    SerializedFile* GetSerializedFileForPath(const char* path);
    void Lock() { m_LoadingMutex.Lock(); }
    void Unlock() { m_LoadingMutex.Unlock(); }
    bool LoadExternalStream(const char* pathName, const char* realPath, uint32_t options, uint32_t offset, int64_t size);
    bool IsStreamOpen(const char* path);
    bool IsStreamLoaded(const char* path);
    void UnloadFile(const char* path, bool forgetDestroyed);
    void UnloadUnusedStreams();
    void LoadFileCompletely(const char* path, dynamic_array<int64_t>& outLocalIDs, dynamic_array<int32_t>& outClassIDs);
    void ListLocalIdentifiers(const char* path, dynamic_array<int64_t>& outLocalIDs);
    bool RemoveInstanceIDsOfFile(const char* path);
    void GetLoadedInstanceIDsOfFile(const char* path, std::set<int32_t>& out);
    core::string GetLoadErrorText(const char* path);

    // Objects.
    Object* ReadObject(int32_t instanceID) override;
    Object* ReadObjectThreaded(int32_t instanceID);
    Object* LoadObjectThreaded(int32_t instanceID) override;
    void LoadObjectsThreaded(const int32_t* instanceIDs, int32_t count, LoadProgress* progress);
    // Count -1 loads every object of the file (then the ID array is filled here and must be
    // null or large enough: pass null). True when the file cannot be opened.
    bool LoadFileCompletelyThreaded(const char* path, const int64_t* localIDs, int32_t* instanceIDs, int32_t count,
                                    bool preallocate, LoadProgress* progress);
    bool LoadAndIntegrateFile(const char* path);
    bool ReloadFromDisk(Object& object);
    void MakeObjectUnpersistent(int32_t instanceID, bool destroying) override;

    // The activation queue.
    // The object model's locked lookup: the object of a completely read entry, or null.
    Object* GetFromActivationQueue(int32_t instanceID) override { return FindCompletedInActivationQueue(instanceID); }
    Object* FindInActivationQueue(int32_t instanceID);
    Object* FindCompletedInActivationQueue(int32_t instanceID);
    size_t GetActivationQueueSize();
    // The main thread's time-sliced integration of one object, which never waits for a lock:
    // a completely read entry leaves the queue, enters the object ID map and is awakened.
    enum TryIntegrateResult
    {
        kTryIntegrateDone,
        // No completely read entry (already integrated, never queued or still being read).
        kTryIntegrateNothingToDo,
        // Another thread holds the integration lock; try again at a later step.
        kTryIntegrateBusy,
    };
    TryIntegrateResult TryIntegrateFromActivationQueue(int32_t instanceID);
    void IntegrateAllThreadedObjects();
    void ExtractFromActivationQueue(const int32_t* instanceIDs, int32_t count, AwakeFromLoadQueue& out);
    void CollectActivationQueue(void (*collect)(void* userData, int32_t instanceID), void* userData);

protected:
    // The concrete class calls this when it appends a path name.
    void AddStreamRecord();
    Mutex m_LoadingMutex;

private:
    struct Stream
    {
        SerializedFile* file = nullptr;
        int64_t highestLocalID = 0;
        std::unique_ptr<std::vector<int64_t>> destroyed;
        int32_t loadResult = 0;
        bool IsDestroyed(int64_t localID) const;
    };
    // 16 bytes, the bucket 24: a load reserves an entry for every object of its file.
    struct ActivationEntry
    {
        Object* object = nullptr;
        // The object's stored ClassID (set when it was produced with its ID): the integration
        // queues it without reading the object.
        int32_t classID = 0;
        bool readComplete = false;
        bool readStarted = false;
    };

    bool LoadFileStream(int32_t fileIndex);
    // GetSerializedFile for a caller holding the loading mutex (one lock less per object read).
    SerializedFile* GetSerializedFileWhileLoading(int32_t fileIndex, int64_t localIdentifier);
    void BuildFileMaps(int32_t fileIndex);
    void CloseStream(int32_t fileIndex);
    int32_t FindPathIndex(const char* path) { return InsertPathNameCString(path, false); }
    const char* FindRedirect(const core::string& path) const;
    Object* ProduceObject(SerializedFile& file, const ObjectIdentifier& identifier, int32_t instanceID);
    void HandOverScript(Object& behaviour, int32_t fileIndex, const ScriptReference& script);
    // Makes or finds the entry with readStarted set; null when nothing could be produced. The
    // entry of aheadInstanceID (0: none), an object the caller reads a few objects later, is
    // fetched into the cache meanwhile. The caller holds the integration mutex (a bulk read
    // holds it anyway to mark the previous object read: one lock less per object).
    Object* BeginRead(int32_t instanceID, const ObjectIdentifier& identifier, SerializedFile& file, int32_t aheadInstanceID = 0);
    // Reads the object of a started entry and finishes it on this thread (the awake on the loading
    // thread); MarkReadComplete then lets the main thread integrate it.
    void ReadQueuedObject(SerializedFile& file, const ObjectIdentifier& identifier, Object& object, bool persistent);
    // Marks the started entry of the read object (a started entry is never erased or given
    // another object before it is complete) as completely read; the integration mutex held.
    void MarkReadComplete(int32_t instanceID);
    void ReadIntoQueuedObject(SerializedFile& file, const ObjectIdentifier& identifier, int32_t instanceID, Object& object,
                              bool persistent);
    // Removes an entry that can no longer be read and destroys its object.
    void DropUnreadableEntry(int32_t instanceID);
    // The main thread's shortcut for a queued object that is already read.
    Object* IntegrateCompletedEntry(int32_t instanceID);
    // Entered with the integration mutex held, which it releases before the awake.
    Object* IntegrateCompletedEntryAndUnlock(int32_t instanceID);
    void ReadPendingEntries();
    // Zeroes every ID whose object is in the activation queue or already loaded.
    void ClearQueuedOrLoaded(int32_t* instanceIDs, size_t count);
    // With the loading mutex held.
    void ReadObjectsWithProgress(const int32_t* instanceIDs, int32_t count, bool persistent, LoadProgress* progress);

    std::vector<Stream> m_Streams;
    std::vector<std::map<int32_t, int32_t>> m_GlobalToLocal;
    std::vector<std::map<int32_t, int32_t>> m_LocalToGlobal;
    InstanceIDRemap m_Remap;
    std::vector<std::pair<core::string, core::string>> m_Redirects;
    int32_t m_LoadingFileIndex = -1;
    int32_t m_WritingFileIndex = -1;
    std::set<core::string> m_LoadedStreams;
    InstanceIDHashMap<ActivationEntry> m_ActivationQueue;
    // How many entries of the queue are not read yet (readStarted false), under the integration
    // mutex: a load that left none skips the scan of a queue of as many entries as objects.
    size_t m_UnstartedEntries = 0;
    Mutex m_IntegrationMutex;
    Mutex m_StreamNamesMutex;
};

void CreatePersistentManager();
void DestroyPersistentManager();
PersistentManager& GetPersistentManager();
PersistentManager* GetPersistentManagerPtr();
