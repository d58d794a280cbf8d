// The spline mesh builder over a strip piece four units long along z: the curve's length and its
// point with a sideways offset, the nodes' smooth and coincident handles and the open end's
// tables, the repeat limit of 16-bit indices, the spacing taken from the piece, nodes spread over
// its bounds, the piece's ends landing on the first and last node, the generated mesh replacing
// the source on the filter, and vertices dropped onto the ground.
#include <gtest/gtest.h>

#include <cmath>

#include "Game/StockScripts/SplineMeshBuilder.h"
#include "Game/StockScripts/SplineMeshNode.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Graphics/MeshFilter.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Collider.h"
#include "ScriptingAPI/Physics/Mesh.h"
#include "Tests/Game/StockScripts/VectorExpectations.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace
{
using Managed::Ref;
using VornaEngine::Vector3;
using stockscripttest::ExpectNear;

class SplineMeshTest : public WorldTest
{
protected:
    // The builder's set-up gives its object the plain tag.
    void SetUp() override
    {
        m_Tags = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        m_Tags->Reset();
        SetManagerInContext(kTagManagerSlot, m_Tags);
    }
    // A strip of `rows` pairs of vertices at x = ±0.5 from z = 0 to z = 4 (at least two rows), or
    // `count` loose vertices when asked.
    Ref<VornaEngine::Mesh> MakePiece(int32_t rows, int32_t looseVertices = 0)
    {
        Ref<VornaEngine::Mesh> mesh = VornaEngine::Mesh::Create();
        m_Meshes.push_back(mesh);
        const int32_t n = looseVertices > 0 ? looseVertices : rows * 2;
        Ref<System::Array> vertices = System::Array::NewOf<Vector3>(n);
        Ref<System::Array> uv = System::Array::NewOf<VornaEngine::Vector2>(n);
        Ref<System::Array> tangents = System::Array::NewOf<VornaEngine::Vector4>(n);
        for (int32_t i = 0; i < n; ++i)
            vertices->At<Vector3>(i) = looseVertices > 0 ? Vector3{0.0f, 0.0f, 4.0f * float(i) / float(n)}
                                                         : Vector3{i % 2 == 0 ? -0.5f : 0.5f, 0.0f, 4.0f * float(i / 2) / float(rows - 1)};
        mesh->SetVertices(vertices.Get());
        mesh->SetUV(uv.Get());
        mesh->SetTangents(tangents.Get());
        if (looseVertices == 0)
        {
            Ref<System::Array> triangles = System::Array::NewOf<int32_t>((rows - 1) * 6);
            for (int32_t r = 0; r + 1 < rows; ++r)
            {
                const int32_t quad[6] = {2 * r, 2 * r + 2, 2 * r + 1, 2 * r + 1, 2 * r + 2, 2 * r + 3};
                for (int32_t k = 0; k < 6; ++k)
                    triangles->At<int32_t>(r * 6 + k) = quad[k];
            }
            mesh->SetTriangles(triangles.Get());
        }
        mesh->RecalculateBounds();
        return mesh;
    }
    // Set up when it wakes (length along x), then rebuilt with the piece's length along z.
    SplineMeshBuilder& MakeBuilder(VornaEngine::Mesh& piece, int32_t repeatCount = 1)
    {
        VornaEngine::GameObject& object = MakeObject("Spline");
        object.AddComponentOfType<VornaEngine::MeshFilter>()->SetSharedMesh(&piece);
        SplineMeshBuilder& builder = *object.AddComponentOfType<SplineMeshBuilder>();
        EXPECT_EQ(SplineMeshBuilder::kBuiltLayer, object.GetLayer());
        m_Meshes.push_back(builder.generatedMesh);
        builder.lengthAxis = 2;
        builder.repeatCount = repeatCount;
        builder.Refresh();
        return builder;
    }
    static SplineMeshNode& Node(SplineMeshBuilder& builder, int32_t i) { return *SplineMeshBuilder::NodeAt(*builder.nodes, i); }
    void TearDown() override
    {
        WorldTest::TearDown();
        for (Ref<VornaEngine::Mesh>& mesh : m_Meshes)
            if (VornaEngine::Object::OperatorBool(mesh.Get()))
                VornaEngine::Object::DestroyImmediateDefault(mesh.Get());
        SetManagerInContext(kTagManagerSlot, nullptr);
        DestroySingleObject(m_Tags);
    }

    std::vector<Ref<VornaEngine::Mesh>> m_Meshes;
    TagManager* m_Tags = nullptr;
};

TEST_F(SplineMeshTest, AStraightSegmentIsItsOwnLengthAndItsPointsMoveSidewaysAcrossIt)
{
    EXPECT_NEAR(1.0f, SplineMeshBuilder::BezierLength(Vector3{0, 0, 0}, Vector3{0.3f, 0, 0}, Vector3{0.6f, 0, 0}, Vector3{1, 0, 0}), 1e-5f);
    Ref<VornaEngine::Mesh> piece = MakePiece(2);
    SplineMeshBuilder& builder = MakeBuilder(*piece);
    RunFrames(1);
    // Two nodes along x, facing +x, up +y: the side is the curve's left or right in the ground
    // plane and the ends sample the tangent inside the segment.
    SplineMeshNode& first = Node(builder, 0);
    SplineMeshNode& last = Node(builder, 1);
    ExpectNear(first.localPosition, Vector3{-0.5f, 0, 0}, "the first node at the piece's left edge");
    ExpectNear(last.localPosition, Vector3{0.5f, 0, 0}, "the last at its right edge");
    for (float t : {0.0f, 1.0f})
    {
        const Vector3 point = SplineMeshBuilder::PointOnSegment(&first, &last, t, 0.25f, 0.5f);
        ExpectNear(point, Vector3{t - 0.5f, 0.5f, -0.25f}, "0.25 to the side, 0.5 up");
    }
}

TEST_F(SplineMeshTest, HandlesOfTheEndsMirrorAndCoincidentHandlesAreNudged)
{
    Ref<VornaEngine::Mesh> piece = MakePiece(2);
    SplineMeshBuilder& builder = MakeBuilder(*piece);
    RunFrames(1);
    Node(builder, 0).tangentMode = SplineMeshNode::kTangentsSmooth;
    Node(builder, 1).tangentMode = SplineMeshNode::kTangentsSmooth;
    builder.Refresh();
    const SplineMeshNode& first = Node(builder, 0);
    const SplineMeshNode& last = Node(builder, 1);
    ExpectNear(first.outTangent, Vector3{0.333f, 0, 0}, "a third toward the next node");
    ExpectNear(first.inTangent, Vector3::MultiplyByScalar(first.outTangent, -0.99f), "the first node mirrors its only handle");
    ExpectNear(last.outTangent, Vector3::MultiplyByScalar(last.inTangent, -0.99f), "so does the last");
    // The last node of an open spline has no segment: its tables keep their zeros.
    EXPECT_EQ(0.0f, last.sampleArcLengths->At<float>(9));
    EXPECT_NEAR(1.0f, first.sampleArcLengths->At<float>(9), 1e-6f);

    SplineMeshNode& edited = Node(builder, 1);
    edited.tangentMode = 2;
    edited.inTangent = edited.outTangent = Vector3{0.2f, 0, 0};
    builder.Refresh();
    ExpectNear(edited.outTangent, Vector3{0.201f, 0, 0}, "coincident handles are moved apart");
}

TEST_F(SplineMeshTest, TheRepeatCountStaysWithinSixteenBitIndices)
// (A mesh holds at most 65,000 vertices, so a larger piece cannot be made.)
{
    struct Case
    {
        int32_t vertices;
        int32_t expected;
    };
    for (const Case& c : {Case{30000, 2}, Case{33000, 1}})
    {
        Ref<VornaEngine::Mesh> piece = MakePiece(0, c.vertices);
        SplineMeshBuilder& builder = MakeBuilder(*piece, 5);
        EXPECT_EQ(c.expected, builder.repeatCount) << c.vertices;
        EXPECT_EQ(c.vertices * c.expected, builder.generatedMesh->GetVertexCount()) << c.vertices;
    }
}

TEST_F(SplineMeshTest, TheSetUpBendsAClonedPieceEndToEndAlongTheNodes)
{
    Ref<VornaEngine::Mesh> piece = MakePiece(5);
    SplineMeshBuilder& builder = MakeBuilder(*piece);
    RunFrames(1);
    EXPECT_FLOAT_EQ(4.0f, builder.repeatSpacing) << "a negative spacing takes the piece's length";
    ASSERT_TRUE(VornaEngine::Object::OperatorBool(builder.generatedMesh.Get()));
    EXPECT_EQ(builder.generatedMesh.Get(), builder.GetComponent<VornaEngine::MeshFilter>()->GetSharedMesh().Get());
    EXPECT_EQ(SplineMeshBuilder::kGeneratedHideFlags, builder.generatedMesh->GetHideFlags());
    EXPECT_EQ(piece.Get(), builder.sourceMesh.Get());
    // The piece's near end (z = 0) lands on the first node, its far end (z = 4) on the last; its
    // x becomes the sideways offset.
    Ref<System::Array> bent = builder.generatedMesh->GetVertices();
    ExpectNear(bent->At<Vector3>(0), Vector3{-0.5f, 0, 0.5f}, "near end");
    ExpectNear(bent->At<Vector3>(9), Vector3{0.5f, 0, -0.5f}, "far end");
}

// The coincident-handle nudge keeps even a segment between nodes on one spot of some length.
TEST_F(SplineMeshTest, NodesOnOneSpotBendThePieceOntoItWithoutNaN)
{
    Ref<VornaEngine::Mesh> piece = MakePiece(3);
    SplineMeshBuilder& builder = MakeBuilder(*piece);
    Node(builder, 1).GetTransform()->SetPosition(Node(builder, 0).GetTransform()->GetPosition());
    builder.Refresh();
    Ref<System::Array> bent = builder.generatedMesh->GetVertices();
    for (int32_t i = 0; i < bent->GetLength(); ++i)
    {
        const Vector3 v = bent->At<Vector3>(i);
        EXPECT_TRUE(std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z)) << i;
    }
}

TEST_F(SplineMeshTest, NodesSpreadOverThePiecesBounds)
{
    Ref<VornaEngine::Mesh> piece = MakePiece(2);
    SplineMeshBuilder& builder = MakeBuilder(*piece);
    RunFrames(1);
    builder.sourceMesh = piece;
    // Widen the piece to x = −2 … 2.
    Ref<System::Array> vertices = piece->GetVertices();
    for (int32_t i = 0; i < vertices->GetLength(); ++i)
        vertices->At<Vector3>(i).x *= 4.0f;
    piece->SetVertices(vertices.Get());
    piece->RecalculateBounds();
    builder.CreateNodes(3);
    builder.Refresh();
    for (int32_t i = 0; i < 3; ++i)
        EXPECT_NEAR(-2.0f + 2.0f * float(i), Node(builder, i).localPosition.x, 1e-4f) << i;
}

TEST_F(SplineMeshTest, ConformingDropsEachVertexOntoTheGroundLayer)
{
    VornaEngine::GameObject& ground = MakeObject("Ground");
    ground.SetLayer(8);
    ground.GetTransform()->SetPosition(Vector3{0.0f, -1.5f, 0.0f});
    ground.GetTransform()->SetLocalScale(Vector3{20.0f, 1.0f, 20.0f});
    ground.AddComponentOfType<VornaEngine::BoxCollider>();
    Ref<VornaEngine::Mesh> piece = MakePiece(2);
    SplineMeshBuilder& builder = MakeBuilder(*piece);
    builder.conformToGround = true;
    builder.groundLayer = 8;
    builder.groundOffset = 0.25f;
    RunFrames(1);
    builder.Refresh();
    Ref<System::Array> bent = builder.generatedMesh->GetVertices();
    for (int32_t i = 0; i < bent->GetLength(); ++i)
        EXPECT_NEAR(-0.75f, bent->At<Vector3>(i).y, 1e-3f) << "the ground's top at −1, raised by the offset";
}
}
