/*
 * Collects a shader program's parameters and turns them, with values from property sheets and
 * built-ins, into one byte buffer for the device. Parameters are added first; MakeReady then sorts
 * them and LayOut writes a template with zeroed values and their offsets. Each apply copies that
 * template and fills in what it finds, noting patches for values that did not come from the local
 * sheet. The buffer holds the global value block, one block per constant buffer, the texture
 * section and the buffer list, in that order. PrepareOverrides writes the same sections, but only
 * with what one sheet holds.
 */
#include "Runtime/GfxDevice/ProgramParameterSet.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstddef>
#include <cstring>
#include <limits>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/Utilities/Logging.h"

namespace
{
// Ends a value block. It cannot be mistaken for an entry's header, whose upper 16 bits hold a
// count of at least 1.
constexpr uint32_t kParamBlockEnd = 0xffffu;
constexpr int32_t kParamBufferEnd = -1;
// Indexed by value kind, so float, vector and matrix have to be 0, 1 and 2.
constexpr int32_t kParamElementFloats[3] = {1, 4, 16};
// More elements than any device takes in one program's values; counts come from shader files.
constexpr int32_t kMaxParamArraySize = 4096;

// Zero and negative sizes pass, and are later treated as a single element. The limit also keeps a
// count within the 16 bits an entry's header has for it.
bool AcceptArraySize(const char* name, int32_t arraySize)
{
    if (arraySize <= kMaxParamArraySize)
        return true;
    ErrorString(FormatString("Shader parameter %s declares %d array elements, more than %d; it is left out.", name != nullptr ? name : "",
                             int(arraySize), int(kMaxParamArraySize)).c_str());
    return false;
}

// Writes into room made once up front (the set's precomputed bound); the output keeps exactly
// what was written. Growing is only a safety net for a bound that fell short.
class ParamBufferWriter
{
public:
    // Room is added after what the output already holds, so the writer appends.
    ParamBufferWriter(dynamic_array<uint8_t>& out, size_t room) : m_Out(out), m_Used(out.size())
    {
        m_Out.resize_uninitialized(m_Used + room);
        m_Data = m_Out.data();
        m_Room = m_Out.size();
    }
    // Until this runs, the array's size includes unused room, so the output's size is right only
    // once the writer has gone out of scope.
    ~ParamBufferWriter() { m_Out.resize_uninitialized(m_Used); }
    ParamBufferWriter(const ParamBufferWriter&) = delete;
    ParamBufferWriter& operator=(const ParamBufferWriter&) = delete;

    // The data pointer and room are kept here, so that a write through a taken pointer does not
    // make the next take read them back from the array.
    uint8_t* Take(size_t bytes)
    {
        if (m_Used + bytes > m_Room)
        {
            // Growing may move the storage, so a pointer from Take is good only until the next
            // Take. A place to be filled in later has to be remembered by its offset and reached
            // through At.
            m_Out.resize_uninitialized(std::max(m_Used + bytes, m_Room * 2));
            m_Data = m_Out.data();
            m_Room = m_Out.size();
        }
        uint8_t* at = m_Data + m_Used;
        m_Used += bytes;
        return at;
    }
    void Word(uint32_t word) { std::memcpy(Take(4), &word, 4); }
    size_t Offset() const { return m_Used; }
    uint8_t* At(size_t offset) { return m_Data + offset; }

private:
    dynamic_array<uint8_t>& m_Out;
    uint8_t* m_Data = nullptr;
    size_t m_Room = 0;
    size_t m_Used;
};

// Inserts at the lower bound, which keeps the list sorted and free of duplicates, provided it was
// sorted when passed in. Built-in ids and -1 are not recorded.
void AddUsedShaderPropertyName(UsedShaderPropertyNames* used, int32_t id)
{
    if (used == nullptr || id == -1 || IsBuiltinShaderPropertyId(id))
        return;
    int32_t* at = std::lower_bound(used->begin(), used->end(), id);
    if (at == used->end() || *at != id)
        used->insert(at, id);
}

// Counts 4 bytes for the end word and, for each parameter, a 4-byte header and its elements. A
// block with just a vector array of 3 takes 4 + 4 + 16 * 3 = 56 bytes. The element size follows
// from the position in the list, so the group counts must be up to date.
uint32_t ParamValueBlockSize(const ShaderValueParameterList& list)
{
    uint32_t size = 4;
    for (int32_t i = 0; i < int32_t(list.params.size()); ++i)
    {
        const ShaderValueParameter& p = list.params[size_t(i)];
        const uint32_t element = i < list.scalarCount ? 4 : (i < list.scalarCount + list.vectorCount ? 16 : 64);
        size += p.arraySize > 0 ? element * uint32_t(p.arraySize) + 4 : element + 4;
    }
    return size;
}

// Puts scalars first, then vectors, then matrices, so that a parameter's kind can be told from its
// index alone. One-row parameters with 4, 1 and 2 columns end up as 1, 2, 4, giving one scalar and
// two vectors. The sort is stable, so parameters of the same shape keep the order they were added
// in. Entry headers carry the index after sorting, so the lists must not be reordered while a
// layout made from them is in use.
void SortAndGroupParams(ShaderValueParameterList& list)
{
    std::stable_sort(list.params.begin(), list.params.end(), [](const ShaderValueParameter& a, const ShaderValueParameter& b) {
        if (a.rows != b.rows)
            return a.rows < b.rows;
        if (a.columns != b.columns)
            return a.columns < b.columns;
        return (a.flags & kShaderParamFlagMatrix) < (b.flags & kShaderParamFlagMatrix);
    });
    const int32_t count = int32_t(list.params.size());
    int32_t scalars = 0;
    // The scalars are the leading run with one column, the vectors run on to the first matrix
    // flag, and the rest count as matrices.
    while (scalars < count && list.params[size_t(scalars)].columns == 1)
        ++scalars;
    int32_t vectorsEnd = scalars;
    while (vectorsEnd < count && (list.params[size_t(vectorsEnd)].flags & kShaderParamFlagMatrix) == 0)
        ++vectorsEnd;
    list.scalarCount = scalars;
    list.vectorCount = vectorsEnd - scalars;
    list.matrixCount = count - vectorsEnd;
}

// Valid only for a list that SortAndGroupParams has grouped.
ShaderValueKind ParamKindOfIndex(const ShaderValueParameterList& list, int32_t i)
{
    if (i < list.scalarCount)
        return kShaderValueFloat;
    return i < list.scalarCount + list.vectorCount ? kShaderValueVector : kShaderValueMatrix;
}

// Where a value was found: the local sheet, the global sheet, a built-in, or nowhere.
enum ParamValueOrigin
{
    kParamFromLocal,
    kParamFromGlobal,
    kParamFromBuiltin,
    kParamFromNowhere,
};

// The count is in elements, not floats. The source is the built-in's index or the position in the
// global sheet, as a patch needs it; it stays -1 for a local value.
struct FoundParamValue
{
    const float* values = nullptr;
    int32_t count = 0;
    int32_t source = -1;
    ParamValueOrigin origin = kParamFromNowhere;
};

// A built-in id is answered from the device's values alone and does not fall through to the
// sheets. Other ids try the local sheet first, then the global one.
FoundParamValue FindParamValue(int32_t nameId, ShaderValueKind kind, const ShaderPropertyReader* local,
                               const ShaderPropertyReader* global, const BuiltinShaderParamValues& builtins)
{
    FoundParamValue found;
    if (nameId == -1)
        return found;
    int32_t position = -1;
    if (IsBuiltinShaderPropertyId(nameId))
    {
        // A built-in id carries its type in the masked bits and its table index in the others.
        const uint32_t bits = uint32_t(nameId) & kShaderPropBuiltinMask;
        const int32_t index = int32_t(uint32_t(nameId) & ~kShaderPropBuiltinMask);
        if (bits == kShaderPropBuiltinVectorBit && index < kShaderVecCount)
        {
            found.values = &builtins.vectors[index].x;
            // An array near the end of the table is cut short so that reading it cannot run past
            // the last vector: a size of 4 starting 2 before the end yields 2.
            found.count = std::min<int32_t>(BuiltinShaderParams::GetVectorArraySize(index), kShaderVecCount - index);
        }
        else if (bits == kShaderPropBuiltinMatrixBit && index < kShaderMatCount)
        {
            found.values = builtins.matrices[index].GetPtr();
            found.count = std::min<int32_t>(BuiltinShaderParams::GetMatrixArraySize(index), kShaderMatCount - index);
        }
        else
            return found;
        found.source = index;
        found.origin = kParamFromBuiltin;
        return found;
    }
    if (local != nullptr && local->FindValue(nameId, kind, &found.values, &found.count, &position))
    {
        found.origin = kParamFromLocal;
        return found;
    }
    if (global != nullptr && global->FindValue(nameId, kind, &found.values, &found.count, &position))
    {
        found.origin = kParamFromGlobal;
        found.source = position;
        return found;
    }
    // Cleared in case a failed lookup wrote to them; the count of 0 is what makes the caller copy
    // nothing.
    found.values = nullptr;
    found.count = 0;
    return found;
}

struct FoundParamTexture
{
    TextureID texture = 0;
    int32_t dimension = 0;
    int32_t source = -1;
    int32_t patchName = -1;
    ParamValueOrigin origin = kParamFromNowhere;
};

// Finds a texture in the same order as FindParamValue finds a value, except that only ids with the
// built-in texture bits bypass the sheets.
FoundParamTexture FindParamTexture(int32_t nameId, const ShaderPropertyReader* local, const ShaderPropertyReader* global,
                                   const BuiltinShaderParamValues& builtins)
{
    FoundParamTexture found;
    found.patchName = nameId;
    int32_t position = -1;
    if (nameId == -1)
        return found;
    if ((uint32_t(nameId) & kShaderPropBuiltinMask) == kShaderPropBuiltinTextureBits)
    {
        const int32_t index = int32_t(uint32_t(nameId) & ~kShaderPropBuiltinMask);
        if (index < kShaderTexEnvCount)
        {
            found.texture = builtins.textures[index].textureID;
            found.dimension = builtins.textures[index].dimension;
            found.source = index;
            found.patchName = int32_t(kShaderPropBuiltinTextureBits | uint32_t(index));
            found.origin = kParamFromBuiltin;
        }
        // An index beyond the table also ends here, with texture 0 and no origin, and is reported
        // as missing.
        return found;
    }
    if (local != nullptr && local->FindTexture(nameId, &found.texture, &found.dimension, &position))
        found.origin = kParamFromLocal;
    else if (global != nullptr && global->FindTexture(nameId, &found.texture, &found.dimension, &position))
    {
        found.origin = kParamFromGlobal;
        found.source = position;
    }
    return found;
}

// Notes where in the output a value lies and where it came from, so that it can be written again
// without a full apply. Values found nowhere are noted too, with source -1, since a later global
// value may supply them.
void AddParamPatch(GpuProgramPatchLists* patches, int32_t kind, ParamValueOrigin origin, int32_t source, int32_t nameId,
                   uint32_t offset, int32_t count, int32_t value1, int32_t value2)
{
    if (patches == nullptr || origin == kParamFromLocal)
        return;
    patches->lists[kind].push_back(GpuProgramParameterPatch{source, nameId, offset, count, value1, value2});
}

// Copies count elements of a kind; a single one is copied at its fixed size, without a call.
void CopyParamElements(uint8_t* to, const float* from, ShaderValueKind kind, int32_t count)
{
    if (count == 1)
    {
        CopyShaderValueElement(to, from, kind);
        return;
    }
    std::memcpy(to, from, size_t(kParamElementFloats[kind]) * 4 * size_t(count));
}

// Writes entries just for the parameters the sheet holds; the index in each header lets the reader
// skip the gaps. No more elements are written than were declared or are held, so 3 held values for
// an array of 8 give an entry of 3, and the other 5 are not mentioned.
void WriteOverrideValueBlock(const ShaderValueParameterList& list, const ShaderPropertyReader& sheet,
                             ParamBufferWriter& out)
{
    for (int32_t i = 0; i < int32_t(list.params.size()); ++i)
    {
        const ShaderValueParameter& p = list.params[size_t(i)];
        const ShaderValueKind kind = ParamKindOfIndex(list, i);
        const float* values = nullptr;
        int32_t held = 0;
        int32_t position = -1;
        // Built-ins are looked up too: the per-draw values a render loop sets after the pass
        // was applied (lightmap scale-offset, SH, fade, probe values) reach the program only here.
        if (p.nameId == -1 || !sheet.FindValue(p.nameId, kind, &values, &held, &position))
            continue;
        const int32_t count = std::min(held > 0 ? held : 1, p.arraySize > 0 ? p.arraySize : 1);
        const size_t bytes = size_t(kParamElementFloats[kind]) * 4 * size_t(count);
        // Count in the upper half, index in the lower: 3 elements for parameter 5 give 0x00030005.
        out.Word((uint32_t(count) << 16) | (uint32_t(i) & 0xffffu));
        std::memcpy(out.Take(bytes), values, bytes);
    }
    // Written even when the block has no entries, so that the reader can find where the next block
    // starts.
    out.Word(kParamBlockEnd);
}
}

ProgramParameterSet::ProgramParameterSet()
{
    // An empty set gets a layout at once and can be applied without MakeReady. It is 12 bytes
    // long: the end of the global block, a texture count of 0 and the end of the buffer list.
    LayOut(m_Layout);
    m_LaidOut = true;
}

// Any index that names no constant buffer, such as -1, means the globals. A constant buffer
// therefore has to be added before its parameters, or they land among the globals.
ShaderValueParameterList& ProgramParameterSet::ListFor(int32_t constantBuffer)
{
    if (constantBuffer >= 0 && size_t(constantBuffer) < m_ConstantBuffers.size())
        return m_ConstantBuffers[size_t(constantBuffer)].values;
    return m_Globals;
}

void ProgramParameterSet::AddValueParam(const char* name, int32_t location, int32_t arraySize, int32_t type,
                                        int32_t columns, int32_t constantBuffer, UsedShaderPropertyNames* used)
{
    if (!AcceptArraySize(name, arraySize))
        return;
    // Set after the size check, so a rejected parameter leaves the current layout in force. From
    // here on the layout lacks the new parameter and must not be used until MakeReady runs.
    m_LaidOut = false;
    const int32_t id = InternShaderPropertyName(name);
    ListFor(constantBuffer).params.push_back(ShaderValueParameter{id, location, arraySize, type, 1, uint8_t(columns), 0});
    AddUsedShaderPropertyName(used, id);
}

// Names known as instance matrices go to a fixed entry instead of a value list. They take no bytes
// in the parameter buffer and are not added to the used names.
void ProgramParameterSet::AddValueParamFull(const char* name, int32_t location, int32_t arraySize, int32_t type,
                                            int32_t rows, int32_t columns, int32_t constantBuffer, uint8_t flags,
                                            UsedShaderPropertyNames* used)
{
    if (!AcceptArraySize(name, arraySize))
        return;
    m_LaidOut = false;
    BuiltinShaderParams::Initialize();
    const int32_t instance = name != nullptr ? BuiltinShaderParams::FindInstanceMatrixByName(name) : -1;
    if (instance >= 0)
    {
        ShaderInstanceMatrixEntry& entry = m_InstanceMatrices[instance];
        entry.location = location;
        entry.rows = uint16_t(rows);
        entry.columns = uint16_t(columns);
        entry.constantBufferKey = 0;
        if (constantBuffer >= 0 && size_t(constantBuffer) < m_ConstantBuffers.size())
        {
            const ShaderConstantBuffer& buffer = m_ConstantBuffers[size_t(constantBuffer)];
            // The name id sits in the low bits and the bind point starts at bit 16, so id 5 at
            // bind point 2 gives 0x20005. Without a constant buffer the key stays 0.
            entry.constantBufferKey = int32_t(uint32_t(buffer.nameId) | (uint32_t(buffer.bindPoint) << 16));
        }
        entry.flag = uint8_t(flags & kShaderParamFlagInstanceEntry);
        return;
    }
    const int32_t id = InternShaderPropertyName(name);
    ListFor(constantBuffer)
        .params.push_back(ShaderValueParameter{id, location, arraySize, type, uint8_t(rows), uint8_t(columns), flags});
    AddUsedShaderPropertyName(used, id);
}

void ProgramParameterSet::AddMatrixParam(const char* name, int32_t location, int32_t arraySize, int32_t type, int32_t rows,
                                         int32_t columns, int32_t constantBuffer, UsedShaderPropertyNames* used)
{
    AddValueParamFull(name, location, arraySize, type, rows, columns, constantBuffer, kShaderParamFlagMatrix, used);
}

void ProgramParameterSet::AddTextureParam(const char* name, int32_t unit, int32_t samplerSlot, int32_t dimension,
                                          UsedShaderPropertyNames* used)
{
    m_LaidOut = false;
    const int32_t id = InternShaderPropertyName(name);
    m_Textures.push_back(ShaderTextureParameter{id, unit, samplerSlot, dimension});
    AddUsedShaderPropertyName(used, id);
}

void ProgramParameterSet::AddBufferParam(const char* name, int32_t bindPoint, UsedShaderPropertyNames* used,
                                         int32_t value1, int32_t value2)
{
    m_LaidOut = false;
    const int32_t id = InternShaderPropertyName(name);
    m_Buffers.push_back(ShaderBufferParameter{id, bindPoint, value1, value2});
    AddUsedShaderPropertyName(used, id);
}

// The returned index is what the methods that add values take as their constant buffer. A skipped
// buffer still gets its place in the output, but as an end word with no values.
int32_t ProgramParameterSet::AddConstantBuffer(const char* name, int32_t bindPoint, bool skip)
{
    m_LaidOut = false;
    ShaderConstantBuffer& buffer = m_ConstantBuffers.emplace_back();
    buffer.nameId = InternShaderPropertyName(name);
    buffer.bindPoint = bindPoint;
    buffer.skip = skip;
    return int32_t(m_ConstantBuffers.size()) - 1;
}

void ProgramParameterSet::MakeReady()
{
    // Sorting has to come before both the sizes and the layout, since each takes a parameter's
    // kind from its group.
    SortAndGroupParams(m_Globals);
    uint32_t size = ParamValueBlockSize(m_Globals);
    for (ShaderConstantBuffer& buffer : m_ConstantBuffers)
    {
        SortAndGroupParams(buffer.values);
        size += ParamValueBlockSize(buffer.values);
    }
    // An upper bound that PrepareOverrides uses as its room, not the exact size. With no values,
    // two textures and one buffer it is 4 + 24 + 20 + 8 = 56, while LayOut writes 44 bytes.
    m_BufferSize = size + 12 * uint32_t(m_Textures.size()) + 20 * uint32_t(m_Buffers.size()) + 8;
    LayOut(m_Layout);
    m_LaidOut = true;
}

// Writes the template that applies copy, and lists where each value goes. It changes only the
// layout passed in, so an apply can use it on a scratch layout without touching the set.
void ProgramParameterSet::LayOut(ProgramParameterLayout& layout) const
{
    // The writer appends, so what an earlier layout left has to go first.
    layout.bytes.resize_uninitialized(0);
    layout.values.resize_uninitialized(0);
    ParamBufferWriter out(layout.bytes, GetWrittenSize());
    // A block is its entries (the scalars, vectors and matrices in turn), then its end.
    auto block = [&](const ShaderValueParameterList& list) {
        // Two scalars, three vectors and one matrix give ends of 2, 5 and 6. The index carries on
        // from one kind to the next, so each run starts where the last one stopped.
        const int32_t runEnds[3] = {list.scalarCount, list.scalarCount + list.vectorCount, int32_t(list.params.size())};
        int32_t i = 0;
        for (int32_t kind = 0; kind < 3 && !list.params.empty(); ++kind)
        {
            for (; i < runEnds[kind]; ++i)
            {
                const ShaderValueParameter& p = list.params[size_t(i)];
                const int32_t count = p.arraySize > 0 ? p.arraySize : 1;
                out.Word((uint32_t(count) << 16) | (uint32_t(i) & 0xffffu));
                const size_t bytes = size_t(kParamElementFloats[kind]) * 4 * size_t(count);
                // The offset is read after the header is written and before the value's bytes are
                // taken, so it points at the first float. For the first global it is 4.
                layout.values.push_back(ProgramParameterLayout::Value{p.nameId, uint32_t(out.Offset()), count, kind});
                // Zeros are what the program gets for a value found nowhere, and for the tail of
                // an array that was given too few elements.
                std::memset(out.Take(bytes), 0, bytes);
            }
        }
        out.Word(kParamBlockEnd);
    };
    block(m_Globals);
    for (const ShaderConstantBuffer& buffer : m_ConstantBuffers)
    {
        // Blocks are told apart only by their order, so a skipped one must still leave its end
        // word or the later ones would be read for the wrong buffer.
        if (buffer.skip)
            out.Word(kParamBlockEnd);
        else
            block(buffer.values);
    }
    out.Word(uint32_t(m_Textures.size()));
    layout.firstTexture = uint32_t(out.Offset());
    for (const ShaderTextureParameter& t : m_Textures)
    {
        // Unit and sampler are settled here; an apply overwrites just the texture id.
        const GfxTextureBinding binding{t.unit, t.samplerSlot, 0};
        std::memcpy(out.Take(sizeof(binding)), &binding, sizeof(binding));
    }
    layout.firstBuffer = uint32_t(out.Offset());
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        // Each buffer is a pair of its index and a handle, 8 bytes in all, with the handle 4 bytes
        // in. Applies rely on this spacing to find the handle.
        out.Word(uint32_t(i));
        out.Word(0);
    }
    out.Word(uint32_t(kParamBufferEnd));
    // Keys for this layout's runs of values alone.
    static std::atomic<uint64_t> s_NextRunKey{1};
    // One key for each batch, rounded up: a single value beyond a full batch needs a second key.
    const uint64_t runs = (layout.values.size() + kShaderValueRequestBatch - 1) / kShaderValueRequestBatch;
    // At least one key is taken, even with no values, so two layouts do not share a first key. The
    // atomic add keeps keys distinct across threads, and relaxed order is enough because no other
    // data depends on the counter.
    layout.firstRunKey = s_NextRunKey.fetch_add(runs > 0 ? runs : 1, std::memory_order_relaxed);
}

// The exact number of bytes LayOut writes, with 4 for a skipped buffer and 8 for each buffer pair.
// A change to what LayOut writes has to be matched here, or the writer has to grow midway.
uint32_t ProgramParameterSet::GetWrittenSize() const
{
    uint32_t size = ParamValueBlockSize(m_Globals);
    for (const ShaderConstantBuffer& buffer : m_ConstantBuffers)
        size += buffer.skip ? 4 : ParamValueBlockSize(buffer.values);
    return size + 4 + 12 * uint32_t(m_Textures.size()) + 8 * uint32_t(m_Buffers.size()) + 4;
}

// Gives every parameter an offset in floats, globals first and then each constant buffer, skipped
// ones included. Sizes are tight here: a 1 by 3 vector array of 2 takes 6 floats, where the layout
// gives it 8. Offsets follow the lists' order, so this belongs after MakeReady has sorted them.
void ProgramParameterSet::MakeReadyForGLES(GlesUniformCache& cache) const
{
    cache.offsets.clear();
    uint32_t floats = 0;
    auto place = [&](const ShaderValueParameterList& list) {
        for (const ShaderValueParameter& p : list.params)
        {
            cache.offsets.push_back(floats);
            floats += uint32_t(p.rows) * uint32_t(p.arraySize > 0 ? p.arraySize : 1) * uint32_t(p.columns);
        }
    };
    place(m_Globals);
    for (const ShaderConstantBuffer& buffer : m_ConstantBuffers)
        place(buffer.values);
    // NaN equals no float, so the first comparison of any value with the cache finds a difference.
    cache.values.assign(floats, std::numeric_limits<float>::quiet_NaN());
}

namespace
{
// Fills a copy of the layout's bytes at `out` (whose first byte is at `offsetBase` of the output):
// values from the local sheet, then the global sheet, then the device's built-ins. Inline into each
// writer: it runs for every stage of every draw.
__attribute__((always_inline)) inline void
WriteLaidOutParameters(const ProgramParameterSet& set, const ProgramParameterLayout& layout, const ShaderPropertyReader* local,
                       const ShaderPropertyReader* global, const BuiltinShaderParamValues& builtins, uint8_t* out,
                       uint32_t offsetBase, GpuProgramPatchLists* patches, bool* missingTexture)
{
    // The copy brings the headers, end words and zeros, so below only values, texture ids and
    // buffer handles are written.
    std::memcpy(out, layout.bytes.data(), layout.bytes.size());
    // The local sheet answers a run of values in one call; only what it lacks is looked up one by
    // one (built-ins, then the global sheet). A value from the local sheet is never patched.
    const ProgramParameterLayout::Value* values = layout.values.data();
    for (size_t first = 0, total = layout.values.size(); first < total; first += kShaderValueRequestBatch)
    {
        const size_t run = std::min(total - first, kShaderValueRequestBatch);
        // Shifting a 64-bit number by 64 is undefined, so a full batch gets its mask separately. A
        // run of 5 gives 0x1f, one bit for each value.
        const uint64_t all = run == kShaderValueRequestBatch ? ~uint64_t(0) : (uint64_t(1) << run) - 1;
        // The result has a bit set for each value the local sheet supplied. Without a local sheet
        // it is 0, and every value is looked up below.
        const uint64_t held =
            local != nullptr ? local->CopyValues(values + first, run, out, layout.firstRunKey + first / kShaderValueRequestBatch) : 0;
        // Visits the set bits from the lowest up, clearing each in turn: for 0x14 these are values
        // 2 and 4.
        for (uint64_t missing = all & ~held; missing != 0; missing &= missing - 1)
        {
            const ProgramParameterLayout::Value& value = values[first + size_t(__builtin_ctzll(missing))];
            const ShaderValueKind kind = ShaderValueKind(value.kind);
            // The local sheet is passed as null because it has just been asked for this value.
            const FoundParamValue found = FindParamValue(value.nameId, kind, nullptr, global, builtins);
            // An array declared with 4 vectors but found with 2 gets 32 bytes copied, and its last
            // 32 stay zero.
            const int32_t copied = std::min(value.count, found.count);
            if (copied > 0)
                CopyParamElements(out + value.offset, found.values, kind, copied);
            // The patch carries the declared count, not the copied one, so that a longer value can
            // fill the whole array later.
            AddParamPatch(patches, kind, found.origin, found.source, value.nameId, value.offset + offsetBase,
                          value.count, 0, 0);
        }
    }
    const dynamic_array<ShaderTextureParameter>& textures = set.GetTextures();
    for (size_t i = 0; i < textures.size(); ++i)
    {
        const ShaderTextureParameter& t = textures[i];
        const FoundParamTexture found = FindParamTexture(t.nameId, local, global, builtins);
        const uint32_t offset = layout.firstTexture + uint32_t(i * sizeof(GfxTextureBinding));
        // Written even when nothing was found, which leaves texture 0 in the binding.
        std::memcpy(out + offset + offsetof(GfxTextureBinding, textureID), &found.texture, sizeof(TextureID));
        if (found.origin == kParamFromNowhere)
        {
            // Only ever set to true, so a caller can gather the result over several sets but has
            // to clear it first.
            if (missingTexture != nullptr)
                *missingTexture = true;
            continue;
        }
        AddParamPatch(patches, kPatchTextures, found.origin, found.source, found.patchName, offset + offsetBase, 1,
                      t.unit, t.samplerSlot);
    }
    const dynamic_array<ShaderBufferParameter>& buffers = set.GetBuffers();
    for (size_t i = 0; i < buffers.size(); ++i)
    {
        int32_t handle = 0;
        int32_t position = -1;
        ParamValueOrigin origin = kParamFromNowhere;
        if (local != nullptr && local->FindBuffer(buffers[i].nameId, &handle, &position))
            origin = kParamFromLocal;
        else if (global != nullptr && global->FindBuffer(buffers[i].nameId, &handle, &position))
            origin = kParamFromGlobal;
        // Skips the pairs before this one and the index word of its own.
        const uint32_t offset = layout.firstBuffer + uint32_t(i) * 8 + 4;
        std::memcpy(out + offset, &handle, 4);
        // A buffer found nowhere keeps handle 0 and still gets a patch, with source -1.
        AddParamPatch(patches, kPatchBuffers, origin, origin == kParamFromGlobal ? position : -1, buffers[i].nameId,
                      offset + offsetBase, 1, 0, 0);
    }
}

// Appends the set's buffer after what the output holds, by `layout`.
void AppendLaidOutParameters(const ProgramParameterSet& set, const ProgramParameterLayout& layout,
                             const ShaderPropertyReader* local, const ShaderPropertyReader* global,
                             const BuiltinShaderParamValues& builtins, dynamic_array<uint8_t>& output,
                             uint32_t patchOffsetBase, GpuProgramPatchLists* patches, bool* missingTexture)
{
    const size_t start = output.size();
    output.resize_uninitialized(start + layout.bytes.size());
    // The data pointer is taken after the resize, which may have moved the array. Patch offsets
    // count from the start of the whole output, hence the added start.
    WriteLaidOutParameters(set, layout, local, global, builtins, output.data() + start,
                           uint32_t(start) + patchOffsetBase, patches, missingTexture);
}

// Into `room` bytes of fixed memory: the bytes written, or 0 when they do not fit. What does not
// fit is still read (its patches and missing textures are reported), into a buffer then dropped.
uint32_t WriteLaidOutParametersInto(const ProgramParameterSet& set, const ProgramParameterLayout& layout,
                                    const ShaderPropertyReader* local, const ShaderPropertyReader* global,
                                    const BuiltinShaderParamValues& builtins, uint8_t* output, uint32_t room,
                                    uint32_t patchOffsetBase, GpuProgramPatchLists* patches, bool* missingTexture)
{
    const uint32_t size = uint32_t(layout.bytes.size());
    if (size <= room)
    {
        WriteLaidOutParameters(set, layout, local, global, builtins, output, patchOffsetBase, patches, missingTexture);
        return size;
    }
    // Reached when the layout is larger than the room; the caller's memory is then left untouched.
    dynamic_array<uint8_t> spill(kMemTempAlloc);
    spill.resize_uninitialized(size);
    WriteLaidOutParameters(set, layout, local, global, builtins, spill.data(), patchOffsetBase, patches, missingTexture);
    // Cannot be confused with a real size, since even an empty set writes 12 bytes.
    return 0;
}
}

// A set not made ready (or changed since) is laid out on the spot.
void ApplyGpuProgramParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                               const ShaderPropertyReader* global, const BuiltinShaderParamValues& builtins,
                               dynamic_array<uint8_t>& output, uint32_t patchOffsetBase, GpuProgramPatchLists* patches,
                               bool* missingTexture)
{
    if (const ProgramParameterLayout* layout = set.GetLayout())
    {
        AppendLaidOutParameters(set, *layout, local, global, builtins, output, patchOffsetBase, patches, missingTexture);
        return;
    }
    // Built anew on each such call, a cost that MakeReady avoids.
    ProgramParameterLayout scratch;
    set.LayOut(scratch);
    AppendLaidOutParameters(set, scratch, local, global, builtins, output, patchOffsetBase, patches, missingTexture);
}

uint32_t ApplyGpuProgramParameters(const ProgramParameterSet& set, const ShaderPropertyReader* local,
                                   const ShaderPropertyReader* global, const BuiltinShaderParamValues& builtins,
                                   uint8_t* output, uint32_t room, uint32_t patchOffsetBase,
                                   GpuProgramPatchLists* patches, bool* missingTexture)
{
    const ProgramParameterLayout* layout = set.GetLayout();
    if (layout != nullptr && layout->bytes.size() <= room)
    {
        WriteLaidOutParameters(set, *layout, local, global, builtins, output, patchOffsetBase, patches, missingTexture);
        return uint32_t(layout->bytes.size());
    }
    // The layout did not fit if this is reached, so the call goes through the spill buffer and
    // returns 0.
    if (layout != nullptr)
        return WriteLaidOutParametersInto(set, *layout, local, global, builtins, output, room, patchOffsetBase, patches,
                                          missingTexture);
    ProgramParameterLayout scratch;
    set.LayOut(scratch);
    return WriteLaidOutParametersInto(set, scratch, local, global, builtins, output, room, patchOffsetBase, patches,
                                      missingTexture);
}

// Appends a sparse version of the parameter buffer, in which whatever the sheet lacks is left out
// instead of zeroed. Its entries use the sorted indices and its room comes from MakeReady, so that
// has to run first.
void ProgramParameterSet::PrepareOverrides(const ShaderPropertyReader& sheet, dynamic_array<uint8_t>& output) const
{
    ParamBufferWriter out(output, m_BufferSize);
    WriteOverrideValueBlock(m_Globals, sheet, out);
    for (const ShaderConstantBuffer& buffer : m_ConstantBuffers)
    {
        if (buffer.skip)
            out.Word(kParamBlockEnd);
        else
            WriteOverrideValueBlock(buffer.values, sheet, out);
    }
    // How many textures qualify is known only after the loop, so a 0 holds the place. It is kept
    // as an offset because later writes may move the storage.
    const size_t countAt = out.Offset();
    out.Word(0);
    uint32_t written = 0;
    for (const ShaderTextureParameter& t : m_Textures)
    {
        TextureID texture = 0;
        int32_t dimension = 0;
        int32_t position = -1;
        // A texture is left out when the sheet lacks it, when its id is 0, or when its dimension
        // differs from the declared one, unless the parameter accepts any dimension.
        if (!sheet.FindTexture(t.nameId, &texture, &dimension, &position) || texture == 0 ||
            (dimension != t.dimension && t.dimension != kTexDimAny))
            continue;
        const GfxTextureBinding binding{t.unit, t.samplerSlot, texture};
        std::memcpy(out.Take(sizeof(binding)), &binding, sizeof(binding));
        ++written;
    }
    std::memcpy(out.At(countAt), &written, 4);
    for (size_t i = 0; i < m_Buffers.size(); ++i)
    {
        int32_t handle = 0;
        int32_t position = -1;
        if (!sheet.FindBuffer(m_Buffers[i].nameId, &handle, &position))
            continue;
        // The index goes along with the handle because buffers the sheet lacks are passed over, so
        // position alone would not identify them.
        out.Word(uint32_t(i));
        out.Word(uint32_t(handle));
    }
    out.Word(uint32_t(kParamBufferEnd));
}

// Expects the section to start at the texture count, and returns the byte after the last binding,
// where the buffer list begins.
const uint8_t* ProgramParameterSet::BindTexture(const uint8_t* section, GfxDevice& device, int32_t stage)
{
    uint32_t count = 0;
    std::memcpy(&count, section, 4);
    // The bindings are read in place. Everything written before them is a multiple of 4 bytes
    // long, so they are aligned as long as the buffer itself starts on a 4-byte boundary.
    const auto* bindings = reinterpret_cast<const GfxTextureBinding*>(section + 4);
    if (count != 0)
        device.BindTexture(ShaderStage(stage), int32_t(count), bindings);
    return section + 4 + size_t(count) * sizeof(GfxTextureBinding);
}
