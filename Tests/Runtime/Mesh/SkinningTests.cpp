// CPU skinning and blend shapes: every vector kernel against the generic loop bit for bit on
// random data, the generic loop against a hand-computed table, the mesh's two- and one-bone
// forms, the blend-shape bracketing (below, between and beyond the full weights, equal full
// weights), the plain copy without bones or active weights, and MakeUnique.
#include <gtest/gtest.h>

#include <cstring>
#include <random>
#include <vector>

#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Mesh/BlendShapeData.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Mesh/SharedMeshData.h"
#include "Runtime/Mesh/SkinMeshInfo.h"
#include "Runtime/Mesh/SkinningKernels.h"
#include "Tests/Runtime/GfxDevice/Support/RecordingGfxDevice.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"

namespace
{
using meshtest::ScopedMesh;

// Writes only the last column and leaves the other elements as the default constructor sets them,
// so the result is a pure translation only because that constructor yields the identity. Elements
// 12 to 14 hold the offset, which means the matrix is stored column by column.
Matrix4x4f Translation(float x, float y, float z)
{
    Matrix4x4f m;
    m[12] = x;
    m[13] = y;
    m[14] = z;
    return m;
}

// The diagonal sits at elements 0, 5 and 10. As in Translation, everything else comes from the
// default identity.
Matrix4x4f Scaling(float x, float y, float z)
{
    Matrix4x4f m;
    m[0] = x;
    m[5] = y;
    m[10] = z;
    return m;
}

// Vertices of the attribute set: positions, then normals, then tangents, four floats read each.
struct KernelData
{
    // Bytes from one vertex to the next, used for source and destination alike. The two offsets
    // below count from the start of a vertex.
    int32_t stride;
    int32_t normalOffset;
    int32_t tangentOffset;
    std::vector<uint8_t> source;
    std::vector<uint8_t> destination;
    std::vector<Matrix4x4f> bones;
    std::vector<BoneInfluence> four;
    std::vector<BoneInfluence2> two;
    std::vector<int32_t> one;

    // Bundles raw pointers into the vectors of this object, so the object must outlive the kernel
    // call and its vectors must not grow in between. A copied KernelData has vectors of its own,
    // and its Params point at those.
    SkinKernelParams Params(int32_t bonesPerVertex, int32_t vertexCount)
    {
        // The element type behind the untyped pointer has to match bonesPerVertex: four weights
        // with indices, two weights with indices, or a bare index. Any count other than 4 or 2
        // selects the bare indices.
        const void* skin = bonesPerVertex == 4 ? static_cast<const void*>(four.data())
                           : bonesPerVertex == 2 ? static_cast<const void*>(two.data())
                                                 : static_cast<const void*>(one.data());
        return SkinKernelParams{source.data(), destination.data(), stride, stride, normalOffset, tangentOffset,
                                vertexCount, bones.data(), skin, bonesPerVertex};
    }
};

int32_t StrideOf(SkinAttributes attributes)
{
    // Positions take 3 floats (12 bytes), normals 3 more (24) and tangents 4 more (40). A value
    // other than the first two sets gets the full 40.
    return attributes == kSkinPositions ? 12 : attributes == kSkinPositionsNormals ? 24 : 40;
}

// The seed fixes every value, so a failing combination can be repeated exactly. Source, bones and
// influences all come from one generator in a fixed order; moving a draw changes everything after
// it.
KernelData RandomData(SkinAttributes attributes, int32_t vertexCount, uint32_t seed)
{
    std::mt19937 random(seed);
    std::uniform_real_distribution<float> value(-4.0f, 4.0f);
    std::uniform_real_distribution<float> weight(0.0f, 1.0f);
    KernelData data;
    data.stride = StrideOf(attributes);
    // Both offsets are filled for every attribute set. With positions alone the stride is 12, so
    // offset 12 would already be the next vertex; the attributes passed to the kernel decide which
    // offsets count.
    data.normalOffset = 12;
    data.tangentOffset = 24;
    data.source.resize(size_t(vertexCount * data.stride));
    // The buffer is bytes, so each float goes in by memcpy. All strides are multiples of 4, and
    // the last step therefore ends exactly at the buffer's end.
    for (size_t i = 0; i < data.source.size(); i += 4)
    {
        const float f = value(random);
        std::memcpy(&data.source[i], &f, 4);
    }
    // Both kernels start from the same 0xCD bytes, so a byte that one of them leaves alone and the
    // other changes shows up in the comparison.
    data.destination.assign(data.source.size(), 0xCD);
    const int32_t boneCount = 7;
    for (int32_t b = 0; b < boneCount; ++b)
    {
        // All sixteen elements are random, including the row an affine matrix would keep at 0, 0,
        // 0, 1. The comparison needs equal arithmetic, not a sensible transform.
        Matrix4x4f m;
        for (int32_t i = 0; i < 16; ++i)
            m[i] = value(random);
        data.bones.push_back(m);
    }
    // Both ends of the range are included, hence boneCount - 1: indices run from 0 to 6 and stay
    // inside the seven matrices.
    std::uniform_int_distribution<int32_t> bone(0, boneCount - 1);
    for (int32_t v = 0; v < vertexCount; ++v)
    {
        BoneInfluence influence;
        for (int32_t k = 0; k < 4; ++k)
        {
            // The weights are not normalised and may add up to almost 4. A kernel that normalised
            // on its own would no longer match the generic loop.
            influence.weight[k] = weight(random);
            influence.boneIndex[k] = bone(random);
        }
        data.four.push_back(influence);
        // The shorter forms are plain prefixes of the four-bone influence. Unlike the mesh's own
        // two-bone form, the pair is not rescaled to add up to 1.
        data.two.push_back(BoneInfluence2{{influence.weight[0], influence.weight[1]}, {influence.boneIndex[0], influence.boneIndex[1]}});
        data.one.push_back(influence.boneIndex[0]);
    }
    return data;
}

TEST(SkinningKernels, EveryVectorKernelEqualsTheGenericLoopBitForBit)
{
    // Nine pairs of bone count and attribute set, each with 1, 2 and 37 vertices. The small counts
    // exercise the ends of a loop on their own, and 37 leaves a remainder for any even group size.
    for (int32_t bones : {1, 2, 4})
        for (SkinAttributes attributes : {kSkinPositions, kSkinPositionsNormals, kSkinPositionsNormalsTangents})
            for (int32_t vertexCount : {1, 2, 37})
            {
                KernelData generic = RandomData(attributes, vertexCount, uint32_t(bones * 100 + attributes * 10 + vertexCount));
                // Copied before either kernel runs, so both see identical input and identical
                // destination bytes.
                KernelData vector = generic;
                SkinVerticesGeneric(generic.Params(bones, vertexCount), attributes);
                // A false result ends the test, so every one of the nine pairs must have a vector
                // kernel wherever this runs.
                ASSERT_TRUE(SkinVerticesVectorised(vector.Params(bones, vertexCount), attributes));
                // Comparing bytes rather than floats is stricter: 0 and -0 count as different,
                // while equal NaN patterns count as the same.
                EXPECT_EQ(0, std::memcmp(generic.destination.data(), vector.destination.data(), generic.destination.size()))
                    << bones << " bones, attributes " << attributes << ", " << vertexCount << " vertices";
            }
}

// One vertex of position, normal and tangent (40 bytes) through 1, 2 or 4 bones, worked by hand.
TEST(SkinningKernels, TheGenericLoopMatchesTheReferenceTable)
{
    struct Case
    {
        const char* name;
        int32_t bones;
        std::vector<Matrix4x4f> matrices;
        BoneInfluence influence;
        // Laid out like the vertex: position in floats 0 to 2, normal in 3 to 5, tangent in 6 to 8
        // and the tangent's w in 9.
        float expected[10];
    };
    // Position (1, 1, 1), normal (0, 1, 0) and tangent (1, 0, 0) with w -1. No case changes w,
    // since the bones act on the tangent's direction only.
    const float source[10] = {1, 1, 1, 0, 1, 0, 1, 0, 0, -1};
    // Two bones at 0.5 average the identity and a shift by 2, so x becomes 1 + 0.5 * 2 = 2. Four
    // bones at 0.25 average the scales 1 to 4 to 2.5, and the normal keeps that length. With one
    // bone the weight is not read: at weight 0 a scale of 2 still doubles the position.
    const Case cases[] = {
        {"one bone moves positions only", 1, {Translation(1, 2, 3)}, BoneInfluence{{0.2f, 0, 0, 0}, {0, 0, 0, 0}},
         {2, 3, 4, 0, 1, 0, 1, 0, 0, -1}},
        {"one bone ignores its weight", 1, {Scaling(2, 2, 2)}, BoneInfluence{{0.0f, 0, 0, 0}, {0, 0, 0, 0}},
         {2, 2, 2, 0, 2, 0, 2, 0, 0, -1}},
        {"two bones blend their matrices", 2, {Matrix4x4f::identity, Translation(2, 0, 0)}, BoneInfluence{{0.5f, 0.5f, 0, 0}, {0, 1, 0, 0}},
         {2, 1, 1, 0, 1, 0, 1, 0, 0, -1}},
        {"four bones, normals not renormalised", 4, {Scaling(1, 1, 1), Scaling(2, 2, 2), Scaling(3, 3, 3), Scaling(4, 4, 4)},
         BoneInfluence{{0.25f, 0.25f, 0.25f, 0.25f}, {0, 1, 2, 3}}, {2.5f, 2.5f, 2.5f, 0, 2.5f, 0, 2.5f, 0, 0, -1}},
    };
    for (const Case& c : cases)
    {
        KernelData data;
        data.stride = 40;
        data.normalOffset = 12;
        data.tangentOffset = 24;
        data.source.resize(40);
        std::memcpy(data.source.data(), source, 40);
        data.destination.assign(40, 0);
        data.bones = c.matrices;
        // All three influence forms are filled from the one four-bone entry, and Params then picks
        // the one that fits the case's bone count.
        data.four = {c.influence};
        data.two = {BoneInfluence2{{c.influence.weight[0], c.influence.weight[1]}, {c.influence.boneIndex[0], c.influence.boneIndex[1]}}};
        data.one = {c.influence.boneIndex[0]};
        SkinVerticesGeneric(data.Params(c.bones, 1), kSkinPositionsNormalsTangents);
        float result[10];
        std::memcpy(result, data.destination.data(), 40);
        // Exact comparison works because the inputs that affect the results are sums and products
        // of small binary fractions, which floats hold without rounding.
        for (int32_t i = 0; i < 10; ++i)
            EXPECT_EQ(c.expected[i], result[i]) << c.name << " float " << i;
    }
}

TEST(SkinningKernels, TheMeshRenormalisesTwoBoneWeightsAndKeepsTheFirstIndexForOne)
{
    ScopedMesh mesh;
    const Vector3f positions[2] = {{0, 0, 0}, {1, 0, 0}};
    // The positions come first because they give the mesh its two vertices; the bone weights that
    // follow are one entry per vertex.
    mesh->SetVertices(positions, 2);
    // In the first entry the third weight, 0.4, is the largest. The shorter forms still take the
    // leading entries, so influences are cut off in stored order and not sorted by weight.
    const BoneInfluence influences[2] = {BoneInfluence{{0.3f, 0.3f, 0.4f, 0}, {1, 2, 0, 0}}, BoneInfluence{{0.6f, 0.2f, 0.2f, 0}, {2, 0, 1, 0}}};
    ASSERT_TRUE(mesh->SetBoneWeights(influences, 2));
    // The result is untyped, so the cast has to match the argument: 2 gives weight and index
    // pairs, 1 gives bare int32_t indices.
    const auto* two = static_cast<const BoneInfluence2*>(mesh->GetBoneWeights(2));
    ASSERT_NE(nullptr, two);
    // The two kept weights are divided by their sum. The first vertex gives 0.3 / 0.6 = 0.5 twice,
    // the second 0.6 / 0.8 = 0.75 and 0.2 / 0.8 = 0.25.
    EXPECT_FLOAT_EQ(0.5f, two[0].weight[0]);
    EXPECT_FLOAT_EQ(0.5f, two[0].weight[1]);
    EXPECT_FLOAT_EQ(0.75f, two[1].weight[0]);
    EXPECT_FLOAT_EQ(0.25f, two[1].weight[1]);
    EXPECT_EQ(2, two[1].boneIndex[0]);
    const auto* one = static_cast<const int32_t*>(mesh->GetBoneWeights(1));
    ASSERT_NE(nullptr, one);
    EXPECT_EQ(1, one[0]);
    EXPECT_EQ(2, one[1]);
}

// --- Blend shapes ---

// One vertex of position and normal; one channel whose shapes move x by their deltas.
struct BlendFixture
{
    // The two lists run in parallel, one entry per shape, and deltas must be at least as long as
    // fullWeights. Shape s owns exactly one record, number s in the shared vertex list.
    explicit BlendFixture(std::vector<float> fullWeights, std::vector<float> deltas)
    {
        // Position (0, 0, 0), normal (0, 1, 0) and two spare floats. The stride is only 24 bytes,
        // so a read of four floats from the normal at byte 12 still ends inside the array.
        const float vertex[8] = {0, 0, 0, 0, 1, 0, 0, 0};
        std::memcpy(source, vertex, sizeof(vertex));
        for (size_t s = 0; s < fullWeights.size(); ++s)
        {
            BlendShapeVertex delta;
            delta.vertex = Vector3f(deltas[s], 0, 0);
            // The normal's y receives the same delta as the position's x, so one expected number
            // serves for both channels.
            delta.normal = Vector3f(0, deltas[s], 0);
            delta.index = 0;
            shapes.vertices.push_back(delta);
            shapes.shapes.push_back(MeshBlendShape{uint32_t(s), 1, true, false});
            shapes.fullWeights.push_back(fullWeights[s]);
        }
        MeshBlendShapeChannel channel;
        // The channel spans all shapes from the first on. Their full weights are read as
        // consecutive entries and are listed in ascending order by the cases below.
        channel.frameIndex = 0;
        channel.frameCount = int32_t(fullWeights.size());
        shapes.channels.push_back(channel);
    }

    // x and normal y after the channel's weight.
    std::pair<float, float> Apply(float weight)
    {
        // Zero-initialised, so no bones and no tangents are set; only the blend-shape part of the
        // info is in play.
        SkinMeshInfo info{};
        info.source = reinterpret_cast<const uint8_t*>(source);
        info.sourceStride = info.destinationStride = 24;
        info.vertexCount = 1;
        info.hasNormals = true;
        info.normalOffset = 12;
        // Points at the parameter itself, which is enough because the info does not outlive this
        // call.
        info.blendWeights = &weight;
        info.blendWeightCount = 1;
        info.blendShapes = &shapes;
        float out[6] = {};
        // The output is passed as an argument while info.destination stays null. The caller
        // chooses where the blended vertices go, which lets them land somewhere other than the
        // final destination.
        ApplyBlendShapes(info, reinterpret_cast<uint8_t*>(out));
        return {out[0], out[4]};
    }

    float source[8];
    BlendShapeData shapes;
};

TEST(BlendShapes, AChannelBracketsItsWeightBetweenItsShapes)
{
    struct Case
    {
        const char* name;
        std::vector<float> fullWeights;
        float weight;
        float expectedX;
    };
    // Below the first full weight the share is weight / full weight: 25 / 50 = 0.5. Between two
    // shapes it is the position in the gap: for 30 between 20 and 40, (30 - 20) / 20 = 0.5, giving
    // 0.5 * 10 + 0.5 * 100 = 55 with the first shape left out.
    const Case cases[] = {
        {"below the first full weight: the first shape scaled", {50, 100}, 25, 0.5f},
        {"at the first full weight: the first shape whole", {50, 100}, 50, 1.0f},
        {"midway: half and half", {50, 100}, 75, 0.5f + 5.0f},
        {"above the last: the last in full", {50, 100}, 150, 10.0f},
        {"one shape past its full weight: at most whole", {100}, 200, 1.0f},
        {"at or below 1e-4: nothing", {50, 100}, 1e-4f, 0.0f},
        {"three shapes, between the second and third", {10, 20, 40}, 30, 5.0f + 50.0f},
        // Equal full weights would divide by zero and put NaN into the vertex.
        {"equal full weights at the weight: the upper shape in full", {50, 50}, 50, 10.0f},
    };
    for (const Case& c : cases)
    {
        // Deltas in powers of ten show which shapes took part and by how much: 5.5 is half of the
        // first plus half of the second. The list is cut to the number of shapes in the case.
        std::vector<float> deltas = {1.0f, 10.0f, 100.0f};
        deltas.resize(c.fullWeights.size());
        BlendFixture fixture(c.fullWeights, deltas);
        const std::pair<float, float> result = fixture.Apply(c.weight);
        EXPECT_FLOAT_EQ(c.expectedX, result.first) << c.name;
        // The source normal has y = 1, so the result is 1 plus the same movement and is not
        // brought back to unit length.
        EXPECT_FLOAT_EQ(1.0f + c.expectedX, result.second) << c.name << ": normals move with positions";
    }
}

TEST(BlendShapes, WithoutBonesOrActiveWeightsTheVerticesAreCopied)
{
    float source[6] = {1, 2, 3, 4, 5, 6};
    float destination[6] = {};
    // Zero bones and zero blend weights leave nothing to deform. Memory from AllocateSkinMeshInfo
    // goes back through FreeSkinMeshInfo, as at the end of this test.
    SkinMeshInfo* info = AllocateSkinMeshInfo(0, 0, false);
    ASSERT_NE(nullptr, info);
    EXPECT_EQ(0u, reinterpret_cast<uintptr_t>(info) % 64);
    info->source = reinterpret_cast<const uint8_t*>(source);
    info->destination = reinterpret_cast<uint8_t*>(destination);
    // Twelve bytes means positions only, so the six floats are two whole vertices.
    info->sourceStride = info->destinationStride = 12;
    info->vertexCount = 2;
    DeformSkinnedMesh(*info);
    EXPECT_EQ(0, std::memcmp(source, destination, sizeof(source)));
    FreeSkinMeshInfo(info);
}

TEST(BlendShapes, SkinningRunsOnTheBlendedCopy)
{
    BlendFixture fixture({100}, {1.0f});
    // Room for one matrix and one blend weight, which are then written through the info's own
    // skinMatrices and blendWeights.
    SkinMeshInfo* info = AllocateSkinMeshInfo(1, 1, false);
    ASSERT_NE(nullptr, info);
    info->skinMatrices[0] = Translation(0, 0, 5);
    const int32_t boneIndex = 0;
    info->boneCount = 1;
    info->bonesPerVertex = 1;
    // For one bone per vertex the skin data is a plain int32_t index. The info keeps only the
    // pointer, so the local has to live until the deform call is done.
    info->skinData = &boneIndex;
    info->blendWeights[0] = 100.0f;
    info->blendWeightCount = 1;
    info->blendShapes = &fixture.shapes;
    info->source = reinterpret_cast<const uint8_t*>(fixture.source);
    info->sourceStride = info->destinationStride = 24;
    info->vertexCount = 1;
    info->hasNormals = true;
    info->normalOffset = 12;
    float out[6] = {};
    info->destination = reinterpret_cast<uint8_t*>(out);
    DeformSkinnedMesh(*info);
    // The blend moves x from 0 to 1 and the normal's y from 1 to 2; the bone then adds 5 to z.
    // Skinning the source instead would leave x at 0. The translation does not touch the normal.
    EXPECT_EQ(1.0f, out[0]);
    EXPECT_EQ(5.0f, out[2]);
    EXPECT_EQ(2.0f, out[4]);
    FreeSkinMeshInfo(info);
}

TEST(SharedGfxBufferTest, MakeUniqueGivesAHeldBufferAFreshOne)
{
    RecordingGfxDevice device;
    // Remembered so that it can be put back at the end. The recording device is a local, and the
    // current device pointer would dangle if it were still installed when the test returns.
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(&device);
    SharedGfxBuffer* own = SharedGfxBuffer::CreateVertexBuffer();
    ASSERT_NE(nullptr, own);
    // With a single reference nobody else can see the buffer, so the same object comes back.
    EXPECT_EQ(own, SharedGfxBuffer::MakeUnique(own));
    // A render node of the last frame holds it.
    own->AddRef();
    SharedGfxBuffer* held = own;
    GfxBuffer* heldDevice = held->GetBuffer();
    // The caller's reference moves from the old buffer to the fresh one: the count of the old
    // falls from 2 to 1, and that last reference belongs to the other holder. After this call, own
    // must no longer be treated as the caller's buffer.
    SharedGfxBuffer* fresh = SharedGfxBuffer::MakeUnique(own);
    EXPECT_NE(held, fresh);
    EXPECT_NE(heldDevice, fresh->GetBuffer());
    EXPECT_EQ(1, held->GetRefCount());
    EXPECT_EQ(heldDevice, held->GetBuffer());
    // One release for each reference left, both before the previous device is put back.
    held->Release(kMemGeometry);
    fresh->Release(kMemGeometry);
    InstallGfxDevice(previous);
}
}

namespace
{
// Two vertices through one translating bone; the destination starts filled with 0xCD.
std::vector<float> DeformTwoVertices(std::vector<float> source, int32_t stride, bool hasTangents, bool copyUnskinned)
{
    std::vector<float> destination(source.size());
    // A channel that nobody writes keeps the 0xCD pattern and so fails the comparison with the
    // expected floats.
    std::memset(destination.data(), 0xCD, destination.size() * sizeof(float));
    SkinMeshInfo* info = AllocateSkinMeshInfo(1, 0, false);
    info->skinMatrices[0] = Translation(10, 0, 0);
    // Both vertices follow bone 0, which adds 10 to x. The info holds raw pointers to this array
    // and to both vectors, all of which live until the deform call returns.
    const int32_t indices[2] = {0, 0};
    info->boneCount = 1;
    info->bonesPerVertex = 1;
    info->skinData = indices;
    info->source = reinterpret_cast<const uint8_t*>(source.data());
    info->destination = reinterpret_cast<uint8_t*>(destination.data());
    info->sourceStride = info->destinationStride = stride;
    info->vertexCount = 2;
    info->hasTangents = hasTangents;
    // Set in both uses, though only the call with hasTangents describes a tangent there; in the
    // other one byte 12 is where the coordinates start.
    info->tangentOffset = 12;
    info->copyUnskinnedChannels = copyUnskinned;
    DeformSkinnedMesh(*info);
    FreeSkinMeshInfo(info);
    return destination;
}
}

TEST(SkinningKernels, ChannelsTheKernelsDoNotWriteAreCopied)
{
    // Positions and a coordinate set in one stream: the coordinates survive.
    const std::vector<float> withUVs = DeformTwoVertices({1, 2, 3, 0.25f, 0.5f, 4, 5, 6, 0.75f, 1}, 20, false, true);
    // The stride of 20 is three position floats and two coordinates. Only x changes, 1 to 11 and 4
    // to 14.
    EXPECT_EQ((std::vector<float>{11, 2, 3, 0.25f, 0.5f, 14, 5, 6, 0.75f, 1}), withUVs);
    // Tangents without normals: positions skinned on the generic loop, tangents copied as they are.
    const std::vector<float> tangents = DeformTwoVertices({1, 2, 3, 1, 0, 0, -1, 4, 5, 6, 0, 1, 0, 1}, 28, true, false);
    // The stride of 28 is three position floats and four tangent floats. The tangents arrive
    // although copyUnskinnedChannels is false here.
    EXPECT_EQ((std::vector<float>{11, 2, 3, 1, 0, 0, -1, 14, 5, 6, 0, 1, 0, 1}), tangents);
}
