#include "Tests/Runtime/PersistentManager/StoredFileWriter.h"

#include "Runtime/Files/FileOperations.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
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
}

// The engine's writer lays the file out; the header's version is then set to the one asked for,
// so that tests can present the same layout under versions the reader refuses.
std::vector<uint8_t> StoredFile::Build() const
{
    SerializedObjectLocations locations;
    SerializedFileWriter writer("stored.assets", locations);
    for (const std::string& external : externals)
        writer.AddExternal(external);
    for (const StoredObject& object : objects)
    {
        const std::vector<uint8_t> bytes = WriteObjectData(object);
        writer.AddObjectData(object.pathID, object.classID, bytes.data(), bytes.size());
    }
    dynamic_array<uint8_t> file(kMemTempAlloc);
    if (!writer.WriteToMemory(file))
        return {};
    for (int i = 0; i < 4; ++i)
        file[8 + size_t(i)] = uint8_t(uint32_t(version) >> (24 - 8 * i));
    return std::vector<uint8_t>(file.begin(), file.end());
}

bool StoredFile::WriteTo(const std::string& fullPath) const
{
    const std::vector<uint8_t> bytes = Build();
    return WriteBytesToFile(bytes.data(), bytes.size(), fullPath.c_str());
}
