// Mesh particles: the chunk table and its 16-bit limit with the overflow warning, the stable
// mesh choice, the pivot, strips drawn from the converted list, the colour rule and the sheet
// mapping, written on the CPU from a renderer's cached meshes.
#include <gtest/gtest.h>

#include <string>

#include "Runtime/ParticleSystem/ParticleArrays.h"
#include "Runtime/ParticleSystem/ParticleRenderData.h"
#include "Tests/LogRecorderForTests.h"
#include "Tests/Runtime/ParticleSystem/Renderer/MeshParticleTestSupport.h"
#include "Tests/Runtime/ParticleSystem/Renderer/ParticleRendererTestSupport.h"

using namespace meshparticletest;

namespace
{
// A test calls MeshRenderer, then Build on m_Setup, then WriteOnCpu with the members below.
// Settings and params may still change between Build and the write, since only the write is given
// them.
class MeshParticleTest : public ParticleRendererTest
{
protected:
    // Puts particle i at x = i, so that a copy can be recognised by its position. Each call points
    // m_Particles at a new system and allocates m_Data again, so a test that loops releases the
    // setup's meshes and frees the data before the next call.
    ParticleSystemRenderer& MeshRenderer(const std::vector<Mesh*>& meshes, size_t particleCount, float size = 1.0f)
    {
        ParticleSystem& system = MakeSystem("meshes");
        std::vector<TestParticle> particles(particleCount);
        for (size_t i = 0; i < particleCount; ++i)
            particles[i] = TestParticle{Vector3f(float(i), 0.0f, 0.0f), size};
        SetTestParticles(system, particles);
        ParticleSystemRenderer& renderer = RendererOf(system);
        renderer.SetRenderMode(kParticleRenderMesh);
        // A mesh's place in the list is its slot, and also the number ChooseMesh answers with.
        for (size_t j = 0; j < meshes.size(); ++j)
            renderer.SetMesh(int32_t(j), meshes[j]->GetInstanceID());
        m_Particles = &system.GetParticles();
        m_Data.Allocate(particleCount, false, false);
        for (size_t i = 0; i < particleCount; ++i)
        {
            // White leaves the mesh's own colours as they are when the two are multiplied.
            m_Data.color[i] = ColorRGBA32(255, 255, 255, 255);
            m_Data.sizeX[i] = size;
        }
        return renderer;
    }
    void TearDown() override
    {
        // The setup lets go of its meshes and the data is freed before the base fixture takes down
        // its own state.
        m_Setup.ReleaseMeshes();
        m_Data.Free();
        ParticleRendererTest::TearDown();
    }

    MeshParticleSetup m_Setup;
    // Borrowed from the system made last by MeshRenderer, not owned.
    ParticleArrays* m_Particles = nullptr;
    ParticleRenderData m_Data;
    ParticleRenderParams m_Params;
    ParticleRendererSettings m_Settings;
};

// A grid of 7 by 5 points that repeats every 35 vertices, so vertex 9 is (2, 1, 0). The chunk test
// needs only the number of vertices, not distinct places.
std::vector<Vector3f> Row(size_t n)
{
    std::vector<Vector3f> positions(n);
    for (size_t v = 0; v < n; ++v)
        positions[v] = Vector3f(float(v % 7), float(v / 7 % 5), 0.0f);
    return positions;
}

struct ChunkCase
{
    uint32_t meshVertices;
    size_t particles;
    // (first particle after the chunk, cumulative vertices) per entry.
    std::vector<std::pair<uint32_t, uint32_t>> chunks;
    // Empty when the build must log nothing.
    std::string warning;
};
} // namespace

TEST_F(MeshParticleTest, TheChunkTableCutsBeforeSixtyFiveThousandFiveHundredThirtyFiveVertices)
{
    // Eight entries that hold seven particles: a mesh of 65535 vertices already meets the limit,
    // so the cut falls before the first particle and leaves an empty entry {0, 0} in front. The
    // last entry is {7, 458745}.
    std::vector<std::pair<uint32_t, uint32_t>> sevenAlone;
    for (uint32_t k = 0; k < 8; ++k)
        sevenAlone.push_back({k, k * 65535u});
    // With 24 vertices, 2730 copies make 65520 and one more would make 65544, so the first chunk
    // ends there; all 3000 make 72000. Nine copies of the large mesh make 589815, above the 524280
    // of eight chunks of 65535, and the table then stays as it is for seven.
    const std::vector<ChunkCase> cases = {
        {24, 3000, {{2730, 65520}, {3000, 72000}}, ""},
        {65535, 7, sevenAlone, ""},
        {65535, 9, sevenAlone,
         "Mesh particle system has too many vertices - some particles will be ignored (589815 exceeds limit of 524280)"},
    };
    for (const ChunkCase& c : cases)
    {
        SCOPED_TRACE(std::to_string(c.meshVertices) + " x " + std::to_string(c.particles));
        Mesh& mesh = MakeMesh(Row(c.meshVertices), {0, 1, 2});
        ParticleSystemRenderer& renderer = MeshRenderer({&mesh}, c.particles);
        // The second build must give the same table and warn again. The recorder lives for one
        // round, so each build has to log its own single warning.
        for (int build = 0; build < 2; ++build)
        {
            LogRecorderForTests log;
            ASSERT_TRUE(m_Setup.Build(renderer, *m_Particles));
            ASSERT_EQ(c.chunks.size(), m_Setup.chunkCount);
            for (size_t k = 0; k < c.chunks.size(); ++k)
            {
                EXPECT_EQ(c.chunks[k].first, m_Setup.chunks[k].firstParticle) << k;
                EXPECT_EQ(c.chunks[k].second, m_Setup.chunks[k].vertexCount) << k;
            }
            const std::vector<std::string> messages = log.Messages();
            if (c.warning.empty())
                EXPECT_TRUE(messages.empty());
            else
            {
                ASSERT_EQ(1u, log.entries.size());
                EXPECT_EQ(c.warning, messages[0]);
                EXPECT_EQ(kLogTypeWarning, log.entries[0].type);
            }
            // The written copies: every index stays below its chunk's 65535 vertices.
            const MeshParticleOutput out = WriteOnCpu(m_Setup, m_Params, m_Settings, *m_Particles, m_Data);
            for (uint32_t k = 0; k < m_Setup.chunkCount; ++k)
            {
                // The entries are running totals, so a chunk starts where the one before it ends.
                // The second chunk of the first case holds 72000 - 65520 = 6480 vertices.
                const uint32_t firstIndex = k == 0 ? 0 : m_Setup.chunks[k - 1].indexCount;
                const uint32_t vertices = m_Setup.chunks[k].vertexCount - (k == 0 ? 0 : m_Setup.chunks[k - 1].vertexCount);
                // Indices count from the start of their chunk, not of the whole buffer, which is
                // what lets them fit in 16 bits.
                for (uint32_t i = firstIndex; i < m_Setup.chunks[k].indexCount; ++i)
                    ASSERT_LT(out.indices[i], vertices) << "chunk " << k;
            }
            m_Setup.ReleaseMeshes();
        }
        // The next case allocates the data again for another number of particles.
        m_Data.Free();
    }
}

TEST_F(MeshParticleTest, TwoMeshesSplitTheParticlesAndEachCopyFollowsItsSeed)
{
    Mesh& triangle = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2});
    Mesh& quad = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)}, {0, 1, 2, 2, 1, 3});
    ParticleSystemRenderer& renderer = MeshRenderer({&triangle, &quad}, 1000);
    ASSERT_TRUE(m_Setup.Build(renderer, *m_Particles));
    ASSERT_EQ(2u, m_Setup.meshCount);
    uint32_t quads = 0, vertices = 0;
    for (size_t i = 0; i < 1000; ++i)
    {
        const uint32_t choice = m_Setup.ChooseMesh(m_Particles->randomSeed[i]);
        // The choice is 0 or 1, so adding it up counts the quads.
        quads += choice;
        vertices += choice == 1 ? 4 : 3;
    }
    // An even split is expected. Its standard deviation for 1000 particles is about 16, so a
    // margin of 80 leaves room for chance but not for a skewed choice.
    EXPECT_NEAR(500.0, double(quads), 80.0);
    // The total depends on the seeds: 500 quads would give 2000 + 1500 = 3500 vertices.
    EXPECT_EQ(vertices, m_Setup.GetTotalVertices());
    // Walking the copies by each seed's mesh finds every particle's own position at its base.
    const MeshParticleOutput out = WriteOnCpu(m_Setup, m_Params, m_Settings, *m_Particles, m_Data);
    // Both meshes have their first vertex at the origin, so the first vertex of copy i must lie at
    // x = i. If the writer chose another mesh than ChooseMesh does for even one seed, the bases
    // after it would shift and the walk would fail.
    size_t base = 0;
    for (size_t i = 0; i < 1000; ++i)
    {
        const Vector3f first = out.Position(m_Setup, base);
        ASSERT_FLOAT_EQ(float(i), first.x) << i;
        base += m_Setup.ChooseMesh(m_Particles->randomSeed[i]) == 1 ? 4 : 3;
    }
}

TEST_F(MeshParticleTest, ThePivotIsScaledBySizeBeforeTheSizeScale)
{
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2});
    ParticleSystemRenderer& renderer = MeshRenderer({&mesh}, 1, 2.0f);
    ASSERT_TRUE(m_Setup.Build(renderer, *m_Particles));
    m_Settings.pivot = Vector3f(1.0f, 0.0f, 0.0f);
    const MeshParticleOutput out = WriteOnCpu(m_Setup, m_Params, m_Settings, *m_Particles, m_Data);
    // (mesh + pivot · size) · size: the origin lands at 4, the vertex at x 1 at 6.
    EXPECT_FLOAT_EQ(4.0f, out.Position(m_Setup, 0).x);
    EXPECT_FLOAT_EQ(6.0f, out.Position(m_Setup, 1).x);
    // The pivot lies along x alone, so y gets only the size: 1 · 2 = 2.
    EXPECT_FLOAT_EQ(2.0f, out.Position(m_Setup, 2).y);
}

TEST_F(MeshParticleTest, AStripSubMeshDrawsFromTheConvertedListWithEachCopysBase)
{
    Mesh& strip = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(1, 1, 0)}, {0, 1, 2, 3},
                           kPrimitiveTriangleStrip);
    ParticleSystemRenderer& renderer = MeshRenderer({&strip}, 2);
    ASSERT_TRUE(m_Setup.Build(renderer, *m_Particles));
    // The expected indices come from the renderer's own cache, so the test checks that the writer
    // uses that list, not how the strip was turned into triangles. Four strip vertices give two
    // triangles, hence six indices.
    const dynamic_array<uint16_t>& converted = renderer.GetConvertedIndices(0);
    ASSERT_EQ(6u, converted.size());
    const MeshParticleOutput out = WriteOnCpu(m_Setup, m_Params, m_Settings, *m_Particles, m_Data);
    ASSERT_EQ(12u, out.indices.size());
    for (size_t k = 0; k < 6; ++k)
    {
        EXPECT_EQ(converted[k], out.indices[k]) << k;
        // The second copy's vertices follow the four of the first, so each of its indices is 4
        // higher.
        EXPECT_EQ(converted[k] + 4, out.indices[6 + k]) << k;
    }
}

TEST_F(MeshParticleTest, ColoursMultiplyAndTheSheetMapsTheFirstTextureChannel)
{
    Mesh& mesh = MakeMesh({Vector3f(0, 0, 0), Vector3f(1, 0, 0), Vector3f(0, 1, 0)}, {0, 1, 2},
                          0, {ColorRGBA32(255, 128, 0, 64), ColorRGBA32(0, 0, 0, 0), ColorRGBA32(255, 255, 255, 255)},
                          {0.0f, 0.0f, 1.0f, 1.0f, 0.5f, 0.25f});
    ParticleSystemRenderer& renderer = MeshRenderer({&mesh}, 1);
    ASSERT_TRUE(m_Setup.Build(renderer, *m_Particles));
    ASSERT_EQ(1u, m_Setup.texCoordChannelCount);
    // MeshRenderer allocated the data without the sheet frames, so it is allocated again with
    // them, and colour and size have to be filled in once more.
    m_Data.Free();
    m_Data.Allocate(1, true, false);
    m_Data.color[0] = ColorRGBA32(200, 100, 50, 255);
    m_Data.sizeX[0] = 1.0f;
    // A 2 x 2 sheet at frame 2 of 4 (column 0, row 1), mapped on channel 0.
    m_Data.uvFrame[0] = 0.5f;
    // The tile counts and the channel flag share one word: the x count in the low bits, the y
    // count shifted above it. The inverses set below must agree with these counts.
    m_Params.textureSheetInfo = 2u | 2u << kParticleSheetTilesYShift | kParticleSheetChannel0;
    m_Params.frameCount = 4.0f;
    m_Params.invTilesX = 0.5f;
    m_Params.invTilesY = 0.5f;
    const MeshParticleOutput out = WriteOnCpu(m_Setup, m_Params, m_Settings, *m_Particles, m_Data);
    struct Expected
    {
        uint8_t color[4];
        float uv[2];
    };
    // Colours multiply as fractions of 255: 128 · 100 / 255 is about 50, and alpha 64 · 255 / 255
    // stays 64. Frame 2 is 0.5 · 4; its column 0 adds nothing to u, and its row 1, counted from
    // the top, is the lower half and adds nothing to v. The uvs are therefore just halved, (0.5,
    // 0.25) becoming (0.25, 0.125).
    const Expected expected[3] = {
        {{200, 50, 0, 64}, {0.0f, 0.0f}}, {{0, 0, 0, 0}, {0.5f, 0.5f}}, {{200, 100, 50, 255}, {0.25f, 0.125f}}};
    for (size_t v = 0; v < 3; ++v)
    {
        uint8_t color[4];
        float uv[2];
        out.Read(m_Setup, v, kVertexChannelColor, color);
        out.Read(m_Setup, v, kVertexChannelTexCoord0, uv);
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(expected[v].color[c], color[c]) << v << " channel " << c;
        EXPECT_FLOAT_EQ(expected[v].uv[0], uv[0]) << v;
        EXPECT_FLOAT_EQ(expected[v].uv[1], uv[1]) << v;
    }
}

TEST_F(MeshParticleTest, EachCopyTurnsByItsRotationAndWorldSpaceCopiesTakeTheEmitterScale)
{
    // The expected position and normal are those of the first vertex, which starts at (1, 0, 0)
    // with a normal of (1, 0, 0).
    struct TurnCase
    {
        const char* name;
        Vector3f axis;
        Vector3f rotation;
        bool rotation3D;
        bool moveWithTransform;
        Vector3f position;
        Vector3f normal;
    };
    const float quarter = 1.5707964f;
    // A quarter turn about z takes the x axis to y, and one about y takes it to -z. With 3D
    // rotation the angles decide and the axis is not used: the third case turns about y although
    // its axis is z.
    const std::vector<TurnCase> cases = {
        {"a quarter turn about z", Vector3f(0, 0, 1), Vector3f(0, 0, quarter), false, true, Vector3f(0, 1, 0), Vector3f(0, 1, 0)},
        {"a zero axis turns about y", Vector3f(0, 0, 0), Vector3f(0, 0, quarter), false, true, Vector3f(0, 0, -1), Vector3f(0, 0, -1)},
        {"Euler angles with 3D rotation", Vector3f(0, 0, 1), Vector3f(0, quarter, 0), true, true, Vector3f(0, 0, -1), Vector3f(0, 0, -1)},
        {"world space scales the position only", Vector3f(0, 0, 1), Vector3f(0, 0, 0), false, false, Vector3f(2, 0, 0), Vector3f(1, 0, 0)},
    };
    for (const TurnCase& c : cases)
    {
        SCOPED_TRACE(c.name);
        Mesh& mesh = MakeMesh({Vector3f(1, 0, 0), Vector3f(0, 1, 0), Vector3f(0, 0, 1)}, {0, 1, 2});
        // The first vertex's normal equals its position, so a turn moves both alike and only the
        // scale can set them apart.
        const Vector3f normals[3] = {Vector3f(1, 0, 0), Vector3f(1, 0, 0), Vector3f(1, 0, 0)};
        mesh.SetNormals(normals, 3);
        ParticleSystemRenderer& renderer = MeshRenderer({&mesh}, 1);
        // The axis and the x and y rotations are optional arrays, so they are enabled before the
        // loop below writes to them.
        m_Particles->EnableRotationAxis();
        if (c.rotation3D)
            m_Particles->Enable3DRotation();
        for (int axis = 0; axis < 3; ++axis)
        {
            m_Particles->rotationAxis[axis][0] = c.axis[axis];
            // Without 3D rotation only the z rotation exists.
            if (c.rotation3D || axis == 2)
                m_Particles->rotation[axis][0] = c.rotation[axis];
        }
        ASSERT_TRUE(m_Setup.Build(renderer, *m_Particles));
        // The mesh has normals but no tangents, so only the normal bit may be set.
        ASSERT_EQ(kMeshParticleNormals, m_Setup.normalTangentMask);
        m_Params.moveWithTransform = c.moveWithTransform;
        // Set in every case, but it shows only in the last, where it doubles the position's x and
        // leaves the normal at length 1.
        m_Params.emitterScale = Vector3f(2.0f, 1.0f, 1.0f);
        const MeshParticleOutput out = WriteOnCpu(m_Setup, m_Params, m_Settings, *m_Particles, m_Data);
        float normal[3];
        out.Read(m_Setup, 0, kVertexChannelNormal, normal);
        for (int axis = 0; axis < 3; ++axis)
        {
            EXPECT_NEAR(c.position[axis], out.Position(m_Setup, 0)[axis], 1e-5f) << axis;
            EXPECT_NEAR(c.normal[axis], normal[axis], 1e-5f) << axis;
        }
        m_Setup.ReleaseMeshes();
        m_Data.Free();
    }
}
