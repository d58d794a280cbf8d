// Mesh hot paths against plain baselines in the same run: editing the positions of a
// 65,000-vertex mesh and uploading its buffers on llvmpipe against the same edit made plainly (the
// positions copied into a kept array, as a readable mesh keeps them, and one raw glBufferData of
// the kept bytes; it once only uploaded, keeping no copy), converting 65,000 float colours to unorm8 through the channel conversion against
// a plain loop, reading a 65,000-vertex mesh stored at compression level 1 against a plain
// decode of the same record (its stored bytes copied, every stream's bits read and scaled into
// positions, normals and tangents with their third component and signs, coordinates and colour
// bytes, the indices read and checked against the vertex count; it once read the mesh stored
// plain, which decodes nothing), recalculating its normals against a plain loop of the same cross products, and
// combining 100 meshes of 500 vertices (positions and normals through their matrices) against
// a plain loop transforming the same vertices, writing the pieces' indices with their vertex
// offsets (reversed under a mirroring matrix) and taking the bounds of the result and the
// sub-mesh's vertex range and bounds over its indices (it once wrote no index and no bounds).
// The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cmath>
#include <cstdarg>
#include <cstring>
#include <vector>

#include "Runtime/Core/CoreClassRegistrations.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Matrix3x3.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/CompressedMesh.h"
#include "Runtime/Mesh/MeshCombineInstance.h"
#include "Runtime/Serialize/ObjectMemoryStream.h"
#include "Runtime/Utilities/Logging.h"
#include "Tests/EngineClassesForTests.h"

namespace
{
// Below 65,536, so a vertex number of such a mesh would still fit 16 bits. The upload and colour
// fixtures use this count; the stored-mesh fixture works with the size of its own grid instead.
constexpr uint32_t kVertexCount = 65000;

// Takes the arguments of a console hook, uses none of them and returns false. BenchDevice installs
// it just around device creation and removes it again right after.
bool QuietConsole(int, const char*, va_list)
{
    return false;
}

// One device and the mesh classes for the whole run.
GfxDevice& BenchDevice()
{
    // The static's initialiser runs once, on the first call, and later calls return the same
    // device. The device is installed before the class registrations, and those run before anyone
    // can produce a Mesh through a fixture. Nothing deletes the device, so it outlives all
    // fixtures.
    static GfxDevice* s_Device = []() {
        SetPrintConsoleHook(&QuietConsole);
        SetRenderingAPIFromShell(3);
        GfxDevice* device = CreateBackendGfxDevice(GfxDeviceRenderer::OpenGLES3x);
        SetPrintConsoleHook(nullptr);
        InstallGfxDevice(device);
        InvokeCoreClassRegistrations();
        InvokeMeshClassRegistrations();
        StartRegisteredClassesForTests();
        InitializeMeshVertexFormatManager();
        return device;
    }();
    return *s_Device;
}

// Holds the mesh side and the raw GL side of the same edit. Both work from one positions array, so
// they upload the same number of bytes.
struct UploadFixture
{
    // Declared first on purpose: members are initialised in declaration order, so the device and
    // the mesh classes exist before Object::Produce runs on the next line. Moving the mesh above
    // it would ask for a Mesh before its class is registered in the first fixture of a run.
    GfxDevice& device = BenchDevice();
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions;
    GLuint raw = 0;
    UploadFixture()
    {
        // Spreads the coordinates so that neighbouring vertices differ: vertex 300 gets (300 %
        // 251, 300 % 13, 300) = (49, 1, 300).
        for (uint32_t i = 0; i < kVertexCount; ++i)
            positions.emplace_back(float(i % 251), float(i % 13), float(i));
        mesh->SetVertices(positions.data(), kVertexCount);
        // The first upload happens here, so the timed loop measures edits of a mesh that already
        // has its vertices and not the first creation of its buffers.
        mesh->UpdateDeviceBuffers();
        glGenBuffers(1, &raw);
    }
    // Deleting the buffer needs the GL context, which still exists because the device is kept for
    // the whole run.
    ~UploadFixture()
    {
        glDeleteBuffers(1, &raw);
        DestroySingleObject(mesh);
    }
    // Moves one coordinate by one unit, then hands over the whole array again. Vertex 7 starts at
    // x = 7 and becomes 8, 9 and so on, so no pass uploads the same data as the one before.
    void EditAndUpload()
    {
        positions[7].x += 1.0f;
        mesh->SetVertices(positions.data(), kVertexCount);
        mesh->UpdateDeviceBuffers();
    }
    void RawUpload()
    {
        positions[7].x += 1.0f;
        glBindBuffer(GL_ARRAY_BUFFER, raw);
        // Specifies the whole store anew on each call, 65,000 positions of three floats, or
        // 780,000 bytes. No range is updated in place, so the cost does not depend on how little
        // was edited.
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kVertexCount * sizeof(Vector3f)), positions.data(), GL_STATIC_DRAW);
        // Leaves no array buffer bound, so GL code that runs afterwards does not write into this
        // one by accident.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // The edit as plain code makes it: the kept copy and its upload (the count is unchanged, so
    // the bounds stay as they are, as the mesh's do).
    void PlainEditAndUpload()
    {
        positions[7].x += 1.0f;
        // The first call allocates; after that the count is the same and assign copies into the
        // storage already held, so later passes pay for the copy alone.
        kept.assign(positions.begin(), positions.end());
        glBindBuffer(GL_ARRAY_BUFFER, raw);
        glBufferData(GL_ARRAY_BUFFER, GLsizeiptr(kVertexCount * sizeof(Vector3f)), kept.data(), GL_STATIC_DRAW);
        glBindBuffer(GL_ARRAY_BUFFER, 0);
    }
    // Empty until the first PlainEditAndUpload, and used by that method alone.
    std::vector<Vector3f> kept;
};

static void BM_EditAndUpload65000Vertices(benchmark::State& state)
{
    // Built before the loop, so producing the mesh and filling the positions are not timed. The
    // same fixture then serves both sides of the speedup, which keep editing the one array in
    // turn.
    UploadFixture fixture;
    for (auto _ : state)
        fixture.EditAndUpload();
    // Items are vertices, not passes, so the reported rate reads as vertices per second and
    // compares directly with the raw upload below.
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    ReportSpeedup(state, [&] { fixture.EditAndUpload(); }, [&] { fixture.PlainEditAndUpload(); }, 200);
}
BENCHMARK(BM_EditAndUpload65000Vertices);

// Gives the bare glBufferData rate beside the mesh's, without the kept copy. It reports no speedup
// counter.
static void BM_RawBufferData65000Vertices(benchmark::State& state)
{
    UploadFixture fixture;
    for (auto _ : state)
        fixture.RawUpload();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_RawBufferData65000Vertices);

// Float colours and their byte result, described twice: as vectors for the loop and as one-channel
// VertexData for the engine's conversion. Both vectors get their full size in the initialiser
// list, before their data pointers are taken. They must not be resized afterwards, or the two
// VertexData would be left with dangling pointers.
struct ColorFixture
{
    std::vector<float> floats;
    std::vector<uint8_t> bytes;
    VertexData source;
    VertexData destination;
    ColorFixture() : floats(size_t(kVertexCount) * 4), bytes(size_t(kVertexCount) * 4)
    {
        // Covers the clamped ends as well as the middle: the values run from -0.1 at i % 300 = 0
        // to about 1.07 at 299. Remainders 0 to 25 fall below zero and 281 to 299 above one, so
        // both branches of the clamp are taken regularly.
        for (size_t i = 0; i < floats.size(); ++i)
            floats[i] = float(i % 300) / 255.0f - 0.1f;
        source.InitExternalChannel(floats.data(), kVertexCount, kVertexChannelColor, {kFormatFloat32, 4});
        destination.InitExternalChannel(bytes.data(), kVertexCount, kVertexChannelColor, {kFormatUNorm8, 4});
    }
    // The mask has just the colour channel's bit set, the one channel that both sides were given.
    void Convert() { source.ConvertChannels(kVertexCount, 1u << kVertexChannelColor, destination); }
    // Through local pointers: stores through the vector's bytes could otherwise alias its own
    // fields and keep the loop from vector code.
    void PlainLoop()
    {
        const float* in = floats.data();
        uint8_t* out = bytes.data();
        const size_t count = floats.size();
        for (size_t i = 0; i < count; ++i)
        {
            const float v = in[i];
            // The range is tested before the cast, because converting a float outside 0 to 255 to
            // uint8_t is undefined. Adding 0.5 rounds to the nearest step: 0.25 gives 63.75 + 0.5
            // = 64.25, stored as 64.
            out[i] = v <= 0.0f ? 0 : v > 1.0f ? 255 : uint8_t(v * 255.0f + 0.5f);
        }
        // Makes the compiler treat the written bytes as observed; otherwise it could drop or merge
        // the stores of repeated passes.
        benchmark::ClobberMemory();
    }
};

static void BM_ConvertFloatColorsToUNorm8(benchmark::State& state)
{
    ColorFixture fixture;
    for (auto _ : state)
        fixture.Convert();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
    ReportSpeedup(state, [&] { fixture.Convert(); }, [&] { fixture.PlainLoop(); }, 200);
}
BENCHMARK(BM_ConvertFloatColorsToUNorm8);

static void BM_PlainLoopFloatColorsToUNorm8(benchmark::State& state)
{
    ColorFixture fixture;
    for (auto _ : state)
        fixture.PlainLoop();
    state.SetItemsProcessed(state.iterations() * kVertexCount);
}
BENCHMARK(BM_PlainLoopFloatColorsToUNorm8);

// A 255 × 255 grid of a rolling sheet with normals, tangents, colours and one coordinate set.
void FillGridMesh(Mesh& mesh, std::vector<Vector3f>& positions, std::vector<int32_t>& triangles)
{
    // 255 × 255 gives 65,025 vertices, the highest being 65,024, so the indices still fit 16 bits.
    // PlainDecode relies on that when it narrows them to uint16_t.
    constexpr int32_t n = 255;
    std::vector<Vector3f> normals;
    std::vector<float> tangents, uv;
    std::vector<ColorRGBA32> colors;
    // Rows of j outside, columns of i inside, so the vertex of (i, j) lands at j * n + i. The
    // triangle loop below computes its indices from this layout, and swapping the loops would
    // break it.
    for (int32_t j = 0; j < n; ++j)
        for (int32_t i = 0; i < n; ++i)
        {
            positions.emplace_back(float(i), std::sin(float(i) * 0.1f) * std::cos(float(j) * 0.1f), float(j));
            normals.emplace_back(0.0f, 1.0f, 0.0f);
            tangents.insert(tangents.end(), {1.0f, 0.0f, 0.0f, 1.0f});
            uv.insert(uv.end(), {float(i) / n, float(j) / n});
            colors.emplace_back(uint8_t(i), uint8_t(j), 128, 255);
        }
    // Stops one short of the last row and column, as a cell needs a neighbour on both sides. That
    // leaves 254 × 254 cells with 6 indices apiece, 387,096 in all.
    for (int32_t j = 0; j + 1 < n; ++j)
        for (int32_t i = 0; i + 1 < n; ++i)
        {
            const int32_t a = j * n + i;
            // Two triangles that share the edge from a + 1 to a + n. The first cell gives 0, 255,
            // 1 and 1, 255, 256. In this order the cross product of the two edges points towards
            // +y for both, the same side as the normals set above.
            triangles.insert(triangles.end(), {a, a + n, a + 1, a + 1, a + n, a + n + 1});
        }
    const uint32_t count = uint32_t(positions.size());
    // Positions go in first and triangles last, so the indices refer to vertices the mesh already
    // has. The other arrays are passed with the same count.
    mesh.SetVertices(positions.data(), count);
    mesh.SetNormals(normals.data(), count);
    mesh.SetTangents(tangents.data(), count);
    mesh.SetUVs(0, uv.data(), 2, count);
    mesh.SetColors32(colors.data(), count);
    mesh.SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true);
}

// One grid mesh in three stored forms: its bytes written uncompressed, its bytes written at level
// 1, and a CompressedMesh whose packed streams PlainDecode unpacks by hand. Reads go into a
// separate target, so the source stays as built for the normals benchmarks.
struct StoredMeshFixture
{
    GfxDevice& device = BenchDevice();
    Mesh* source = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Mesh* target = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions;
    std::vector<int32_t> triangles;
    dynamic_array<uint8_t> compressed{kMemTempAlloc};
    dynamic_array<uint8_t> plain{kMemTempAlloc};
    std::vector<Vector3f> normals;
    StoredMeshFixture()
    {
        FillGridMesh(*source, positions, triangles);
        // The uncompressed bytes must be written before the level is set on the next line, since
        // both writes take the same source object.
        WriteObjectToMemory(*source, plain, 0);
        source->SetMeshCompression(1);
        WriteObjectToMemory(*source, compressed, 0);
        // Packed at the level the stored bytes use, so that PlainDecode unpacks the same values a
        // read of those bytes yields. BM_ReadMeshCompressedLevel1 depends on this when it compares
        // the two results exactly.
        record.Compress(*source, 1);
        // Sized once here, because PlainNormals writes by index and does not grow the array.
        normals.resize(positions.size());
    }
    ~StoredMeshFixture()
    {
        DestroySingleObject(source);
        DestroySingleObject(target);
    }
    void ReadCompressed() { ReadObjectFromMemory(*target, compressed, 0); }
    void ReadPlain() { ReadObjectFromMemory(*target, plain, 0); }
    // Item i of `bits` bits, from the lowest bit of each byte up: one 8-byte load where the
    // bytes hold it, byte by byte at the end.
    static uint32_t PlainBits(const uint8_t* data, size_t size, uint32_t bits, uint32_t i)
    {
        // A stream of zero-bit items stores nothing, and all its items read as 0.
        if (bits == 0)
            return 0;
        // Multiplied in 64 bits so that a large item number cannot overflow. With 10-bit items,
        // item 3 starts at bit 30: byte 3, and 6 bits into it.
        const uint64_t bit = uint64_t(i) * bits;
        const size_t first = size_t(bit >> 3);
        uint64_t window = 0;
        // An eight-byte window shifted by at most 7 still holds 57 bits, more than any item of up
        // to 32 bits needs. The direct load matches the bytewise path below on a little-endian
        // machine.
        if (first + 8 <= size)
            std::memcpy(&window, data + first, 8);
        else
            for (size_t k = first; k < size; ++k)
                window |= uint64_t(data[k]) << (8 * (k - first));
        // The 64-bit one matters for 32-bit items, where shifting a 32-bit one by 32 would be
        // undefined.
        return uint32_t((window >> (bit & 7)) & ((1ull << bits) - 1));
    }
    // Scaled into [start, start + range].
    static void PlainUnpack(const PackedFloatVector& vector, float* out)
    {
        const uint32_t bits = vector.m_BitSize;
        // The largest stored value, 2^bits - 1, maps to start + range. With 4 bits and a range of
        // 10, a stored 6 gives 6 * 10 / 15 = 4 above start. Zero bits would divide by zero, so
        // that case is split off; its items are all 0 and come out as start.
        const double scale = bits == 0 ? double(vector.m_Range) : double(vector.m_Range) / double((1ull << bits) - 1);
        const double start = double(vector.m_Start);
        const uint8_t* data = vector.m_Data.data();
        const size_t size = vector.m_Data.size();
        // Computed in double and rounded to float once at the end. The check against the engine's
        // read compares positions exactly, so a change of precision or order here can make it
        // fail.
        for (uint32_t i = 0; i < vector.m_NumItems; ++i)
            out[i] = float(scale * double(PlainBits(data, size, bits, i)) + start);
    }
    // Integers carry no range or start, so the unpacked bits are the values themselves. The output
    // must have room for m_NumItems entries.
    static void PlainUnpack(const PackedIntVector& vector, uint32_t* out)
    {
        const uint8_t* data = vector.m_Data.data();
        const size_t size = vector.m_Data.size();
        for (uint32_t i = 0; i < vector.m_NumItems; ++i)
            out[i] = PlainBits(data, size, vector.m_BitSize, i);
    }
    // z of a unit vector from x and y, negative for a zero sign.
    static void PlainComplete(float* v, uint32_t sign)
    {
        // For x = 0.6 and y = 0 this is 0.64, so z becomes 0.8, or -0.8 for a zero sign. Packing
        // can push x and y slightly outside the unit circle, which makes the value negative and
        // the square root unusable.
        const float zz = 1.0f - v[0] * v[0] - v[1] * v[1];
        float z = 0.0f;
        if (zz >= 0.0f)
            z = std::sqrt(zz);
        else
        {
            // Brings the pair back onto the unit circle and leaves z at zero. The length is above
            // 1 in this branch, so the divisions cannot be by zero.
            const float length = std::sqrt(v[0] * v[0] + v[1] * v[1]);
            v[0] /= length;
            v[1] /= length;
        }
        v[2] = sign != 0 ? z : -z;
    }
    void PlainDecode()
    {
        // Accounts for the cost of taking in the stored bytes. The unpacking below reads from the
        // record and not from this copy.
        stored.assign(compressed.begin(), compressed.end());
        // Positions are packed as single floats, three to a vertex.
        const uint32_t n = record.m_Vertices.m_NumItems / 3;
        decodedPositions.resize(size_t(n) * 3);
        PlainUnpack(record.m_Vertices, decodedPositions.data());
        decodedUVs.resize(record.m_UV.m_NumItems);
        PlainUnpack(record.m_UV, decodedUVs.data());
        // Scratch shared by normals and tangents. Both use two floats per vertex, but normals need
        // one sign and tangents two, hence the larger size for the signs. The normals must be
        // completed before the tangents are unpacked over them.
        pairs.resize(size_t(n) * 2);
        signs.resize(size_t(n) * 2);
        decodedNormals.resize(size_t(n) * 3);
        PlainUnpack(record.m_Normals, pairs.data());
        PlainUnpack(record.m_NormalSigns, signs.data());
        for (uint32_t v = 0; v < n; ++v)
        {
            float* normal = &decodedNormals[size_t(v) * 3];
            normal[0] = pairs[2 * v];
            normal[1] = pairs[2 * v + 1];
            PlainComplete(normal, signs[v]);
        }
        decodedTangents.resize(size_t(n) * 4);
        PlainUnpack(record.m_Tangents, pairs.data());
        PlainUnpack(record.m_TangentSigns, signs.data());
        for (uint32_t v = 0; v < n; ++v)
        {
            float* tangent = &decodedTangents[size_t(v) * 4];
            tangent[0] = pairs[2 * v];
            tangent[1] = pairs[2 * v + 1];
            // Tangent signs come in twos: the first belongs to z, the second gives w as 1 or -1.
            // Vertex 5 reads signs 10 and 11.
            PlainComplete(tangent, signs[2 * v]);
            tangent[3] = signs[2 * v + 1] != 0 ? 1.0f : -1.0f;
        }
        colorFloats.resize(record.m_FloatColors.m_NumItems);
        PlainUnpack(record.m_FloatColors, colorFloats.data());
        decodedColors.resize(colorFloats.size());
        // The clamp keeps a value that unpacks slightly outside 0 to 1 from overflowing the byte
        // cast.
        for (size_t c = 0; c < colorFloats.size(); ++c)
            decodedColors[c] = uint8_t(std::clamp(colorFloats[c], 0.0f, 1.0f) * 255.0f + 0.5f);
        indexValues.resize(record.m_Triangles.m_NumItems);
        PlainUnpack(record.m_Triangles, indexValues.data());
        decodedIndices.resize(indexValues.size());
        bool valid = true;
        for (size_t i = 0; i < indexValues.size(); ++i)
        {
            // Collects the result without leaving the loop, so all indices are converted whatever
            // the check finds. Nothing branches on the outcome later.
            valid = valid && indexValues[i] < n;
            decodedIndices[i] = uint16_t(indexValues[i]);
        }
        // Without a visible use, the compiler could remove the range check and the work behind it.
        benchmark::DoNotOptimize(valid);
        benchmark::DoNotOptimize(decodedPositions.data());
        benchmark::DoNotOptimize(decodedColors.data());
        benchmark::DoNotOptimize(decodedIndices.data());
    }
    // Filled once in the constructor; PlainDecode just reads it.
    CompressedMesh record;
    // Outputs and scratch are members so that their storage survives between calls. After the
    // first PlainDecode the sizes repeat and the resizes allocate nothing.
    std::vector<uint8_t> stored;
    std::vector<float> decodedPositions, decodedUVs, decodedNormals, decodedTangents, pairs, colorFloats;
    std::vector<uint32_t> signs, indexValues;
    std::vector<uint8_t> decodedColors;
    std::vector<uint16_t> decodedIndices;
    // Writes normals into the source and leaves its positions alone, so repeated passes do the
    // same work.
    void Recalculate() { source->RecalculateNormals(); }
    // The same face normals summed per vertex and normalised, over plain arrays.
    void PlainNormals()
    {
        // The sums below add to what is there, so the previous pass's normals must be cleared
        // first.
        std::fill(normals.begin(), normals.end(), Vector3f(0, 0, 0));
        for (size_t t = 0; t + 2 < triangles.size(); t += 3)
        {
            const int32_t a = triangles[t], b = triangles[t + 1], c = triangles[t + 2];
            // Left at its full length, which is twice the triangle's area, so larger faces weigh
            // more in the sum at a shared vertex.
            const Vector3f face = Cross(positions[b] - positions[a], positions[c] - positions[a]);
            normals[a] += face;
            normals[b] += face;
            normals[c] += face;
        }
        for (Vector3f& normal : normals)
        {
            const float squared = Dot(normal, normal);
            // A vertex with no face, or whose faces cancel out, keeps a zero normal instead of
            // being divided by zero.
            if (squared != 0.0f)
                normal *= 1.0f / std::sqrt(squared);
        }
        benchmark::ClobberMemory();
    }
};

static void BM_ReadMeshCompressedLevel1(benchmark::State& state)
{
    StoredMeshFixture fixture;
    for (auto _ : state)
        fixture.ReadCompressed();
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.positions.size()));
    // Both decode the same positions and indices.
    fixture.ReadCompressed();
    // One more read and one decode after the timed loop leave both results ready to compare,
    // outside the measurement.
    fixture.PlainDecode();
    std::vector<Vector3f> read(fixture.target->GetVertexCount());
    fixture.target->GetVertices(read.data());
    const uint16_t* indices = fixture.target->GetSubMeshIndexData(0);
    // The size and null tests come first, so std::equal has an index pointer to read from. It
    // compares as many indices as the decode produced.
    bool same = read.size() * 3 == fixture.decodedPositions.size() && indices != nullptr &&
                std::equal(fixture.decodedIndices.begin(), fixture.decodedIndices.end(), indices);
    for (size_t v = 0; same && v < read.size(); ++v)
        same = read[v].x == fixture.decodedPositions[3 * v] && read[v].y == fixture.decodedPositions[3 * v + 1] &&
               read[v].z == fixture.decodedPositions[3 * v + 2];
    if (!same)
    {
        // Marks the benchmark as failed and leaves before the speedup is reported, because a ratio
        // between two different results would mean nothing.
        state.SkipWithError("the plain decode gives other positions or indices");
        return;
    }
    ReportSpeedup(state, [&] { fixture.ReadCompressed(); }, [&] { fixture.PlainDecode(); }, 20);
}
BENCHMARK(BM_ReadMeshCompressedLevel1);

// Shows what reading the same mesh costs without unpacking, for comparison with the level 1 rate.
static void BM_ReadMeshPlain(benchmark::State& state)
{
    StoredMeshFixture fixture;
    for (auto _ : state)
        fixture.ReadPlain();
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.positions.size()));
}
BENCHMARK(BM_ReadMeshPlain);

static void BM_RecalculateNormals(benchmark::State& state)
{
    StoredMeshFixture fixture;
    for (auto _ : state)
        fixture.Recalculate();
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.positions.size()));
    // The engine works on the source mesh and the loop on the fixture's own arrays, which hold the
    // positions and triangles that the source was filled from.
    ReportSpeedup(state, [&] { fixture.Recalculate(); }, [&] { fixture.PlainNormals(); }, 20);
}
BENCHMARK(BM_RecalculateNormals);

static void BM_PlainLoopNormals(benchmark::State& state)
{
    StoredMeshFixture fixture;
    for (auto _ : state)
        fixture.PlainNormals();
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.positions.size()));
}
BENCHMARK(BM_PlainLoopNormals);

struct CombineFixture
{
    // 100 × 500 makes 50,000 vertices, so the offset indices of the last piece still fit the
    // uint16_t of plainIndices.
    static constexpr uint32_t kPieces = 100;
    static constexpr uint32_t kPieceVertices = 500;
    GfxDevice& device = BenchDevice();
    Mesh* source = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    Mesh* target = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    std::vector<Vector3f> positions;
    std::vector<Vector3f> normals;
    std::vector<MeshCombineInstance> instances;
    std::vector<int32_t> triangles;
    std::vector<Vector3f> plainPositions;
    std::vector<Vector3f> plainNormals;
    std::vector<uint16_t> plainIndices;
    AABB plainBounds;
    AABB plainSubMeshBounds;
    uint32_t plainFirstVertex = 0;
    uint32_t plainVertexCount = 0;
    CombineFixture()
    {
        for (uint32_t v = 0; v < kPieceVertices; ++v)
        {
            // A flat sheet of 25 columns and 20 rows; vertex 499 sits at (24, 19).
            positions.emplace_back(float(v % 25), float(v / 25), 0.0f);
            normals.emplace_back(0.0f, 0.0f, 1.0f);
        }
        source->SetVertices(positions.data(), kPieceVertices);
        source->SetNormals(normals.data(), kPieceVertices);
        // The last triple starts at 495, as 498 + 2 is no longer below 500. That makes 166
        // triangles, 498 indices, and leaves vertices 498 and 499 unreferenced, which is why the
        // vertex count and the sub-mesh's vertex range differ.
        for (uint32_t t = 0; t + 2 < kPieceVertices; t += 3)
            triangles.insert(triangles.end(), {int32_t(t), int32_t(t + 1), int32_t(t + 2)});
        source->SetTrianglesChecked(triangles.data(), uint32_t(triangles.size()), 0, kPrimitiveTriangles, true);
        for (uint32_t i = 0; i < kPieces; ++i)
        {
            MeshCombineInstance instance;
            // All pieces point at the one source mesh and differ in their matrix alone, so the
            // source has to live as long as they are combined.
            instance.mesh = source;
            instance.transform.SetTranslate(Vector3f(float(i), 0.0f, 2.0f));
            instances.push_back(instance);
        }
        // 50,000 vertices and 49,800 indices, sized once because PlainLoop writes by index.
        plainPositions.resize(size_t(kPieces) * kPieceVertices);
        plainNormals.resize(plainPositions.size());
        plainIndices.resize(size_t(kPieces) * triangles.size());
    }
    ~CombineFixture()
    {
        DestroySingleObject(source);
        DestroySingleObject(target);
    }
    // Overwrites the same target on each call. The check afterwards expects a single sub-mesh
    // holding all the pieces' indices.
    void Combine() { Mesh::CombineMeshes(instances.data(), kPieces, *target, true, true); }
    void PlainLoop()
    {
        for (uint32_t i = 0; i < kPieces; ++i)
            for (uint32_t v = 0; v < kPieceVertices; ++v)
            {
                // Positions take the translation, while the normals on the next line go through
                // the vector form, which leaves it out.
                plainPositions[i * kPieceVertices + v] = instances[i].transform.MultiplyPoint3(positions[v]);
                plainNormals[i * kPieceVertices + v] = instances[i].transform.MultiplyVector3(normals[v]);
            }
        // Runs on across the pieces, so their indices follow each other without gaps.
        size_t written = 0;
        for (uint32_t i = 0; i < kPieces; ++i)
        {
            // A negative determinant means the matrix mirrors, which flips the winding. Reading
            // the list from its end turns 0, 1, 2 into 2, 1, 0 and flips it back.
            const bool mirrored = Matrix3x3f(instances[i].transform).GetDeterminant() < 0.0f;
            const size_t total = triangles.size();
            // Adds the number of vertices before this piece: index 7 of piece 2 becomes 1007.
            for (size_t k = 0; k < total; ++k)
                plainIndices[written++] = uint16_t(uint32_t(triangles[mirrored ? total - 1 - k : k]) + i * kPieceVertices);
        }
        // Starts from a real vertex and not from zero; all vertices lie at z = 2, so a zero start
        // would stretch the box to the origin.
        Vector3f lo = plainPositions[0], hi = lo;
        for (const Vector3f& p : plainPositions)
        {
            lo = Vector3f(std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z));
            hi = Vector3f(std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z));
        }
        // Stored as centre and half size: x runs from 0 to 123, giving 61.5 for both.
        plainBounds = AABB((lo + hi) * 0.5f, (hi - lo) * 0.5f);
        const auto range = std::minmax_element(plainIndices.begin(), plainIndices.end());
        plainFirstVertex = *range.first;
        // Counts both ends of the range: the indices go from 0 to 99 * 500 + 497 = 49,997, so the
        // count is 49,998.
        plainVertexCount = uint32_t(*range.second) - *range.first + 1;
        // Walks the indices and not the vertices, so unreferenced vertices do not widen the box.
        // The list must not be empty, since its first entry seeds both corners.
        Vector3f subLo = plainPositions[plainIndices[0]], subHi = subLo;
        for (const uint16_t index : plainIndices)
        {
            const Vector3f& p = plainPositions[index];
            subLo = Vector3f(std::min(subLo.x, p.x), std::min(subLo.y, p.y), std::min(subLo.z, p.z));
            subHi = Vector3f(std::max(subHi.x, p.x), std::max(subHi.y, p.y), std::max(subHi.z, p.z));
        }
        plainSubMeshBounds = AABB((subLo + subHi) * 0.5f, (subHi - subLo) * 0.5f);
        benchmark::DoNotOptimize(plainPositions.data());
        benchmark::DoNotOptimize(plainNormals.data());
        benchmark::DoNotOptimize(plainIndices.data());
        benchmark::DoNotOptimize(plainBounds);
    }
};

static void BM_CombineMeshes100x500(benchmark::State& state)
{
    CombineFixture fixture;
    for (auto _ : state)
        fixture.Combine();
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.plainPositions.size()));
    // Both give the same indices and bounds.
    fixture.Combine();
    fixture.PlainLoop();
    // These references and the index pointer look into the target's current contents, so they are
    // used before the speedup runs combine into it again.
    const SubMesh& combined = fixture.target->GetSubMesh(0);
    const uint16_t* indices = fixture.target->GetSubMeshIndexData(0);
    const AABB& bounds = fixture.target->GetLocalAABB();
    // The counts are compared before std::equal, which keeps it from reading past the combined
    // indices.
    if (combined.indexCount != fixture.plainIndices.size() || indices == nullptr ||
        !std::equal(fixture.plainIndices.begin(), fixture.plainIndices.end(), indices) ||
        !(bounds.m_Center == fixture.plainBounds.m_Center) || !(bounds.m_Extent == fixture.plainBounds.m_Extent) ||
        combined.firstVertex != fixture.plainFirstVertex || combined.vertexCount != fixture.plainVertexCount ||
        !(combined.localAABB.m_Center == fixture.plainSubMeshBounds.m_Center) ||
        !(combined.localAABB.m_Extent == fixture.plainSubMeshBounds.m_Extent))
    {
        state.SkipWithError("the plain combine gives other indices or bounds");
        return;
    }
    ReportSpeedup(state, [&] { fixture.Combine(); }, [&] { fixture.PlainLoop(); }, 50);
}
BENCHMARK(BM_CombineMeshes100x500);

// Times the loop alone on the same pieces; building the fixture and its meshes stays outside the
// loop.
static void BM_PlainLoopCombine100x500(benchmark::State& state)
{
    CombineFixture fixture;
    for (auto _ : state)
        fixture.PlainLoop();
    state.SetItemsProcessed(state.iterations() * int64_t(fixture.plainPositions.size()));
}
BENCHMARK(BM_PlainLoopCombine100x500);
}
