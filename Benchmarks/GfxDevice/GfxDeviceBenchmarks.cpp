// Hot paths of the device interface against plain baselines in the same run: texture-map
// lookups against std::unordered_map, a parameter-buffer write against copying the same
// values with memcpy, and 1,000 paged dynamic-VBO chunks per frame against a bump pointer.
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <random>
#include <unordered_map>
#include <vector>

#include "Runtime/GfxDevice/BuiltinShaderParamValues.h"
#include "Runtime/GfxDevice/DynamicVBO.h"
#include "Runtime/GfxDevice/GenericDynamicVBO.h"
#include "Runtime/GfxDevice/IntPointerHashMap.h"
#include "Runtime/GfxDevice/ProgramParameterSet.h"
#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
#include "Runtime/GfxDevice/null/GfxDeviceNull.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/GfxDevice/ShaderPropertyReader.h"
#include "Runtime/Memory/Allocation.h"

namespace
{
// --- Texture map lookups ---
constexpr int kTextureCount = 4096;

struct TextureLookupFixture
{
    // Both maps hold the same ids and pointers, and both lookup functions walk the same order
    // vector, so a timing difference comes from the containers and not from the access pattern.
    IntPointerHashMap map;
    std::unordered_map<int32_t, void*> baseline;
    std::vector<int32_t> order;

    TextureLookupFixture()
    {
        // The two marker keys must never be used as real ids. The ids inserted below run from 11
        // to 4106, so -1 and -2 cannot clash with one of them.
        map.SetEmptyKey(-1);
        map.SetDeletedKey(-2);
        for (int32_t id = 11; id < 11 + kTextureCount; ++id)
        {
            // The pointers are only summed, never followed, so any distinct non-null number will
            // do: id 11 becomes 176, id 12 becomes 192.
            void* value = reinterpret_cast<void*>(uintptr_t(id) * 16);
            // The insert that follows is the variant that does not resize, so room for one more
            // entry is requested before each one.
            map.ResizeDelta(1);
            map.InsertNoResize(id, value);
            baseline.emplace(id, value);
            order.push_back(id);
        }
        // Shuffling keeps the lookups from running through the ids in insertion order, which would
        // favour the caches. The generator has a fixed seed, so every fixture in a run gets the
        // same order.
        std::shuffle(order.begin(), order.end(), std::mt19937(7));
    }
};

// The sum makes the result depend on each lookup, so the compiler cannot drop one. The iterator is
// dereferenced without a check against the end, so every id in order must be present in the map;
// the fixture fills both from one loop.
uintptr_t LookUpAllInMap(TextureLookupFixture& f)
{
    uintptr_t sum = 0;
    for (int32_t id : f.order)
        sum += reinterpret_cast<uintptr_t>(f.map.Find(id)->value);
    return sum;
}

uintptr_t LookUpAllInBaseline(TextureLookupFixture& f)
{
    uintptr_t sum = 0;
    for (int32_t id : f.order)
        sum += reinterpret_cast<uintptr_t>(f.baseline.find(id)->second);
    return sum;
}

static void BM_NativeTextureMapLookups(benchmark::State& state)
{
    TextureLookupFixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(LookUpAllInMap(fixture));
    state.SetItemsProcessed(state.iterations() * kTextureCount);
    // The measured code goes first and the baseline second; swapping them would turn the ratio
    // upside down. Both run on the one fixture already built, so the cost of filling the maps
    // stays out of the numbers.
    ReportSpeedup(
        state, [&] { benchmark::DoNotOptimize(LookUpAllInMap(fixture)); },
        [&] { benchmark::DoNotOptimize(LookUpAllInBaseline(fixture)); }, 2000);
}
BENCHMARK(BM_NativeTextureMapLookups);

static void BM_UnorderedMapLookups(benchmark::State& state)
{
    TextureLookupFixture fixture;
    for (auto _ : state)
        benchmark::DoNotOptimize(LookUpAllInBaseline(fixture));
    state.SetItemsProcessed(state.iterations() * kTextureCount);
}
BENCHMARK(BM_UnorderedMapLookups);

// --- Parameter buffer ---
// Values held in one flat table indexed by property id, as a property sheet holds them, and read
// as the engine's sheets are read: a whole run of values in one call. (This reader once answered
// only value by value, through the interface's fallback that no sheet of the engine takes.)
class FlatSheet : public ShaderPropertyReader
{
public:
    // The pointer is borrowed: the floats belong to whoever filled the table and must outlive it.
    // The count is in whole elements, not floats, so one matrix of sixteen floats has a count of
    // 1.
    struct Value
    {
        const float* values = nullptr;
        int32_t count = 0;
        TextureID texture = 0;
    };
    // The index is the property id. An entry left at its defaults means the sheet lacks that
    // property: null values for FindValue and CopyValues, texture 0 for FindTexture.
    std::vector<Value> byId;

    bool FindValue(int32_t id, ShaderValueKind, const float** values, int32_t* count, int32_t* position) const override
    {
        if (id < 0 || size_t(id) >= byId.size() || byId[size_t(id)].values == nullptr)
            return false;
        *values = byId[size_t(id)].values;
        *count = byId[size_t(id)].count;
        *position = id;
        return true;
    }
    // Answers a whole run of requests and returns a mask in which bit i says that request i was
    // found. For a skipped request the output bytes stay untouched and the bit stays 0, so with
    // requests 0 and 2 found the result is 5. One 64-bit mask covers at most 64 requests per call.
    uint64_t CopyValues(const ShaderValueRequest* requests, size_t count, uint8_t* out, uint64_t) const override
    {
        // Bytes per element, indexed by the request's kind, so a kind must be 0, 1 or 2.
        static constexpr size_t kElementBytes[3] = {4, 16, 64};
        const Value* table = byId.data();
        const size_t size = byId.size();
        uint64_t held = 0;
        for (size_t i = 0; i < count; ++i)
        {
            const ShaderValueRequest& request = requests[i];
            // The negative test comes before the cast, because a negative id converted to size_t
            // becomes a huge index. Built-in properties are reported as not held even if the table
            // has an entry for them.
            if (request.nameId < 0 || size_t(request.nameId) >= size || IsBuiltinShaderPropertyId(request.nameId))
                continue;
            const Value& value = table[size_t(request.nameId)];
            if (value.values == nullptr)
                continue;
            // Taking the smaller count keeps the copy inside both the room requested and the
            // values held. A request for 5 elements of 16 bytes against a value that holds 3
            // copies 48 bytes and leaves the rest of the room as it was.
            const int32_t copied = std::min(request.count, value.count);
            if (copied == 1)
                CopyShaderValueElement(out + request.offset, value.values, request.kind);
            else if (copied > 1)
                std::memcpy(out + request.offset, value.values, kElementBytes[request.kind] * size_t(copied));
            // The one is widened before the shift, since shifting a 32-bit int by 32 or more is
            // undefined.
            held |= uint64_t(1) << i;
        }
        return held;
    }
    bool FindTexture(int32_t id, TextureID* texture, int32_t* dimension, int32_t* position) const override
    {
        if (id < 0 || size_t(id) >= byId.size() || byId[size_t(id)].texture == 0)
            return false;
        *texture = byId[size_t(id)].texture;
        *dimension = kTexDim2D;
        *position = id;
        return true;
    }
    bool FindBuffer(int32_t, int32_t*, int32_t*) const override { return false; }
};

// The sheet's entries point into this object's own values array, so a copied or moved fixture
// would still read the floats of the old one. The benchmarks keep it as a local and capture it by
// reference.
struct ParameterFixture
{
    ProgramParameterSet set;
    FlatSheet sheet;
    BuiltinShaderParamValues builtins;
    // Eight vectors of 4 floats fill the first 32 places and four matrices of 16 the other 64.
    // Each float equals its own index, so a value copied from the wrong place shows up in
    // SameBytes.
    float values[8 * 4 + 4 * 16];
    dynamic_array<uint8_t> out{kMemTempAlloc};
    std::vector<uint8_t> plain;

    ParameterFixture()
    {
        for (size_t i = 0; i < sizeof(values) / sizeof(values[0]); ++i)
            values[i] = float(i);
        const char* vectors[8] = {"_V0", "_V1", "_V2", "_V3", "_V4", "_V5", "_V6", "_V7"};
        const char* matrices[4] = {"_M0", "_M1", "_M2", "_M3"};
        int32_t maxId = 0;
        for (int i = 0; i < 8; ++i)
        {
            set.AddValueParam(vectors[i], i, 0, kShaderParamFloat, 4, -1, nullptr);
            maxId = std::max(maxId, InternShaderPropertyName(vectors[i]));
        }
        for (int i = 0; i < 4; ++i)
        {
            // The matrices take indices 8 to 11, straight after the vectors. Copy writes the same
            // indices into its header words, so the numbering must change in both places or in
            // neither.
            set.AddMatrixParam(matrices[i], 8 + i, 0, kShaderParamFloat, 4, 4, -1, nullptr);
            maxId = std::max(maxId, InternShaderPropertyName(matrices[i]));
        }
        set.AddTextureParam("_T0", 0, 0, kTexDim2D, nullptr);
        set.AddTextureParam("_T1", 1, 1, kTexDim2D, nullptr);
        maxId = std::max({maxId, ShaderPropertyName::Find("_T0"), ShaderPropertyName::Find("_T1")});
        set.MakeReady();
        // One more than the largest id, so that the largest id is itself a valid index.
        sheet.byId.resize(size_t(maxId) + 1);
        for (int i = 0; i < 8; ++i)
            sheet.byId[size_t(InternShaderPropertyName(vectors[i]))] = {values + 4 * i, 1, 0};
        // Skips the 32 floats of the vectors: matrix 2 starts at float 64.
        for (int i = 0; i < 4; ++i)
            sheet.byId[size_t(InternShaderPropertyName(matrices[i]))] = {values + 32 + 16 * i, 1, 0};
        sheet.byId[size_t(InternShaderPropertyName("_T0"))].texture = 21;
        sheet.byId[size_t(InternShaderPropertyName("_T1"))].texture = 22;
        out.reserve(set.GetBufferSize());
        plain.resize(set.GetBufferSize());
        // The ids are resolved here, once, so that Copy pays for a table lookup by id and not for
        // a lookup by name.
        for (int i = 0; i < 8; ++i)
            plainIds[i] = InternShaderPropertyName(vectors[i]);
        for (int i = 0; i < 4; ++i)
            plainIds[8 + i] = InternShaderPropertyName(matrices[i]);
        plainIds[12] = InternShaderPropertyName("_T0");
        plainIds[13] = InternShaderPropertyName("_T1");
    }
    // Runs both writers and compares their output. The used length is compared and not the size of
    // the plain vector, which is only a capacity here and may be larger than what was written.
    bool SameBytes()
    {
        Apply();
        Copy();
        return plainUsed == out.size() && std::memcmp(plain.data(), out.data(), out.size()) == 0;
    }
    void Apply()
    {
        out.resize_uninitialized(0);
        ApplyGpuProgramParameters(set, &sheet, nullptr, builtins, out, 0, nullptr, nullptr);
        benchmark::DoNotOptimize(out.data());
    }
    // The same buffer written plainly (checked equal): per value its header word, the value
    // looked up by id in the same flat table and copied, the block's end; the texture count and
    // per texture its binding with the texture looked up by id; the buffers' end. (This baseline
    // once copied the values and bindings without headers or lookups.)
    void Copy()
    {
        size_t used = 0;
        if (plain.size() < set.GetBufferSize())
            plain.resize(set.GetBufferSize());
        // Hands out the next bytes and grows the vector if they do not fit. Growing can move the
        // storage, so a returned pointer is good only until the next call; each caller below fills
        // its bytes before taking more.
        auto take = [&](size_t bytes) {
            if (used + bytes > plain.size())
                plain.resize(std::max(used + bytes, plain.size() * 2));
            uint8_t* at = plain.data() + used;
            used += bytes;
            return at;
        };
        auto word = [&](uint32_t value) { std::memcpy(take(4), &value, 4); };
        for (int32_t i = 0; i < 12; ++i)
        {
            const size_t bytes = i < 8 ? 16 : 64;
            // The upper half holds the element count, 1, and the lower half the parameter's index:
            // index 3 gives 0x00010003. With headers the vectors take 8 * 20 bytes and the
            // matrices 4 * 68, so 432 bytes come before the end word.
            word((1u << 16) | uint32_t(i));
            uint8_t* data = take(bytes);
            const FlatSheet::Value& value = sheet.byId[size_t(plainIds[i])];
            if (value.values != nullptr)
                std::memcpy(data, value.values, bytes);
            else
                std::memset(data, 0, bytes);
        }
        word(0xffffu);
        word(2);
        for (int32_t t = 0; t < 2; ++t)
        {
            const GfxTextureBinding binding{t, t, sheet.byId[size_t(plainIds[12 + t])].texture};
            std::memcpy(take(sizeof(binding)), &binding, sizeof(binding));
        }
        word(0xffffffffu);
        plainUsed = used;
        benchmark::DoNotOptimize(plain.data());
        benchmark::ClobberMemory();
    }
    // Places 0 to 7 are the vectors, 8 to 11 the matrices, 12 and 13 the textures.
    int32_t plainIds[14] = {};
    size_t plainUsed = 0;
};

static void BM_ApplyParameters(benchmark::State& state)
{
    ParameterFixture fixture;
    // The comparison runs before timing, so that a change to the buffer's layout cannot leave the
    // baseline doing different work unnoticed. After an error is set the timing loop runs no
    // iterations.
    if (!fixture.SameBytes())
        state.SkipWithError("the plain buffer differs");
    for (auto _ : state)
        fixture.Apply();
    ReportSpeedup(state, [&] { fixture.Apply(); }, [&] { fixture.Copy(); }, 200000);
}
BENCHMARK(BM_ApplyParameters);

static void BM_ParameterMemcpy(benchmark::State& state)
{
    ParameterFixture fixture;
    for (auto _ : state)
        fixture.Copy();
}
BENCHMARK(BM_ParameterMemcpy);

// --- Dynamic VBO ---
// A device whose buffers are plain CPU memory, so the chunk protocol itself is measured.
class CpuBufferDevice : public GfxDeviceNull
{
public:
    class CpuBuffer : public GfxBuffer
    {
    public:
        using GfxBuffer::GfxBuffer;
        std::vector<uint8_t> bytes;
    };
    // The dynamic VBO was built with a reference to this device, so it is released while the
    // overrides below still apply. Once the base class destructor runs, virtual calls no longer
    // reach this class.
    ~CpuBufferDevice() override { ReleaseDynamicVBOObject(); }
    GfxBuffer* NewVertexBuffer() override { return VORNA_NEW(CpuBuffer, kMemGfxDevice)(GfxBufferTarget::Vertex); }
    GfxBuffer* NewIndexBuffer() override { return VORNA_NEW(CpuBuffer, kMemGfxDevice)(GfxBufferTarget::Index); }
    // Only sets the size; the data pointer is ignored. The size field must be kept in step with
    // the bytes, because BumpPointerFrame checks its room against it.
    void WriteBufferData(GfxBuffer* buffer, GfxBufferMode, uint32_t, uint32_t size, const void*) override
    {
        static_cast<CpuBuffer*>(buffer)->bytes.resize(size);
        buffer->size = size;
    }
    // The pointer goes straight into the vector, so it holds until the buffer is next resized by
    // WriteBufferData or freed.
    void* BeginBufferWrite(GfxBuffer* buffer, uint32_t offset, uint32_t) override
    {
        return static_cast<CpuBuffer*>(buffer)->bytes.data() + offset;
    }
    void FreeBuffer(GfxBuffer* buffer) override { VORNA_DELETE(static_cast<CpuBuffer*>(buffer), kMemGfxDevice); }
    DynamicVBO* NewDynamicVBO() override
    {
        // The sizes are 4 MiB for vertices and 64 KiB for indices, the same as BumpBuffers asks
        // for.
        return VORNA_NEW(GenericDynamicVBO, kMemGfxDevice)(*this, kDynamicVBOPaged, 4u << 20, 64u << 10);
    }
};

constexpr int kChunksPerFrame = 1000;
constexpr uint32_t kChunkVertices = 4;
constexpr uint32_t kChunkIndices = 6;
constexpr uint32_t kChunkStride = 24;

// Fills 96 vertex bytes and 12 index bytes. Both frame functions call it, so the cost of the
// payload is equal on the two sides and the difference is the bookkeeping around it.
void WriteChunk(void* vertices, void* indices)
{
    std::memset(vertices, 0x3C, kChunkVertices * kChunkStride);
    auto* index = static_cast<uint16_t*>(indices);
    for (uint16_t i = 0; i < kChunkIndices; ++i)
        index[i] = i;
}

void DynamicVBOFrame(CpuBufferDevice& device)
{
    DynamicVBO& vbo = device.GetDynamicVBO();
    for (int i = 0; i < kChunksPerFrame; ++i)
    {
        DynamicVBOChunkHandle handle;
        // A chunk that was refused is skipped whole: its handle is neither written through nor
        // released.
        if (!vbo.GetChunk(kChunkStride, kChunkVertices, kChunkIndices, kPrimitiveTriangles, &handle))
            continue;
        WriteChunk(handle.vertexPointer, handle.indexPointer);
        vbo.ReleaseChunk(handle, kChunkVertices, kChunkIndices);
    }
    device.ResetDynamicVBOForFrame(DynamicVBO::BeginFrame());
}

// The chunk protocol done plainly: each chunk gets an id from a counter shared with job
// threads and a record (its sizes and where its bytes went) that a draw of it later reads, and
// bump-allocated room in the frame's vertex page (aligned to its stride) and index page, each
// page checked for room and mapped for writing through the device, then unmapped; the records
// go at the frame's end. (This baseline once only bumped two pointers, and later left out the
// shared id counter and the device's mapping that every chunk needs.)
struct BumpBuffers
{
    struct Record
    {
        bool indexed;
        uint32_t stride, vertexCount, indexCount;
        int32_t topology;
        GfxBuffer* vertexBuffer;
        GfxBuffer* indexBuffer;
        uint32_t vertexByteOffset, indexByteOffset;
    };
    explicit BumpBuffers(GfxDevice& owner) : device(owner)
    {
        device.WriteBufferData(vertices, GfxBufferMode(kDynamicVBOPaged), 1, 4u << 20, nullptr);
        device.WriteBufferData(indices, GfxBufferMode(kDynamicVBOPaged), 1, 64u << 10, nullptr);
    }
    ~BumpBuffers()
    {
        device.FreeBuffer(vertices);
        device.FreeBuffer(indices);
    }
    // Must stay declared before the two buffers, since members are initialised in declaration
    // order and their initialisers call the device.
    GfxDevice& device;
    GfxBuffer* vertices = device.NewVertexBuffer();
    GfxBuffer* indices = device.NewIndexBuffer();
    std::atomic<uint32_t> ids{0};
    std::vector<Record> records = std::vector<Record>();
};

void BumpPointerFrame(BumpBuffers& buffers)
{
    size_t vertexOffset = 0;
    size_t indexOffset = 0;
    // The stride is the caller's, known only at run time as for the engine.
    uint32_t stride = kChunkStride;
    benchmark::DoNotOptimize(stride);
    GfxDevice& device = buffers.device;
    for (int i = 0; i < kChunksPerFrame; ++i)
    {
        // Relaxed order is enough, since the counter only has to give out distinct numbers and no
        // other data is published through it.
        const uint32_t id = buffers.ids.fetch_add(1, std::memory_order_relaxed);
        if (id >= buffers.records.size())
            buffers.records.resize(id + 1);
        BumpBuffers::Record& record = buffers.records[id];
        // The record is filled in before the room check, so a chunk that finds no room keeps null
        // buffers instead of stale ones.
        record = {kChunkIndices != 0, stride, kChunkVertices, kChunkIndices, kPrimitiveTriangles, nullptr, nullptr, 0, 0};
        // Rounds up to a multiple of the stride, so the offset can be expressed as a whole vertex
        // number: 100 with a stride of 24 becomes 123 / 24 * 24 = 120, while 96 stays 96.
        vertexOffset = (vertexOffset + stride - 1) / stride * stride;
        // A chunk that would end exactly at the end of a page is refused too. A frame here needs
        // 96,000 vertex bytes and 12,000 index bytes, so all 1,000 chunks fit.
        if (vertexOffset + kChunkVertices * stride >= buffers.vertices->size ||
            indexOffset + kChunkIndices * 2 >= buffers.indices->size)
            continue;
        record.vertexBuffer = buffers.vertices;
        record.indexBuffer = buffers.indices;
        void* vertices = device.BeginBufferWrite(buffers.vertices, uint32_t(vertexOffset), kChunkVertices * stride);
        void* indices = device.BeginBufferWrite(buffers.indices, uint32_t(indexOffset), kChunkIndices * 2);
        WriteChunk(vertices, indices);
        record.vertexCount = kChunkVertices;
        record.indexCount = kChunkIndices;
        record.vertexByteOffset = uint32_t(vertexOffset);
        record.indexByteOffset = uint32_t(indexOffset);
        vertexOffset += kChunkVertices * stride;
        indexOffset += kChunkIndices * 2;
        device.EndBufferWrite(buffers.vertices, kChunkVertices * stride);
        device.EndBufferWrite(buffers.indices, kChunkIndices * 2);
    }
    benchmark::DoNotOptimize(buffers.records.data());
    // The records and the counter are reset together because an id is an index into the records.
    // With only the records cleared, the next frame's first id would be 1000 and the vector would
    // grow to 1001 entries. Clearing keeps the capacity, so later frames do not allocate.
    buffers.records.clear();
    buffers.ids.store(0, std::memory_order_relaxed);
    benchmark::ClobberMemory();
}

static void BM_DynamicVBOChunks(benchmark::State& state)
{
    CpuBufferDevice device;
    // Declared after the device so that it is destroyed first: its destructor frees its buffers
    // through the device.
    BumpBuffers buffers(device);
    for (auto _ : state)
        DynamicVBOFrame(device);
    state.SetItemsProcessed(state.iterations() * kChunksPerFrame);
    ReportSpeedup(state, [&] { DynamicVBOFrame(device); }, [&] { BumpPointerFrame(buffers); }, 2000);
}
BENCHMARK(BM_DynamicVBOChunks);

static void BM_BumpPointerChunks(benchmark::State& state)
{
    CpuBufferDevice device;
    BumpBuffers buffers(device);
    for (auto _ : state)
        BumpPointerFrame(buffers);
    state.SetItemsProcessed(state.iterations() * kChunksPerFrame);
}
BENCHMARK(BM_BumpPointerChunks);
}
