// The mesh's stored form: a round trip in every reading kind, the type tree that describes the
// bytes exactly, the index bytes of the other byte order, and the repair of stored data that
// breaks the mesh's invariants.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"
#include "Tests/Runtime/Mesh/MeshTestSupport.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
using meshtest::ScopedMesh;
using meshtest::SetTriangles;

// The four points all differ, so a test that reads back one position, such as kPoints[1], can tell
// which vertex it received.
const Vector3f kPoints[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 2}};

// Gives the mesh a value in each part that ExpectSameMesh compares. The tests below depend on
// these exact numbers: they search the stored bytes for them and damage them at known offsets, so
// a change here must be carried into those tests.
void FillMesh(Mesh& mesh)
{
    mesh.SetName("Ramp");
    mesh.SetVertices(kPoints, 4);
    const ColorRGBA32 colors[4] = {{1, 2, 3, 4}, {5, 6, 7, 8}, {9, 10, 11, 12}, {13, 14, 15, 16}};
    mesh.SetColors32(colors, 4);
    mesh.SetSubMeshCount(2);
    // The triangle takes 3 indices and the quad 4. At two bytes an index that is 6 + 8 = 14 bytes
    // of index buffer. Only the quad uses vertex 3, so lowering the vertex count to 3 breaks
    // sub-mesh 1 and leaves sub-mesh 0 whole.
    SetTriangles(mesh, {0, 1, 2});
    SetTriangles(mesh, {0, 1, 2, 3}, 1, kPrimitiveQuads);
    BoneInfluence skin[4];
    for (int32_t i = 0; i < 4; ++i)
    {
        skin[i].weight[0] = 1.0f;
        // The bones alternate 0, 1, 0, 1, which keeps each index below the two bind poses set
        // further down.
        skin[i].boneIndex[0] = i % 2;
    }
    mesh.SetBoneWeights(skin, 4);
    Matrix4x4f poses[2];
    poses[1].SetTranslate(Vector3f(1, 2, 3));
    mesh.SetBindPose(poses, 2);
    BlendShapeData shapes;
    BlendShapeVertex delta;
    delta.vertex = Vector3f(0, 0, 5);
    // The index names the mesh vertex that this delta moves, so it has to stay below the vertex
    // count of 4.
    delta.index = 2;
    shapes.vertices.push_back(delta);
    // The shape starts at shape vertex 0 and covers one, which is exactly the length of the
    // vertices list. The channel below likewise spans one frame, with one shape and one full
    // weight to match. Each list is therefore used to its end, and raising any start or count by
    // one reaches past it.
    shapes.shapes.push_back(MeshBlendShape{0, 1, true, false});
    MeshBlendShapeChannel channel;
    channel.name = "Lift";
    channel.nameHash = 77;
    channel.frameCount = 1;
    shapes.channels.push_back(channel);
    shapes.fullWeights.push_back(100.0f);
    mesh.SetBlendShapeData(shapes);
    mesh.SetMeshUsageFlags(4);
}

// Compares contents bit for bit where it uses memcmp. The ASSERT lines on sizes come before the
// loops and memcmp calls that rely on them, so a shorter mesh b is not read past its end. A failed
// ASSERT returns from this helper only; the calling test goes on.
void ExpectSameMesh(const Mesh& a, const Mesh& b)
{
    EXPECT_STREQ(a.GetName(), b.GetName());
    ASSERT_EQ(a.GetSubMeshCount(), b.GetSubMeshCount());
    for (uint32_t s = 0; s < a.GetSubMeshCount(); ++s)
    {
        EXPECT_EQ(a.GetSubMesh(s).firstByte, b.GetSubMesh(s).firstByte);
        EXPECT_EQ(a.GetSubMesh(s).indexCount, b.GetSubMesh(s).indexCount);
        EXPECT_EQ(a.GetSubMesh(s).topology, b.GetSubMesh(s).topology);
        EXPECT_EQ(a.GetSubMesh(s).vertexCount, b.GetSubMesh(s).vertexCount);
        EXPECT_EQ(a.GetSubMesh(s).localAABB, b.GetSubMesh(s).localAABB);
    }
    // The copies into std::vector compare length and bytes in one step, so no separate size check
    // is needed here.
    EXPECT_EQ(std::vector<uint8_t>(a.GetIndexBuffer().begin(), a.GetIndexBuffer().end()),
              std::vector<uint8_t>(b.GetIndexBuffer().begin(), b.GetIndexBuffer().end()));
    ASSERT_EQ(a.GetVertexData().GetDataSize(), b.GetVertexData().GetDataSize());
    EXPECT_EQ(0, std::memcmp(a.GetVertexData().GetData(), b.GetVertexData().GetData(), a.GetVertexData().GetDataSize()));
    EXPECT_EQ(0, std::memcmp(&a.GetVertexData().GetLayout(), &b.GetVertexData().GetLayout(), sizeof(VertexChannelLayout)));
    ASSERT_EQ(a.GetSkin().size(), b.GetSkin().size());
    EXPECT_EQ(0, std::memcmp(a.GetSkin().data(), b.GetSkin().data(), a.GetSkin().size() * sizeof(BoneInfluence)));
    ASSERT_EQ(a.GetBindPose().size(), b.GetBindPose().size());
    // 64 is the size in bytes of one pose: 16 floats of 4 bytes.
    EXPECT_EQ(0, std::memcmp(a.GetBindPose().data(), b.GetBindPose().data(), a.GetBindPose().size() * 64));
    EXPECT_EQ(a.GetLocalAABB(), b.GetLocalAABB());
    EXPECT_EQ(a.GetMeshUsageFlags(), b.GetMeshUsageFlags());
    EXPECT_EQ(a.IsReadable(), b.IsReadable());
    // The blend shapes are checked against the literals of FillMesh and only on b, so this helper
    // suits only meshes filled there. The ASSERT on the channel count guards the access to
    // channels[0].
    ASSERT_EQ(1u, b.GetBlendShapeData().channels.size());
    EXPECT_EQ("Lift", b.GetBlendShapeData().channels[0].name);
    EXPECT_EQ(Vector3f(0, 0, 5), b.GetBlendShapeData().vertices[0].vertex);
    EXPECT_TRUE(b.GetBlendShapeData().shapes[0].hasNormals);
}

// Reads the same bytes along two paths: directly, where the reader relies on the writer's field
// order, and through the type tree, which describes the stored fields to the converting read. Both
// must yield the source mesh.
TEST(MeshStoredForm, RoundTripsInTheBinaryAndConvertingReads)
{
    ScopedMesh source;
    FillMesh(*source);
    const std::vector<uint8_t> bytes = WriteObject(*source);
    ScopedMesh read;
    ReadObject(*read, bytes);
    ExpectSameMesh(*source, *read);
    // Colours lie in R, G, B, A order; bind poses go row by row (row 0 of a translation by
    // (1, 2, 3) is 1, 0, 0, 1).
    const uint8_t rgba[4] = {1, 2, 3, 4};
    // std::search returns the end iterator when the run is not found, so "not equal to end" means
    // the four bytes lie next to each other in this order somewhere in the stored data.
    EXPECT_NE(bytes.end(), std::search(bytes.begin(), bytes.end(), rgba, rgba + 4));
    const float row[4] = {1, 0, 0, 1};
    const uint8_t* rowBytes = reinterpret_cast<const uint8_t*>(row);
    EXPECT_NE(bytes.end(), std::search(bytes.begin(), bytes.end(), rowBytes, rowBytes + 16));

    const TypeTree tree = BuildTypeTree(*source);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    ScopedMesh converted;
    SafeReadInto(*converted, tree, buffer);
    ExpectSameMesh(*source, *converted);
}

TEST(MeshStoredForm, TheOtherByteOrderYieldsTheSameIndicesAndVertices)
{
    ScopedMesh source;
    FillMesh(*source);
    const std::vector<uint8_t> bytes = WriteObject(*source);
    const TypeTree tree = BuildTypeTree(*source);
    std::vector<uint8_t> reversed;
    // The rest of the test patches the reversed bytes at offsets taken from the original, so it
    // stops here if the tree does not describe them.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed)) << "the type tree covers the stored bytes";
    // The reverser swaps the index buffer byte by byte (an array of UInt8) and the vertex block
    // as one typeless run: put both in the other byte order the way a writer of that order would.
    ScopedMesh read;
    // The offsets below are found in the unswapped bytes and applied to this copy. That works
    // because swapping reorders bytes inside a value and moves no field.
    std::vector<uint8_t> other = reversed;
    const dynamic_array<uint8_t>& indices = source->GetIndexBuffer();
    const auto at = std::search(bytes.begin(), bytes.end(), indices.begin(), indices.end()) - bytes.begin();
    // Swaps the two bytes of each 16-bit index: index 1, stored as 1, 0, becomes 0, 1. The bound i
    // + 1 < size keeps the pair inside the buffer.
    for (size_t i = 0; i + 1 < indices.size(); i += 2)
        std::swap(other[size_t(at) + i], other[size_t(at) + i + 1]);
    // The swap is done on a copy, because the source's own block is still needed to find the
    // offset and for the final comparison.
    VertexData swapped(source->GetVertexData());
    swapped.SwapEndianness();
    const VertexData& vertices = source->GetVertexData();
    const auto block = std::search(bytes.begin(), bytes.end(), vertices.GetData(), vertices.GetData() + vertices.GetDataSize()) -
                       bytes.begin();
    std::memcpy(other.data() + block, swapped.GetData(), vertices.GetDataSize());
    ReadObjectSwapped(*read, other);
    ExpectSameMesh(*source, *read);
}

// Compares the whole list, so a field that is added, removed, renamed or moved fails the test.
// Only the direct children of the root are visited; fields nested inside them are not covered.
TEST(MeshStoredForm, TheTypeTreeListsTheFieldsInOrder)
{
    ScopedMesh source;
    FillMesh(*source);
    const TypeTree tree = BuildTypeTree(*source);
    TypeTreeIterator root = tree.Root();
    std::vector<std::string> names;
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    const std::vector<std::string> expected = {
        "m_Name", "m_SubMeshes", "m_Shapes", "m_BindPose", "m_BoneNameHashes", "m_RootBoneNameHash",
        "m_MeshCompression", "m_IsReadable", "m_KeepVertices", "m_KeepIndices", "m_IndexBuffer", "m_Skin",
        "m_VertexData", "m_CompressedMesh", "m_LocalAABB", "m_MeshUsageFlags", "m_BakedConvexCollisionMesh",
        "m_BakedTriangleCollisionMesh"};
    EXPECT_EQ(expected, names);
}

// A mesh's stored fields with broken sub-meshes and skin.
TEST(MeshStoredForm, BrokenSubMeshesAreEmptiedAndAMismatchedSkinCleared)
{
    ScopedMesh source;
    FillMesh(*source);
    std::vector<uint8_t> bytes = WriteObject(*source);
    // Index 1 of sub-mesh 0 points past the four vertices.
    const dynamic_array<uint8_t>& indices = source->GetIndexBuffer();
    const auto at = std::search(bytes.begin(), bytes.end(), indices.begin(), indices.end()) - bytes.begin();
    // Indices take two bytes, low byte first, so offset 2 is the low byte of index 1. The triangle
    // 0, 1, 2 becomes 0, 9, 2, while the highest valid index is 3.
    bytes[size_t(at) + 2] = 9;
    ScopedMesh read;
    // Declared before the read, since it collects only messages logged while it exists.
    meshtest::LogLines log;
    ReadObject(*read, bytes);
    EXPECT_EQ(1, log.Count("those sub-meshes are emptied"));
    EXPECT_EQ(0u, read->GetSubMesh(0).indexCount);
    EXPECT_EQ(4u, read->GetSubMesh(1).indexCount);
    // The emptied sub-mesh gives up its 6 bytes: the buffer shrinks from 14 to 8 and the quad's
    // indices move to the front.
    EXPECT_EQ(0u, read->GetSubMesh(1).firstByte);
    EXPECT_EQ(8u, read->GetIndexBuffer().size());
    dynamic_array<int32_t> triangles(kMemTempAlloc);
    read->GetTriangles(triangles);
    // The quad's four indices come back as two triangles, 6 indices, and the emptied sub-mesh adds
    // none.
    EXPECT_EQ(6u, triangles.size());
    // The vertex count is still 4 and matches the four skin records, so damage to the indices must
    // not cost the mesh its skin.
    EXPECT_EQ(0, log.Count("the skin is cleared"));
}

// One changed vertex count triggers two separate repairs. The skin and the sub-meshes are stored
// ahead of the vertex data, so the count they must agree with is known only after they have been
// read.
TEST(MeshStoredForm, ASkinOfAnotherLengthIsCleared)
{
    ScopedMesh source;
    FillMesh(*source);
    std::vector<uint8_t> bytes = WriteObject(*source);
    // The vertex data's head: mask 5 (positions, colours), 4 vertices, 8 channel records. Store 3
    // vertices: the block still covers them, the 4-record skin no longer matches and the quad
    // sub-mesh refers to vertex 3.
    const uint8_t head[12] = {5, 0, 0, 0, 4, 0, 0, 0, 8, 0, 0, 0};
    const auto at = std::search(bytes.begin(), bytes.end(), head, head + 12) - bytes.begin();
    // When the head is not found the offset equals bytes.size(), and the write below would land
    // outside the vector.
    ASSERT_LT(size_t(at), bytes.size());
    // Offset 4 is the low byte of the vertex count, just behind the 4-byte mask.
    bytes[size_t(at) + 4] = 3;
    ScopedMesh read;
    meshtest::LogLines log;
    ReadObject(*read, bytes);
    EXPECT_EQ(3u, read->GetVertexCount());
    EXPECT_EQ(1, log.Count("the skin is cleared"));
    EXPECT_TRUE(read->GetSkin().empty());
    EXPECT_EQ(1, log.Count("those sub-meshes are emptied"));
    // The triangle uses vertices 0 to 2 and survives with three vertices.
    EXPECT_EQ(3u, read->GetSubMesh(0).indexCount);
    EXPECT_EQ(0u, read->GetSubMesh(1).indexCount);
}
}

namespace
{
// A mesh stored with vertex data whose block is missing: the converting read keeps the mesh's
// block only while it covers the stored layout.
struct StoredChannelRecord
{
    uint8_t stream = 0, offset = 0, format = 0, dimension = 0;
    static const char* GetTypeString() { return "ChannelInfo"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(stream, "stream");
        transfer.Transfer(offset, "offset");
        transfer.Transfer(format, "format");
        transfer.Transfer(dimension, "dimension");
    }
};
// Writes the mask, the count and the channel records under the names of the stored vertex data,
// but no vertex bytes. The reading mesh learns a layout and gets nothing to fill it with.
struct VertexDataWithoutBlock
{
    // Bit 0 alone: positions. It has to agree with the records, of which the test fills only
    // number 0.
    uint32_t mask = 1;
    uint32_t count = 0;
    dynamic_array<StoredChannelRecord> channels{kMemTempAlloc};
    static const char* GetTypeString() { return "VertexData"; }
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(mask, "m_CurrentChannels");
        transfer.Transfer(count, "m_VertexCount");
        transfer.Transfer(channels, "m_Channels");
    }
};
// Only the vertex data is stored, so every other mesh field is absent from the data.
struct MeshWithoutBlock
{
    VertexDataWithoutBlock vertexData;
    template<class T>
    void Transfer(T& transfer)
    {
        transfer.Transfer(vertexData, "m_VertexData");
    }
};

// The mesh holds 4 positions of 12 bytes, 48 in all. A stored count of 2 needs 24 bytes, which the
// existing block covers, so it is kept. A count of 5 needs 60, so the vertex data is given up.
TEST(MeshStoredForm, AConvertingReadWithoutTheBlockKeepsOnlyACoveringBlock)
{
    for (uint32_t storedCount : {2u, 5u})
    {
        ScopedMesh mesh;
        mesh->SetVertices(kPoints, 4);
        MeshWithoutBlock stored;
        stored.vertexData.count = storedCount;
        stored.vertexData.channels.resize(8);
        // Stream 0, offset 0 and three 32-bit floats, the same layout as the positions already in
        // the mesh. The other seven records stay zero.
        stored.vertexData.channels[0] = {0, 0, kFormatFloat32, 3};
        meshtest::LogLines log;
        StoreAndSafeRead(stored, "Mesh", *mesh);
        if (storedCount == 2)
        {
            EXPECT_EQ(0, log.Count("no vertex data is read"));
            EXPECT_EQ(2u, mesh->GetVertexCount());
            Vector3f positions[2];
            mesh->GetVertices(positions);
            // No vertex bytes were stored, so this value can only come from the SetVertices call
            // above; it shows that the old block is still in use.
            EXPECT_EQ(kPoints[1], positions[1]);
        }
        else
        {
            EXPECT_EQ(1, log.Count("no vertex data is read"));
            EXPECT_EQ(0u, mesh->GetVertexCount());
            // The count and the block go together: a mesh without vertices must not keep the old
            // pointer.
            EXPECT_EQ(nullptr, mesh->GetVertexData().GetData());
        }
    }
}
}

// Stored blend shapes that would make shape application index past a list are dropped with one
// error; the rest of the mesh reads as stored.
TEST(MeshStoredForm, BlendShapesReachingPastTheirListsAreDropped)
{
    // The damage is a plain function pointer, which works because the lambdas capture nothing. The
    // text is added to each failure message to tell which case broke.
    struct Case
    {
        const char* what;
        void (*damage)(BlendShapeData&);
    };
    // Each case breaks a single link in otherwise valid shapes. With 4 mesh vertices, index 4 is
    // the first invalid one; with one shape vertex, a shape of one vertex starting at 1 would end
    // at 2; with one shape, a channel of 2 frames lacks its second.
    const Case cases[] = {
        {"a shape vertex at the vertex count", [](BlendShapeData& s) { s.vertices[0].index = 4; }},
        {"a shape past the shape vertices", [](BlendShapeData& s) { s.shapes[0].firstVertex = 1; }},
        {"a channel past the shapes", [](BlendShapeData& s) { s.channels[0].frameCount = 2; }},
        {"a channel past the full weights", [](BlendShapeData& s) { s.fullWeights.clear(); }},
        {"a negative frame index", [](BlendShapeData& s) { s.channels[0].frameIndex = -1; }},
    };
    for (const Case& c : cases)
    {
        ScopedMesh source;
        FillMesh(*source);
        // The damage is made on a copy and set on the source before writing, so the broken values
        // reach the stored bytes.
        BlendShapeData shapes = source->GetBlendShapeData();
        c.damage(shapes);
        source->SetBlendShapeData(shapes);
        const std::vector<uint8_t> bytes = WriteObject(*source);
        ScopedMesh read;
        // Created after the source is written, so the count of one error covers the read alone.
        meshtest::LogLines log;
        ReadObject(*read, bytes);
        EXPECT_EQ(1, log.Count("the blend shapes are dropped")) << c.what;
        EXPECT_TRUE(read->GetBlendShapeData().vertices.empty()) << c.what;
        EXPECT_TRUE(read->GetBlendShapeData().channels.empty()) << c.what;
        EXPECT_EQ(4u, read->GetVertexCount()) << c.what;
    }
    // The counterpart to the cases above: undamaged shapes that use each list to its last entry
    // must pass without an error and keep their channel.
    ScopedMesh valid;
    FillMesh(*valid);
    ScopedMesh read;
    meshtest::LogLines log;
    ReadObject(*read, WriteObject(*valid));
    EXPECT_EQ(0, log.Count("the blend shapes are dropped"));
    EXPECT_EQ(1u, read->GetBlendShapeData().channels.size());
}

namespace
{
// A sub-mesh of version 1: a strip flag instead of a topology.
struct StoredSubMeshVersion1
{
    uint32_t firstByte = 0;
    uint32_t indexCount = 0;
    uint32_t isTriStrip = 0;
    static const char* GetTypeString() { return "SubMesh"; }
    template<class T>
    void Transfer(T& transfer)
    {
        // The version belongs to the stored type, and it lets the reader treat isTriStrip as the
        // old flag and turn it into a topology. The sub-mesh and the mesh around it each carry
        // their own version.
        transfer.SetVersion(1);
        transfer.Transfer(firstByte, "firstByte");
        transfer.Transfer(indexCount, "indexCount");
        transfer.Transfer(isTriStrip, "isTriStrip");
    }
};

// A mesh of version 5: one array per vertex channel, no vertex data.
struct StoredMeshVersion5
{
    dynamic_array<StoredSubMeshVersion1> subMeshes{kMemTempAlloc};
    dynamic_array<uint8_t> indices{kMemTempAlloc};
    dynamic_array<Vector3f> vertices{kMemTempAlloc};
    dynamic_array<Vector3f> normals{kMemTempAlloc};
    dynamic_array<Vector2f> uv{kMemTempAlloc};
    dynamic_array<ColorRGBA32> colors{kMemTempAlloc};
    template<class T>
    void Transfer(T& transfer)
    {
        // Marks the data as the older layout, in which the reading mesh has to build its vertex
        // data out of the separate arrays below.
        transfer.SetVersion(5);
        transfer.Transfer(subMeshes, "m_SubMeshes");
        transfer.Transfer(indices, "m_IndexBuffer");
        transfer.Transfer(vertices, "m_Vertices");
        transfer.Transfer(uv, "m_UV");
        transfer.Transfer(normals, "m_Normals");
        transfer.Transfer(colors, "m_Colors");
    }
};
}

TEST(MeshStoredForm, OlderLayoutsStripFlagsAndSeparateVertexArrays)
{
    StoredMeshVersion5 stored;
    for (uint32_t strip : {1u, 0u})
    {
        StoredSubMeshVersion1 subMesh;
        // The strip comes first with 4 indices of two bytes, so the triangle list behind it starts
        // at byte 8. Its 3 indices end at byte 14, the length of the index buffer assigned below.
        subMesh.firstByte = strip != 0 ? 0 : 8;
        subMesh.indexCount = strip != 0 ? 4 : 3;
        subMesh.isTriStrip = strip;
        stored.subMeshes.push_back(subMesh);
    }
    const uint16_t indices[7] = {0, 1, 2, 0, 0, 1, 2};
    stored.indices.assign(reinterpret_cast<const uint8_t*>(indices), reinterpret_cast<const uint8_t*>(indices) + 14);
    stored.vertices.assign(kPoints, kPoints + 3);
    stored.normals.assign(3, Vector3f(0, 0, 1));
    // Two coordinates for three vertices: the arrays of the old layout may differ in length, and
    // the position array sets the vertex count.
    stored.uv.push_back(Vector2f(0.25f, 0.5f));
    stored.uv.push_back(Vector2f(1, 1));
    ScopedMesh mesh;
    StoreAndSafeRead(stored, "Mesh", *mesh);

    ASSERT_EQ(2u, mesh->GetSubMeshCount());
    EXPECT_EQ(kPrimitiveTriangleStrip, mesh->GetSubMesh(0).topology);
    EXPECT_EQ(kPrimitiveTriangles, mesh->GetSubMesh(1).topology);
    ASSERT_EQ(3u, mesh->GetVertexCount());
    // The colour array was stored empty, so it must not add a channel to the mask.
    EXPECT_EQ((1u << kVertexChannelPosition) | (1u << kVertexChannelNormal) | (1u << kVertexChannelTexCoord0),
              mesh->GetChannelMask());
    Vector3f positions[3], normals[3];
    mesh->GetVertices(positions);
    mesh->GetNormals(normals);
    EXPECT_EQ(kPoints[2], positions[2]);
    EXPECT_EQ(Vector3f(0, 0, 1), normals[1]);
    // Two floats for each of three vertices, so the third vertex's pair is uv[4] and uv[5].
    float uv[6];
    mesh->GetUVs(0, uv, 2);
    EXPECT_EQ(0.25f, uv[0]);
    // Only two coordinates were stored: the third vertex's stay zero.
    EXPECT_EQ(0.0f, uv[4]);
    EXPECT_EQ(0.0f, uv[5]);
}
