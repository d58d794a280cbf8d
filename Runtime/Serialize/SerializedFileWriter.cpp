/*
 * Collects live objects and ready-made byte blocks under unique path IDs, then lays them out as
 * one serialized file in memory or on disk. Adding an object also records its place in the
 * locations table, which references are later resolved against, so an object has to be added
 * before any object that refers to it is written. WriteToMemory runs in two phases. It first
 * serializes the entries in path ID order, while types, scripts and external files are gathered as
 * they turn up. It then writes the metadata from those finished tables and puts a header in front.
 */
#include "Runtime/Serialize/SerializedFileWriter.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/PersistentIDMapping.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/TypeTree.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/Utilities/Word.h"

namespace
{
enum : int32_t
{
    // Type entries of this class carry two 16-byte hashes in the metadata, the others one.
    kWriterScriptBehaviourClassID = 114,
    // Four big-endian 32-bit words, the byte order flag at offset 16 and three zero bytes. As 20
    // is a multiple of 4, alignment counted from the start of the metadata also holds within the
    // file.
    kHeaderSize = 20,
};

// Metadata and object data are written in the machine's own byte order, so the result goes into
// the header for the reader to decide whether to swap.
bool IsLittleEndianMachine()
{
    const uint16_t probe = 1;
    uint8_t first;
    std::memcpy(&first, &probe, 1);
    return first == 1;
}

// The metadata in native byte order; alignment is counted from its first byte, as the reader does.
class MetadataBuilder
{
public:
    explicit MetadataBuilder(dynamic_array<uint8_t>& bytes) : m_Bytes(bytes) {}

    // Copies the value's bytes without padding, so T must be trivially copyable. Callers name T
    // explicitly because its size is the field width in the file.
    template<class T>
    void Put(T value)
    {
        PutBytes(&value, sizeof(T));
    }
    void PutBytes(const void* data, size_t size)
    {
        const uint8_t* bytes = static_cast<const uint8_t*>(data);
        m_Bytes.insert(m_Bytes.end(), bytes, bytes + size);
    }
    // The terminator is written too, so an empty string still takes one byte.
    void PutCString(const char* text) { PutBytes(text, std::strlen(text) + 1); }
    void PutZeros(size_t count) { m_Bytes.resize(m_Bytes.size() + count, 0); }
    // With 5 bytes so far, (4 - 1) % 4 adds 3 zeros; with 8, the outer modulo turns 4 into 0 and
    // nothing is added.
    void Align4() { PutZeros((4 - m_Bytes.size() % 4) % 4); }

private:
    dynamic_array<uint8_t>& m_Bytes;
};

void PutBigEndian32(uint8_t* at, uint32_t value)
{
    at[0] = uint8_t(value >> 24);
    at[1] = uint8_t(value >> 16);
    at[2] = uint8_t(value >> 8);
    at[3] = uint8_t(value);
}

// The flat form of a type tree: node count, string buffer size, the nodes, the strings.
void PutTypeTree(MetadataBuilder& metadata, const TypeTree& tree)
{
    // Both counts come first because the nodes and strings follow without any end mark. The nodes
    // are copied as they lie in memory, so changing the layout of TypeTreeNode changes the file
    // format.
    metadata.Put<uint32_t>(uint32_t(tree.Nodes().size()));
    metadata.Put<uint32_t>(uint32_t(tree.StringBuffer().size()));
    metadata.PutBytes(tree.Nodes().data(), tree.Nodes().size() * sizeof(TypeTreeNode));
    metadata.PutBytes(tree.StringBuffer().data(), tree.StringBuffer().size());
}

// Decides both whether a reference stays inside this file and whether an external file is already
// listed, so paths differing only in case count as one file.
bool SamePathName(const core::string& a, const core::string& b)
{
    return CompareStringsIgnoreCase(a.c_str(), b.c_str()) == 0;
}
}

// SerializedObjectLocations

bool SerializedObjectLocations::Add(int32_t instanceID, const core::string& pathName, int64_t pathID)
{
    // Zero is refused because it stands for no object. For an ID already present, emplace keeps
    // the first location and the result is false, so an object has one place at most.
    if (instanceID == 0)
        return false;
    return m_Locations.emplace(instanceID, std::make_pair(pathName, pathID)).second;
}

// Locations planned for writing win over those the persistent manager knows. The outputs mean
// something only when the result is true: an empty path name fails after outPathID has already
// been set.
bool SerializedObjectLocations::Find(int32_t instanceID, core::string& outPathName, int64_t& outPathID) const
{
    const auto placed = m_Locations.find(instanceID);
    if (placed != m_Locations.end())
    {
        outPathName = placed->second.first;
        outPathID = placed->second.second;
        return true;
    }
    PersistentManager* persistent = GetPersistentManagerPtr();
    ObjectIdentifier identifier;
    if (persistent == nullptr || !persistent->InstanceIDToLocalIdentifierLocked(instanceID, identifier))
        return false;
    outPathName = persistent->PathIndexToPathName(identifier.serializedFileIndex);
    outPathID = identifier.localIdentifier;
    return !outPathName.empty();
}

// SerializedFileWriter

struct SerializedFileWriter::Entry
{
    int64_t pathID = 0;
    // 0 for data given in the stored layout.
    int32_t instanceID = 0;
    // Together with the script index this selects the type entry the object shares.
    int32_t classID = -1;
    // 0 means no script, which is stored as script index -1.
    int32_t scriptInstanceID = 0;
    // Filled only by AddObjectData; a live object is serialized when the file is written.
    dynamic_array<uint8_t> data{kMemSerialization};
    // Not owned. It has to stay valid until the file has been written.
    const TypeTree* tree = nullptr;
};

// While the file is written, object references become (file ID, path ID) pairs of this file.
class SerializedFileWriter::ReferenceMapping : public PersistentIDMapping
{
public:
    explicit ReferenceMapping(SerializedFileWriter& writer) : m_Writer(writer) {}

    // Only the direction from instance ID to file location is needed while writing.
    int32_t FileIdentifierToInstanceID(int32_t, int64_t) override { return 0; }
    void InstanceIDToFileIdentifier(int32_t instanceID, int32_t& outFileID, int64_t& outPathID) override
    {
        outFileID = 0;
        outPathID = 0;
        core::string pathName;
        if (!m_Writer.m_Locations.Find(instanceID, pathName, outPathID))
        {
            // Stored as a null reference: the object lives in no file the reader could reach.
            WarningString(FormatString("The object with instance ID %d, referred to from '%s', is stored in no file; the "
                                       "reference is written as null.",
                                       instanceID, m_Writer.m_PathName.c_str())
                              .c_str());
            // Find can fail after setting the path ID, so it is cleared again to make the pair a
            // true null reference.
            outPathID = 0;
            return;
        }
        // File ID 0 is this file and other files count from 1. A path seen for the first time is
        // appended to the external table here, so that table is complete only after the last
        // object has been serialized.
        outFileID = SamePathName(pathName, m_Writer.m_PathName) ? 0 : m_Writer.ExternalFileID(pathName);
    }

private:
    SerializedFileWriter& m_Writer;
};

SerializedFileWriter::SerializedFileWriter(const char* pathName, SerializedObjectLocations& locations)
    : m_PathName(pathName), m_Locations(locations)
{
}

SerializedFileWriter::~SerializedFileWriter() = default;

// Only checks and reports; the callers insert the ID into m_PathIDs themselves.
bool SerializedFileWriter::IsPathIDFree(int64_t pathID) const
{
    if (pathID == 0)
    {
        ErrorString(FormatString("Path ID 0 is not a valid object location in '%s'.", m_PathName.c_str()).c_str());
        return false;
    }
    if (m_PathIDs.count(pathID) != 0)
    {
        ErrorString(FormatString("Path ID %lld is used twice in '%s'.", static_cast<long long>(pathID), m_PathName.c_str()).c_str());
        return false;
    }
    return true;
}

// Stores the instance ID, not the contents: the object is serialized in its state at the time of
// writing and must still exist then. The path ID is checked before the location is recorded, so a
// refused path ID leaves no location behind.
bool SerializedFileWriter::AddObject(Object& object, int64_t pathID, int32_t scriptInstanceID)
{
    if (!IsPathIDFree(pathID))
        return false;
    if (!m_Locations.Add(object.GetInstanceID(), m_PathName, pathID))
    {
        ErrorString(FormatString("The object with instance ID %d is already placed in a file; it is not added to '%s'.",
                                 object.GetInstanceID(), m_PathName.c_str())
                        .c_str());
        return false;
    }
    m_PathIDs.insert(pathID);
    Entry& entry = m_Entries.emplace_back();
    entry.pathID = pathID;
    entry.instanceID = object.GetInstanceID();
    entry.classID = object.GetClassID();
    entry.scriptInstanceID = scriptInstanceID;
    return true;
}

// The bytes are copied and later stored unchanged, so they must already have this machine's byte
// order, and file IDs inside them must match this file's external table. The tree is kept only as
// a pointer. No instance ID is involved, so the locations table gets no entry for this data.
bool SerializedFileWriter::AddObjectData(int64_t pathID, int32_t classID, const void* data, size_t size, const TypeTree* tree)
{
    if (!IsPathIDFree(pathID))
        return false;
    m_PathIDs.insert(pathID);
    Entry& entry = m_Entries.emplace_back();
    entry.pathID = pathID;
    entry.classID = classID;
    entry.tree = tree;
    // Empty data is allowed, and the pointer is then not touched.
    if (size > 0)
        entry.data.assign(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
    return true;
}

namespace
{
// Returns a position counted from 1, leaving 0 for the file itself. With "a" and "b" listed, "B"
// gives 2, while "c" is appended and gives 3.
int32_t FindOrAppend(std::vector<core::string>& paths, const core::string& pathName)
{
    for (size_t i = 0; i < paths.size(); ++i)
    {
        if (SamePathName(paths[i], pathName))
            return int32_t(i + 1);
    }
    paths.push_back(pathName);
    return int32_t(paths.size());
}
}

// Listed files open the external table of every write in this order, so the returned ID can be
// used inside bytes passed to AddObjectData.
int32_t SerializedFileWriter::AddExternal(const core::string& pathName)
{
    return FindOrAppend(m_ListedExternals, pathName);
}

// Adds to the table of the current write only, which WriteToMemory resets when it starts.
int32_t SerializedFileWriter::ExternalFileID(const core::string& pathName)
{
    return FindOrAppend(m_Externals, pathName);
}

// Every failure returns before the output is touched, so the caller's buffer keeps its old
// contents unless the result is true.
bool SerializedFileWriter::WriteToMemory(dynamic_array<uint8_t>& out)
{
    struct StoredType
    {
        int32_t classID;
        int16_t scriptIndex;
        const TypeTree* tree;
    };
    struct StoredScript
    {
        int32_t fileID;
        int64_t pathID;
    };
    struct StoredObject
    {
        int64_t pathID;
        // Counted from the start of the data block, not of the file.
        uint32_t byteStart;
        uint32_t byteSize;
        int32_t typeIndex;
    };

    std::vector<const Entry*> ordered;
    ordered.reserve(m_Entries.size());
    for (const Entry& entry : m_Entries)
        ordered.push_back(&entry);
    // SerializedFile::GetHighestPathID takes the last object entry, which relies on ascending
    // order. Sorting pointers leaves the entries themselves in place.
    std::stable_sort(ordered.begin(), ordered.end(), [](const Entry* a, const Entry* b) { return a->pathID < b->pathID; });

    std::vector<StoredType> types;
    // Held by pointer so that the trees stay where they are when the vector grows; StoredType
    // keeps their raw addresses.
    std::vector<std::unique_ptr<TypeTree>> generatedTrees;
    std::vector<StoredScript> scripts;
    std::vector<StoredObject> objects;
    dynamic_array<uint8_t> data(kMemSerialization);
    dynamic_array<uint8_t> objectBytes(kMemTempAlloc);
    bool succeeded = true;
    // Starting again from the listed files keeps externals found by an earlier write out of this
    // one.
    m_Externals = m_ListedExternals;

    // References are mapped through this file while it is written; a loading thread must not
    // resolve references meanwhile, so the persistent manager's loading lock is held.
    PersistentManager* persistent = GetPersistentManagerPtr();
    if (persistent != nullptr)
        persistent->Lock();
    // From here until the mapping is restored, errors must leave the loop with break. A return
    // would leave the lock held and a pointer to the local mapping installed.
    PersistentIDMapping* previousMapping = GetPersistentIDMapping();
    ReferenceMapping mapping(*this);
    SetPersistentIDMapping(&mapping);

    for (const Entry* entry : ordered)
    {
        Object* object = entry->instanceID != 0 ? Object::IDToPointer(entry->instanceID) : nullptr;
        if (entry->instanceID != 0 && object == nullptr)
        {
            ErrorString(FormatString("The object placed at path ID %lld of '%s' was destroyed before the file was written.",
                                     static_cast<long long>(entry->pathID), m_PathName.c_str())
                            .c_str());
            succeeded = false;
            break;
        }

        int16_t scriptIndex = -1;
        if (entry->scriptInstanceID != 0)
        {
            StoredScript script = {0, 0};
            // A script in another file adds that file to the external table, just as a reference
            // inside an object does.
            mapping.InstanceIDToFileIdentifier(entry->scriptInstanceID, script.fileID, script.pathID);
            const auto found = std::find_if(scripts.begin(), scripts.end(), [&](const StoredScript& s) {
                return s.fileID == script.fileID && s.pathID == script.pathID;
            });
            // Taken before push_back, which may invalidate the iterator. If the script is missing
            // from a list of two, the distance is 2, exactly the index it gets when appended.
            scriptIndex = int16_t(found - scripts.begin());
            if (found == scripts.end())
                scripts.push_back(script);
        }

        // Class and script index form the key, so two behaviours with different scripts get
        // separate type entries. The entry with the lowest path ID supplies the type tree for all
        // that share the key.
        auto type = std::find_if(types.begin(), types.end(), [&](const StoredType& t) {
            return t.classID == entry->classID && t.scriptIndex == scriptIndex;
        });
        if (type == types.end())
        {
            const TypeTree* tree = nullptr;
            if (m_WriteTypeTrees && object != nullptr)
            {
                generatedTrees.push_back(std::make_unique<TypeTree>(kMemTypeTree));
                GenerateTypeTree(*object, *generatedTrees.back(), kTransferFromSerializedFile);
                tree = generatedTrees.back().get();
            }
            else if (m_WriteTypeTrees)
            {
                tree = entry->tree;
                if (tree == nullptr)
                {
                    ErrorString(FormatString("The data at path ID %lld of '%s' has no type tree, and the file is written with "
                                             "type trees.",
                                             static_cast<long long>(entry->pathID), m_PathName.c_str())
                                    .c_str());
                    succeeded = false;
                    break;
                }
            }
            types.push_back(StoredType{entry->classID, scriptIndex, tree});
            // push_back may have moved the elements, so the iterator is taken anew; the index
            // stored with the object is computed from it.
            type = types.end() - 1;
        }

        const dynamic_array<uint8_t>* bytes = &entry->data;
        if (object != nullptr)
        {
            // One buffer serves all live objects, so its bytes must be copied into the data block
            // before the next turn.
            objectBytes.clear();
            MemoryCacheWriter sink(objectBytes);
            BinaryWriteTransfer transfer(kTransferMapPersistentIDs);
            transfer.GetWriter().InitWrite(sink);
            object->TransferWrite(transfer);
            transfer.GetWriter().CompleteWriting();
            bytes = &objectBytes;
        }
        // Padding goes before the object, so the size taken next is its aligned start. If the
        // alignment were 8, 13 bytes would grow to (13 + 7) / 8 * 8 = 16. The stored byte size
        // leaves the padding out.
        data.resize((data.size() + kObjectAlignment - 1) / kObjectAlignment * kObjectAlignment, 0);
        objects.push_back(StoredObject{entry->pathID, uint32_t(data.size()), uint32_t(bytes->size()), int32_t(type - types.begin())});
        data.insert(data.end(), bytes->begin(), bytes->end());
    }

    SetPersistentIDMapping(previousMapping);
    if (persistent != nullptr)
        persistent->Unlock();
    if (!succeeded)
        return false;

    // Built only now because serializing the objects is what fills the type, script and external
    // tables.
    dynamic_array<uint8_t> metadataBytes(kMemSerialization);
    MetadataBuilder metadata(metadataBytes);
    metadata.PutCString(GetEngineVersionText());
    metadata.Put<uint32_t>(kTargetPlatform);
    metadata.Put<uint8_t>(m_WriteTypeTrees ? 1 : 0);
    metadata.Put<int32_t>(int32_t(types.size()));
    for (const StoredType& type : types)
    {
        metadata.Put<int32_t>(type.classID);
        // The stripped flag; no type is written as stripped.
        metadata.Put<uint8_t>(0);
        metadata.Put<int16_t>(type.scriptIndex);
        // The script hash of behaviour types and the type hash: no reader compares them.
        metadata.PutZeros(type.classID == kWriterScriptBehaviourClassID ? 32 : 16);
        // The tree cannot be null here: the loop above either generated one or stopped with an
        // error.
        if (m_WriteTypeTrees)
            PutTypeTree(metadata, *type.tree);
    }
    metadata.Put<int32_t>(int32_t(objects.size()));
    for (const StoredObject& object : objects)
    {
        // The version text and the type entries, 23 or 39 bytes without a tree, can end anywhere.
        // An object entry takes 20 bytes, so padding is needed at most before the first.
        metadata.Align4();
        metadata.Put<int64_t>(object.pathID);
        metadata.Put<uint32_t>(object.byteStart);
        metadata.Put<uint32_t>(object.byteSize);
        metadata.Put<int32_t>(object.typeIndex);
    }
    metadata.Put<int32_t>(int32_t(scripts.size()));
    for (const StoredScript& script : scripts)
    {
        metadata.Put<int32_t>(script.fileID);
        metadata.Align4();
        metadata.Put<int64_t>(script.pathID);
    }
    metadata.Put<int32_t>(int32_t(m_Externals.size()));
    // The order is the meaning: the entry at index i is the one that file ID i + 1 refers to.
    for (const core::string& external : m_Externals)
    {
        metadata.PutCString("");
        metadata.PutZeros(16); // GUID
        metadata.Put<int32_t>(0); // type
        metadata.PutCString(external.c_str());
    }
    metadata.PutCString(""); // user information

    // Header and metadata are rounded up together. If the alignment were 16, 100 metadata bytes
    // would give (120 + 15) / 16 * 16 = 128.
    const uint64_t dataOffset = (kHeaderSize + metadataBytes.size() + kDataAlignment - 1) / kDataAlignment * kDataAlignment;
    const uint64_t fileSize = dataOffset + data.size();
    // Offsets and sizes are stored in 32 bits. The sum is made in 64 bits, and this check also
    // covers the object offsets narrowed earlier, since none can exceed the file size.
    if (fileSize >= 0xFFFFFFFFu)
    {
        ErrorString(FormatString("'%s' would be larger than a serialized file can be (%llu bytes).", m_PathName.c_str(),
                                 static_cast<unsigned long long>(fileSize))
                        .c_str());
        return false;
    }
    out.clear();
    // Zero filling supplies the last three header bytes and the gap between metadata and data.
    out.resize(size_t(fileSize), 0);
    // The header words are big-endian on every machine, so they can be read before the byte order
    // flag is known.
    PutBigEndian32(out.data(), uint32_t(metadataBytes.size()));
    PutBigEndian32(out.data() + 4, uint32_t(fileSize));
    PutBigEndian32(out.data() + 8, kFormatVersion);
    PutBigEndian32(out.data() + 12, uint32_t(dataOffset));
    out[16] = IsLittleEndianMachine() ? 0 : 1;
    std::memcpy(out.data() + kHeaderSize, metadataBytes.data(), metadataBytes.size());
    if (!data.empty())
        std::memcpy(out.data() + dataOffset, data.data(), data.size());
    return true;
}

// The whole file is built in memory first, so a failed build never gets as far as touching the
// disk.
bool SerializedFileWriter::WriteToFile(const char* fullPath)
{
    dynamic_array<uint8_t> bytes(kMemSerialization);
    if (!WriteToMemory(bytes))
        return false;
    if (!WriteBytesToFile(bytes.data(), bytes.size(), fullPath))
    {
        ErrorString(FormatString("Could not write the serialized file '%s'.", fullPath).c_str());
        return false;
    }
    return true;
}
