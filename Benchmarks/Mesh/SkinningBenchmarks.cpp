// CPU skinning of a 2,000-vertex mesh with 1, 2 and 4 bones per vertex, positions alone, with
// normals, and with normals and tangents, plain and after one active blend-shape channel: the
// deformation (vector kernels) against the generic loop doing the same work in the same run.
// Items are vertices; the "speedup" counter is generic time / deformation time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Mesh/SkinningKernels.h"

namespace
{
// Every fixture has this many vertices, so one pass counts as 2,000 items whatever the stride or
// bone count.
constexpr int32_t kSkinVertexCount = 2000;
constexpr int32_t kSkinBoneCount = 30;

// Owns all the input and output of one benchmark case. The constructor builds everything once, and
// Deform() and Generic() can then run in turn because both read the same source and write the same
// destination. The info structure holds raw pointers into the vectors here, so none of them may be
// resized after the constructor, and the fixture must not be copied.
struct SkinningFixture
{
    SkinningFixture(int32_t bonesPerVertex, SkinAttributes attributes, bool blendShapes)
        : attributes(attributes)
    {
        // A fixed seed gives each case the same sequence of values in every run, so timings are
        // compared over equal data.
        std::mt19937 random(7);
        std::uniform_real_distribution<float> value(-1.0f, 1.0f);
        std::uniform_int_distribution<int32_t> bone(0, kSkinBoneCount - 1);
        // Bytes per vertex: three floats of position make 12, three of normal bring it to 24, and
        // four of tangent to 40. The offsets 12 and 24 used further down follow from this packing.
        stride = attributes == kSkinPositions ? 12 : attributes == kSkinPositionsNormals ? 24 : 40;
        source.resize(size_t(kSkinVertexCount * stride));
        // The buffer is counted in bytes but filled a float at a time. With tangents it is 2,000 *
        // 40 = 80,000 bytes, or 20,000 floats. The normals are plain random values and not of unit
        // length.
        for (size_t i = 0; i < source.size(); i += 4)
        {
            const float f = value(random);
            std::memcpy(&source[i], &f, 4);
        }
        destination.resize(source.size());
        blended.resize(source.size());
        for (int32_t b = 0; b < kSkinBoneCount; ++b)
        {
            Matrix4x4f m;
            for (int32_t i = 0; i < 12; ++i)
                m[i] = value(random);
            bones.push_back(m);
        }
        for (int32_t v = 0; v < kSkinVertexCount; ++v)
        {
            // The four weights add up to 1. The bone indices are drawn independently, so one
            // vertex may name the same bone twice.
            BoneInfluence influence{{0.4f, 0.3f, 0.2f, 0.1f}, {bone(random), bone(random), bone(random), bone(random)}};
            four.push_back(influence);
            // The first two bones of the same influence are kept, and their weights divided by
            // their sum so that they add up to 1 again: 0.4 / 0.7 is about 0.571 and 0.3 / 0.7
            // about 0.429.
            two.push_back(BoneInfluence2{{0.4f / 0.7f, 0.3f / 0.7f}, {influence.boneIndex[0], influence.boneIndex[1]}});
            one.push_back(influence.boneIndex[0]);
        }
        if (blendShapes)
        {
            // A face-like shape: a quarter of the vertices move.
            for (int32_t v = 0; v < kSkinVertexCount; v += 4)
            {
                // One delta for each fourth vertex makes 500 in all, with indices 0, 4, 8 and so
                // on up to 1,996.
                BlendShapeVertex delta;
                delta.vertex = Vector3f(0.1f, 0, 0);
                delta.normal = Vector3f(0, 0.1f, 0);
                delta.index = uint32_t(v);
                shapes.vertices.push_back(delta);
            }
            // Added after the deltas because it records how many there are.
            shapes.shapes.push_back(MeshBlendShape{0, uint32_t(shapes.vertices.size()), true, false});
            MeshBlendShapeChannel channel;
            channel.frameCount = 1;
            shapes.channels.push_back(channel);
            shapes.fullWeights.push_back(100.0f);
        }
        // The counts given here decide the room for matrices and blend weights, so this comes
        // before the copy into skinMatrices and the write to blendWeights[0].
        info = AllocateSkinMeshInfo(kSkinBoneCount, blendShapes ? 1 : 0, false);
        std::memcpy(info->skinMatrices, bones.data(), bones.size() * sizeof(Matrix4x4f));
        info->bonesPerVertex = bonesPerVertex;
        // The three lists have different element types, hence the casts to one pointer type. The
        // list must agree with bonesPerVertex, since the pointer itself no longer tells how to
        // read it; a count other than 4 or 2 gets the list of single indices.
        info->skinData = bonesPerVertex == 4 ? static_cast<const void*>(four.data())
                         : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                               : static_cast<const void*>(one.data());
        info->boneCount = kSkinBoneCount;
        info->source = source.data();
        info->destination = destination.data();
        info->sourceStride = info->destinationStride = stride;
        // Both offsets are set even when the vertices are shorter; hasNormals and hasTangents say
        // whether there is anything at them.
        info->normalOffset = 12;
        info->tangentOffset = 24;
        info->hasNormals = attributes != kSkinPositions;
        info->hasTangents = attributes == kSkinPositionsNormalsTangents;
        info->vertexCount = kSkinVertexCount;
        if (blendShapes)
        {
            // A weight of 60 against the full weight of 100 keeps the channel active without
            // reaching its only frame.
            info->blendWeights[0] = 60.0f;
            info->blendWeightCount = 1;
            info->blendShapes = &shapes;
        }
    }
    ~SkinningFixture() { FreeSkinMeshInfo(info); }

    void Deform() { DeformSkinnedMesh(*info); }
    // The same work on the generic loop: the blend shapes into a copy, then skinning.
    void Generic()
    {
        // The blended copy replaces the source only when a weight is set. The source itself is
        // left alone, so deltas do not pile up from one call to the next.
        const uint8_t* from = source.data();
        if (info->blendWeightCount != 0)
        {
            ApplyBlendShapes(*info, blended.data());
            from = blended.data();
        }
        // Strides, offsets, matrices and bone data match those in info, so both paths do the same
        // job.
        SkinVerticesGeneric(SkinKernelParams{from, destination.data(), stride, stride, 12, 24, kSkinVertexCount,
                                             info->skinMatrices, info->skinData, info->bonesPerVertex},
                            attributes);
    }

    SkinAttributes attributes;
    int32_t stride = 0;
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;
    std::vector<uint8_t> blended;
    std::vector<Matrix4x4f> bones;
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;
    BlendShapeData shapes;
    // Owned by the fixture and released in its destructor.
    SkinMeshInfo* info = nullptr;
};

// Arguments: bones per vertex, attributes (0 positions, 1 + normals, 2 + tangents), blend shapes.
void BM_SkinVertices(benchmark::State& state)
{
    SkinningFixture fixture(int32_t(state.range(0)), SkinAttributes(state.range(1)), state.range(2) != 0);
    for (auto _ : state)
    {
        fixture.Deform();
        benchmark::DoNotOptimize(fixture.destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertexCount);
    ReportSpeedup(state, [&] { fixture.Deform(); }, [&] { fixture.Generic(); }, 400);
}
// The product of the three lists gives 3 * 3 * 2 = 18 cases.
BENCHMARK(BM_SkinVertices)->ArgsProduct({{1, 2, 4}, {0, 1, 2}, {0, 1}})->ArgNames({"bones", "attributes", "shapes"});

// Times the generic loop as a benchmark of its own, with the same cases, so its absolute figures
// can be read beside those of BM_SkinVertices.
void BM_SkinVerticesGenericLoop(benchmark::State& state)
{
    SkinningFixture fixture(int32_t(state.range(0)), SkinAttributes(state.range(1)), state.range(2) != 0);
    for (auto _ : state)
    {
        fixture.Generic();
        benchmark::DoNotOptimize(fixture.destination.data());
    }
    state.SetItemsProcessed(state.iterations() * kSkinVertexCount);
}
BENCHMARK(BM_SkinVerticesGenericLoop)->ArgsProduct({{1, 2, 4}, {0, 1, 2}, {0, 1}})->ArgNames({"bones", "attributes", "shapes"});
} // namespace
