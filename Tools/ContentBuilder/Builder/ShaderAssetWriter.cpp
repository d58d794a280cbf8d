/*
 * Gathers encoded GPU programs, packs them into one compressed table and places a Shader object in
 * a build file with field bytes produced here. AddEntry has to run for every program first: Write
 * takes the table from the entries held at that moment, and the shader text passed to it already
 * names their indices. Write streams the fields through StoredShaderFields into a byte buffer and
 * gives object and buffer to the ContentBuild together.
 */
#include "Tools/ContentBuilder/Builder/ShaderAssetWriter.h"

#include <lz4.h>

#include "Runtime/Core/Object.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Runtime/Shaders/Shader.h"
#include "Runtime/Utilities/Logging.h"
#include "Tools/ContentBuilder/Builder/ContentBuild.h"
#include "Tools/ContentBuilder/Builder/GpuProgramDataWriter.h"

namespace shaderassetwriter
{
// A dependency as the stored form holds it: an object of the same file.
struct StoredReference
{
    int32_t m_FileID = 0;
    int64_t m_PathID = 0;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_FileID, "m_FileID");
        transfer.Transfer(m_PathID, "m_PathID");
    }
};

// The Shader's fields in its declaration order, the table given instead of dropped.
struct StoredShaderFields
{
    // Has to be set before Transfer runs, which dereferences it for the text part.
    Shader* shader;
    uint32_t decompressedSize;
    dynamic_array<uint8_t> compressed{kMemTempAlloc};
    dynamic_array<StoredReference> dependencies{kMemTempAlloc};
    bool baked = true;

    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The qualified call writes only the TextAsset part; the fields after it come from this
        // struct instead of the Shader's own Transfer.
        static_cast<TextAsset*>(shader)->TextAsset::Transfer(transfer);
        transfer.Transfer(decompressedSize, "decompressedSize");
        transfer.Transfer(compressed, "m_SubProgramBlob");
        // The blob can end at any byte count, so the stream is padded before the next field.
        transfer.Align();
        transfer.Transfer(dependencies, "m_Dependencies");
        transfer.Transfer(baked, "m_ShaderIsBaked");
        transfer.Align();
    }
};

// Writes the value least significant byte first, whatever the host's byte order: 258 becomes 2, 1,
// 0, 0. The four bytes must already exist in the array.
void PutU32(dynamic_array<uint8_t>& out, size_t offset, uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        out[offset + i] = uint8_t(value >> (8 * i));
}
}

int32_t ShaderAssetWriter::AddEntry(const CompiledProgramParameters& record, const std::vector<core::string>& keywords)
{
    // The record is encoded straight into the new last element, so the first entry gets index 0.
    m_Entries.emplace_back(kMemTempAlloc);
    WriteGpuProgramData(record, keywords, m_Entries.back());
    return int32_t(m_Entries.size()) - 1;
}

void ShaderAssetWriter::BuildTable(dynamic_array<uint8_t>& out) const
{
    using namespace shaderassetwriter;
    // Two entries of 10 and 6 bytes give a header of 4 + 16 = 20 bytes, offsets 20 and 30, and a
    // table of 36 bytes.
    const size_t header = 4 + 8 * m_Entries.size();
    out.clear();
    out.resize(header);
    PutU32(out, 0, uint32_t(m_Entries.size()));
    for (size_t i = 0; i < m_Entries.size(); ++i)
    {
        // The size is read before the entry is appended, so it is the entry's offset from the
        // start of the table, header included.
        PutU32(out, 4 + 8 * i, uint32_t(out.size()));
        PutU32(out, 8 + 8 * i, uint32_t(m_Entries[i].size()));
        out.insert(out.end(), m_Entries[i].begin(), m_Entries[i].end());
    }
}

Shader* ShaderAssetWriter::Write(ContentBuild& build, const char* file, int64_t pathID, const char* name,
                                 const core::string& text,
                                 const std::vector<int64_t>& dependencyPathIDs) const
{
    using namespace shaderassetwriter;
    // Not woken: the builder has no device to parse for.
    Shader* shader = static_cast<Shader*>(Object::Produce(Shader::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    shader->SetName(name);
    shader->SetScriptText(text);
    StoredShaderFields fields;
    fields.shader = shader;
    dynamic_array<uint8_t> table(kMemTempAlloc);
    BuildTable(table);
    // A raw LZ4 block does not carry its decompressed length, so it is stored beside the block.
    fields.decompressedSize = uint32_t(table.size());
    // Room for the worst case, since incompressible input grows; the array is cut to the real size
    // after compression.
    fields.compressed.resize(size_t(LZ4_compressBound(int(table.size()))));
    const int compressedSize = LZ4_compress_default(reinterpret_cast<const char*>(table.data()),
                                                    reinterpret_cast<char*>(fields.compressed.data()), int(table.size()),
                                                    int(fields.compressed.size()));
    if (compressedSize <= 0)
    {
        ErrorString("The shader's sub-program table could not be compressed.");
        return nullptr;
    }
    fields.compressed.resize(size_t(compressedSize));
    for (int64_t dependency : dependencyPathIDs)
        fields.dependencies.push_back({0, dependency});

    dynamic_array<uint8_t> bytes(kMemTempAlloc);
    MemoryCacheWriter sink(bytes);
    BinaryWriteTransfer transfer(kTransferFromSerializedFile);
    transfer.GetWriter().InitWrite(sink);
    fields.Transfer(transfer);
    // The bytes are placed only when the writer completed, so a failed write puts nothing in the
    // file.
    if (!transfer.GetWriter().CompleteWriting() || !build.PlaceStoredData(file, *shader, pathID, bytes))
        return nullptr;
    return shader;
}
