// Canvas batching on the job system: depths, sort order, batches and sub-batches of hand-made
// element records, and the record ranges of the fill jobs.
#include <gtest/gtest.h>

#include <cstring>

#include "Runtime/Jobs/JobSystem.h"
#include "Runtime/Misc/PlayerLoopHooks.h"
#include "Runtime/Mesh/Mesh.h"
#include "Runtime/Mesh/SharedGfxBuffer.h"
#include "Runtime/Shaders/Material.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/ShaderPropertyName.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/UI/CanvasBatchData.h"
#include "Runtime/UI/CanvasBatchJob.h"
#include "Runtime/UI/CanvasGeometryWriter.h"
#include "Runtime/UI/CanvasGroup.h"
#include "Tests/MainJobSystemForTests.h"
#include "UITestSupport.h"

namespace
{
// Hands hand-made element records to the batching jobs and checks what comes back. Add appends a
// record to m_Records, Batch passes the array to m_Data and waits for the batching, and the
// helpers flatten the result into plain vectors that a test can compare in one line. The job
// system is acquired before anything is scheduled and released after everything that uses it. The
// last three tests leave the records alone and go through real canvases, down to the frame hooks.
class CanvasBatchingTest : public UITest
{
protected:
    void SetUp() override
    {
        UITest::SetUp();
        m_Jobs.Acquire();
        // One sub-mesh with three vertices and three indices, shared by the records that Add
        // makes. The expected totals below are multiples of three because of it.
        m_Mesh = &MakeMesh(1);
        m_MaterialA = MakeMaterial().GetInstanceID();
        m_MaterialB = MakeMaterial().GetInstanceID();
    }
    void TearDown() override
    {
        // The batch data was given a pointer into m_Records, so it is released before the records
        // let go of their meshes.
        m_Data.Release();
        for (CanvasElementRecord& record : m_Records)
            record.ReleaseMeshData();
        // The canvases finish their jobs as they go, so the job system goes last.
        UITest::TearDown();
        m_Jobs.Release();
    }

public:
    // A flat element of one triangle over the box, drawn with the material and texture.
    CanvasElementRecord& Add(float minX, float minY, float maxX, float maxY, int32_t material, int32_t texture)
    {
        // The reference is good only until the next Add, because growing the vector can move the
        // records. Tests finish changing a record before they add another.
        CanvasElementRecord& record = m_Records.emplace_back();
        // Paired with the ReleaseMeshData calls in TearDown and in the tests that drop records
        // themselves. The cast is there because the mesh hands out its shared data as const.
        record.SetMeshData(const_cast<SharedMeshData*>(&m_Mesh->GetSharedMeshData()));
        record.subMeshes[0] = m_Mesh->GetSubMesh(0);
        record.subMeshCount = 1;
        record.materialIDs[0] = material;
        record.textureID = texture;
        record.localBounds = MinMaxAABB(Vector3f(minX, minY, 0), Vector3f(maxX, maxY, 0));
        // Has to come after localBounds is set, since the overlap tests depend on the box given
        // here.
        record.UpdateCanvasBounds();
        // The index in m_Records, so numbering starts again at 0 once a test clears the vector.
        record.order = static_cast<int32_t>(m_Records.size() - 1);
        return record;
    }

    // Runs one full batching pass over the current records and returns when its results can be
    // read. The geometry job has its own wait, FinishGeometryJob, which tests call before they
    // look at buffer bytes.
    void Batch(CanvasBatchSettings settings = CanvasBatchSettings())
    {
        uint32_t vertices = 0;
        uint32_t indices = 0;
        for (const CanvasElementRecord& record : m_Records)
        {
            // Only sub-mesh 0 counts, as Add gives a record just one. Culled and transparent
            // records are included too, so the totals are an upper bound: two skipped records and
            // one drawn give 9 vertices here, while 3 are used.
            vertices += record.subMeshes[0].vertexCount;
            indices += record.subMeshes[0].indexCount;
        }
        // The jobs get a raw pointer to the records, so m_Records must not grow or shrink while
        // they run.
        m_Data.ScheduleBatching(m_Records.data(), static_cast<uint32_t>(m_Records.size()), vertices, indices, settings);
        m_Data.Sync();
    }

    // The record index (its order) and depth of every sorted instruction.
    std::vector<std::pair<int32_t, int32_t>> OrderAndDepth() const
    {
        std::vector<std::pair<int32_t, int32_t>> result;
        const CanvasInstructionSet& set = *m_Data.GetInstructionSet();
        // sorted and sortedDepths run in parallel: entry i of one belongs to entry i of the other.
        for (size_t i = 0; i < set.sorted.size(); ++i)
            result.emplace_back(set.sorted[i].order, set.sortedDepths[i]);
        return result;
    }

    // (subBatchCount, nested) per batch, and vertex counts per used sub-batch.
    std::vector<std::pair<int32_t, int32_t>> Batches() const
    {
        std::vector<std::pair<int32_t, int32_t>> result;
        for (const CanvasBatch& batch : m_Data.GetBatches())
            result.emplace_back(batch.subBatchCount, batch.isNestedCanvas);
        return result;
    }
    std::vector<uint32_t> SubBatchVertices() const
    {
        std::vector<uint32_t> result;
        // Bounded by the used count, because sub-batch entries are kept from pass to pass and the
        // array alone does not tell how many the last pass filled.
        for (int32_t i = 0; i < m_Data.GetUsedSubBatchCount(); ++i)
            result.push_back(m_Data.GetSubBatches()[i].vertexCount);
        return result;
    }

    std::vector<CanvasElementRecord> m_Records;
    CanvasBatchData m_Data;
    Mesh* m_Mesh = nullptr;
    int32_t m_MaterialA = 0;
    int32_t m_MaterialB = 0;
    MainJobSystemForTests m_Jobs;
};

using OrderDepths = std::vector<std::pair<int32_t, int32_t>>;
}

// Each case builds a few records, batches them and compares pairs of order and depth in sorted
// order. In the first case both elements have depth 0, so texture 1 of record 1 goes before
// texture 2 of record 0, which gives {1, 0}, {0, 0}.
TEST_F(CanvasBatchingTest, DepthsAndSortOrderFollowOverlapAndState)
{
    struct DepthCase
    {
        const char* name;
        // A lambda without captures converts to this plain pointer, so the fixture and the
        // materials come in as arguments. That is also why Add has to be public: the lambdas call
        // it through a reference to the base fixture.
        void (*build)(CanvasBatchingTest&, int32_t a, int32_t b);
        OrderDepths expected;
    };
    const DepthCase cases[] = {
        {"disjoint, two textures: same depth, texture order",
         [](CanvasBatchingTest& t, int32_t a, int32_t) {
             t.Add(0, 0, 10, 10, a, 2);
             t.Add(20, 0, 30, 10, a, 1);
         },
         {{1, 0}, {0, 0}}},
        {"overlap, same state: same depth",
         [](CanvasBatchingTest& t, int32_t a, int32_t) {
             // The boxes share the area from 5 to 10, but with one material and texture they can
             // be drawn together, so no new depth is needed and record order breaks the tie.
             t.Add(0, 0, 10, 10, a, 1);
             t.Add(5, 5, 15, 15, a, 1);
         },
         {{0, 0}, {1, 0}}},
        {"overlap, other texture: depth + 1",
         [](CanvasBatchingTest& t, int32_t a, int32_t) {
             t.Add(0, 0, 10, 10, a, 1);
             t.Add(5, 5, 15, 15, a, 2);
         },
         {{0, 0}, {1, 1}}},
        {"overlap, other material: depth + 1",
         [](CanvasBatchingTest& t, int32_t a, int32_t b) {
             t.Add(0, 0, 10, 10, a, 1);
             t.Add(5, 5, 15, 15, b, 1);
         },
         {{0, 0}, {1, 1}}},
        {"touching edges is no overlap",
         [](CanvasBatchingTest& t, int32_t a, int32_t) {
             // The boxes meet at x = 10. If that counted as overlap, the different texture would
             // lift record 1 to depth 1 and it would sort last instead of first.
             t.Add(0, 0, 10, 10, a, 2);
             t.Add(10, 0, 20, 10, a, 1);
         },
         {{1, 0}, {0, 0}}},
        {"a rotated element lifts every later one",
         [](CanvasBatchingTest& t, int32_t a, int32_t) {
             t.Add(0, 0, 10, 10, a, 1);
             // It touches nothing, yet it takes depth 1 and becomes a floor for what follows.
             // Records 2 and 3 both land on depth 2, since they do not overlap each other.
             t.Add(100, 100, 110, 110, a, 1).isFlat = 0;
             t.Add(200, 200, 210, 210, a, 1);
             t.Add(300, 0, 310, 10, a, 1);
         },
         {{0, 0}, {1, 1}, {2, 2}, {3, 2}}},
        {"a nested canvas sits at its place",
         [](CanvasBatchingTest& t, int32_t a, int32_t) {
             t.Add(0, 0, 10, 10, a, 1);
             // The placeholder has an empty box and no material. It still takes a depth of its
             // own, and the far-off element after it gets depth 2 rather than falling back to 0.
             t.Add(0, 0, 0, 0, 0, 0).isNestedCanvas = 1;
             t.Add(50, 50, 60, 60, a, 1);
         },
         {{0, 0}, {1, 1}, {2, 2}}},
        {"over the higher of two stacked elements",
         [](CanvasBatchingTest& t, int32_t a, int32_t b) {
             t.Add(0, 0, 10, 10, a, 1);
             t.Add(0, 0, 10, 10, b, 1);
             // Its state matches record 0, but record 1 lies between them at depth 1 with another
             // material, so the result is 1 + 1 = 2. Looking only at the matching element would
             // draw it too early.
             t.Add(2, 2, 8, 8, a, 1);
         },
         {{0, 0}, {1, 1}, {2, 2}}},
    };
    for (const DepthCase& c : cases)
    {
        c.build(*this, m_MaterialA, m_MaterialB);
        Batch();
        EXPECT_EQ(OrderAndDepth(), c.expected) << c.name;
        // Every case starts from released batch data and an empty record list, so that orders
        // count from 0 again and nothing carries over.
        m_Data.Release();
        for (CanvasElementRecord& record : m_Records)
            record.ReleaseMeshData();
        m_Records.clear();
    }
}

TEST_F(CanvasBatchingTest, BatchesSplitByMaterialPlaceholderAndVertexReach)
{
    Add(0, 0, 10, 10, m_MaterialA, 1);
    Add(20, 0, 30, 10, m_MaterialA, 2);
    Batch();
    // One batch (one material) of two sub-batches (two textures), in texture order.
    EXPECT_EQ(Batches(), OrderDepths({{2, 0}}));
    EXPECT_EQ(m_Data.GetUsedSubBatchCount(), 2);
    const int32_t mainTex = ShaderPropertyName::Find("_MainTex");
    const int32_t clipRect = ShaderPropertyName::Find("_ClipRect");
    const CanvasSubBatch* subs = m_Data.GetSubBatches();
    for (int32_t i = 0; i < 2; ++i)
    {
        const ShaderPropertySheet& sheet = *subs[i].propertySheet;
        // Texture 1 sorts first, so sub-batch 0 holds texture 1 and sub-batch 1 holds texture 2,
        // although the records were added in that order with neither overlapping.
        EXPECT_EQ(sheet.GetTextureAtOffset(sheet.FindPropertyOffset(mainTex))->textureID, static_cast<TextureID>(i + 1));
        // No record sets a clip rectangle, and the sheet then carries one that is open to minus
        // infinity.
        EXPECT_EQ(sheet.GetVector(sheet.FindIndex(kShaderPropVector, clipRect)).x, -std::numeric_limits<float>::infinity());
        EXPECT_EQ(subs[i].baseVertex, 3u * i);
        // Three 16-bit indices take 6 bytes, so the second sub-batch starts at byte 6 while its
        // vertices start at 3.
        EXPECT_EQ(subs[i].firstIndexByte, 6u * i);
        EXPECT_EQ(subs[i].vertexCount, 3u);
    }
    const ShaderPropertySheet* firstSheet = subs[0].propertySheet;
    EXPECT_EQ(m_Data.GetBounds().max.x, 30.0f);

    // Another pass reuses the sub-batch entries with their sheets.
    Batch();
    EXPECT_EQ(m_Data.GetSubBatches()[0].propertySheet, firstSheet);

    // A placeholder between two elements of one material splits them into three batches.
    Add(0, 0, 0, 0, 0, 0).isNestedCanvas = 1;
    // Same material and texture as record 0, so without the placeholder it could have joined the
    // first sub-batch.
    Add(40, 0, 50, 10, m_MaterialA, 1);
    Batch();
    // The middle pair is the placeholder: a batch with no sub-batches of its own, marked as
    // nested.
    EXPECT_EQ(Batches(), OrderDepths({{2, 0}, {0, 1}, {1, 0}}));
    EXPECT_EQ(m_Data.GetInstructionSet()->drawItems[2].active, 0);
}

TEST_F(CanvasBatchingTest, SubBatchesStayWithinSixteenBitIndices)
{
    // Material, texture and box are the same for the three, so only the vertex count can force a
    // split. Two make 60000; a third would make 90000, beyond what a 16-bit index reaches, so it
    // opens a second sub-batch in the same batch.
    for (int i = 0; i < 3; ++i)
        Add(0, 0, 10, 10, m_MaterialA, 1).subMeshes[0].vertexCount = 30000;
    Batch();
    EXPECT_EQ(Batches(), OrderDepths({{2, 0}}));
    EXPECT_EQ(SubBatchVertices(), std::vector<uint32_t>({60000, 30000}));
    EXPECT_EQ(m_Data.GetSubBatches()[1].baseVertex, 60000u);

    // A single element past the reach is left out with a warning naming the canvas.
    Add(0, 0, 10, 10, m_MaterialA, 1).subMeshes[0].vertexCount = 70000;
    CanvasBatchSettings settings;
    settings.canvasName = "Big Canvas";
    // Emptied first, so that the count of one below covers this pass alone.
    m_Log.clear();
    Batch(settings);
    EXPECT_EQ(SubBatchVertices(), std::vector<uint32_t>({60000, 30000}));
    ASSERT_EQ(m_Log.size(), 1u);
    EXPECT_NE(m_Log[0].find("Big Canvas"), std::string::npos);
}

TEST_F(CanvasBatchingTest, ColoursTakeTheCanvasAlphaAndColourSpace)
{
    CanvasElementRecord& record = Add(0, 0, 10, 10, m_MaterialA, 1);
    record.color = ColorRGBAf(0.5f, 1.0f, 0.0f, 0.5f);
    record.inheritedAlpha = 0.5f;
    CanvasBatchSettings settings;
    // The canvas alpha is a byte: 51 / 255 = 0.2. With the inherited 0.5 and the colour's own 0.5
    // the result is 0.05.
    settings.canvasAlpha = 51;
    Batch(settings);
    const ColorRGBAf gamma = m_Data.GetInstructionSet()->drawItems[0].color;
    EXPECT_FLOAT_EQ(gamma.r, 0.5f);
    EXPECT_FLOAT_EQ(gamma.a, 0.2f * 0.5f * 0.5f);
    settings.linearColorSpace = true;
    Batch(settings);
    const ColorRGBAf linear = m_Data.GetInstructionSet()->drawItems[0].color;
    // Red goes through the sRGB curve, 0.5 to about 0.214. Full green stays 1, and alpha is not
    // converted.
    EXPECT_NEAR(linear.r, 0.214041f, 1e-5f);
    EXPECT_FLOAT_EQ(linear.g, 1.0f);
    EXPECT_FLOAT_EQ(linear.a, gamma.a);
    // The curve has separate parts: small values are divided by 12.92, and values above 1 follow a
    // plain power of 2.2, so 2 becomes about 4.59.
    EXPECT_FLOAT_EQ(ShaderGammaToLinear(0.04f), 0.04f / 12.92f);
    EXPECT_NEAR(ShaderGammaToLinear(2.0f), std::pow(2.0f, 2.2f), 1e-5f);
}

TEST_F(CanvasBatchingTest, InactiveRecordsTakeNoVertices)
{
    Add(0, 0, 10, 10, m_MaterialA, 1).color.a = 0.0f;
    Add(0, 0, 10, 10, m_MaterialA, 1).cull = 1;
    Add(20, 0, 30, 10, m_MaterialA, 1);
    Batch();
    EXPECT_EQ(m_Data.GetInstructionSet()->instructionCount, 1u);
    // The remaining record was added third, yet its instruction has order 0. Orders in the sorted
    // list therefore count the instructions made, and match record indices only when no record is
    // skipped.
    EXPECT_EQ(OrderAndDepth(), OrderDepths({{0, 0}}));
    EXPECT_EQ(SubBatchVertices(), std::vector<uint32_t>({3}));
}

// Checks how many jobs a pass is cut into, then runs 3000 records through the live job system,
// where the number of ranges depends on the machine.
TEST_F(CanvasBatchingTest, RecordRangesFollowTheWorkerCount)
{
    struct RangeCase
    {
        uint32_t records;
        uint32_t workers;
        uint32_t jobs;
    };
    // The numbers agree with one job per 1024 records, rounded up, and at most two per thread
    // counting the main one: 100000 records with 7 workers stop at 2 * 8 = 16. With no workers
    // there is a single job.
    const RangeCase cases[] = {
        {3000, 0, 1}, {3000, 1, 3}, {3000, 7, 3}, {100000, 7, 16}, {100000, 3, 8}, {10, 7, 1}, {1025, 7, 2},
    };
    for (const RangeCase& c : cases)
        EXPECT_EQ(CanvasBatchData::ComputeJobCount(c.records, c.workers), c.jobs) << c.records << " " << c.workers;

    // Many records over the live job system: every range's instructions end up in order.
    for (int i = 0; i < 3000; ++i)
        Add(static_cast<float>(i * 10), 0, static_cast<float>(i * 10 + 10), 10, m_MaterialA, 1 + i % 2);
    Batch();
    const CanvasInstructionSet& set = *m_Data.GetInstructionSet();
    const uint32_t jobs = CanvasBatchData::ComputeJobCount(3000, GetJobWorkerCount());
    ASSERT_EQ(set.ranges.size(), jobs);
    // The last range has to end exactly at the record count, or records at the tail would be lost.
    EXPECT_EQ(set.ranges.back().firstRecord + set.ranges.back().recordCount, 3000u);
    EXPECT_EQ(set.instructionCount, 3000u);
    EXPECT_EQ(set.vertexTotal, 9000u);
    // All at depth 0: texture 1 first, then texture 2, each by record order.
    EXPECT_EQ(set.sorted[0].order, 0);
    EXPECT_EQ(set.sorted[1].order, 2);
    // The 1500 even records fill places 0 to 1499, so the first odd record, number 1, is at 1500.
    // Each half has 1500 * 3 = 4500 vertices.
    EXPECT_EQ(set.sorted[1500].order, 1);
    EXPECT_EQ(SubBatchVertices(), std::vector<uint32_t>({4500, 4500}));
}

TEST_F(CanvasBatchingTest, GeometryIsTransformedAndIndicesRebasedPerSubBatch)
{
    Mesh& twoSubMeshes = MakeMesh(2);
    // Record 0: sub-mesh 1 (vertices 3..6, two triangles) with texture 2, moved by (100, 0, 0);
    // record 1: one triangle with texture 1, so it sorts first.
    CanvasElementRecord& moved = Add(0, 0, 10, 10, m_MaterialA, 2);
    // Add has already attached the one-triangle mesh, which is let go before the other mesh takes
    // its place.
    moved.ReleaseMeshData();
    moved.SetMeshData(const_cast<SharedMeshData*>(&twoSubMeshes.GetSharedMeshData()));
    moved.subMeshes[0] = twoSubMeshes.GetSubMesh(1);
    moved.matrix.SetTranslate(Vector3f(100, 0, 0));
    moved.color = ColorRGBAf(1.0f, 0.5f, 0.0f, 1.0f);
    Add(20, 0, 30, 10, m_MaterialA, 1);
    Batch();
    // Batch waits only for the batching itself; the bytes below are complete once this job is
    // finished too.
    m_Data.FinishGeometryJob();
    ASSERT_NE(m_Data.GetVertexBuffer(), nullptr);
    const auto& vertexBytes = static_cast<RecordingBuffer*>(m_Data.GetVertexBuffer()->GetBuffer())->bytes;
    const auto& indexBytes = static_cast<RecordingBuffer*>(m_Data.GetIndexBuffer()->GetBuffer())->bytes;
    // 3 + 4 vertices and 3 + 6 indices. The buffers may be larger than the pass needs, hence at
    // least and not equal.
    ASSERT_GE(vertexBytes.size(), 7u * kCanvasVertexStride);
    ASSERT_GE(indexBytes.size(), 9u * 2);
    std::vector<uint16_t> indices(9);
    std::memcpy(indices.data(), indexBytes.data(), 18);
    // Each sub-batch counts from 0 again: the source sub-mesh uses vertices 3 to 6, written here
    // as 0 to 3, and baseVertex supplies the offset of 3.
    EXPECT_EQ(indices, std::vector<uint16_t>({0, 1, 2, 0, 1, 2, 0, 2, 3}));
    EXPECT_EQ(m_Data.GetSubBatches()[1].baseVertex, 3u);
    EXPECT_EQ(m_Data.GetSubBatches()[1].firstIndexByte, 6u);

    // The moved sub-mesh's first vertex (0, 1, 0) lands at (100, 1, 0), tinted by its colour.
    const uint8_t* vertex = vertexBytes.data() + 3 * kCanvasVertexStride;
    float position[3];
    std::memcpy(position, vertex, 12);
    EXPECT_EQ(position[0], 100.0f);
    EXPECT_EQ(position[1], 1.0f);
    EXPECT_EQ(vertex[24], 255);
    // Colour channels are rounded to bytes: 0.5 * 255 = 127.5 becomes 128.
    EXPECT_EQ(vertex[25], 128);
    EXPECT_EQ(vertex[26], 0);
    EXPECT_EQ(vertex[27], 255);
    float uv0[2];
    std::memcpy(uv0, vertex + 28, 8);
    EXPECT_EQ(uv0[0], 0.0f);

    // Buffers only grow: a smaller pass keeps them.
    const size_t grown = vertexBytes.size();
    m_Records.back().ReleaseMeshData();
    m_Records.pop_back();
    Batch();
    m_Data.FinishGeometryJob();
    EXPECT_EQ(static_cast<RecordingBuffer*>(m_Data.GetVertexBuffer()->GetBuffer())->bytes.size(), grown);
}

TEST_F(CanvasBatchingTest, ACanvasBatchesItsElementsAndNestedCanvases)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr, kCanvasRenderOverlay);
    UI::CanvasRenderer& element = MakeElement("element", &TransformOf(canvas));
    UI::Canvas& nested = MakeCanvas("nested", &TransformOf(canvas), kCanvasRenderOverlay);
    UI::CanvasRenderer& inner = MakeElement("inner", &TransformOf(nested));
    Material& material = MakeMaterial();
    for (UI::CanvasRenderer* renderer : {&element, &inner})
    {
        renderer->SetMesh(m_Mesh);
        renderer->SetMaterialCount(1);
        renderer->SetMaterial(&material, 0);
    }
    // Called on the root only; the checks below show that the nested canvas is batched along with
    // it.
    canvas.UpdateBatches(false);
    canvas.SyncBatches();
    EXPECT_EQ((canvas.GetCanvasFlags() & kCanvasFlagBatchingDirty), 0);
    // The element, then the nested canvas as a one-entry batch; the nested one has its own.
    ASSERT_EQ(canvas.GetBatchData().GetBatches().size(), 2u);
    EXPECT_EQ(canvas.GetBatchData().GetBatches()[0].subBatchCount, 1);
    EXPECT_EQ(canvas.GetBatchData().GetBatches()[1].isNestedCanvas, 1);
    ASSERT_EQ(nested.GetBatchData().GetBatches().size(), 1u);
    EXPECT_EQ(nested.GetBatchData().GetSubBatches()[0].vertexCount, 3u);

    // Group alpha 0 empties the output.
    auto& group = *static_cast<UI::CanvasGroup*>(AddComponentByClassID(canvas.GetGameObject(), UI::CanvasGroup::kClassID));
    group.SetAlpha(0.0f);
    // The first pass cleared the dirty flag, so it is set again before the second one. Afterwards
    // even the nested canvas's entry is gone.
    canvas.MarkBatchingDirty();
    canvas.UpdateBatches(false);
    canvas.SyncBatches();
    EXPECT_TRUE(canvas.GetBatchData().GetBatches().empty());
}

TEST_F(CanvasBatchingTest, CellSizeFollowsTheRectAndTheBucket)
{
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr, kCanvasRenderWorld);
    RectOf(canvas).SetSizeDelta(Vector2f(300, 50));
    // Both results agree with a tenth of the longer side, cut to a whole number: 300 / 10 = 30,
    // and 15 / 10 = 1.5 gives 1.
    EXPECT_EQ(canvas.GetCanvasCellSize(), 30);
    RectOf(canvas).SetSizeDelta(Vector2f(15, 5));
    EXPECT_EQ(canvas.GetCanvasCellSize(), 1);
}

TEST_F(CanvasBatchingTest, TheFrameHooksBatchEveryListedCanvas)
{
    const PlayerLoopHooks& hooks = GetPlayerLoopHooks();
    // The hooks are checked before any is called, as calling a null one would crash the test run.
    // CanvasLateUpdate is checked for presence only.
    ASSERT_NE(hooks.CanvasEarlyUpdate, nullptr);
    ASSERT_NE(hooks.CanvasLateUpdate, nullptr);
    ASSERT_NE(hooks.CanvasCameraScales, nullptr);
    ASSERT_NE(hooks.CanvasWillRenderAndBatch, nullptr);
    UI::Canvas& canvas = MakeCanvas("canvas", nullptr, kCanvasRenderOverlay);
    UI::CanvasRenderer& element = MakeElement("element", &TransformOf(canvas));
    element.SetMesh(m_Mesh);
    element.SetMaterialCount(1);
    element.SetMaterial(&MakeMaterial(), 0);
    hooks.CanvasEarlyUpdate();
    hooks.CanvasCameraScales();
    hooks.CanvasWillRenderAndBatch();
    canvas.SyncBatches();
    ASSERT_EQ(canvas.GetBatchData().GetBatches().size(), 1u);
    EXPECT_EQ(canvas.GetBatchData().GetSubBatches()[0].vertexCount, 3u);
}
