// VornaEngine.Mesh's managed members over the registered calls: an unreadable mesh answers every
// read with an empty array and every write with nothing, each after exactly one error; absent
// channels read empty in silence; lists pass their backing array with their count; coordinate
// set indices outside 0..3 are refused; only 0 <= sub-mesh < count passes the sub-mesh check;
// the two argument checks name the value and the valid range; combine records keep meshes by
// instance ID.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Scripting/ScriptingWrapper.h"
#include "ScriptingAPI/Graphics/Color.h"
#include "ScriptingAPI/Graphics/Color32.h"
#include "ScriptingAPI/Graphics/CombineInstance.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Runtime/ScriptBindings/ScriptBindingsTestSupport.h"

namespace
{
using Managed::Ref;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
template<class T>
using List = System::Collections::Generic::List<T>;

// Holds the native meshes the tests make and destroys those still listed at the end. The leading
// :: picks the engine's Mesh, as opposed to the managed VornaEngine::Mesh that the calls go
// through.
class MeshScriptingTest : public testing::Test
{
protected:
    void TearDown() override
    {
        for (::Mesh* mesh : m_Meshes)
            DestroySingleObject(mesh);
    }
    // A readable quad with normals, one sub-mesh of two triangles, and its wrapper.
    Ref<VornaEngine::Mesh> MakeQuad(const char* name, ::Mesh** out = nullptr)
    {
        auto* mesh = static_cast<::Mesh*>(Object::Produce(::Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        mesh->SetName(name);
        mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
        const Vector3f positions[4] = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
        // Positions are the only channel written, so normals and colours are absent; the tests of
        // absent channels and of refused normals depend on that.
        mesh->SetVertices(positions, 4);
        const int32_t triangles[6] = {0, 1, 2, 0, 2, 3};
        mesh->SetTrianglesChecked(triangles, 6, 0, kPrimitiveTriangles, true);
        m_Meshes.push_back(mesh);
        if (out != nullptr)
            *out = mesh;
        return Ref<VornaEngine::Mesh>(static_cast<VornaEngine::Mesh*>(GetOrCreateScriptingWrapper(mesh)));
    }
    // Counts the entries logged as errors and leaves out other log types, so a test can ask for
    // exactly one error without fixing its text.
    static int32_t Errors(const LogRecorder& log)
    {
        int32_t count = 0;
        for (const auto& entry : log.entries)
            count += entry.second == kLogTypeError ? 1 : 0;
        return count;
    }
    // Element i is (i, 2, 0), so each element differs from its neighbours.
    static Ref<System::Array> Vectors3(int32_t count)
    {
        Ref<System::Array> array = System::Array::NewOf<Vector3>(count);
        for (int32_t i = 0; i < count; ++i)
            array->At<Vector3>(i) = Vector3{float(i), 2.0f, 0.0f};
        return array;
    }

    // Kept in the order of creation, which the last test relies on when it removes the first
    // entry.
    std::vector<::Mesh*> m_Meshes;
};
} // namespace

TEST_F(MeshScriptingTest, AnUnreadableMeshAnswersEveryReadEmptyAndEveryWriteWithNothingAfterOneError)
{
    ::Mesh* native = nullptr;
    Ref<VornaEngine::Mesh> mesh = MakeQuad("Locked", &native);
    // The flag is cleared only after the quad has been filled, so there is real data for the reads
    // to withhold and the writes to leave alone.
    native->SetIsReadable(false);
    using VornaEngine::Mesh;
    // One managed read with the exact message it must log; what only labels a failed check.
    struct Read
    {
        const char* what;
        std::function<Ref<System::Array>(Mesh&)> read;
        const char* error;
    };
    // The mesh has no normals, uv2, colours or tangents, yet each of these reads must report an
    // error: readability is checked before the presence of the channel. The packed colour read
    // names the channel, colors, and not its format.
    const Read reads[] = {
        {"vertices", [](Mesh& m) { return m.GetVertices(); }, "Not allowed to access vertices on mesh 'Locked'"},
        {"normals", [](Mesh& m) { return m.GetNormals(); }, "Not allowed to access normals on mesh 'Locked'"},
        {"uv2", [](Mesh& m) { return m.GetUV2(); }, "Not allowed to access uv2 on mesh 'Locked'"},
        {"colors32", [](Mesh& m) { return m.GetColors32(); }, "Not allowed to access colors on mesh 'Locked'"},
        {"tangents", [](Mesh& m) { return m.GetTangents(); }, "Not allowed to access tangents on mesh 'Locked'"},
        {"all triangles", [](Mesh& m) { return m.GetTriangles(); }, "Not allowed to access triangles/indices on mesh 'Locked'"},
        {"sub-mesh triangles", [](Mesh& m) { return m.GetTrianglesOf(0); }, "Not allowed to access triangles/indices on mesh 'Locked'"},
        {"indices", [](Mesh& m) { return m.GetIndices(0); }, "Not allowed to access triangles/indices on mesh 'Locked'"},
    };
    for (const Read& row : reads)
    {
        LogRecorder log;
        Ref<System::Array> values = row.read(*mesh);
        // Callers get an empty array and not null, so they can take its length without a check.
        ASSERT_NE(nullptr, values.Get()) << row.what;
        EXPECT_EQ(0, values->GetLength()) << row.what;
        ASSERT_EQ(1u, log.entries.size()) << row.what;
        EXPECT_EQ(row.error, log.entries[0].first) << row.what;
    }

    // Three zeros are valid indices for this mesh, so readability is the only ground for refusing
    // the index writes.
    Ref<System::Array> triangles = System::Array::NewOf<int32_t>(3);
    Ref<List<Vector3>> list = Managed::New<List<Vector3>>();
    list->Add(Vector3{5, 5, 5});
    const std::function<void(Mesh&)> writes[] = {
        [&](Mesh& m) { m.SetVertices(Vectors3(4).Get()); },
        [&](Mesh& m) { m.SetVerticesList(list.Get()); },
        [&](Mesh& m) { m.SetNormals(Vectors3(4).Get()); },
        [&](Mesh& m) { m.SetTriangles(triangles.Get()); },
        [&](Mesh& m) { m.SetTrianglesOf(triangles.Get(), 0); },
        [&](Mesh& m) { m.SetIndices(triangles.Get(), Mesh::kTopologyTriangles, 0); },
    };
    for (size_t i = 0; i < std::size(writes); ++i)
    {
        LogRecorder log;
        writes[i](*mesh);
        EXPECT_EQ(1, Errors(log)) << "write " << i;
    }
    // Had a write gone through, the list would have left one vertex, the normals would exist and
    // the index count would be 3 in place of 6.
    EXPECT_EQ(4u, native->GetVertexCount());
    EXPECT_FALSE(native->HasChannel(kVertexChannelNormal));
    // Read through the native mesh, because the managed getters answer with empty arrays while it
    // is unreadable.
    dynamic_array<int32_t> kept(kMemTempAlloc);
    native->GetTriangles(kept, 0);
    EXPECT_EQ(6u, kept.size());
}

TEST_F(MeshScriptingTest, AbsentChannelsReadEmptyInSilenceAndListsPassTheirBackingArrayWithTheirCount)
{
    ::Mesh* native = nullptr;
    Ref<VornaEngine::Mesh> mesh = MakeQuad("Open", &native);
    {
        LogRecorder log;
        EXPECT_EQ(0, mesh->GetNormals()->GetLength());
        EXPECT_EQ(0, mesh->GetColors()->GetLength());
        EXPECT_TRUE(log.entries.empty());
    }

    // A null array goes to the engine with count 0, which removes the channel.
    mesh->SetNormals(Vectors3(4).Get());
    // The channel has to be seen present first, or its absence after the null write would prove
    // nothing.
    ASSERT_TRUE(native->HasChannel(kVertexChannelNormal));
    mesh->SetNormals(nullptr);
    EXPECT_FALSE(native->HasChannel(kVertexChannelNormal));

    // Four added and one removed: the backing array keeps four slots for a list of three.
    Ref<List<Vector3>> list = Managed::New<List<Vector3>>();
    for (int32_t i = 0; i < 4; ++i)
        list->Add(Vector3{float(i), 0.0f, 1.0f});
    list->RemoveAt(3);
    ASSERT_EQ(4, VornaEngine::Mesh::ExtractArrayFromList(list.Get())->GetLength());
    // Clearing also drops the quad's triangles, which use vertex 3 and would point past the three
    // vertices written next.
    mesh->Clear();
    mesh->SetVerticesList(list.Get());
    // Three and not four: the list's count travels with the backing array, so the slot left over
    // from RemoveAt is not taken as a vertex.
    ASSERT_EQ(3, mesh->GetVertexCount());
    EXPECT_FLOAT_EQ(2.0f, mesh->GetVertices()->At<Vector3>(2).x);

    Ref<List<VornaEngine::Color32>> colors = Managed::New<List<VornaEngine::Color32>>();
    for (int32_t i = 0; i < 3; ++i)
        colors->Add(VornaEngine::Color32{uint8_t(10 * i), 0, 0, 255});
    mesh->SetColors32List(colors.Get());
    EXPECT_EQ(20, mesh->GetColors32()->At<VornaEngine::Color32>(2).r);
    EXPECT_EQ(3, mesh->GetColors()->GetLength()) << "float colours read from the packed ones";
}

TEST_F(MeshScriptingTest, CoordinateSetListsOutsideZeroToThreeLogAndWriteNothing)
{
    ::Mesh* native = nullptr;
    Ref<VornaEngine::Mesh> mesh = MakeQuad("Sets", &native);
    Ref<List<Vector2>> uvs = Managed::New<List<Vector2>>();
    for (int32_t i = 0; i < 4; ++i)
        uvs->Add(Vector2{0.25f * float(i), 0.5f});
    // The values just outside each end of the range. Coordinate set 0 is channel 3, so simply
    // adding the index would turn 4 into channel 7 and -1 into channel 2, the colours; the index
    // has to be refused before it is mapped.
    for (int32_t index : {4, -1})
    {
        LogRecorder log;
        mesh->SetUVList(index, uvs.Get());
        ASSERT_EQ(1, Errors(log)) << index;
        EXPECT_NE(std::string::npos, log.entries[0].first.find("set " + std::to_string(index) + " does not exist (valid: 0 to 3)"));
        for (int32_t channel = kVertexChannelTexCoord0; channel <= kVertexChannelTexCoord3; ++channel)
            EXPECT_FALSE(native->HasChannel(channel)) << index;
    }
    mesh->SetUVList(2, uvs.Get());
    // The set index counts from 0 and the channel names from 1, so index 2 is uv3.
    EXPECT_TRUE(mesh->HasChannel(VornaEngine::Mesh::kChannelUV3));
    EXPECT_FALSE(mesh->HasChannel(VornaEngine::Mesh::kChannelUV));

    EXPECT_EQ(VornaEngine::Mesh::kChannelUV4, VornaEngine::Mesh::UVIndexToChannel(3));
    EXPECT_EQ("Texture coordinate set -1 does not exist (valid: 0 to 3).\nParameter name: uvIndex",
              MessageRaisedBy<System::ArgumentException>([] { VornaEngine::Mesh::UVIndexToChannel(-1); }));
    EXPECT_EQ("Channel 8 is not a vertex channel (valid: 0 to 7).\nParameter name: channel",
              MessageRaisedBy<System::ArgumentException>([] { VornaEngine::Mesh::DefaultDimensionForChannel(8); }));
    // By channel: three components for 0 and 1, four for the colours in 2, two for the coordinate
    // sets in 3 to 6 and four for 7.
    const int32_t dimensions[8] = {3, 3, 4, 2, 2, 2, 2, 4};
    for (int32_t channel = 0; channel < 8; ++channel)
        EXPECT_EQ(dimensions[channel], VornaEngine::Mesh::DefaultDimensionForChannel(channel)) << channel;
}

TEST_F(MeshScriptingTest, OnlySubMeshesInRangePassTheCheckWhileAllTrianglesReadEverySubMesh)
{
    Ref<VornaEngine::Mesh> mesh = MakeQuad("Parts");
    struct Row
    {
        int32_t subMesh;
        bool triangles;
        const char* error;
    };
    // The quad has one sub-mesh, so -1 and 1 are the nearest values on either side of the only
    // valid index. The registered call takes -1 as all sub-meshes, but the members that take an
    // index refuse it.
    const Row rows[] = {
        {-1, true, "Failed getting triangles. Submesh index is out of bounds."},
        {1, true, "Failed getting triangles. Submesh index is out of bounds."},
        {-1, false, "Failed getting indices. Submesh index is out of bounds."},
        {1, false, "Failed getting indices. Submesh index is out of bounds."},
    };
    for (const Row& row : rows)
    {
        LogRecorder log;
        Ref<System::Array> values = row.triangles ? mesh->GetTrianglesOf(row.subMesh) : mesh->GetIndices(row.subMesh);
        EXPECT_EQ(0, values->GetLength()) << row.subMesh;
        ASSERT_EQ(1u, log.entries.size()) << row.subMesh;
        EXPECT_EQ(row.error, log.entries[0].first);
    }
    EXPECT_EQ(6, mesh->GetTriangles()->GetLength());

    // A write to a missing sub-mesh changes nothing; the list form passes its count.
    {
        LogRecorder log;
        mesh->SetTrianglesOf(System::Array::NewOf<int32_t>(3).Get(), 1);
        EXPECT_EQ(1, Errors(log));
    }
    Ref<List<int32_t>> triangles = Managed::New<List<int32_t>>();
    for (int32_t index : {0, 1, 2, 3})
        triangles->Add(index);
    triangles->RemoveAt(3);
    mesh->SetTrianglesList(triangles.Get(), 0);
    // The shorter list replaces the six indices of the quad, and the removed fourth index is not
    // passed on.
    EXPECT_EQ(3, mesh->GetTrianglesOf(0)->GetLength());
}

TEST_F(MeshScriptingTest, CombineRecordsKeepMeshesByInstanceIDAndCombineThroughTheTarget)
{
    ::Mesh* source = nullptr;
    Ref<VornaEngine::Mesh> quad = MakeQuad("Piece", &source);
    ::Mesh* targetNative = nullptr;
    // The target starts with a quad of its own, which shows that combining replaces its contents:
    // 8 vertices afterwards and not 12.
    Ref<VornaEngine::Mesh> target = MakeQuad("Target", &targetNative);
    Ref<System::Array> instances = System::Array::NewOf<VornaEngine::CombineInstance>(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        auto& instance = instances->At<VornaEngine::CombineInstance>(i);
        instance.SetMesh(quad.Get());
        instance.SetSubMeshIndex(0);
        VornaEngine::Matrix4x4 transform = VornaEngine::Matrix4x4::GetIdentity();
        // m03 is the x translation, 0 for the first record and 3 for the second.
        transform.m03 = float(3 * i);
        instance.SetTransform(transform);
    }
    EXPECT_EQ(source->GetInstanceID(), instances->At<VornaEngine::CombineInstance>(0).m_MeshInstanceID);
    // With false the pieces are not merged, so each of the two records gets its own sub-mesh.
    target->CombineMeshes(instances.Get(), false);
    EXPECT_EQ(8, target->GetVertexCount());
    EXPECT_EQ(2, target->GetSubMeshCount());
    // Vertex 6 is vertex 2 of the second piece, x = 1 moved by 3.
    EXPECT_FLOAT_EQ(4.0f, target->GetVertices()->At<Vector3>(6).x);

    // A copy of the record, so clearing its mesh leaves the one in the array as it was.
    VornaEngine::CombineInstance cleared = instances->At<VornaEngine::CombineInstance>(0);
    cleared.SetMesh(nullptr);
    EXPECT_EQ(0, cleared.m_MeshInstanceID);
    DestroySingleObject(source);
    // The source was made first, so it is the first entry; it is removed because TearDown must not
    // destroy it again.
    m_Meshes.erase(m_Meshes.begin());
    // The wrapper is still referenced but its native mesh is gone, so the record must get 0 and
    // not the ID the mesh used to have.
    cleared.SetMesh(quad.Get());
    EXPECT_EQ(0, cleared.m_MeshInstanceID) << "a destroyed mesh is no mesh";
}
