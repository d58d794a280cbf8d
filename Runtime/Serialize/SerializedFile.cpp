/*
 * Parses a serialized file's header and metadata into tables of types, objects, script references
 * and externals, then serves lookups and object reads from them. Opening has a fixed order:
 * ReadHeader bounds and loads the metadata, ReadMetadata fills the tables, CheckScriptTypes
 * recovers script references for formats up to 10, and PatchClassIDs runs last because it looks
 * through those references. ReadObject finds an entry by path ID and picks a converting, a
 * byte-swapping or a direct transfer. The object table must stay sorted by path ID, since
 * FindEntry depends on it.
 */
#include "Runtime/Serialize/SerializedFile.h"

#include <algorithm>
#include <cstring>

#include "Runtime/Core/Object.h"
#include "Runtime/Files/FileCacherRead.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/ConvertingReadTransfer.h"
#include "Runtime/Serialize/SwapEndian.h"
#include "Runtime/Serialize/TypeTreeBuildTransfer.h"
#include "Runtime/Utilities/Logging.h"
#include "Runtime/Utilities/VersionString.h"

namespace
{
// Objects of class 114 take their script from m_ScriptReferences; when that script is path ID
// 12000 of the built-in resources file, PatchClassIDs turns them into class 218.
enum : int32_t
{
    kScriptBehaviourClassID = 114,
    kBuiltinScriptClassID = 218,
    kBuiltinScriptPathID = 12000,
};

// The header words are big-endian whatever byte order the metadata uses. Assembling them by shifts
// gives the same value on any host: bytes 00 00 01 02 give 258.
uint32_t ReadBigEndian32(const uint8_t* bytes)
{
    return (uint32_t(bytes[0]) << 24) | (uint32_t(bytes[1]) << 16) | (uint32_t(bytes[2]) << 8) | uint32_t(bytes[3]);
}

// Every read of the metadata is bounded by its end; a read past it fails the whole parse.
class MetadataCursor
{
public:
    MetadataCursor(const uint8_t* begin, const uint8_t* end, bool swap) : m_Begin(begin), m_Cursor(begin), m_End(end), m_Swap(swap) {}

    template<class T>
    bool Read(T& value)
    {
        // The failed flag is sticky: after one failure later reads fail too and the cursor stays
        // put. The size left is found by subtraction, because adding to the cursor first could run
        // past the buffer.
        if (m_Failed || size_t(m_End - m_Cursor) < sizeof(T))
            return Fail();
        std::memcpy(&value, m_Cursor, sizeof(T));
        m_Cursor += sizeof(T);
        if (m_Swap)
            SwapEndianInPlace(value);
        return true;
    }
    bool ReadHash(uint32_t (&hash)[4]) { return Read(hash[0]) && Read(hash[1]) && Read(hash[2]) && Read(hash[3]); }
    bool ReadCString(const char*& text)
    {
        // The terminator must lie inside the metadata, so the text can be returned without a copy.
        // It points into the metadata buffer, which ReadHeader frees on return, so a caller has to
        // copy what it keeps.
        const void* zero = m_Failed || m_Cursor >= m_End ? nullptr : memchr(m_Cursor, 0, size_t(m_End - m_Cursor));
        if (zero == nullptr)
            return Fail();
        text = reinterpret_cast<const char*>(m_Cursor);
        m_Cursor = static_cast<const uint8_t*>(zero) + 1;
        return true;
    }
    bool Skip(size_t bytes)
    {
        if (m_Failed || size_t(m_End - m_Cursor) < bytes)
            return Fail();
        m_Cursor += bytes;
        return true;
    }
    bool AlignFromStart()
    {
        const size_t offset = size_t(m_Cursor - m_Begin);
        // Alignment is counted from the start of the metadata, not from the memory address: at
        // offset 13 three bytes are skipped to reach 16, at offset 16 none.
        return Skip(((offset + 3) & ~size_t(3)) - offset);
    }
    // A path ID: 64-bit and aligned from version 14, 32-bit before.
    bool ReadPathID(int32_t version, int64_t& pathID)
    {
        if (version >= 14)
            return AlignFromStart() && Read(pathID);
        int32_t narrow;
        if (!Read(narrow))
            return false;
        pathID = narrow;
        return true;
    }
    // A count that is negative or larger than the records left could hold fails.
    bool ReadCount(int32_t& count, size_t minimumRecordSize)
    {
        if (!Read(count))
            return false;
        // The product is taken in 64 bits, so a count of 0x10000000 with 16-byte records comes to
        // 4 GiB and fails instead of wrapping to 0. This runs before the caller reserves memory or
        // loops on the count.
        if (count < 0 || uint64_t(count) * minimumRecordSize > uint64_t(m_End - m_Cursor))
            return Fail();
        return true;
    }
    // Returns the cursor itself by reference, so that ReadTypeTree can move it past the nodes it
    // consumes and the next type record is read from there.
    const uint8_t*& Position() { return m_Cursor; }
    const uint8_t* End() const { return m_End; }
    bool Swap() const { return m_Swap; }
    bool Failed() const { return m_Failed; }
    bool Fail()
    {
        m_Failed = true;
        return false;
    }

private:
    const uint8_t* m_Begin;
    const uint8_t* m_Cursor;
    const uint8_t* m_End;
    bool m_Swap;
    bool m_Failed = false;
};

bool IsEngineVersionAccepted(const char* stored)
{
    // With a line break in the stored text, only what follows the first break counts, and it must
    // be exactly "2". Without one the whole text must equal the running engine's version.
    const char* lineBreak = std::strchr(stored, '\n');
    if (lineBreak != nullptr)
        return std::strcmp(lineBreak + 1, "2") == 0;
    return std::strcmp(stored, GetEngineVersionText()) == 0;
}
}

SerializedFile::SerializedFile() = default;

SerializedFile::~SerializedFile()
{
    // The file owns the images from the moment OpenFromReader stores them, even if opening then
    // fails, so the caller must not delete them or give them to a second file.
    for (ResourceFileImage* image : m_ResourceImages.images)
        delete image;
}

void SerializedFile::Release()
{
    // fetch_sub returns the count before the subtraction, so 1 means that this call dropped the
    // last reference. No member may be touched after the delete.
    if (m_RefCount.fetch_sub(1) == 1)
        delete this;
}

const char* SerializedFile::GetPathName() const
{
    return m_Reader != nullptr ? m_Reader->GetSourceName() : "";
}

int32_t SerializedFile::Open(const char* path, const ResourceImageGroup& images, uint64_t cacheBlockSize, uint32_t flags,
                             uint32_t start, int64_t length)
{
    return OpenFromReader(std::make_unique<FileCacherRead>(path, cacheBlockSize), images, flags, start, length);
}

int32_t SerializedFile::OpenFromReader(std::unique_ptr<CacheReaderBase> reader, const ResourceImageGroup& images, uint32_t flags,
                                       uint32_t start, int64_t length)
{
    m_StartOffset = start;
    m_Reader = std::move(reader);
    // A length of -1 stands for the whole source. The start offset is not taken off here;
    // ReadHeader limits the length to what lies after the start.
    m_Length = length == -1 ? m_Reader->GetTotalLength() : uint64_t(length);
    m_ResourceImages = images;
    m_BaseFlags = flags | kTransferFromSerializedFile;
    return ReadHeader();
}

int32_t SerializedFile::ReadHeader()
{
    // What the caller allows, and never more than the source holds.
    const uint64_t total = m_Reader->GetTotalLength();
    // With a source of 1000 bytes and a start of 900, at most 100 bytes are available. A start at
    // or past the end gives 0 instead of a wrapped difference, and the test below then refuses it.
    const uint64_t available = m_StartOffset < total ? std::min(m_Length, total - m_StartOffset) : 0;
    if (available < 20)
        return kOpenInvalid;
    // Four 32-bit words come first: metadata size, file size, format version and data offset. Byte
    // 16 is the byte order flag, used from version 9 on.
    uint8_t header[20];
    ReadThroughBlocks(*m_Reader, header, m_StartOffset, 20);
    const uint32_t metadataSize = ReadBigEndian32(header);
    const uint32_t fileSize = ReadBigEndian32(header + 4);
    const uint32_t version = ReadBigEndian32(header + 8);
    uint32_t dataOffset = ReadBigEndian32(header + 12);
    if (metadataSize == 0xFFFFFFFFu || version == 1)
        return kOpenInvalid;
    // Compared as unsigned, so a huge version word cannot turn negative in the cast below and pass
    // as an old format.
    if (version > uint32_t(kNewestFormatVersion))
        return kOpenNewerFormat;
    m_FormatVersion = int32_t(version);

    // Sums are taken in 64 bits so that no wrap lets a range pass.
    uint64_t metadataStart;
    uint64_t metadataLength;
    uint64_t objectLimit;
    uint8_t byteOrder;
    if (version >= 9)
    {
        // From version 9 on the metadata follows the 20-byte header directly and objects are
        // placed relative to dataOffset, so both must lie within the stated file size, and that
        // size within what is available.
        if (dataOffset > fileSize || fileSize > available || fileSize == 0 || fileSize == 0xFFFFFFFFu)
            return kOpenInvalid;
        if (20 + uint64_t(metadataSize) > fileSize)
            return kOpenInvalid;
        byteOrder = header[16];
        metadataStart = 20;
        metadataLength = metadataSize;
        objectLimit = fileSize;
    }
    else
    {
        // In the older layout the metadata size includes the byte order flag in front of it. A
        // size of 0 must be refused, or metadataSize - 1 below would wrap.
        if (metadataSize == 0 || fileSize < metadataSize || fileSize > available)
            return kOpenInvalid;
        // The metadata sits at the end of the file here. With a file size of 1000 and a metadata
        // size of 200, the flag is at 800, the metadata runs for 199 bytes from 801, and objects
        // must end by 800. Their positions count from the file's start, hence the data offset of
        // 0.
        const uint64_t at = uint64_t(fileSize) - metadataSize;
        ReadThroughBlocks(*m_Reader, &byteOrder, m_StartOffset + at, 1);
        metadataStart = at + 1;
        metadataLength = metadataSize - 1;
        dataOffset = 0;
        objectLimit = at;
    }
    if (byteOrder > 1)
        return kOpenInvalid;
    m_Swapped = byteOrder == 1;

    dynamic_array<uint8_t> metadata(kMemSerialization);
    metadata.resize_uninitialized(size_t(metadataLength));
    // One read straight into the buffer: through the blocks it would be a read request (and a
    // wake of the read thread) per 7168 bytes of a table that can run to megabytes.
    if (metadataLength > 0)
        m_Reader->ReadUncached(metadata.data(), m_StartOffset + metadataStart, metadataLength);
    if (!ReadMetadata(metadata.data(), metadata.data() + metadata.size(), dataOffset, objectLimit))
        return kOpenInvalid;
    // ReadMetadata finds a script reference table only from version 11 on. For older files the
    // table is built from the objects themselves, which must happen before PatchClassIDs uses it.
    if (version <= 10 && !CheckScriptTypes())
        return kOpenInvalid;
    PatchClassIDs();
    return kOpenSuccess;
}

// The sections lie back to back without offsets, so each field a version stores must be consumed
// in order, even one whose value is not kept; otherwise everything after it is misread. On failure
// the tables may be left partly filled.
bool SerializedFile::ReadMetadata(const uint8_t* begin, const uint8_t* end, uint32_t dataOffset, uint64_t objectLimit)
{
    const int32_t version = m_FormatVersion;
    MetadataCursor cursor(begin, end, m_Swapped);
    if (version >= 7)
    {
        const char* engineVersion;
        if (!cursor.ReadCString(engineVersion))
            return false;
        m_EngineVersion = engineVersion;
    }
    if (version >= 8)
    {
        if (!cursor.Read(m_TargetPlatform))
            return false;
        if (m_TargetPlatform != uint32_t(kRequiredTargetPlatform))
        {
            ErrorString(FormatString("The file can not be loaded because it was created for another build target that is not "
                                     "compatible with this platform.\nPlease make sure to build AssetBundles using the build "
                                     "target platform that it is used by.\nFile's Build target is: %d\n",
                                     int32_t(m_TargetPlatform))
                            .c_str());
            return false;
        }
    }

    // Types.
    int32_t typeCount = 0;
    if (version >= 13)
    {
        uint8_t hasTrees;
        // Four bytes is the class ID alone, a lower bound for a type record in every version.
        if (!cursor.Read(hasTrees) || !cursor.ReadCount(typeCount, 4))
            return false;
        m_HasTypeTrees = hasTrees != 0;
    }
    else
    {
        if (!cursor.ReadCount(typeCount, 4))
            return false;
        // Before version 13 no flag is stored: each listed type carries a tree, so an empty list
        // means that the file has none.
        m_HasTypeTrees = typeCount > 0;
    }
    for (int32_t i = 0; i < typeCount; ++i)
    {
        int32_t classID;
        if (!cursor.Read(classID))
            return false;
        SerializedTypeEntry entry;
        entry.classID = classID;
        int32_t key = classID;
        bool hasScriptHash = false;
        if (version >= 17)
        {
            if (!cursor.Read(entry.stripped) || !cursor.Read(entry.scriptTypeIndex))
                return false;
            // Object entries hold the class ID in 16 bits, so a larger one would silently become
            // another class: 70000 would turn into 4464.
            if (classID >= 65536 || classID < 0)
            {
                ErrorString(FormatString("Invalid serialized file version. File: \"%s\" uses new 32-bit ClassIDs and cannot be "
                                         "loaded with this version anymore.",
                                         GetPathName())
                                .c_str());
                return false;
            }
            // From version 17 on objects name their type by its position in this list, so the
            // position is the key and several entries may share one class ID. Before that the key
            // is the stored class ID, which is negative for some types with a script hash.
            key = i;
            hasScriptHash = classID == kScriptBehaviourClassID;
        }
        else if (version >= 13)
        {
            hasScriptHash = classID < 0;
        }
        if (version >= 13)
        {
            // The script hash, where there is one, is stored ahead of the type hash, so the order
            // of these two reads matters.
            if ((hasScriptHash && !cursor.ReadHash(entry.scriptHash)) || !cursor.ReadHash(entry.typeHash))
                return false;
        }
        if (m_HasTypeTrees)
        {
            entry.tree = std::make_unique<TypeTree>(kMemTypeTree);
            if (!ReadTypeTree(*entry.tree, cursor.Position(), cursor.End(), version, m_Swapped))
                return false;
        }
        m_Types[key] = std::move(entry);
    }

    // Versions 7 to 13 hold four bytes here that are not used; they are stepped over so that the
    // object count is read from the right place.
    if (version >= 7 && version <= 13 && !cursor.Skip(4))
        return false;

    // Objects.
    int32_t objectCount;
    // An object record takes at least 20 bytes in each version, so a bound of 16 refuses no
    // complete table while still limiting the reserve below by the size of the metadata.
    if (!cursor.ReadCount(objectCount, 16))
        return false;
    m_Objects.reserve(size_t(objectCount));
    for (int32_t i = 0; i < objectCount; ++i)
    {
        SerializedObjectEntry entry = {};
        if (!cursor.ReadPathID(version, entry.pathID))
            return false;
        if (!cursor.Read(entry.byteStart) || !cursor.Read(entry.byteSize) || !cursor.Read(entry.typeKey))
            return false;
        entry.scriptTypeIndex = -1;
        if (version < 17)
        {
            uint16_t classID, scriptIndex;
            if (!cursor.Read(classID) || !cursor.Read(scriptIndex))
                return false;
            entry.classID = classID;
            // The stored word is consumed in older versions too, but there the entry keeps -1
            // until CheckScriptTypes sets it. Read as signed, 0xFFFF becomes -1, meaning no
            // script.
            if (version >= 11)
                entry.scriptTypeIndex = int16_t(scriptIndex);
            if ((version == 15 || version == 16) && !cursor.Read(entry.stripped))
                return false;
        }
        else
        {
            // The type index must name one of the listed types.
            const auto type = m_Types.find(entry.typeKey);
            if (entry.typeKey < 0 || entry.typeKey >= typeCount || type == m_Types.end())
                return false;
            entry.classID = uint16_t(type->second.classID);
            entry.scriptTypeIndex = type->second.scriptTypeIndex;
            entry.stripped = type->second.stripped;
        }
        // With a byteStart of 100 and a data offset of 4096 the object begins at 4196. Start and
        // end must fit in 32 bits, as the sum is stored back into byteStart. The data offset is
        // thus applied once, and later reads add only m_StartOffset.
        const uint64_t start = uint64_t(entry.byteStart) + dataOffset;
        if (start > 0xFFFFFFFFu || start + entry.byteSize > 0xFFFFFFFFu || start + entry.byteSize > objectLimit)
            return false;
        entry.byteStart = uint32_t(start);
        m_Objects.push_back(entry);
    }
    // Lookups search by halves: a table stored out of order is sorted here.
    const auto byPathID = [](const SerializedObjectEntry& a, const SerializedObjectEntry& b) { return a.pathID < b.pathID; };
    // The sort is stable so that entries with a repeated ID keep their stored order, and FindEntry
    // returns the one stored first.
    if (!std::is_sorted(m_Objects.begin(), m_Objects.end(), byPathID))
        std::stable_sort(m_Objects.begin(), m_Objects.end(), byPathID);

    // Without type trees a changed field layout can be neither detected nor converted, so the file
    // must come from an accepted engine version. Files without objects and built-in resources are
    // exempt.
    if (!m_Objects.empty() && !m_HasTypeTrees && (m_BaseFlags & kTransferBuiltinResources) == 0 &&
        !IsEngineVersionAccepted(m_EngineVersion.c_str()))
    {
        core::string message = FormatString("Invalid serialized file version. File: \"%s\". Expected version: ", GetPathName());
        message += GetEngineVersionText();
        message += FormatString(". Actual version: %s.", m_EngineVersion.c_str());
        ErrorString(message.c_str());
        return false;
    }

    if (version >= 11)
    {
        int32_t count;
        if (!cursor.ReadCount(count, 8))
            return false;
        for (int32_t i = 0; i < count; ++i)
        {
            ScriptReference reference;
            if (!cursor.Read(reference.fileIndex))
                return false;
            if (!cursor.ReadPathID(version, reference.pathID))
                return false;
            m_ScriptReferences.push_back(reference);
        }
    }

    int32_t externalCount;
    if (!cursor.ReadCount(externalCount, 1))
        return false;
    for (int32_t i = 0; i < externalCount; ++i)
    {
        ExternalReference external;
        const char* text;
        // This first string is only stepped over: the path read further down overwrites the
        // pointer, and that is the one kept.
        if (version >= 6 && !cursor.ReadCString(text))
            return false;
        if (version >= 5 && (!cursor.ReadHash(external.guid) || !cursor.Read(external.type)))
            return false;
        if (!cursor.ReadCString(text))
            return false;
        external.path = text;
        m_Externals.push_back(external);
    }
    if (version >= 5)
    {
        const char* userInformation;
        // The text is not kept; reading it checks that the metadata holds it up to its terminator.
        if (!cursor.ReadCString(userInformation))
            return false;
    }
    return true;
}

// Finds where m_Script lies in each object of class 114 by adding up the sizes of the fields
// before it in the stored type tree, then reads the reference from the object's data. A single
// object whose script cannot be located fails the whole file.
bool SerializedFile::CheckScriptTypes()
{
    for (SerializedObjectEntry& entry : m_Objects)
    {
        if (entry.classID != kScriptBehaviourClassID)
            continue;
        const auto type = m_Types.find(entry.typeKey);
        if (type == m_Types.end() || type->second.tree == nullptr)
        {
            ErrorString("Script extraction failure");
            return false;
        }
        const TypeTreeIterator root = type->second.tree->Root();
        uint64_t offset = 0;
        bool found = false;
        for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        {
            if (TypeTreeStringEqual(child.GetName(), "m_Script"))
            {
                found = true;
                break;
            }
            const TypeTreeNode& node = child.GetNode();
            // A size of -1 marks a field of varying length. Offsets after it cannot be told from
            // the tree, so the search ends with nothing found.
            if (node.m_ByteSize == -1)
                break;
            // A 12-byte field followed by a one-byte field with the align flag gives 12, then 13
            // rounded up to 16, so m_Script would start at byte 16 of the object.
            offset += uint32_t(node.m_ByteSize);
            if (node.m_MetaFlag & kMetaFlagAlignBytes)
                offset = (offset + 3) & ~uint64_t(3);
        }
        if (!found || offset + 8 > entry.byteSize)
        {
            ErrorString("Script extraction failure");
            return false;
        }
        int32_t ids[2];
        // In these formats a reference is two 32-bit values, file index and path ID. They come raw
        // from the object's data, not through the metadata cursor, so they have to be swapped by
        // hand.
        ReadThroughBlocks(*m_Reader, ids, m_StartOffset + uint64_t(entry.byteStart) + offset, 8);
        if (m_Swapped)
        {
            SwapEndianInPlace(ids[0]);
            SwapEndianInPlace(ids[1]);
        }
        // Equal references share one slot: three objects with scripts A, B and A get the indices
        // 0, 1 and 0, and the table ends with two entries.
        size_t index = 0;
        while (index < m_ScriptReferences.size() &&
               !(m_ScriptReferences[index].fileIndex == ids[0] && m_ScriptReferences[index].pathID == ids[1]))
            ++index;
        if (index == m_ScriptReferences.size())
            m_ScriptReferences.push_back(ScriptReference{ids[0], ids[1]});
        entry.scriptTypeIndex = int16_t(index);
    }
    return true;
}

void SerializedFile::PatchClassIDs()
{
    for (SerializedObjectEntry& entry : m_Objects)
    {
        switch (entry.classID)
        {
            case kScriptBehaviourClassID:
            {
                if (entry.scriptTypeIndex < 0 || size_t(entry.scriptTypeIndex) >= m_ScriptReferences.size())
                    break;
                const ScriptReference& script = m_ScriptReferences[size_t(entry.scriptTypeIndex)];
                // File indices into the externals start at 1, so index 1 is m_Externals[0] and a
                // value below 1 names no entry there. Objects that fail this test stay class 114.
                if (script.fileIndex < 1 || size_t(script.fileIndex) > m_Externals.size() || script.pathID != kBuiltinScriptPathID)
                    break;
                const ExternalReference& external = m_Externals[size_t(script.fileIndex - 1)];
                const bool builtinGUID = external.guid[0] == 0 && external.guid[1] == 0 && external.guid[2] == 14 && external.guid[3] == 0;
                if (builtinGUID || external.path == "library/vorna default resources")
                {
                    entry.classID = kBuiltinScriptClassID;
                    // With the index cleared, FindObjectEntry reports no script for the object.
                    entry.scriptTypeIndex = -1;
                }
                break;
            }
            // Only the object's entry changes; the type record keeps the stored class ID. For an
            // object of the new class ReadObject therefore skips the layout comparison, and a type
            // with a tree is read through the converting transfer.
            case 241: entry.classID = 240; break;
            case 243: entry.classID = 273; break;
            case 245: entry.classID = 272; break;
            case 1012: entry.classID = 1011; break;
            default: break;
        }
    }
}

const SerializedObjectEntry* SerializedFile::FindEntry(int64_t pathID) const
{
    // Loading asks for the objects in stored order, several times each: the entry found last
    // and the one after it are tried before the search by halves. Either must be the first
    // entry with the ID, as the search would give (a crafted table may repeat an ID).
    const size_t count = m_Objects.size();
    // The hint is only a guess shared between lookups. A stale value costs no more than the search
    // below, because the entry's ID is checked before use, so relaxed ordering is enough.
    const size_t hint = m_LastFoundEntry.load(std::memory_order_relaxed);
    for (size_t at = hint; at < count && at <= hint + 1; ++at)
    {
        if (m_Objects[at].pathID == pathID && (at == 0 || m_Objects[at - 1].pathID < pathID))
        {
            if (at != hint)
                m_LastFoundEntry.store(at, std::memory_order_relaxed);
            return &m_Objects[at];
        }
    }
    const auto found = std::lower_bound(m_Objects.begin(), m_Objects.end(), pathID,
                                        [](const SerializedObjectEntry& entry, int64_t id) { return entry.pathID < id; });
    // The search gives the first entry whose ID is not less than the one asked for: with IDs 3 and
    // 7, asking for 5 lands on 7, so equality must be tested.
    if (found == m_Objects.end() || found->pathID != pathID)
        return nullptr;
    m_LastFoundEntry.store(size_t(found - m_Objects.begin()), std::memory_order_relaxed);
    return found;
}

int32_t SerializedFile::GetObjectClassID(int64_t pathID) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    return entry != nullptr ? entry->classID : -1;
}

bool SerializedFile::FindObjectEntry(int64_t pathID, int32_t& outClassID, ScriptReference& outScript, MemoryLabel& outLabel) const
{
    const SerializedObjectEntry* entry = FindEntry(pathID);
    if (entry == nullptr)
        return false;
    outClassID = entry->classID;
    // A file index of -1 with path ID 0 tells the caller that there is no script. The stored index
    // is checked against the table here because ReadMetadata accepts any value.
    outScript = ScriptReference{-1, 0};
    if (entry->scriptTypeIndex >= 0 && size_t(entry->scriptTypeIndex) < m_ScriptReferences.size())
        outScript = m_ScriptReferences[size_t(entry->scriptTypeIndex)];
    outLabel = m_ObjectLabel;
    return true;
}

void SerializedFile::GetInstantiablePathIDs(dynamic_array<int64_t>& out) const
{
    // IDs are appended in ascending order, as the table is sorted, and what the caller already had
    // in the array is kept.
    for (const SerializedObjectEntry& entry : m_Objects)
    {
        const RuntimeTypeRecord* type = FindTypeByClassID(entry.classID);
        if (type != nullptr && type->factory != nullptr)
            out.push_back(entry.pathID);
    }
}

std::bitset<SerializedFile::kClassIDBitCount> SerializedFile::CollectClassIDs() const
{
    std::bitset<kClassIDBitCount> classes;
    // IDs beyond the bitset are left out, since set() throws for a position out of range.
    for (const SerializedObjectEntry& entry : m_Objects)
        if (entry.classID < kClassIDBitCount)
            classes.set(entry.classID);
    return classes;
}

void SerializedFile::ReportReadSizeMismatch(const Object& object, uint64_t expected, uint64_t read) const
{
    const int32_t classID = object.GetClassID();
    if (classID == kScriptBehaviourClassID)
    {
        ErrorStringObject(FormatString("A script behaviour (%s) has a different serialization layout when loading. (Read %d bytes "
                                       "but expected %d bytes)\nDid you #ifdef VORNA_EDITOR a section of your serialized "
                                       "properties in any of your scripts?",
                                       "script unknown or not yet loaded", int32_t(read), int32_t(expected))
                              .c_str(),
                          object.GetInstanceID());
        return;
    }
    ErrorStringObject(FormatString("Mismatched serialization in the builtin class '%s'. (Read %d bytes but expected %d bytes)",
                                   GetClassNameByID(classID), int32_t(read), int32_t(expected))
                          .c_str(),
                      object.GetInstanceID());
}

void SerializedFile::ReadObject(int64_t pathID, int32_t mode, bool persistent, const TypeTree** outStoredTree, bool* outConverted,
                                Object& object)
{
    if (outConverted != nullptr)
        *outConverted = false;
    const SerializedObjectEntry* entry = FindEntry(pathID);
    // For an unknown ID neither the object nor outStoredTree is touched, so the caller must not
    // rely on outStoredTree having been set.
    if (entry == nullptr)
        return;
    // If the file lists no type for this key, operator[] adds an entry without a tree, which leads
    // to a plain read below. Before version 17 the key is itself a class ID, so it can fill in a
    // class that was not recorded.
    SerializedTypeEntry& type = m_Types[entry->typeKey];
    if (type.classID == -1 && m_FormatVersion < 17)
        type.classID = entry->typeKey;

    // Compared once per type: the class recorded for the type must be the object's class.
    if (m_HasTypeTrees && type.classID == object.GetClassID() && type.layoutState == -1)
    {
        TypeTree current(kMemTypeTree);
        GenerateTypeTree(object, current, m_BaseFlags);
        // State 0 means that the stored and current layouts match, 1 that they differ or that
        // there is no stored tree to compare. The result is kept, so later objects of this type
        // skip building a tree.
        type.layoutState = (type.tree != nullptr && TypeTreesEqual(type.tree->Root(), current.Root())) ? 0 : 1;
    }

    const uint32_t flags = m_BaseFlags | kTransferMapPersistentIDs | (m_Swapped ? uint32_t(kTransferSwapEndian) : 0u) |
                           (mode == 1 ? uint32_t(kTransferOnLoadingThread) : 0u);
    Object::SetIsPersistent(object, persistent);
    const uint64_t position = uint64_t(m_StartOffset) + entry->byteStart;
    const uint64_t size = entry->byteSize;

    // State -1 converts as well: it remains when the type's class is not the object's, so the
    // layouts were never compared and cannot be assumed equal.
    if (type.tree != nullptr && type.layoutState != 0)
    {
        ConvertingReadTransfer transfer;
        transfer.SetupReadTypeTree(type.tree->Root(), position, size, flags, object.GetMemoryLabel());
        transfer.GetReader().InitRead(*m_Reader, position, size);
        // The stored layout may lack fields that the object has, so Reset gives them values before
        // the transfer fills in what was stored.
        object.Reset();
        object.TransferSafeRead(transfer);
        const uint64_t end = transfer.GetReader().End();
        // A converting read may rightly end before the stored end, for instance when the last
        // stored fields no longer exist, so only reading too far is reported. The two plain reads
        // below must use up exactly the stored size.
        if (end > position + size)
            ReportReadSizeMismatch(object, size, end - position);
        if (outConverted != nullptr)
            *outConverted = true;
    }
    else if (m_Swapped)
    {
        SwappedBinaryReadTransfer transfer(flags, object.GetMemoryLabel());
        transfer.GetReader().InitRead(*m_Reader, position, size);
        object.TransferReadSwapped(transfer);
        const uint64_t end = transfer.GetReader().End();
        if (end - position != size)
            ReportReadSizeMismatch(object, size, end - position);
    }
    else
    {
        BinaryReadTransfer transfer(flags, object.GetMemoryLabel());
        transfer.GetReader().InitRead(*m_Reader, position, size);
        // The images must be handed over before TransferRead, so that fields whose data lies in a
        // companion file can reach it while the object is being read.
        transfer.GetReader().SetResourceImageGroup(m_ResourceImages);
        object.TransferRead(transfer);
        const uint64_t end = transfer.GetReader().End();
        if (end - position != size)
            ReportReadSizeMismatch(object, size, end - position);
    }
    // The tree stays owned by this file's type table, so the pointer must not be deleted or used
    // after the file is gone.
    if (outStoredTree != nullptr)
        *outStoredTree = type.tree.get();
    // Set after the transfer, so that nothing the read does to the hide flags can replace this
    // value.
    if (m_BaseFlags & kTransferBuiltinResources)
        object.SetHideFlags(0x3F);
}
