/*
 * Decodes a binary blob that describes a compiled GPU program into a CompiledProgramParameters
 * record. Parsing is one forward pass in fixed order: header, keywords, code, flags, channel
 * bindings, parameter blocks, resources. Nothing marks where a section starts, so each reader must
 * consume exactly its own bytes. The cursor checks bounds on every read, and one failed read
 * rejects the whole blob. Keyword names become mask bits through a replaceable lookup function.
 */
#include "Runtime/Resources/GpuProgramData.h"

#include <cstring>
#include <map>
#include <memory>

#include "Runtime/Threads/Mutex.h"

namespace
{
// Used until the shader system installs its keyword map.
int32_t LookupKeywordInLocalTable(const char* name, size_t length)
{
    // Indices follow the order of first requests, so they can differ from run to run and must not
    // be saved.
    static Mutex s_Mutex;
    static std::map<core::string, int32_t> s_Keywords;
    Mutex::AutoLock lock(s_Mutex);
    auto found = s_Keywords.find(core::string(name, length));
    if (found != s_Keywords.end())
        return found->second;
    // With 255 names stored, indices 0 to 254 are taken. Each further new name gets 255 without
    // being stored, so those names share one bit.
    if (s_Keywords.size() >= 255)
        return 255;
    int32_t index = static_cast<int32_t>(s_Keywords.size());
    s_Keywords.emplace(core::string(name, length), index);
    return index;
}

ShaderKeywordLookup s_KeywordLookup = &LookupKeywordInLocalTable;

// Every read checks what is left first; a position past the end means nothing is left.
class BlobCursor
{
public:
    BlobCursor(const uint8_t* begin, const uint8_t* end) : m_Position(begin), m_End(end) {}

    size_t Remaining() const { return m_Position < m_End ? static_cast<size_t>(m_End - m_Position) : 0; }

    bool ReadU32(uint32_t& out)
    {
        if (Remaining() < 4)
            return false;
        // Assembled byte by byte as little-endian, so neither the position's alignment nor the
        // host's byte order matters.
        out = uint32_t(m_Position[0]) | uint32_t(m_Position[1]) << 8 | uint32_t(m_Position[2]) << 16 | uint32_t(m_Position[3]) << 24;
        m_Position += 4;
        return true;
    }

    bool ReadString(core::string& out)
    {
        uint32_t length;
        if (!ReadU32(length))
            return false;
        // Strings are padded to four bytes, so a length of 5 takes 8. The sum is made in 64 bits
        // because a length of 0xFFFFFFFF would wrap to 0 in 32 bits and pass the check below.
        uint64_t padded = (uint64_t(length) + 3) & ~uint64_t(3);
        if (padded > Remaining())
            return false;
        out.assign(reinterpret_cast<const char*>(m_Position), length);
        m_Position += padded;
        return true;
    }

    // Only the length must fit; the padding may run past the end (then nothing is left).
    bool ReadCode(dynamic_array<uint8_t>& out)
    {
        uint32_t length;
        if (!ReadU32(length) || length > Remaining())
            return false;
        out.resize_uninitialized(length);
        if (length != 0)
            std::memcpy(out.data(), m_Position, length);
        size_t padded = (size_t(length) + 3) & ~size_t(3);
        // With length 6 and 7 bytes left, the padded size is 8, so the cursor stops at the end and
        // never points beyond it.
        m_Position = padded >= Remaining() ? m_End : m_Position + padded;
        return true;
    }

private:
    const uint8_t* m_Position;
    const uint8_t* m_End;
};

// Reads a name and six words. A nonzero fourth word makes the parameter a matrix, otherwise it is
// a vector. The two kinds take their last field from different words: the second for a matrix, the
// third for a vector.
bool ReadParameter(BlobCursor& cursor, std::vector<GpuVectorParameter>& vectors, std::vector<GpuMatrixParameter>& matrices)
{
    core::string name;
    uint32_t w[6];
    if (!cursor.ReadString(name))
        return false;
    for (uint32_t& word : w)
        if (!cursor.ReadU32(word))
            return false;
    if (w[3] != 0)
        matrices.push_back({ std::move(name), int32_t(w[5]), int32_t(w[4]), int32_t(w[0]), int32_t(w[1]) });
    else
        vectors.push_back({ std::move(name), int32_t(w[5]), int32_t(w[4]), int32_t(w[0]), int32_t(w[2]) });
    return true;
}

bool ReadBlock(BlobCursor& cursor, CompiledProgramParameters& record, bool global)
{
    core::string name;
    uint32_t size, count;
    if (!cursor.ReadString(name) || !cursor.ReadU32(size) || !cursor.ReadU32(count))
        return false;
    std::vector<GpuVectorParameter>* vectors = &record.vectorParameters;
    std::vector<GpuMatrixParameter>* matrices = &record.matrixParameters;
    // The global block's parameters go straight into the record, and its name and size are
    // dropped. Any other block gets its own constant buffer; the pointers into it stay valid
    // because no buffer is added during the loop below.
    if (!global)
    {
        record.constantBuffers.push_back({ std::move(name), int32_t(size), {}, {} });
        vectors = &record.constantBuffers.back().vectorParameters;
        matrices = &record.constantBuffers.back().matrixParameters;
    }
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadParameter(cursor, *vectors, *matrices))
            return false;
    return true;
}

bool ReadResource(BlobCursor& cursor, CompiledProgramParameters& record)
{
    core::string name;
    uint32_t kind, index, extra;
    if (!cursor.ReadString(name) || !cursor.ReadU32(kind) || !cursor.ReadU32(index) || !cursor.ReadU32(extra))
        return false;
    switch (kind)
    {
        case 0:
        {
            // The upper 24 bits hold the sampler, with all ones meaning none, and the low byte
            // goes into the last field. An extra of 0x00000302 gives sampler 3 and 2; 0xFFFFFF02
            // gives -1 and 2.
            int32_t sampler = (extra >> 8) == 0xFFFFFFu ? -1 : int32_t(extra >> 8);
            record.textureParameters.push_back({ std::move(name), int32_t(index), sampler, int32_t(extra & 0xFF) });
            break;
        }
        case 1: record.constantBufferBindings.push_back({ std::move(name), int32_t(index) }); break;
        case 2: record.bufferParameters.push_back({ std::move(name), int32_t(index) }); break;
        // An unknown kind is dropped after its words have been read, so the next resource still
        // starts at the right place.
        default: break;
    }
    return true;
}

bool ParseInto(BlobCursor& cursor, CompiledProgramParameters& record)
{
    uint32_t magic, type, unused, count;
    if (!cursor.ReadU32(magic) || magic != kGpuProgramDataMagic || !cursor.ReadU32(type))
        return false;
    record.programType = int32_t(type);
    // Three header words are read only to move past them.
    for (int i = 0; i < 3; ++i)
        if (!cursor.ReadU32(unused))
            return false;

    if (!cursor.ReadU32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
    {
        core::string keyword;
        if (!cursor.ReadString(keyword))
            return false;
        // Masking to 8 bits keeps the word index between 0 and 3. Keyword index 70 sets bit 6 of
        // word 1.
        int32_t bit = s_KeywordLookup(keyword.data(), keyword.size()) & 0xFF;
        record.keywordMask[bit >> 6] |= uint64_t(1) << (bit & 63);
    }

    uint32_t flags;
    if (!cursor.ReadCode(record.code) || !cursor.ReadU32(flags))
        return false;
    record.flags |= flags;

    if (!cursor.ReadU32(count))
        return false;
    // The count is not used to reserve memory, so an oversized one simply fails at the first short
    // read.
    for (uint32_t i = 0; i < count; ++i)
    {
        GpuChannelBinding binding;
        if (!cursor.ReadU32(binding.source) || !cursor.ReadU32(binding.target))
            return false;
        record.channelBindings.push_back(binding);
    }

    if (!cursor.ReadU32(count))
        return false;
    // The first block is the global one.
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadBlock(cursor, record, i == 0))
            return false;

    if (!cursor.ReadU32(count))
        return false;
    for (uint32_t i = 0; i < count; ++i)
        if (!ReadResource(cursor, record))
            return false;
    return true;
}
}

CompiledProgramParameters::CompiledProgramParameters() : code(kMemDynamicArray)
{
    vectorParameters.reserve(8);
    matrixParameters.reserve(4);
    textureParameters.reserve(4);
}

// Reads only the first two words, without building a record. The result 0 stands for a null
// pointer, a short blob or a wrong magic, and cannot be told apart from a stored type of 0.
uint32_t ReadGpuProgramDataType(const uint8_t* begin, const uint8_t* end)
{
    BlobCursor cursor(begin, end);
    uint32_t magic, type;
    if (begin == nullptr || !cursor.ReadU32(magic) || magic != kGpuProgramDataMagic || !cursor.ReadU32(type))
        return 0;
    return type;
}

// The caller owns the returned record and must delete it. On failure the partly filled record is
// freed and null is returned. Bytes left after the last resource are ignored.
CompiledProgramParameters* ParseGpuProgramData(const uint8_t* begin, const uint8_t* end)
{
    if (begin == nullptr || end < begin)
        return nullptr;
    BlobCursor cursor(begin, end);
    std::unique_ptr<CompiledProgramParameters> record(new CompiledProgramParameters());
    if (!ParseInto(cursor, *record))
        return nullptr;
    return record.release();
}

void SetShaderKeywordLookup(ShaderKeywordLookup lookup)
{
    // Null restores the local table. Records already parsed keep the bits the previous lookup gave
    // them, so a new lookup should be installed before any parsing whose masks are to be compared.
    s_KeywordLookup = lookup != nullptr ? lookup : &LookupKeywordInLocalTable;
}
