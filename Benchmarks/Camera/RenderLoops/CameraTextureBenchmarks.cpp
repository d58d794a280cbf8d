// The camera textures' record work over 20,000 nodes: the depth records built (queue, sub-shader
// and caster-pass checks, key) and sorted against a plain loop building the same records from the
// same nodes and materials (view-space z, queue, active sub-shader, caster pass, key) and
// std::sort of them by key, checked to give the same keys (it once only sorted a copy of the
// keys, building no record); and the
// motion-vector entries built over 20,000 static records against a plain loop comparing the same
// matrices. The "speedup" counter is baseline time / measured time.
#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "Benchmarks/Camera/RenderLoops/GLESForwardLoopSetup.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/RenderLoops/DepthPass.h"
#include "Runtime/Camera/RenderLoops/MotionVectorEntries.h"
#include "Runtime/Shaders/Lumisyn/RuntimeShader.h"
#include "Runtime/Shaders/Lumisyn/SubShader.h"
#include "Runtime/Shaders/ShaderTagMap.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

namespace cameratexturebenchmarks
{
// Builds one set of render nodes, material slots and sort records and lets two benchmarks read it
// without changing it. Each benchmark fetches the shared fixture, wraps the engine call in a
// lambda, runs that lambda in the timing loop, then hands it with a hand-written loop to
// ReportSpeedup. The nodes point into the fixture's slot table, and the sort records refer to
// nodes by index, so the slots and nodes must stay in place once built. The depth benchmark also
// compares the two results first, and reports no speedup if they differ.
constexpr uint32_t kNodeCount = 20000;
constexpr uint32_t kMaterialCount = 40;

const char kCasterSource[] =
    "#version 300 es\n#ifdef VERTEX\nin vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n#endif\n"
    "#ifdef FRAGMENT\nprecision highp float;\nout vec4 color;\nvoid main() { color = vec4(0.0); }\n#endif\n";

// 20,000 nodes of one slot each over 40 materials of 4 caster shaders, scattered in depth.
struct NodeFixture
{
    NodeFixture() : scene(objects, assets), nodes(kMemTempAlloc)
    {
        renderloopbenchmarks::StartGLESForwardLoop();
        std::vector<Shader*> shaders;
        for (int32_t s = 0; s < 4; ++s)
        {
            Shader& shader = scene.NewShader({{kCasterSource, Lumisyn::kLightModeShadowCaster, false}});
            Lumisyn::SubShader& sub = shader.GetRuntimeShader()->GetSubShader(0);
            // The tag is written before the caster pass is looked up again, because
            // shadowCasterPass holds a stored result that does not follow later tag changes.
            sub.GetPass(0)->tags[kShaderTagLightMode] = ShaderTagMap::GetTagId("SHADOWCASTER");
            sub.shadowCasterPass = sub.FindShadowCasterPass();
            shaders.push_back(&shader);
        }
        for (uint32_t m = 0; m < kMaterialCount; ++m)
            slots.push_back(RenderNodeMaterial{scene.NewMaterial(*shaders[m % 4], nullptr, Vector4f(1, 1, 1, 1)).RetainSharedData(), -1});
        uint32_t seed = 4242;
        // A generator with a fixed seed and unsigned wrap-around, so every run builds the same
        // scene. The order of the next() calls below is part of that: adding or moving one changes
        // all later values.
        auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
        nodes.AppendNodes(kNodeCount);
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            RenderNode& node = nodes.GetNodes()[i];
            node.meshHandle = next() % 300;
            // The centre's z runs from 0.5 to 100.49: a draw of 2500 gives 0.5 + 25 = 25.5.
            node.worldAABB = AABB(Vector3f(0.0f, 0.0f, 0.5f + float(next() % 10000) * 0.01f), Vector3f(0.5f, 0.5f, 0.5f));
            // A pointer into the slots vector, which is filled completely before this loop.
            // Growing it afterwards could move its elements and leave the nodes pointing at freed
            // memory.
            node.materials = &slots[next() % kMaterialCount];
            node.materialCount = 1;
            node.SetFlags(kRendererMotionVectors);
            node.localToWorld.SetTranslate(node.worldAABB.m_Center);
            // Equal matrices make the node static although it carries the motion-vector flag, so
            // the motion benchmark does the comparison and finds no movement.
            node.previousLocalToWorld = node.localToWorld;
            RenderSortRecord record{};
            record.shader = node.materials->sharedData->shader;
            record.nodeIndex = i;
            records.push_back(record);
        }
        view.SetIdentity();
    }
    ~NodeFixture()
    {
        // The slots' references are the fixture's, not the queue's.
        for (RenderNode* node = nodes.GetNodes(); node != nodes.GetNodes() + kNodeCount; ++node)
        {
            // Cleared in the body because the nodes member is destroyed only after it, when the
            // slots have already been released.
            node->materials = nullptr;
            node->materialCount = 0;
        }
        for (RenderNodeMaterial& slot : slots)
            slot.sharedData->Release(kMemMaterial);
    }

    // The object and asset lists come before the scene, whose constructor takes them: members are
    // built in declaration order.
    std::vector<GameObject*> objects;
    std::vector<Object*> assets;
    forwardlooptest::ForwardLoopScene scene;
    // Declared before the nodes that point into it, so it is destroyed after them.
    std::vector<RenderNodeMaterial> slots;
    RenderNodeQueue nodes;
    dynamic_array<RenderSortRecord> records{kMemTempAlloc};
    Matrix4x4f view;
};

// The fixture is made on the first call and kept for the rest of the process. Both benchmarks call
// this before their timing loop, so the set-up is not timed.
NodeFixture& GetNodeFixture()
{
    static NodeFixture* s_Fixture = new NodeFixture();
    return *s_Fixture;
}

void BM_DepthRecordsBuildAndSort(benchmark::State& state)
{
    NodeFixture& fixture = GetNodeFixture();
    dynamic_array<DepthRecord> records(kMemTempJobAlloc);
    auto append = [&] {
        records.clear();
        // Every node has exactly one material, so slot 0 is the only one to append.
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            const RenderNode& node = fixture.nodes.GetNode(i);
            AppendDepthRecord(records, node, i, 0, NodeViewSpaceZ(fixture.view, node), ReplacementShader{});
        }
    };
    auto build = [&] {
        append();
        SortDepthRecords(records);
        benchmark::DoNotOptimize(records.data());
    };
    for (auto _ : state)
        build();
    std::vector<DepthRecord> plain;
    const auto plainBuild = [&] {
        // Clearing a std::vector keeps its capacity, so runs after the first do not pay for
        // growth.
        plain.clear();
        const float* m = fixture.view.GetPtr();
        for (uint32_t i = 0; i < kNodeCount; ++i)
        {
            const RenderNode& node = fixture.nodes.GetNode(i);
            const RenderNodeMaterial& slot = node.materials[0];
            const Shader* shader = slot.sharedData->shader;
            const Lumisyn::RuntimeShader* runtime = shader->GetRuntimeShader();
            // A custom queue of 0 or more wins, then the shader's queue, then 2000 if there is no
            // runtime shader. With the fixture's -1 the shader's queue is used.
            const int32_t queue = slot.customRenderQueue >= 0 ? slot.customRenderQueue : runtime != nullptr ? runtime->renderQueue : 2000;
            if (queue > kQueueLastOpaque)
                continue;
            const int32_t subShader = shader->GetActiveSubShaderIndex();
            int32_t passIndex = 0;
            // The index is tested first, so a negative sub-shader is never looked up. Only whether
            // a caster pass exists matters here; passIndex just receives the output.
            if (subShader < 0 || shader->GetShadowCasterPassForSubShader(subShader, &passIndex) == nullptr)
                continue;
            const Vector3f& c = node.worldAABB.m_Center;
            // The third row of a column-major matrix times the centre. With the fixture's identity
            // view, m[10] is 1 and the other three are 0, so a centre at z = 25.5 gives 25.5.
            const float z = m[2] * c.x + m[6] * c.y + m[10] * c.z + m[14];
            // The key comes from the engine's own function, so a mismatch below points to the
            // choice of nodes, the key's inputs or the sort, not to a second way of packing keys.
            plain.push_back(DepthRecord{MakeDepthRecordKey(node, 0, slot.sharedData->material, z, uint32_t(subShader)), i,
                                        uint32_t(subShader), shader, 0, node.lodFade});
        }
        // std::sort is not stable, so records with equal keys may come out in any order. The check
        // below therefore compares keys and shaders, not node indices.
        std::sort(plain.begin(), plain.end(), [](const DepthRecord& a, const DepthRecord& b) { return a.key < b.key; });
        benchmark::DoNotOptimize(plain.data());
    };
    // Both are run once more so that the two lists hold complete, sorted results when compared.
    build();
    plainBuild();
    // Two empty lists would agree without showing anything, so an empty result counts as a
    // failure. The size test also keeps the loop's index within both lists.
    bool same = plain.size() == records.size() && !plain.empty();
    for (size_t i = 0; same && i < plain.size(); ++i)
        same = plain[i].key == records[i].key && plain[i].shader == records[i].shader;
    if (!same)
    {
        state.SkipWithError("the plain build gives other records");
        return;
    }
    ReportSpeedup(state, build, plainBuild, 10);
}

void BM_MotionVectorEntriesOfStaticRecords(benchmark::State& state)
{
    NodeFixture& fixture = GetNodeFixture();
    const MotionVectorDraw draw{nullptr, nullptr, nullptr, 0, Matrix4x4f::identity, Matrix4x4f::identity};
    dynamic_array<MotionVectorEntry> entries(kMemTempJobAlloc);
    auto build = [&] {
        entries.clear();
        BuildMotionVectorEntries(fixture.records, fixture.nodes, draw, entries);
        benchmark::DoNotOptimize(entries.data());
    };
    for (auto _ : state)
        build();
    // Lives outside the lambda and is reset on each run. As the fixture's matrices are equal, no
    // element differs by more than 1e-5 and it ends at 0.
    uint32_t moved = 0;
    ReportSpeedup(
        state, build,
        [&] {
            moved = 0;
            for (const RenderSortRecord& record : fixture.records)
            {
                const RenderNode& node = fixture.nodes.GetNode(record.nodeIndex);
                const float* now = node.localToWorld.GetPtr();
                const float* before = node.previousLocalToWorld.GetPtr();
                bool differs = false;
                for (int32_t e = 0; e < 16; ++e)
                    differs = differs || std::fabs(now[e] - before[e]) > 1e-5f;
                moved += differs ? 1u : 0u;
            }
            benchmark::DoNotOptimize(moved);
        },
        10);
}
} // namespace cameratexturebenchmarks

BENCHMARK(cameratexturebenchmarks::BM_DepthRecordsBuildAndSort)->Unit(benchmark::kMillisecond);
BENCHMARK(cameratexturebenchmarks::BM_MotionVectorEntriesOfStaticRecords)->Unit(benchmark::kMicrosecond);
