// The stock scripts' mesh work against plain baselines in the same run: normals smoothed by angle
// over a 20,000-corner grid against the same smoothing done plainly, and a 10,000-vertex
// piece repeated five times and bent along a two-node spline against the same done plainly.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/World/WorldBenchmarkRuntime.h"
#include "Game/StockScripts/SplineMeshBuilder.h"
#include "Game/StockScripts/SplineMeshNode.h"
#include "Game/StockScripts/SubMeshTriangleWalker.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Math/Mathf.h"
#include "ScriptingAPI/Math/Vector2.h"
#include "ScriptingAPI/Math/Vector4.h"
#include "ScriptingAPI/Physics/Mesh.h"

namespace
{
using Managed::Ref;
using VornaEngine::Vector3;

// A gently waved grid of shared vertices: 60 × 60 vertices, 59 × 59 × 2 triangles.
constexpr int32_t kGridSide = 60;

// Three consecutive entries of triangles make a face, each an index into positions. Neighbouring
// faces share vertices, so no position is stored twice.
struct Grid
{
    std::vector<Vector3> positions;
    std::vector<int32_t> triangles;
};

// Gives 3,600 positions and 6,962 triangles, which are 20,886 corners. The loops over cells stop
// one short of the side, since the last row and column have no neighbour to join.
Grid MakeGrid()
{
    Grid grid;
    for (int32_t z = 0; z < kGridSide; ++z)
        for (int32_t x = 0; x < kGridSide; ++x)
            grid.positions.push_back(Vector3{float(x), 0.3f * std::sin(float(x) * 0.4f) * std::cos(float(z) * 0.3f), float(z)});
    for (int32_t z = 0; z + 1 < kGridSide; ++z)
        for (int32_t x = 0; x + 1 < kGridSide; ++x)
        {
            // The cell's lowest index: positions are laid row by row, so +1 steps along x and +60
            // along z. The first cell yields 0, 60, 1 and 1, 60, 61, both wound so that their
            // normals point towards +y.
            const int32_t a = z * kGridSide + x;
            for (int32_t corner : {a, a + kGridSide, a + 1, a + 1, a + kGridSide, a + kGridSide + 1})
                grid.triangles.push_back(corner);
        }
    return grid;
}

// A node of a straight segment along x, its tables filled as the builder would.
Ref<SplineMeshNode> StraightNode(float x, float normalizedDistance)
{
    // The tangents have length 1, so between nodes at x = 0 and x = 3 the control points are 0, 1,
    // 2 and 3. Being evenly spaced, they make the curve exactly 3t, and arc length and parameter
    // agree.
    Ref<SplineMeshNode> node = Managed::New<SplineMeshNode>();
    // Must come before the tables are written, because the loop below stores into arrays the node
    // already holds.
    node->Construct();
    node->localPosition = Vector3{x, 0.0f, 0.0f};
    node->up = Vector3::GetUp();
    node->outTangent = Vector3{1.0f, 0.0f, 0.0f};
    node->inTangent = Vector3{-1.0f, 0.0f, 0.0f};
    node->normalizedDistance = normalizedDistance;
    for (int32_t k = 0; k < SplineMeshNode::kSampleCount; ++k)
    {
        // Divided by the count less one so that the first sample is 0 and the last exactly 1.
        const float t = float(k) / float(SplineMeshNode::kSampleCount - 1);
        node->samplePoints->At<Vector3>(k) = Vector3{x + 3.0f * t, 0.0f, 0.0f};
        node->sampleArcLengths->At<float>(k) = t;
        node->sampleParams->At<float>(k) = t;
        node->sampleSlopes->At<float>(k) = 1.0f;
    }
    return node;
}
}

// The baseline smooths plainly: face normals, corners sorted by their quantised position, and
// per corner the sum of the faces at its position that share its vertex or meet its face within
// the angle, summed in the order met (as the walker does, so the normals match bit for bit).
// (This baseline once averaged every face at a vertex index, with no welding and no angle.)
std::vector<Vector3> PlainSmoothNormals(const Grid& grid, float angleDegrees)
{
    // Corner c belongs to face c / 3 throughout, so corners need no separate table of faces.
    const std::vector<int32_t>& triangles = grid.triangles;
    const size_t faceCount = triangles.size() / 3;
    auto normalise = [](const Vector3& v) {
        // A face without area has length 0 and becomes the zero vector, which adds nothing to a
        // sum, instead of a division by zero.
        const float length = std::sqrt(Vector3::Dot(v, v));
        return length > 0.0f ? Vector3::DivideByScalar(v, length) : Vector3::GetZero();
    };
    std::vector<Vector3> faces(faceCount);
    std::vector<SubMeshTriangleWalker::VertexKey> keys(triangles.size());
    std::vector<int32_t> order(triangles.size());
    for (size_t k = 0; k < faceCount; ++k)
    {
        const Vector3& a = grid.positions[size_t(triangles[3 * k])];
        faces[k] = normalise(Vector3::Cross(Vector3::Subtract(grid.positions[size_t(triangles[3 * k + 1])], a),
                                            Vector3::Subtract(grid.positions[size_t(triangles[3 * k + 2])], a)));
    }
    for (size_t c = 0; c < triangles.size(); ++c)
    {
        keys[c] = SubMeshTriangleWalker::VertexKey::Of(grid.positions[size_t(triangles[c])]);
        order[c] = int32_t(c);
    }
    // Stable, so corners with equal keys stay in index order. Float sums depend on their order,
    // and the result is compared bit for bit.
    std::stable_sort(order.begin(), order.end(), [&](int32_t l, int32_t r) {
        const auto &a = keys[size_t(l)], &b = keys[size_t(r)];
        return a.x != b.x ? a.x < b.x : a.y != b.y ? a.y < b.y : a.z < b.z;
    });
    // Degrees to radians: 35 becomes about 0.611.
    const float threshold = angleDegrees * 0.0174532924f;
    // A vertex that no triangle uses keeps this zero normal.
    std::vector<Vector3> normals(grid.positions.size(), Vector3::GetZero());
    // Each round handles one run of corners with equal keys. The first corner always equals
    // itself, so end moves on by at least one and the loop finishes.
    for (size_t begin = 0, end = 0; begin < order.size(); begin = end)
    {
        while (end < order.size() && keys[size_t(order[end])] == keys[size_t(order[begin])])
            ++end;
        // Every corner is tried against its whole run, so the cost grows with the square of the
        // run: an inner grid vertex has 6 corners and takes 36 tries.
        for (size_t p = begin; p < end; ++p)
        {
            const int32_t vertex = triangles[size_t(order[p])];
            const Vector3& own = faces[size_t(order[p]) / 3];
            Vector3 sum = Vector3::GetZero();
            for (size_t q = begin; q < end; ++q)
            {
                const Vector3& other = faces[size_t(order[q]) / 3];
                // A shared vertex is accepted whatever the angle, which also covers the corner
                // itself. The clamp keeps rounding from pushing the dot product outside the range
                // of acos; it also means that even parallel faces measure about 0.0045 radians, so
                // a smaller threshold would part them.
                if (triangles[size_t(order[q])] == vertex ||
                    std::acos(std::clamp(Vector3::Dot(own, other), -0.99999f, 0.99999f)) <= threshold)
                    sum = Vector3::Add(sum, other);
            }
            // Several corners may name the same vertex, and the last one in the run decides its
            // normal.
            normals[size_t(vertex)] = normalise(sum);
        }
    }
    return normals;
}

static void SmoothNormalsOfAGrid(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    const Grid grid = MakeGrid();
    // Both lambdas write here, so the first result has to be copied before the baseline runs.
    std::vector<Vector3> result;
    auto measured = [&] { result = SubMeshTriangleWalker::SmoothNormals(grid.positions, {grid.triangles}, 35.0f); };
    auto baseline = [&] { result = PlainSmoothNormals(grid, 35.0f); };
    measured();
    const std::vector<Vector3> walked = result;
    baseline();
    // Compares bytes, not values, so even 0 and -0 would count as a difference. Without equal
    // results the speedup would compare different work, so the benchmark stops before timing.
    if (std::memcmp(walked.data(), result.data(), walked.size() * sizeof(Vector3)) != 0)
    {
        state.SkipWithError("the plain normals differ");
        return;
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
}
BENCHMARK(SmoothNormalsOfAGrid);

// A mesh's channels as plain bytes, to check the baseline builds the same mesh.
struct MeshArrays
{
    std::vector<Vector3> vertices, normals;
    std::vector<VornaEngine::Vector2> uv, uv2;
    std::vector<VornaEngine::Vector4> tangents;
    std::vector<int32_t> triangles;

    // T must be the array's real element type. Values are copied out, so a later rebuild of the
    // mesh does not change them.
    template<class T>
    static std::vector<T> Copy(System::Array& array)
    {
        std::vector<T> out(size_t(array.GetLength()));
        for (int32_t i = 0; i < array.GetLength(); ++i)
            out[size_t(i)] = array.At<T>(i);
        return out;
    }
    // The values fill the fields in order of declaration, so reordering the fields means
    // reordering this list.
    static MeshArrays Of(VornaEngine::Mesh& mesh)
    {
        return {Copy<Vector3>(*mesh.GetVertices()), Copy<Vector3>(*mesh.GetNormals()), Copy<VornaEngine::Vector2>(*mesh.GetUV()),
                Copy<VornaEngine::Vector2>(*mesh.GetUV2()), Copy<VornaEngine::Vector4>(*mesh.GetTangents()), Copy<int32_t>(*mesh.GetTriangles())};
    }
    bool operator==(const MeshArrays& other) const
    {
        // Sizes are compared first, so memcmp does not read past the shorter array; two empty
        // channels count as equal.
        auto same = [](const auto& a, const auto& b) {
            return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(a[0])) == 0;
        };
        return same(vertices, other.vertices) && same(normals, other.normals) && same(uv, other.uv) && same(uv2, other.uv2) &&
            same(tangents, other.tangents) && same(triangles, other.triangles);
    }
};

// The weights sum to 1: at t = 0.5 they are 0.125, 0.375, 0.375 and 0.125, and at 0 and 1 the end
// points come out. The grouping of the additions affects the last bits, which the byte comparison
// of the meshes would notice.
Vector3 PlainBezier(const Vector3 (&p)[4], float t)
{
    const float u = 1.0f - t;
    return Vector3::Add(Vector3::Add(Vector3::MultiplyByScalar(p[0], u * u * u), Vector3::MultiplyByScalar(p[1], 3.0f * u * u * t)),
                        Vector3::Add(Vector3::MultiplyByScalar(p[2], 3.0f * u * t * t), Vector3::MultiplyByScalar(p[3], t * t * t)));
}

// The baseline repeats and bends plainly, for an open spline along z without node scales: the
// piece's channels copied count times (indices moved on by the copy's first vertex), set on the
// mesh with its normals recalculated, then every vertex placed by its z share on the segment and
// arc-length sample it falls in, at the Bezier point moved along the side and up axes found from
// points 0.01 either side and the nodes' up directions blended. (It once only copied the
// vertices: no other channel, no normals and no bending.)
void PlainRepeatAndBend(VornaEngine::Mesh& target, VornaEngine::Mesh& source, SplineMeshBuilder& builder, int32_t count)
{
    // Needs at least two nodes, and a uv and a tangent for each vertex. The builder is only read,
    // for its axis, spacing and nodes.
    Ref<System::Array> vertices = source.GetVertices(), uv = source.GetUV(), uv2 = source.GetUV2();
    Ref<System::Array> tangents = source.GetTangents(), indices = source.GetTriangles();
    const int32_t n = vertices->GetLength(), m = indices->GetLength();
    // Widened before multiplying, so the length itself cannot overflow 32 bits.
    Ref<System::Array> outVertices = System::Array::NewOf<Vector3>(int64_t(count) * n);
    Ref<System::Array> outUV = System::Array::NewOf<VornaEngine::Vector2>(int64_t(count) * n);
    Ref<System::Array> outUV2 = System::Array::NewOf<VornaEngine::Vector2>(int64_t(count) * n);
    Ref<System::Array> outTangents = System::Array::NewOf<VornaEngine::Vector4>(int64_t(count) * n);
    Ref<System::Array> outIndices = System::Array::NewOf<int32_t>(int64_t(count) * m);
    // A piece without a full second uv set still gets the channel on the target, left at zero.
    const bool copySecondUV = uv2->GetLength() == n;
    for (int32_t i = 0; i < count; ++i)
    {
        for (int32_t j = 0; j < n; ++j)
        {
            outVertices->At<Vector3>(j + i * n) = vertices->At<Vector3>(j);
            outUV->At<VornaEngine::Vector2>(j + i * n) = uv->At<VornaEngine::Vector2>(j);
            outTangents->At<VornaEngine::Vector4>(j + i * n) = tangents->At<VornaEngine::Vector4>(j);
            if (copySecondUV)
                outUV2->At<VornaEngine::Vector2>(j + i * n) = uv2->At<VornaEngine::Vector2>(j);
        }
        // With 10,000 vertices, index 7 of the third copy becomes 20,007. Without the shift all
        // copies would draw the first one's vertices.
        for (int32_t k = 0; k < m; ++k)
            outIndices->At<int32_t>(k + i * m) = indices->At<int32_t>(k) + i * n;
    }
    // The target is reused from run to run, so its old channels and indices go before new vertices
    // of another count may arrive.
    target.Clear();
    target.SetVertices(outVertices.Get());
    target.SetUV(outUV.Get());
    target.SetUV2(outUV2.Get());
    target.SetTriangles(outIndices.Get());
    target.SetTangents(outTangents.Get());
    // Runs on the copies before they are spaced or bent; the later SetVertices replaces positions
    // only, so these normals stay.
    target.RecalculateNormals();

    std::vector<Vector3> laid(size_t(count) * size_t(n));
    // Starting from the infinities lets the first vertex set both bounds. In the benchmark they
    // end at 0 and 4 × 4 + 3.996 = 19.996.
    float zMin = std::numeric_limits<float>::infinity(), zMax = -std::numeric_limits<float>::infinity();
    for (int32_t i = 0; i < count; ++i)
        for (int32_t j = 0; j < n; ++j)
        {
            const Vector3 v = Vector3::Add(vertices->At<Vector3>(j), Vector3::MultiplyByScalar(builder.repeatAxis, builder.repeatSpacing * float(i)));
            laid[size_t(j + i * n)] = v;
            zMin = std::min(zMin, v.z);
            zMax = std::max(zMax, v.z);
        }
    // Plain copies of the node data, so the loop over vertices reads no managed arrays for them.
    struct Node
    {
        Vector3 position, up;
        Vector3 bezier[4];
        float distance;
        float arc[SplineMeshNode::kSampleCount], params[SplineMeshNode::kSampleCount], slopes[SplineMeshNode::kSampleCount];
    };
    const int32_t nodeCount = builder.nodes->GetLength();
    std::vector<Node> nodes(static_cast<size_t>(nodeCount));
    for (int32_t k = 0; k < nodeCount; ++k)
    {
        SplineMeshNode& from = *SplineMeshBuilder::NodeAt(*builder.nodes, k);
        Node& node = nodes[size_t(k)];
        node.position = from.localPosition;
        node.up = from.up;
        node.distance = from.normalizedDistance;
        for (int32_t j = 0; j < SplineMeshNode::kSampleCount; ++j)
        {
            node.arc[j] = from.sampleArcLengths->At<float>(j);
            node.params[j] = from.sampleParams->At<float>(j);
            node.slopes[j] = from.sampleSlopes->At<float>(j);
        }
        // The last node begins no segment, and the search below does not pick it as one, so its
        // control points are not read.
        if (k + 1 < nodeCount)
        {
            SplineMeshNode& next = *SplineMeshBuilder::NodeAt(*builder.nodes, k + 1);
            node.bezier[0] = from.localPosition;
            node.bezier[1] = Vector3::Add(from.localPosition, from.outTangent);
            // The in tangent points back from the next node, hence added: 3 + (-1) = 2.
            node.bezier[2] = Vector3::Add(next.localPosition, next.inTangent);
            node.bezier[3] = next.localPosition;
        }
    }
    Ref<System::Array> bent = System::Array::NewOf<Vector3>(int64_t(laid.size()));
    for (size_t i = 0; i < laid.size(); ++i)
    {
        const Vector3& p = laid[i];
        // The vertex's share of the whole length, from 0 to 1: z = 10 gives about 0.5. A piece
        // with no extent along z would divide by zero, so all of it goes to the start.
        const float e = VornaEngine::Mathf::NearlyEqual(zMax - zMin, 0.0f) ? 0.0f : VornaEngine::Mathf::ClampToUnit((p.z - zMin) / (zMax - zMin));
        // The segment ending at the first node at or past e (the first when none is).
        int32_t g = 0;
        for (int32_t k = 1; k < nodeCount; ++k)
            if (nodes[size_t(k)].distance >= e)
            {
                g = k - 1;
                break;
            }
        const Node& a = nodes[size_t(g)];
        const Node& b = nodes[size_t(g + 1)];
        // The share within the segment, which needs neighbouring nodes at different distances.
        // With nodes at 0 and 1 it equals e.
        float s = (e - a.distance) / (b.distance - a.distance);
        // Stays at the first sample when s lies beyond the last one.
        int32_t k = 0;
        for (int32_t j = 1; j < SplineMeshNode::kSampleCount; ++j)
            if (s <= a.arc[j])
            {
                k = j - 1;
                break;
            }
        // Turns arc length into a curve parameter by a straight line from the sample found; the
        // tables of StraightNode give s back, up to rounding.
        s = a.params[k] + (s - a.arc[k]) * a.slopes[k];
        // Earlier point less later point, so it points against the direction of travel. At the
        // ends the clamp leaves a step on one side only, which still gives a direction.
        const Vector3 back = Vector3::Subtract(PlainBezier(a.bezier, std::max(0.0f, s - 0.01f)), PlainBezier(a.bezier, std::min(1.0f, s + 0.01f)));
        // The order of the factors sets the signs: with back along -x and up along +y, side is -z,
        // and crossing it with back gives +y again.
        const Vector3 side = Vector3::NormalizeVector(Vector3::Cross(back, Vector3::Slerp(a.up, b.up, s)));
        const Vector3 up = Vector3::NormalizeVector(Vector3::Cross(side, back));
        // The vertex's z has only chosen the point on the curve; x and y become offsets from it.
        // Halfway along, x = 0.5 and y = 0.2 land at (1.5, 0.2, -0.5).
        bent->At<Vector3>(int32_t(i)) =
            Vector3::Add(PlainBezier(a.bezier, s), Vector3::Add(Vector3::MultiplyByScalar(side, p.x * 1.0f), Vector3::MultiplyByScalar(up, p.y * 1.0f)));
    }
    target.SetVertices(bent.Get());
}

static void BendARepeatedPiece(benchmark::State& state)
{
    StartWorldBenchmarkRuntime();
    constexpr int32_t kVertices = 10000;
    constexpr int32_t kCopies = 5;
    Ref<VornaEngine::Mesh> source = VornaEngine::Mesh::Create();
    Ref<System::Array> vertices = System::Array::NewOf<Vector3>(kVertices);
    // Ten vertices share each z, 0.004 apart from the next ten, so the piece runs from 0 to 3.996.
    for (int32_t i = 0; i < kVertices; ++i)
        vertices->At<Vector3>(i) = Vector3{float(i % 10) * 0.1f - 0.5f, float(i % 7) * 0.05f, float(i / 10) * 0.004f};
    source->SetVertices(vertices.Get());
    // The uv and tangent arrays keep their zeros; they are set so that these channels have full
    // length and their copying is part of the work.
    source->SetUV(System::Array::NewOf<VornaEngine::Vector2>(kVertices).Get());
    source->SetTangents(System::Array::NewOf<VornaEngine::Vector4>(kVertices).Get());
    Ref<VornaEngine::Mesh> target = VornaEngine::Mesh::Create();
    Ref<SplineMeshBuilder> builder = Managed::New<SplineMeshBuilder>();
    builder->Construct();
    // Both axes have to stay along z, because the baseline reads p.z as the length.
    builder->lengthAxis = 2;
    builder->repeatAxis = Vector3{0.0f, 0.0f, 1.0f};
    builder->repeatCount = kCopies;
    // One row step more than the piece's 3.996, so each copy begins where the next row would have
    // been.
    builder->repeatSpacing = 4.0f;
    builder->nodes = System::Array::NewOf<Ref<SplineMeshNode>>(2);
    builder->nodes->SetRef(0, StraightNode(0.0f, 0.0f).Get());
    builder->nodes->SetRef(1, StraightNode(3.0f, 1.0f).Get());
    auto measured = [&] {
        // Repeating comes first, as the bend works on the target that it has just filled.
        builder->RepeatMesh(target.Get(), source.Get(), kCopies);
        builder->DeformAlongSpline(target.Get(), source.Get());
    };
    auto baseline = [&] { PlainRepeatAndBend(*target, *source, *builder, kCopies); };
    measured();
    // Copied out because the baseline rebuilds the same target.
    const MeshArrays built = MeshArrays::Of(*target);
    baseline();
    if (!(MeshArrays::Of(*target) == built))
    {
        state.SkipWithError("the plain mesh differs");
        return;
    }
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 10);
    // Only after ReportSpeedup, whose lambdas still use both meshes. Destroying them frees the
    // native side; the collection then clears the managed objects.
    VornaEngine::Object::DestroyImmediateDefault(source.Get());
    VornaEngine::Object::DestroyImmediateDefault(target.Get());
    Managed::CollectGarbage();
}
BENCHMARK(BendARepeatedPiece);
