#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"

#include <algorithm>

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Utilities/VersionString.h"
#include "Runtime/Utilities/dynamic_array.h"

namespace
{
// The stored form of the asset class, written field by field through the engine's write transfer.
struct StoredAssetFields
{
    int32_t value;
    int32_t fileID;
    int64_t pathID;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(value, "m_Value");
        transfer.Transfer(fileID, "m_FileID");
        transfer.Transfer(pathID, "m_PathID");
    }
};

std::vector<uint8_t> WriteObjectData(const StoredObject& object)
{
    if (object.classID != kStoredAssetClassID)
        return {};
    StoredAssetFields fields{object.value, object.fileID, object.referencePathID};
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(fields, "Asset");
    transfer.GetWriter().CompleteWriting();
    return std::vector<uint8_t>(buffer.begin(), buffer.end());
}

class Bytes
{
public:
    template<class T>
    void Put(T value)
    {
        const uint8_t* bytes = reinterpret_cast<const uint8_t*>(&value);
        data.insert(data.end(), bytes, bytes + sizeof(T));
    }
    void Text(const std::string& text) { data.insert(data.end(), text.c_str(), text.c_str() + text.size() + 1); }
    void Align(size_t to)
    {
        while (data.size() % to != 0)
            data.push_back(0);
    }
    std::vector<uint8_t> data;
};

void PutBigEndian32(std::vector<uint8_t>& bytes, size_t at, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + size_t(i)] = uint8_t(value >> (24 - 8 * i));
}
}

std::vector<uint8_t> StoredFile::Build() const
{
    // The types: one per class, in order of first use.
    std::vector<int32_t> classes;
    for (const StoredObject& object : objects)
    {
        if (std::find(classes.begin(), classes.end(), object.classID) == classes.end())
            classes.push_back(object.classID);
    }
    Bytes meta;
    meta.Text(GetEngineVersionText());
    meta.Put<uint32_t>(9);
    meta.Put<uint8_t>(0);
    meta.Put<uint32_t>(uint32_t(classes.size()));
    for (int32_t classID : classes)
    {
        meta.Put<int32_t>(classID);
        meta.Put<uint8_t>(0);
        meta.Put<int16_t>(-1);
        for (int i = 0; i < 4; ++i)
            meta.Put<uint32_t>(0);
    }
    std::vector<uint8_t> data;
    meta.Put<uint32_t>(uint32_t(objects.size()));
    for (const StoredObject& object : objects)
    {
        while (data.size() % 8 != 0)
            data.push_back(0);
        const std::vector<uint8_t> bytes = WriteObjectData(object);
        meta.Align(4);
        meta.Put<int64_t>(object.pathID);
        meta.Put<uint32_t>(uint32_t(data.size()));
        meta.Put<uint32_t>(uint32_t(bytes.size()));
        meta.Put<int32_t>(int32_t(std::find(classes.begin(), classes.end(), object.classID) - classes.begin()));
        data.insert(data.end(), bytes.begin(), bytes.end());
    }
    meta.Put<uint32_t>(0);
    meta.Put<uint32_t>(uint32_t(externals.size()));
    for (const std::string& external : externals)
    {
        meta.Text("");
        for (int i = 0; i < 5; ++i)
            meta.Put<uint32_t>(0);
        meta.Text(external);
    }
    meta.Text("");

    std::vector<uint8_t> file(20, 0);
    file.insert(file.end(), meta.data.begin(), meta.data.end());
    while (file.size() % 16 != 0)
        file.push_back(0);
    const uint32_t dataOffset = uint32_t(file.size());
    file.insert(file.end(), data.begin(), data.end());
    PutBigEndian32(file, 0, uint32_t(meta.data.size()));
    PutBigEndian32(file, 4, uint32_t(file.size()));
    PutBigEndian32(file, 8, uint32_t(version));
    PutBigEndian32(file, 12, dataOffset);
    return file;
}

bool StoredFile::WriteTo(const std::string& fullPath) const
{
    const std::vector<uint8_t> bytes = Build();
    return WriteBytesToFile(bytes.data(), bytes.size(), fullPath.c_str());
}
