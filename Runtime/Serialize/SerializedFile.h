// One serialized file opened for reading: a big-endian header, a metadata block with the
// stored types and their type trees, the object table, script references and external
// files, and the objects' data in the binary layout of the transfer kinds.
#pragma once

#include <atomic>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>

#include "Runtime/Memory/MemoryLabels.h"
#include "Runtime/Serialize/ResourceImageGroup.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/dynamic_array.h"

class CacheReaderBase;
class Object;

struct SerializedObjectEntry
{
    int64_t pathID;
    uint32_t byteStart;
    uint32_t byteSize;
    int32_t typeKey;
    uint16_t classID;
    int16_t scriptTypeIndex;
    uint8_t stripped;
};

struct SerializedTypeEntry
{
    uint32_t scriptHash[4] = {0, 0, 0, 0};
    uint32_t typeHash[4] = {0, 0, 0, 0};
    std::unique_ptr<TypeTree> tree;
    // -1 not yet compared, 0 the stored layout is the current one, 1 it differs.
    int32_t layoutState = -1;
    // The stored class; in version 17 also the script type index and stripped flag of its objects.
    int32_t classID = -1;
    int16_t scriptTypeIndex = -1;
    uint8_t stripped = 0;
};

struct ScriptReference
{
    int32_t fileIndex = -1;
    int64_t pathID = 0;
};

struct ExternalReference
{
    core::string path;
    int32_t type = 0;
    uint32_t guid[4] = {0, 0, 0, 0};
};

class SerializedFile
{
public:
    enum : int32_t
    {
        kOpenSuccess = 0,
        kOpenNewerFormat = 1,
        kOpenInvalid = -1,
        kNewestFormatVersion = 17,
        kRequiredTargetPlatform = 9,
        kClassIDBitCount = 327,
    };

    SerializedFile();

    // Opens the file at the path through a FileCacherRead of the block size.
    int32_t Open(const char* path, const ResourceImageGroup& images, uint64_t cacheBlockSize, uint32_t flags, uint32_t start,
                 int64_t length);
    // The same over any block source, which the file then owns.
    int32_t OpenFromReader(std::unique_ptr<CacheReaderBase> reader, const ResourceImageGroup& images, uint32_t flags,
                           uint32_t start, int64_t length);

    bool HasObject(int64_t pathID) const { return FindEntry(pathID) != nullptr; }
    int32_t GetObjectClassID(int64_t pathID) const;
    bool FindObjectEntry(int64_t pathID, int32_t& outClassID, ScriptReference& outScript, MemoryLabel& outLabel) const;
    int64_t GetHighestPathID() const { return m_Objects.empty() ? 0 : m_Objects.back().pathID; }
    void GetInstantiablePathIDs(dynamic_array<int64_t>& out) const;
    std::bitset<kClassIDBitCount> CollectClassIDs() const;

    // Reads the object's data into an object already produced with the right class.
    void ReadObject(int64_t pathID, int32_t mode, bool persistent, const TypeTree** outStoredTree, bool* outConverted, Object& object);

    void AddExternalReference(const ExternalReference& external) { m_Externals.push_back(external); }
    void Retain() { m_RefCount.fetch_add(1); }
    void Release();

    const dynamic_array<SerializedObjectEntry>& GetObjects() const { return m_Objects; }
    const std::map<int32_t, SerializedTypeEntry>& GetTypes() const { return m_Types; }
    const dynamic_array<ScriptReference>& GetScriptReferences() const { return m_ScriptReferences; }
    const dynamic_array<ExternalReference>& GetExternals() const { return m_Externals; }
    bool IsSwapped() const { return m_Swapped; }
    bool HasTypeTrees() const { return m_HasTypeTrees; }
    uint32_t GetTargetPlatform() const { return m_TargetPlatform; }
    int32_t GetFormatVersion() const { return m_FormatVersion; }
    const core::string& GetEngineVersion() const { return m_EngineVersion; }
    void SetObjectMemoryLabel(MemoryLabel label) { m_ObjectLabel = label; }
    bool m_KeepLoaded = false;
    bool m_ExternalStream = false;

private:
    ~SerializedFile();
    int32_t ReadHeader();
    bool ReadMetadata(const uint8_t* begin, const uint8_t* end, uint32_t dataOffset, uint64_t objectLimit);
    bool CheckScriptTypes();
    void PatchClassIDs();
    void ReportReadSizeMismatch(const Object& object, uint64_t expected, uint64_t read) const;
    const SerializedObjectEntry* FindEntry(int64_t pathID) const;
    const char* GetPathName() const;

    std::map<int32_t, SerializedTypeEntry> m_Types;
    uint32_t m_StartOffset = 0;
    uint64_t m_Length = 0;
    dynamic_array<SerializedObjectEntry> m_Objects{kMemSerialization};
    // Where FindEntry last found an entry (the loading thread and the main thread both look).
    mutable std::atomic<size_t> m_LastFoundEntry{0};
    bool m_Swapped = false;
    uint32_t m_BaseFlags = 0;
    bool m_HasTypeTrees = false;
    uint32_t m_TargetPlatform = uint32_t(-2);
    MemoryLabel m_ObjectLabel = kMemBaseObject;
    dynamic_array<ScriptReference> m_ScriptReferences{kMemDynamicArray};
    dynamic_array<ExternalReference> m_Externals{kMemSerialization};
    std::unique_ptr<CacheReaderBase> m_Reader;
    ResourceImageGroup m_ResourceImages;
    std::atomic<int32_t> m_RefCount{1};
    int32_t m_FormatVersion = 0;
    core::string m_EngineVersion;
};
