// The vertex helper: the short push form's defaults, quads indexed from the vertices already
// there, the mesh it fills (under 65000 vertices; at the limit it raises and leaves the mesh
// empty), its bounds and its sub-mesh's whatever the mesh held before, a mesh read back into streams, the triangle-list conversions both ways, and release.
#include <gtest/gtest.h>

#include "Platform/ManagedRuntime/GenericList.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Runtime/Mesh/Mesh.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "ScriptingAPI/UI/Graphics/VertexHelper.h"
#include "Tests/ScriptingAPI/UI/UIFrameworkTestScene.h"

using VornaEngine::Color32;
using VornaEngine::UIVertex;
using VornaEngine::Vector2;
using VornaEngine::Vector3;
using VornaEngine::Vector4;
using VornaEngine::UI::VertexHelper;
using Records = System::Collections::Generic::List<UIVertex>;

namespace
{
// Each test gets a fresh VertexHelper and pushes vertices and triangles into it, then checks the
// streams directly, through a mesh, or through a list of records. Meshes come from NewMesh, which
// keeps them until TearDown destroys them.
class VertexHelperTest : public UIFrameworkScene
{
protected:
    void TearDown() override
    {
        // Releasing twice raises, so a helper whose test has already released it is skipped.
        if (m_Vertices->m_PositionStream)
            m_Vertices->ReleaseStreams();
        for (Managed::Ref<VornaEngine::Mesh>& mesh : m_Meshes)
            VornaEngine::Object::DestroyImmediate(mesh.Get(), false);
        UIFrameworkScene::TearDown();
    }
    VornaEngine::Mesh& NewMesh()
    {
        // The list owns the mesh and TearDown destroys it. The returned reference is to the mesh,
        // not to the list's element, so it stays good when the list grows.
        m_Meshes.push_back(VornaEngine::Mesh::Create());
        return *m_Meshes.back();
    }
    // A unit square with its lower left corner at (x, 0), clockwise from there. It adds vertices
    // only; a test that needs triangles pushes (0, 1, 2) and (2, 3, 0), counted from the square's
    // first vertex.
    void PushSquare(float x)
    {
        const Color32 white{255, 255, 255, 255};
        m_Vertices->PushVertexSimple(Vector3{x, 0, 0}, white, Vector2{0, 0});
        m_Vertices->PushVertexSimple(Vector3{x, 1, 0}, white, Vector2{0, 1});
        m_Vertices->PushVertexSimple(Vector3{x + 1, 1, 0}, white, Vector2{1, 1});
        m_Vertices->PushVertexSimple(Vector3{x + 1, 0, 0}, white, Vector2{1, 0});
    }
    std::vector<int32_t> Indices() { return {m_Vertices->Indices().begin(), m_Vertices->Indices().end()}; }

    Managed::Ref<VertexHelper> m_Vertices = VertexHelper::Make();
    std::vector<Managed::Ref<VornaEngine::Mesh>> m_Meshes;
};
}

TEST_F(VertexHelperTest, TheShortPushFillsTheOtherStreamsWithTheirDefaults)
{
    EXPECT_EQ(m_Vertices->GetVertexCount(), 0);
    m_Vertices->PushVertexSimple(Vector3{1, 2, 3}, Color32{1, 2, 3, 4}, Vector2{5, 6});
    UIVertex vertex{};
    m_Vertices->ReadVertex(vertex, 0);
    EXPECT_EQ(vertex.uv1, (Vector2{0, 0}));
    EXPECT_EQ(vertex.normal, (Vector3{0, 0, -1}));
    EXPECT_EQ(vertex.tangent, (Vector4{1, 0, 0, -1}));
    EXPECT_EQ(vertex.uv0, (Vector2{5, 6}));
    // Changing the record does not touch the streams until WriteVertex puts it back, which the
    // second read confirms.
    vertex.position = Vector3{9, 9, 9};
    m_Vertices->WriteVertex(vertex, 0);
    UIVertex again{};
    m_Vertices->ReadVertex(again, 0);
    EXPECT_EQ(again.position, (Vector3{9, 9, 9}));
    // One vertex makes 0 the only valid index, so 1 is the first one past the end.
    EXPECT_THROW(m_Vertices->ReadVertex(again, 1), Managed::Thrown<System::ArgumentOutOfRangeException>);
}

TEST_F(VertexHelperTest, AQuadIsIndexedFromTheVerticesAlreadyThere)
{
    // These four vertices bring no indices, so the list checked below holds the quad's six alone.
    PushSquare(0.0f);
    Managed::Ref<System::Array> quad = System::Array::NewOf<UIVertex>(4);
    for (int32_t i = 0; i < 4; ++i)
        quad->At<UIVertex>(i) = UIVertex::s_SimpleVertex;
    m_Vertices->PushQuad(quad.Get());
    EXPECT_EQ(m_Vertices->GetVertexCount(), 8);
    // The pattern 0, 1, 2, 2, 3, 0 shifted by the 4 vertices that were there before.
    EXPECT_EQ(Indices(), (std::vector<int32_t>{4, 5, 6, 6, 7, 4}));
    Managed::Ref<System::Array> shortQuad = System::Array::NewOf<UIVertex>(3);
    // The quad is read one element at a time: three vertices go in before the missing fourth
    // raises, and they are not taken back, so 8 becomes 11.
    EXPECT_THROW(m_Vertices->PushQuad(shortQuad.Get()), Managed::Thrown<System::IndexOutOfRangeException>);
    EXPECT_EQ(m_Vertices->GetVertexCount(), 11) << "what it pushed stays";
    EXPECT_THROW(m_Vertices->PushQuad(static_cast<System::Array*>(nullptr)), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(VertexHelperTest, AMeshTakesUpTo64999VerticesAndIsLeftEmptyAt65000)
{
    VornaEngine::Mesh& mesh = NewMesh();
    // An empty helper is accepted and gives an empty mesh.
    m_Vertices->FillMesh(&mesh);
    EXPECT_EQ(mesh.GetVertexCount(), 0);
    for (int32_t i = 0; i < 64999; ++i)
        m_Vertices->PushVertexSimple(Vector3{float(i), 0, 0}, Color32{}, Vector2{});
    m_Vertices->FillMesh(&mesh);
    EXPECT_EQ(mesh.GetVertexCount(), 64999);
    m_Vertices->PushVertexSimple(Vector3{}, Color32{}, Vector2{});
    EXPECT_THROW(m_Vertices->FillMesh(&mesh), Managed::Thrown<System::ArgumentException>);
    // The mesh held 64999 vertices from the previous fill. It is empty now, so a refused fill does
    // not leave the old contents in place.
    EXPECT_EQ(mesh.GetVertexCount(), 0);
}

TEST_F(VertexHelperTest, AFilledMeshReadsBackIntoTheSameStreams)
{
    PushSquare(2.0f);
    m_Vertices->PushTriangle(0, 1, 2);
    m_Vertices->PushTriangle(2, 3, 0);
    VornaEngine::Mesh& mesh = NewMesh();
    m_Vertices->FillMesh(&mesh);
    // The square spans x from 2 to 3 and y from 0 to 1, which puts the centre at (2.5, 0.5).
    EXPECT_EQ(mesh.GetBounds().GetCenter(), (Vector3{2.5f, 0.5f, 0.0f})) << "bounds recalculated";
    Managed::Ref<VertexHelper> read = Managed::New<VertexHelper>();
    read->ConstructFromMesh(&mesh);
    ASSERT_EQ(read->GetVertexCount(), 4);
    EXPECT_EQ(std::vector<int32_t>(read->Indices().begin(), read->Indices().end()), (std::vector<int32_t>{0, 1, 2, 2, 3, 0}));
    for (int32_t i = 0; i < 4; ++i)
    {
        UIVertex a{}, b{};
        m_Vertices->ReadVertex(a, i);
        read->ReadVertex(b, i);
        EXPECT_EQ(a.position, b.position);
        EXPECT_EQ(a.uv0, b.uv0);
        EXPECT_EQ(a.color.a, b.color.a);
    }
    // TearDown releases only m_Vertices, so this second helper is released here.
    read->ReleaseStreams();
}

TEST_F(VertexHelperTest, TriangleListsRepeatSharedVerticesAndComeBackUnindexed)
{
    PushSquare(0.0f);
    m_Vertices->PushTriangle(0, 1, 2);
    m_Vertices->PushTriangle(2, 3, 0);
    Managed::Ref<Records> records = Managed::New<Records>();
    m_Vertices->ExportTriangleList(records.Get());
    // One record for each index, in the order 0, 1, 2, 2, 3, 0, not one for each of the 4
    // vertices.
    ASSERT_EQ(records->GetCount(), 6);
    EXPECT_EQ((*records)[3].position, (*records)[2].position) << "the third vertex twice";
    EXPECT_EQ((*records)[5].position, (*records)[0].position) << "the first vertex twice";
    // The way back does not join equal vertices again: six records become six vertices, indexed in
    // sequence.
    m_Vertices->ReplaceFromTriangleList(records.Get());
    EXPECT_EQ(m_Vertices->GetVertexCount(), 6);
    EXPECT_EQ(Indices(), (std::vector<int32_t>{0, 1, 2, 3, 4, 5}));
    // Null is ignored in both directions, and the streams keep what they had.
    m_Vertices->ReplaceFromTriangleList(nullptr);
    m_Vertices->ExportTriangleList(nullptr);
    EXPECT_EQ(m_Vertices->GetVertexCount(), 6);
}

TEST_F(VertexHelperTest, AReleasedHelperRefusesEverythingAndASecondReleaseRaises)
{
    // From here on the position stream is gone, which is also what TearDown looks at before it
    // releases.
    m_Vertices->ReleaseStreams();
    EXPECT_THROW(m_Vertices->GetVertexCount(), Managed::Thrown<System::NullReferenceException>);
    EXPECT_THROW(m_Vertices->ReleaseStreams(), Managed::Thrown<System::NullReferenceException>);
}

TEST_F(VertexHelperTest, AFilledMeshHasTheBoundsOfItsNewVerticesWhateverItHeldBefore)
{
    struct Case
    {
        const char* name;
        int32_t squaresBefore;
        int32_t squaresNow;
        AABB bounds;
    };
    // Squares side by side from x = 0; each case fills one mesh twice.
    const Case cases[] = {
        {"a new mesh", 0, 1, AABB(Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0))},
        {"fewer vertices than before", 3, 1, AABB(Vector3f(0.5f, 0.5f, 0), Vector3f(0.5f, 0.5f, 0))},
        {"as many as before", 2, 2, AABB(Vector3f(1.0f, 0.5f, 0), Vector3f(1.0f, 0.5f, 0))},
        {"none after some", 2, 0, AABB::zero},
    };
    for (const Case& c : cases)
    {
        VornaEngine::Mesh& mesh = NewMesh();
        // The bounds are read from the engine's own mesh, because the sub-mesh's box is checked as
        // well as the whole mesh's.
        const ::Mesh& native = *static_cast<const ::Mesh*>(static_cast<Object*>(mesh.GetCachedPtr()));
        for (const int32_t pass : {0, 1})
        {
            // Without this the second pass would still hold the first pass's squares.
            m_Vertices->ResetStreams();
            // The earlier contents lie elsewhere, so that bounds kept from them show.
            const int32_t squares = pass == 0 ? c.squaresBefore : c.squaresNow;
            // Three earlier squares span x from 10 to 13, so a box left over from them would be
            // centred at 11.5 instead of 0.5.
            const float x = pass == 0 ? 10.0f : 0.0f;
            for (int32_t i = 0; i < squares; ++i)
            {
                // Taken before the push, so that the triangles point at this square's own
                // vertices: the second square starts at 4 and uses 4, 5, 6 and 6, 7, 4.
                const int32_t start = m_Vertices->GetVertexCount();
                PushSquare(x + float(i));
                m_Vertices->PushTriangle(start, start + 1, start + 2);
                m_Vertices->PushTriangle(start + 2, start + 3, start);
            }
            m_Vertices->FillMesh(&mesh);
        }
        EXPECT_EQ(native.GetLocalAABB(), c.bounds) << c.name;
        // The sub-mesh keeps a box of its own, which could be stale while the mesh's is right.
        // With no squares left, sub-mesh 0 is still there and its box is zero.
        EXPECT_EQ(native.GetSubMesh(0).localAABB, c.bounds) << c.name;
    }
}
