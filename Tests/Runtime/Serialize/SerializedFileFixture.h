// Builds serialized files in memory, in any format version and either byte order, and a test
// object class whose fields are an Everything record.
#pragma once

#include <memory>
#include <vector>

#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/SerializedFile.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Serialize/SerializeTestTypes.h"
#include "Tests/Runtime/Serialize/SerializeTestUtilities.h"
#include "Tests/Runtime/Serialize/TypeTreeTestUtilities.h"

// A test object whose class ID is chosen at construction. The counters show how often it was reset
// and how often its type tree was built.
class TestObject : public Object
{
public:
    explicit TestObject(int32_t classID = 1000) : Object(kMemBaseObject, kCreateObjectDefault), m_ClassID(classID) {}
    int32_t GetClassID() const override { return m_ClassID; }
    void Reset() override
    {
        ++resets;
        data = Everything();
    }
    void TransferWrite(BinaryWriteTransfer& t) override { t.TransferRoot(*this, "TestObject"); }
    void TransferRead(BinaryReadTransfer& t) override { t.TransferRoot(*this, "TestObject"); }
    void TransferRemapReferences(ReferenceRemapTransfer& t) override { t.TransferRoot(*this, "TestObject"); }
    void TransferGenerateTypeTree(TypeTreeBuildTransfer& t) override
    {
        ++treeBuilds;
        t.TransferRoot(*this, "TestObject");
    }
    void TransferReadSwapped(SwappedBinaryReadTransfer& t) override { t.TransferRoot(*this, "TestObject"); }
    void TransferSafeRead(ConvertingReadTransfer& t) override { t.TransferRoot(*this, "TestObject"); }

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // Called directly and not as a named field, so the record's fields lie right under the
        // root without a node of their own.
        data.Transfer(transfer);
        // Makes the object four bytes longer than its usual layout. The field comes last, so all
        // others keep their places, and as a local it is written as 0 and dropped when read.
        if (extraBytes)
        {
            int32_t extra = 0;
            transfer.Transfer(extra, "m_Extra");
        }
    }

    Everything data;
    bool extraBytes = false;
    int resets = 0;
    int treeBuilds = 0;

private:
    int32_t m_ClassID;
};

// The tree must be set whenever Build stores trees, which is for versions below 13 or with
// typeTrees on.
struct FixtureType
{
    int32_t classID = 1000;
    std::shared_ptr<TypeTree> tree;
};

// The type key is the class ID in files below version 17 and the index into the file's types from
// 17 on. The separate class ID and script index are stored only below 17.
struct FixtureObject
{
    int64_t pathID = 1;
    int32_t typeKey = 1000;
    uint16_t classID = 1000;
    int16_t scriptIndex = -1;
    std::vector<uint8_t> data;
    // Overrides of the stored start and size (for damaged files).
    int64_t startOverride = -1;
    // A negative value keeps the computed size. Zero is a real override and stores the object as
    // empty.
    int64_t sizeOverride = -1;
};

struct FixtureExternal
{
    std::string path;
    uint32_t guid[4] = {0, 0, 0, 0};
};

struct FixtureFile
{
    int32_t version = 17;
    bool bigEndian = false;
    bool typeTrees = true;
    std::string engineVersion = "1.0.0f1";
    uint32_t targetPlatform = 9;
    std::vector<FixtureType> types;
    std::vector<FixtureObject> objects;
    std::vector<ScriptReference> scripts;
    std::vector<FixtureExternal> externals;

    // Builds the metadata and the object data apart and joins them at the end, because the header
    // needs both sizes and their order depends on the version. From 9 on the file is header,
    // metadata, padding, data; before that it is header, data, byte-order flag, metadata.
    std::vector<uint8_t> Build() const
    {
        // Values are swapped only for big-endian files, so the machine running this is taken to be
        // little-endian.
        const bool swap = bigEndian;
        std::vector<uint8_t> meta;
        auto u8 = [&](uint8_t v) { meta.push_back(v); };
        auto u16 = [&](uint16_t v) {
            if (swap)
                v = SwapEndianBytes(v);
            meta.insert(meta.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 2);
        };
        auto u32 = [&](uint32_t v) { AppendU32(meta, v, swap); };
        auto u64 = [&](uint64_t v) {
            if (swap)
                v = SwapEndianBytes(v);
            meta.insert(meta.end(), reinterpret_cast<uint8_t*>(&v), reinterpret_cast<uint8_t*>(&v) + 8);
        };
        // The extra byte is the terminating zero, so an empty string still takes one byte.
        auto text = [&](const std::string& s) { meta.insert(meta.end(), s.c_str(), s.c_str() + s.size() + 1); };
        // Aligns within the metadata, not the file. The two agree for the versions that use it,
        // since there the metadata starts right after a header of 20 bytes, a multiple of 4.
        auto align = [&]() {
            while (meta.size() % 4)
                meta.push_back(0);
        };
        if (version >= 7)
            text(engineVersion);
        if (version >= 8)
            u32(targetPlatform);
        if (version >= 13)
        {
            u8(typeTrees ? 1 : 0);
            u32(uint32_t(types.size()));
        }
        else
        {
            u32(uint32_t(types.size()));
        }
        for (const FixtureType& type : types)
        {
            u32(uint32_t(type.classID));
            if (version >= 17)
            {
                u8(0);
                u16(0xFFFF);
            }
            if (version >= 13)
            {
                // Some types store eight words here and the others four: class 114 from version 17
                // on, negative class IDs in versions 13 to 16. Each word repeats one byte, such as
                // 0x22222222, so it looks the same in both byte orders.
                const bool scriptHash = version >= 17 ? type.classID == 114 : type.classID < 0;
                for (int i = 0; i < (scriptHash ? 8 : 4); ++i)
                    u32(0x11111111u * uint32_t(i + 1));
            }
            // Files below version 13 have no flag that could say the trees are absent, so they
            // store them whatever typeTrees says.
            if (version < 13 || typeTrees)
            {
                const std::vector<uint8_t> tree = WriteStoredTypeTree(*type.tree, version, swap);
                meta.insert(meta.end(), tree.begin(), tree.end());
            }
        }
        if (version >= 7 && version <= 13)
            u32(0);
        u32(uint32_t(objects.size()));
        std::vector<uint8_t> data;
        std::vector<std::pair<uint32_t, uint32_t>> ranges;
        for (const FixtureObject& object : objects)
        {
            // Starts each object on a multiple of 8: after one of 13 bytes the next begins at 16.
            // The recorded size stays 13, without the padding.
            while (data.size() % 8)
                data.push_back(0);
            ranges.emplace_back(uint32_t(data.size()), uint32_t(object.data.size()));
            data.insert(data.end(), object.data.begin(), object.data.end());
        }
        // A second pass, because the table entries need the places found in the first.
        for (size_t i = 0; i < objects.size(); ++i)
        {
            const FixtureObject& object = objects[i];
            if (version >= 14)
            {
                // The 64-bit ID starts on a multiple of 4. An entry of version 16 takes 25 bytes,
                // so three are added before the next; one of version 17 takes 20 and needs none.
                align();
                u64(uint64_t(object.pathID));
            }
            else
            {
                u32(uint32_t(object.pathID));
            }
            // Before version 9 objects are placed after the 20 header bytes.
            const uint32_t base = version >= 9 ? 0 : 20;
            // The base is added only to a computed start. An override is stored exactly as given,
            // whatever the version.
            u32(object.startOverride >= 0 ? uint32_t(object.startOverride) : ranges[i].first + base);
            u32(object.sizeOverride >= 0 ? uint32_t(object.sizeOverride) : ranges[i].second);
            u32(uint32_t(object.typeKey));
            if (version < 17)
            {
                u16(object.classID);
                u16(uint16_t(object.scriptIndex));
                if (version == 15 || version == 16)
                    u8(0);
            }
        }
        if (version >= 11)
        {
            u32(uint32_t(scripts.size()));
            for (const ScriptReference& script : scripts)
            {
                u32(uint32_t(script.fileIndex));
                if (version >= 14)
                {
                    align();
                    u64(uint64_t(script.pathID));
                }
                else
                {
                    u32(uint32_t(script.pathID));
                }
            }
        }
        u32(uint32_t(externals.size()));
        for (const FixtureExternal& external : externals)
        {
            if (version >= 6)
                text("");
            if (version >= 5)
            {
                for (uint32_t word : external.guid)
                    u32(word);
                u32(0);
            }
            text(external.path);
        }
        if (version >= 5)
            text("user");

        std::vector<uint8_t> file(20, 0);
        // Header numbers are big-endian in every file, also when the rest is little-endian, so a
        // reader can take them before it knows the byte order.
        auto be32 = [&](size_t at, uint32_t v) {
            file[at] = uint8_t(v >> 24);
            file[at + 1] = uint8_t(v >> 16);
            file[at + 2] = uint8_t(v >> 8);
            file[at + 3] = uint8_t(v);
        };
        if (version >= 9)
        {
            file.insert(file.end(), meta.begin(), meta.end());
            // The data starts on a multiple of 16, so the objects' 8-byte alignment also holds
            // within the file. With 100 bytes of metadata the data begins at 128, not 120.
            while (file.size() % 16)
                file.push_back(0);
            const uint32_t dataOffset = uint32_t(file.size());
            file.insert(file.end(), data.begin(), data.end());
            // The size of the metadata alone, without the header before it or the padding after
            // it.
            be32(0, uint32_t(meta.size()));
            be32(4, uint32_t(file.size()));
            be32(8, uint32_t(version));
            be32(12, dataOffset);
            file[16] = bigEndian ? 1 : 0;
        }
        else
        {
            // Directly after the 20 header bytes, which is why the stored starts of these versions
            // have 20 added.
            file.insert(file.end(), data.begin(), data.end());
            file.push_back(bigEndian ? 1 : 0);
            file.insert(file.end(), meta.begin(), meta.end());
            // The extra one is the byte-order flag just before the metadata. With it counted, the
            // flag lies at the file size minus this number.
            be32(0, uint32_t(meta.size() + 1));
            be32(4, uint32_t(file.size()));
            be32(8, uint32_t(version));
        }
        return file;
    }
};

// A file over bytes in memory; the file keeps its own copy alive.
class FixtureSource : public MemoryCacheReader
{
public:
    // Moves the bytes into shared storage first and passes that on, because the base class needs
    // their address before any member of this class exists.
    explicit FixtureSource(std::vector<uint8_t> bytes, const char* name = "fixture.assets")
        : FixtureSource(std::make_shared<std::vector<uint8_t>>(std::move(bytes)), name)
    {
    }
    const char* GetSourceName() const override { return m_Name; }

private:
    // The base is built before the members, so it takes the address before the pointer is moved
    // into m_Bytes. The move leaves the bytes themselves where they are.
    FixtureSource(std::shared_ptr<std::vector<uint8_t>> bytes, const char* name)
        : MemoryCacheReader(bytes->data(), bytes->size()), m_Bytes(std::move(bytes)), m_Name(name)
    {
    }
    std::shared_ptr<std::vector<uint8_t>> m_Bytes;
    // Only the pointer is kept, so the name has to outlive the source, as a string literal does.
    const char* m_Name;
};

// Holds one reference to a new file and releases it at the end of the scope. Hand it on by
// reference, as OpenFixture takes it, so that the release happens once.
struct SerializedFileHandle
{
    SerializedFile* file = new SerializedFile();
    ~SerializedFileHandle() { file->Release(); }
    SerializedFile* operator->() { return file; }
};

// The source gets its own copy of the bytes, so the caller's vector may go away while the file is
// still open.
inline int32_t OpenFixture(SerializedFileHandle& handle, const std::vector<uint8_t>& bytes, uint32_t flags = 0, uint32_t start = 0)
{
    return handle->OpenFromReader(std::make_unique<FixtureSource>(bytes), ResourceImageGroup(), flags, start, -1);
}

template<class T>
std::shared_ptr<TypeTree> BuildTree(T& object, const char* className)
{
    auto tree = std::make_shared<TypeTree>(kMemTypeTree);
    TypeTreeBuildTransfer transfer(*tree, 0);
    transfer.TransferRoot(object, className);
    return tree;
}

// Files of every version the opener reads, in both byte orders, each with two objects of every
// field kind: the seeds of the serialized-file fuzzers.
inline std::vector<std::vector<uint8_t>> FixtureSeedFiles()
{
    std::vector<std::vector<uint8_t>> seeds;
    // The versions take different branches of Build: 5 puts the data before the metadata, 9 and 10
    // put it after, 14 brings aligned 64-bit IDs, 16 the extra byte in each entry, and 17 the type
    // index. With two byte orders each, that makes twelve files.
    for (int32_t version : {5, 9, 10, 14, 16, 17})
    {
        for (bool bigEndian : {false, true})
        {
            FixtureFile file;
            file.version = version;
            file.bigEndian = bigEndian;
            TestObject prototype;
            FixtureType type;
            type.tree = BuildTree(prototype, "TestObject");
            file.types.push_back(type);
            for (int i = 0; i < 2; ++i)
            {
                TestObject object;
                object.data.Fill();
                // Fill sets the reference to 42, but these files list no externals and hold only
                // objects 1 and 2, so it is cleared to a null reference.
                object.data.reference.SetInstanceID(0);
                FixtureObject entry;
                entry.pathID = i + 1;
                // From version 17 on this is the index of the single type added above; before that
                // it is its class ID.
                entry.typeKey = version >= 17 ? 0 : 1000;
                // The object bytes must be in the file's byte order as well, since Build copies
                // them in unchanged.
                entry.data = bigEndian ? ReversingWriter::Write(object) : ToVector(WriteToBuffer(object));
                file.objects.push_back(entry);
            }
            seeds.push_back(file.Build());
        }
    }
    return seeds;
}
