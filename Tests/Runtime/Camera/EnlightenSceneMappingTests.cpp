// The realtime-GI scene mapping: lookups by renderer, system index and hash with their answers out
// of range, terrain chunks, appending a scene's mapping and removing one with the renumbering of
// what follows, the renderer index, and the lightmap settings' side (system list, renderer
// placement of statically batched renderers, renderers kept in memory).
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Camera/Lighting/EnlightenSceneMapping.h"
#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Mesh/Mesh.h"

namespace
{
// The halves are complements, so different values differ in both halves and even Key(0) is not all
// zeros.
Hash128 Key(uint64_t value)
{
    return Hash128(value, ~value);
}

// A scene's mapping of the given systems: system s has renderers (s + 1) each, with instance IDs
// from firstID on; systems share atlases two by two; the input hash of system s is Key(base + s),
// its radiosity hash Key(base + 100 + s).
EnlightenSceneMapping MakeMapping(int32_t systems, int32_t firstID, uint64_t base)
{
    // MakeMapping(3, 10, 0), for example, gives systems with 1, 2 and 3 renderers: IDs 10 to 15,
    // first renderers at 0, 1 and 3, and atlas indices 0, 0 and 1.
    EnlightenSceneMapping mapping;
    int32_t id = firstID;
    for (int32_t s = 0; s < systems; ++s)
    {
        EnlightenSystemInformation system;
        // Read before this system's renderers are pushed, so the count so far is the position of
        // its first one.
        system.rendererIndex = uint32_t(mapping.m_Renderers.size());
        system.rendererSize = uint32_t(s + 1);
        system.atlasIndex = s / 2;
        system.atlasOffsetX = (s % 2) * 16;
        system.inputSystemHash.hash = Key(base + uint64_t(s));
        system.radiositySystemHash.hash = Key(base + 100 + uint64_t(s));
        for (int32_t r = 0; r <= s; ++r)
        {
            EnlightenRendererInformation renderer;
            renderer.renderer.SetInstanceID(id++);
            renderer.systemId = s;
            renderer.dynamicLightmapSTInSystem = Vector4f(0.5f, 0.5f, float(r) * 0.25f, 0.0f);
            mapping.m_Renderers.push_back(renderer);
        }
        mapping.m_Systems.push_back(system);
        // Even systems open the atlas that s / 2 names, and the odd system after them shares it.
        // With an odd number of systems the last atlas holds just one.
        if (s % 2 == 0)
        {
            EnlightenSystemAtlasInformation atlas;
            atlas.atlasSize = 32;
            atlas.atlasHash.hash = Key(base + 200 + uint64_t(s));
            atlas.firstSystemId = s;
            mapping.m_SystemAtlases.push_back(atlas);
        }
    }
    SerializedHash128 probeSet;
    probeSet.hash = Key(base + 300);
    mapping.m_Probesets.push_back(probeSet);
    // The vectors were filled directly, so the renderer index has to be built from them before any
    // lookup by instance ID.
    mapping.RebuildSystemIndex();
    return mapping;
}

// Gives the first system of every scene range in stored order, so that a test can compare the
// whole layout at once.
std::vector<int32_t> RangeFirsts(const EnlightenSceneMapping& mapping)
{
    std::vector<int32_t> firsts;
    for (const LightmapSceneRange& range : mapping.m_SceneSystemRanges)
        firsts.push_back(range.first);
    return firsts;
}

TEST(EnlightenSceneMappingTest, LookupsAnswerNothingOutOfRange)
{
    // System 0 has renderer 10, system 1 has 11 and 12, and system 2 has 13, 14 and 15.
    const EnlightenSceneMapping mapping = MakeMapping(3, 10, 0);
    EXPECT_EQ(&mapping.m_Renderers[1], mapping.GetSystemFirstRenderer(1));
    EXPECT_EQ(3u, mapping.GetSystemRendererCount(2));
    // One below the range, the first index past the three systems, and one far outside.
    for (int32_t outside : {-1, 3, 1000})
    {
        EXPECT_EQ(nullptr, mapping.GetSystemFirstRenderer(outside)) << outside;
        EXPECT_EQ(0u, mapping.GetSystemRendererCount(outside)) << outside;
    }
    // IDs start at 10, so 14 sits at position 4; 16 is the first ID past the last renderer.
    EXPECT_EQ(&mapping.m_Renderers[4], mapping.FindRendererInfo(14));
    EXPECT_EQ(nullptr, mapping.FindRendererInfo(16));
    EXPECT_EQ(Key(2), mapping.GetSystemInputHashOfRenderer(15));
    // A renderer that is not in the mapping gives an invalid hash instead of a failure the caller
    // could miss.
    EXPECT_FALSE(mapping.GetSystemInputHashOfRenderer(99).IsValid());

    EXPECT_EQ(1, mapping.FindSystemIndex(Key(1)));
    EXPECT_EQ(-1, mapping.FindSystemIndex(Key(7)));
    EXPECT_EQ(&mapping.m_Systems[2], mapping.FindSystemByHash(Key(2)));
    EXPECT_EQ(nullptr, mapping.FindSystemByHash(Key(7)));
    // The key is the input hash of a system, not the atlas's own hash: Key(2) is system 2, which
    // lies in atlas 1, whose own hash is Key(202).
    EXPECT_EQ(&mapping.m_SystemAtlases[1], mapping.FindSystemAtlasByHash(Key(2)));
    EXPECT_EQ(nullptr, mapping.FindSystemAtlasByHash(Key(7)));
    // A copy is changed, since the mapping is const; index 5 lies past its two atlases.
    EnlightenSystemInformation stray = mapping.m_Systems[0];
    stray.atlasIndex = 5;
    EXPECT_EQ(nullptr, mapping.GetSystemAtlas(stray));

    dynamic_array<Hash128> hashes(kMemTempAlloc);
    mapping.CollectRadiositySystemHashes(hashes);
    EXPECT_EQ((std::vector<Hash128>{Key(100), Key(101), Key(102)}), std::vector<Hash128>(hashes.begin(), hashes.end()));
    // The array still holds the three radiosity hashes. Just the probe set's hash is expected
    // afterwards, so collecting replaces the contents and does not append.
    mapping.CollectProbeSetHashes(hashes);
    EXPECT_EQ((std::vector<Hash128>{Key(300)}), std::vector<Hash128>(hashes.begin(), hashes.end()));
    EXPECT_EQ(-1, mapping.FindSceneRange(4));
}

TEST(EnlightenSceneMappingTest, OfDuplicateRendererIDsTheFirstIsFound)
{
    EnlightenSceneMapping mapping = MakeMapping(2, 10, 0);
    // The IDs become 10, 11, 10. The rebuilt index then has two entries, and 10 keeps leading to
    // position 0.
    mapping.m_Renderers[2].renderer.SetInstanceID(10);
    mapping.RebuildSystemIndex();
    EXPECT_EQ(&mapping.m_Renderers[0], mapping.FindRendererInfo(10));
    EXPECT_EQ(2u, mapping.m_RendererIndex.size());
    EXPECT_EQ(&mapping.m_Renderers[1], mapping.FindRendererInfo(11));
}

TEST(EnlightenSceneMappingTest, TerrainChunksGiveEachChunkItsPartOfTheWhole)
{
    // Systems 1 to 4 are a terrain of 2 x 2 chunks drawn by one renderer (the first of system 1).
    EnlightenSceneMapping mapping = MakeMapping(5, 10, 0);
    // The values are the first system, the chunks along x and the chunks along y.
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{1, 2, 2});
    int32_t first = 0, x = 0, y = 0;
    // Renderer 11 is the first of system 1, where the terrain starts. Renderer 12 belongs to the
    // same system but is its second, so it does not identify the terrain.
    ASSERT_TRUE(mapping.FindTerrainChunksByRenderer(11, first, x, y));
    EXPECT_EQ(1, first);
    EXPECT_EQ(2, x);
    EXPECT_EQ(2, y);
    EXPECT_FALSE(mapping.FindTerrainChunksByRenderer(12, first, x, y));
    // Only the hash of the terrain's first system is matched; system 2 is a chunk too, yet its
    // hash finds nothing.
    EXPECT_TRUE(mapping.FindTerrainChunksBySystemHash(Key(1), x, y));
    EXPECT_FALSE(mapping.FindTerrainChunksBySystemHash(Key(2), x, y));

    struct Case
    {
        uint64_t system;
        bool found;
        Vector4f st;
    };
    // Each of the 2 x 2 chunks covers half the lightmap in both directions, and x advances before
    // y. System 4 is chunk 3: column 3 % 2 = 1 and row 3 / 2 = 1, so its offset is (0.5, 0.5).
    // System 0 comes before the terrain and is refused.
    const Case cases[] = {
        {1, true, Vector4f(0.5f, 0.5f, 0.0f, 0.0f)},
        {2, true, Vector4f(0.5f, 0.5f, 0.5f, 0.0f)},
        {3, true, Vector4f(0.5f, 0.5f, 0.0f, 0.5f)},
        {4, true, Vector4f(0.5f, 0.5f, 0.5f, 0.5f)},
        {0, false, Vector4f()},
    };
    for (const Case& c : cases)
    {
        Vector4f st;
        EXPECT_EQ(c.found, mapping.GetTerrainChunkLightmapST(11, Key(c.system), st)) << c.system;
        if (c.found)
        {
            EXPECT_EQ(c.st, st) << c.system;
        }
    }
    Vector4f st;
    // The system hash is a valid chunk here; it is the renderer that names no terrain.
    EXPECT_FALSE(mapping.GetTerrainChunkLightmapST(12, Key(1), st));
}

TEST(EnlightenSceneMappingTest, AppendingThreeSystemsToFiveShiftsTheAppendedIndices)
{
    // Five systems bring 1 + 2 + 3 + 4 + 5 = 15 renderers and three atlases, which are the shifts
    // expected for the appended entries.
    EnlightenSceneMapping mapping = MakeMapping(5, 10, 0);
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{1, 1, 1});
    // MakeMapping records no scene range, so the first scene's is added by hand: scene 1, from
    // system 0, five systems.
    mapping.m_SceneSystemRanges.push_back(LightmapSceneRange{{}, 1, 0, 5});
    EnlightenSceneMapping other = MakeMapping(3, 100, 1000);
    other.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{2, 1, 1});
    // Has to be taken before the append, which raises the count from 15 to 21.
    const uint32_t oldRenderers = uint32_t(mapping.m_Renderers.size());

    mapping.AppendSceneMapping(2, other);
    ASSERT_EQ(2u, mapping.m_SceneSystemRanges.size());
    EXPECT_EQ(2, mapping.m_SceneSystemRanges[1].scene);
    EXPECT_EQ(5, mapping.m_SceneSystemRanges[1].first);
    EXPECT_EQ(3, mapping.m_SceneSystemRanges[1].count);
    ASSERT_EQ(8u, mapping.m_Systems.size());
    // Appended systems point into the joined vectors, so their renderer index moves up by 15 and
    // their atlas index by 3.
    for (int32_t s = 0; s < 3; ++s)
    {
        EXPECT_EQ(other.m_Systems[size_t(s)].rendererIndex + oldRenderers, mapping.m_Systems[size_t(5 + s)].rendererIndex) << s;
        EXPECT_EQ(other.m_Systems[size_t(s)].atlasIndex + 3, mapping.m_Systems[size_t(5 + s)].atlasIndex) << s;
    }
    // Atlas 4 is the appended scene's second one. It began at that scene's system 2, which is now
    // 2 + 5 = 7; the terrain's first system moves the same way.
    EXPECT_EQ(7, mapping.m_SystemAtlases[4].firstSystemId);
    EXPECT_EQ(7, mapping.m_TerrainChunks[1].firstSystemId);
    // Renderer 101 was in system 1 of the appended scene, now 1 + 5 = 6.
    EXPECT_EQ(6, mapping.FindRendererInfo(101)->systemId);
    // The appended scene's probe set has another hash, yet it is not taken over: the count stays
    // at one.
    EXPECT_EQ(1u, mapping.m_Probesets.size());
    EXPECT_TRUE(mapping.IsConsistent());
}

TEST(EnlightenSceneMappingTest, RemovingTheOnlyRangeEmptiesTheMapping)
{
    EnlightenSceneMapping mapping;
    mapping.AppendSceneMapping(3, MakeMapping(4, 10, 0));
    const AtlasRenumbering renumbering = mapping.RemoveSceneMapping(0);
    // A start of -1 with a delta of 0 tells the caller that no atlas index has to be renumbered,
    // because nothing follows the removed range.
    EXPECT_EQ(-1, renumbering.start);
    EXPECT_EQ(0, renumbering.delta);
    EXPECT_TRUE(mapping.m_Systems.empty());
    EXPECT_TRUE(mapping.m_Renderers.empty());
    EXPECT_TRUE(mapping.m_SystemAtlases.empty());
    EXPECT_TRUE(mapping.m_SceneSystemRanges.empty());
    EXPECT_EQ(nullptr, mapping.FindRendererInfo(10));
    // The mapping has no ranges left, so position 0 is now out of range and changes nothing.
    EXPECT_EQ(-1, mapping.RemoveSceneMapping(0).start);
}

TEST(EnlightenSceneMappingTest, RemovingAMiddleRangeMovesWhatFollowsDown)
{
    // Scenes of 2, 4 and 2 systems (1, 2 and 1 atlases); the middle scene has one terrain of two
    // chunks, the last one chunk of its own.
    EnlightenSceneMapping mapping;
    // Once all three are appended, the scenes hold systems 0 to 1, 2 to 5 and 6 to 7, and atlases
    // 0, 1 to 2 and 3. Their renderer counts are 3, 10 and 3.
    mapping.AppendSceneMapping(1, MakeMapping(2, 10, 0));
    EnlightenSceneMapping middle = MakeMapping(4, 100, 1000);
    middle.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{1, 2, 1});
    mapping.AppendSceneMapping(2, middle);
    EnlightenSceneMapping last = MakeMapping(2, 200, 2000);
    last.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{1, 1, 1});
    mapping.AppendSceneMapping(3, last);
    EXPECT_EQ((std::vector<int32_t>{0, 2, 6}), RangeFirsts(mapping));

    // Removal takes the position of the range, not the scene, hence the lookup first. Atlases from
    // old index 3 on move by -2, so the last scene's atlas 3 becomes 1.
    const AtlasRenumbering renumbering = mapping.RemoveSceneMapping(mapping.FindSceneRange(2));
    EXPECT_EQ(3, renumbering.start);
    EXPECT_EQ(-2, renumbering.delta);
    EXPECT_EQ((std::vector<int32_t>{0, 2}), RangeFirsts(mapping));
    ASSERT_EQ(4u, mapping.m_Systems.size());
    ASSERT_EQ(2u, mapping.m_SystemAtlases.size());
    EXPECT_EQ(Key(2000), mapping.m_Systems[2].inputSystemHash.hash);
    // The last scene's renderers started at 3 + 10 = 13; without the middle scene's 10 they start
    // at 3.
    EXPECT_EQ(3u, mapping.m_Systems[2].rendererIndex);
    EXPECT_EQ(1, mapping.m_Systems[2].atlasIndex);
    // The last scene's atlas began at system 6, and four systems before it are gone.
    EXPECT_EQ(2, mapping.m_SystemAtlases[1].firstSystemId);
    // The middle scene's terrain is gone; the last scene's keeps its chunks at a lower index.
    ASSERT_EQ(1u, mapping.m_TerrainChunks.size());
    // Local system 1 became 7 when the scene was appended, and 7 - 4 = 3 after the removal.
    EXPECT_EQ(3, mapping.m_TerrainChunks[0].firstSystemId);
    // The index by instance ID has to follow the move as well: 202 is found in the lowered system,
    // and the removed scene's 100 no longer at all.
    EXPECT_EQ(3, mapping.FindRendererInfo(202)->systemId);
    EXPECT_EQ(nullptr, mapping.FindRendererInfo(100));
    EXPECT_TRUE(mapping.IsConsistent());
    // Two ranges remain, so position 5 is refused without touching them.
    EXPECT_EQ(-1, mapping.RemoveSceneMapping(5).start);
}

class LightmapSettingsMappingTest : public testing::Test
{
protected:
    void TearDown() override
    {
        // For a renderer the list holds its game object, and destroying that takes the renderer
        // with it.
        for (Object* object : m_Objects)
            DestroyObjectHighLevel(object);
    }
    MeshRenderer& MakeRenderer()
    {
        GameObject* gameObject = CreateGameObject("mapped");
        m_Objects.push_back(gameObject);
        return *static_cast<MeshRenderer*>(AddComponentByClassID(*gameObject, MeshRenderer::kClassID));
    }
    std::vector<Object*> m_Objects;
};

TEST_F(LightmapSettingsMappingTest, AStaticallyBatchedRendererPlacesItsSystemRelativeToItsLightmap)
{
    Mesh* mesh = static_cast<Mesh*>(Object::Produce(Mesh::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    mesh->AwakeFromLoad(kAwakeFromLoadCreatedByCode);
    m_Objects.push_back(mesh);
    MeshRenderer& renderer = MakeRenderer();
    renderer.SetSharedMesh(mesh->GetInstanceID());
    renderer.m_RenderData.lightmapScaleOffset = Vector4f(0.5f, 0.25f, 0.5f, 0.5f);
    EnlightenRendererInformation entry;
    entry.dynamicLightmapSTInSystem = Vector4f(0.25f, 0.5f, 0.125f, 0.25f);
    // Without a renderer, or with one that is not statically batched, the placement stored in the
    // entry comes back unchanged.
    EXPECT_EQ(entry.dynamicLightmapSTInSystem, GetRendererLightmapST(nullptr, entry));
    EXPECT_EQ(entry.dynamicLightmapSTInSystem, GetRendererLightmapST(&renderer, entry));
    // Giving the renderer a subset is what makes it count as statically batched here; the
    // assertion below checks that before the placement is tested.
    const uint32_t subset[] = {0};
    renderer.SetSubsetIndices(subset, 1);
    ASSERT_NE(0, renderer.GetStaticBatchInfo());
    // The system's placement is expressed relative to the lightmap's. Scale: 0.25 / 0.5 = 0.5 and
    // 0.5 / 0.25 = 2. Offset: 0.125 - 0.5 * 0.5 = -0.125 and 0.25 - 0.5 * 2 = -0.75.
    EXPECT_EQ(Vector4f(0.5f, 2.0f, -0.125f, -0.75f), GetRendererLightmapST(&renderer, entry));

    // The renderer was made by code and belongs to no file, so it must be among those collected.
    dynamic_array<Renderer*> collected(kMemTempAlloc);
    CollectNonPersistentRenderers(collected);
    EXPECT_NE(collected.end(), std::find(collected.begin(), collected.end(), &renderer));
}

TEST_F(LightmapSettingsMappingTest, TheSystemListOfALoadedSceneIsOneRange)
{
    LightmapSettings settings(kMemBaseObject, kCreateObjectDefault);
    settings.GetGISceneData() = MakeMapping(3, 10, 0);
    // A leftover range of another scene that reaches past the three systems; building the list has
    // to replace it, not add to it.
    settings.GetGISceneData().m_SceneSystemRanges.push_back(LightmapSceneRange{{}, 9, 4, 4});
    settings.BuildSystemList(6);
    ASSERT_EQ(1u, settings.GetGISceneData().m_SceneSystemRanges.size());
    const LightmapSceneRange& range = settings.GetGISceneData().m_SceneSystemRanges[0];
    EXPECT_EQ(6, range.scene);
    EXPECT_EQ(0, range.first);
    EXPECT_EQ(3, range.count);
    EXPECT_EQ(2, settings.FindSystemIndex(Key(2)));
    EXPECT_EQ(nullptr, settings.FindSystemByHash(Key(9)));

    // With no systems there is nothing to cover, so not even an empty range is recorded.
    settings.GetGISceneData() = EnlightenSceneMapping();
    settings.BuildSystemList(6);
    EXPECT_TRUE(settings.GetGISceneData().m_SceneSystemRanges.empty());
}
} // namespace
