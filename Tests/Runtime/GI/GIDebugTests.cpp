// The GI debug textures and overlay: the content hash by kind, sizes and texels by kind (nothing for
// kind 0), the input points' lighting through the kit's worker, the output read from the atlas, a
// terrain's chunk grid put together, and the overlay's record: nothing built at start-up, stepping
// with wrap-around, rebuilds driven by the hash, the overlay's size on the screen.
#include "Tests/Runtime/GI/GIManagerFixture.h"

#include <cstring>

#include "Runtime/Camera/Renderers/MeshRenderer.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/Core/GameObjectUtility.h"
#include "Runtime/GI/GIDebugVisualization.h"
#include "Runtime/GI/RadiosityData.h"
#include "Runtime/GameObjectUtility/DestroyObjects.h"
#include "Runtime/Graphics/Image.h"
#include "Runtime/Graphics/SharedTextureData.h"
#include "Runtime/Graphics/Texture2D.h"

namespace gitest
{
namespace
{
// The texture kinds the tests ask for by name. The values between them are used as bare numbers: 0
// has a size but no texture, 5 and 6 have neither.
enum : int32_t
{
    kAlbedo = 1,
    kEmission = 2,
    kOutput = 3,
    kDirectionality = 4,
    kInputLighting = 7,
};

// Reads the first image as one 32-bit value per texel. The pointer leads into the texture's own
// data, so it must not be used after the texture is destroyed.
const uint32_t* Pixels(const Texture2D& texture)
{
    return reinterpret_cast<const uint32_t*>(texture.GetTextureData()->GetImagePixels(0));
}

// Adds to the manager fixture the means to map renderers to systems, and owns the textures and
// game objects a test makes.
class GIDebugTest : public GIManagerTest
{
protected:
    // What the test made goes first, while the manager fixture is still up. A test that destroys
    // one of its objects itself has to take it out of m_Objects, or it would be destroyed twice
    // here.
    void TearDown() override
    {
        for (Texture2D* texture : m_Textures)
            DestroySingleObject(texture);
        for (GameObject* object : m_Objects)
            DestroyObjectHighLevel(object);
        GIManagerTest::TearDown();
    }
    // Passes null through, so a call that is expected to build nothing can be wrapped like any
    // other.
    Texture2D* Keep(Texture2D* texture)
    {
        if (texture != nullptr)
            m_Textures.push_back(texture);
        return texture;
    }
    MeshRenderer& NewRenderer()
    {
        GameObject* object = CreateGameObject("debugged");
        m_Objects.push_back(object);
        return *static_cast<MeshRenderer*>(AddComponentByClassID(*object, MeshRenderer::kClassID));
    }
    // The system must already be in the mapping. Each call gives the system a range of exactly one
    // renderer, so a second call for the same system would replace the first one's range. The
    // instance ID is stored as a number and need not belong to a live object.
    void MapRenderer(int32_t system, int32_t instanceID)
    {
        EnlightenSceneMapping& mapping = m_Settings->GetGISceneData();
        // Taken before the push_back below, the size is the index the new entry will get.
        mapping.m_Systems[size_t(system)].rendererIndex = uint32_t(mapping.m_Renderers.size());
        mapping.m_Systems[size_t(system)].rendererSize = 1;
        EnlightenRendererInformation entry;
        entry.renderer.SetInstanceID(instanceID);
        entry.systemId = system;
        // The written systems' one instance has the system's GUID.
        entry.instanceHash.hash = mapping.m_Systems[size_t(system)].inputSystemHash.hash;
        mapping.m_Renderers.push_back(entry);
        mapping.RebuildSystemIndex();
    }
    // The result is dereferenced unchecked, so the system must have been loaded by Sync first.
    RadiosityData& SystemData(int32_t s) { return *m_Manager->GetDataStore().FindSystemData(Data(s)); }

    std::vector<Texture2D*> m_Textures;
    std::vector<GameObject*> m_Objects;
};

TEST_F(GIDebugTest, TheHashMovesWithTheCountersOfItsKind)
{
    MapTwoSystems();
    MeshRenderer& renderer = NewRenderer();
    MapRenderer(0, renderer.GetInstanceID());
    Sync();
    ASSERT_TRUE(SystemData(0).AllocateDynamicBuffers());
    // The hash depends on the system and on the kind: neither two systems nor two kinds of one
    // system share it.
    EXPECT_NE(m_Manager->GetDebugTextureHash(Guid(0), kAlbedo), m_Manager->GetDebugTextureHash(Guid(1), kAlbedo));
    EXPECT_NE(m_Manager->GetDebugTextureHash(Guid(0), kAlbedo), m_Manager->GetDebugTextureHash(Guid(0), kEmission));
    // Settled: the kit has solved what registration asked for and its output is up.
    HLRTManager& kit = *m_Manager->GetUpdateManager();
    for (int32_t i = 0; i < 3; ++i)
    {
        m_Manager->Update();
        kit.FlushCommands();
    }
    // All eight values are recorded, also those without a texture, since the loops below check
    // that the hashes of the other kinds stand still.
    Hash128 before[8];
    for (int32_t kind = 0; kind < 8; ++kind)
        before[kind] = m_Manager->GetDebugTextureHash(Guid(0), kind);
    // An albedo issue moves kinds 1 and 2 only.
    ASSERT_TRUE(m_Manager->SetRendererEmissiveColor(&renderer, ColorRGBAf(1, 1, 1, 1)));
    // The count proves that this frame uploaded no output, so that only the albedo issue can have
    // moved a hash. Update runs before the flush, and what the kit solves in the flush is uploaded
    // by the next Update.
    const int32_t uploads = m_Manager->GetOutputUploadCount();
    m_Manager->Update();
    kit.FlushCommands();
    ASSERT_EQ(uploads, m_Manager->GetOutputUploadCount());
    // Both sides are bools, so this fails when a hash that should move stands still as well as
    // when one moves that should not.
    for (int32_t kind = 0; kind < 8; ++kind)
        EXPECT_EQ(kind == kAlbedo || kind == kEmission, !(before[kind] == m_Manager->GetDebugTextureHash(Guid(0), kind))) << kind;
    // A frame that uploaded outputs moves kinds 3, 4 and 7.
    for (int32_t kind = 0; kind < 8; ++kind)
        before[kind] = m_Manager->GetDebugTextureHash(Guid(0), kind);
    m_Manager->Update();
    kit.FlushCommands();
    ASSERT_GT(m_Manager->GetOutputUploadCount(), uploads);
    for (int32_t kind = 0; kind < 8; ++kind)
        EXPECT_EQ(kind == kOutput || kind == kDirectionality || kind == kInputLighting,
                  !(before[kind] == m_Manager->GetDebugTextureHash(Guid(0), kind)))
            << kind;
}

// The sizes are asked before and after the buffers exist, then one texture is compared with the
// system's own data and one with its part of the atlas.
TEST_F(GIDebugTest, SizesAndTexelsByKind)
{
    MapTwoSystems();
    Sync();
    int32_t width = 0, height = 0;
    // Albedo and emission wait for their texture data.
    EXPECT_FALSE(m_Manager->GetDebugTextureSize(Guid(0), kAlbedo, width, height));
    ASSERT_TRUE(SystemData(0).AllocateDynamicBuffers());
    struct Case
    {
        int32_t kind;
        bool ok;
        int32_t width, height;
    };
    // The systems have 8 x 8 texels of output, and albedo and emission have half of that a side.
    for (const Case& c : {Case{0, true, 8, 8}, Case{kAlbedo, true, 4, 4}, Case{kEmission, true, 4, 4}, Case{kOutput, true, 8, 8},
                          Case{kDirectionality, true, 8, 8}, Case{kInputLighting, true, 8, 9}, Case{5, false, 0, 0}, Case{6, false, 0, 0}})
    {
        // Reset for each case, so a size left over from the case before cannot pass for a right
        // one.
        width = height = 0;
        EXPECT_EQ(c.ok, m_Manager->GetDebugTextureSize(Guid(0), c.kind, width, height)) << c.kind;
        if (c.ok)
        {
            EXPECT_EQ(c.width, width) << c.kind;
            EXPECT_EQ(c.height, height) << c.kind;
        }
    }
    // There are only two systems, so this GUID is unknown and even a valid kind has no size.
    EXPECT_FALSE(m_Manager->GetDebugTextureSize(Guid(5), kOutput, width, height));
    // Kind 0 has a size but no texture.
    EXPECT_EQ(nullptr, Keep(m_Manager->BuildDebugTexture(Guid(0), 0)));
    EXPECT_EQ(nullptr, Keep(m_Manager->BuildDebugTexture(Guid(0), 5)));

    // Albedo: the record's texture data as it is.
    uint8_t* albedo = SystemData(0).albedoTextureData;
    // The 64 bytes run from 0 to 63 x 3 = 189. They fit a byte without wrapping, so all of them
    // differ and a shifted copy would show.
    for (int32_t i = 0; i < 4 * 4 * 4; ++i)
        albedo[i] = uint8_t(i * 3);
    Texture2D* texture = Keep(m_Manager->BuildDebugTexture(Guid(0), kAlbedo));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Vorna GI textype:1 (4x4)", texture->GetName());
    EXPECT_EQ(4, texture->GetDataWidth());
    EXPECT_EQ(0, std::memcmp(albedo, Pixels(*texture), 4 * 4 * 4));
    EXPECT_EQ(0, texture->GetSettings().m_FilterMode) << "point-filtered";

    // The output: system 1's rectangle of the atlas at (16, 0).
    Texture2D* atlas = m_Manager->GetAtlasTexture(Data(1), 0);
    ASSERT_NE(nullptr, atlas);
    ImageView view;
    ASSERT_TRUE(atlas->GetWritableImageView(0, 0, view));
    for (int32_t y = 0; y < 32; ++y)
        for (int32_t x = 0; x < 32; ++x)
        {
            // Each texel holds its own position, x in the lowest byte and y in the next, so the
            // built texture tells where in the atlas it was read.
            const uint32_t value = uint32_t(x) | uint32_t(y) << 8 | 0xFF000000u;
            // Goes through the row pointer, so it does not depend on how far apart the rows lie in
            // memory.
            std::memcpy(view.GetRowPtr(y) + x * 4, &value, 4);
        }
    texture = Keep(m_Manager->BuildDebugTexture(Guid(1), kOutput));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Vorna GI textype:3 (8x8)", texture->GetName());
    const uint32_t* out = Pixels(*texture);
    // The first texel comes from (16, 0), the last from (16 + 7, 0 + 7) = (23, 7).
    EXPECT_EQ(16u | 0xFF000000u, out[0]);
    EXPECT_EQ(23u | 7u << 8 | 0xFF000000u, out[7 * 8 + 7]);
}

TEST_F(GIDebugTest, TheInputPointsLightingComesFromTheKitsWorker)
{
    // Ten input points a system, a number that does not fill a rectangle of the debug texture.
    MapTwoSystems(16, 10);
    Sync();
    int32_t width = 0, height = 0;
    // For ten points the width is 3, the whole part of the root, and four rows give twelve texels,
    // two more than there are points.
    ASSERT_TRUE(m_Manager->GetDebugTextureSize(Guid(0), kInputLighting, width, height));
    EXPECT_EQ(3, width);
    EXPECT_EQ(4, height);
    // Lit from above by a light the kit takes.
    Enlighten::DirectionalLight light{};
    light.header.type = Enlighten::kDirectionalLightType;
    light.direction[1] = -1.0f;
    light.colour[0] = 0.5f;
    light.colour[1] = light.colour[2] = 0.25f;
    light.beforeRadius = -1;
    light.id = Geo::GeoGuid{3, 4};
    HLRTManager& kit = *m_Manager->GetUpdateManager();
    // The light is only queued here. Update and the flush have to follow before the points are
    // asked, or they would be read without it.
    kit.EnqueueCommand(Enlighten::UpdateLightCommandGeneric<Enlighten::DirectionalLight>(light));
    m_Manager->Update();
    kit.FlushCommands();

    dynamic_array<EnlightenRuntimeManager::InputLightingPoint> points(kMemTempAlloc);
    ASSERT_TRUE(m_Manager->GetInputLightingPoints(Guid(0), points));
    ASSERT_EQ(10u, points.size());
    for (uint32_t i = 0; i < 10; ++i)
    {
        // The point's index sits in the low bits under a fixed top byte: point 9 gives 0x01000009.
        EXPECT_EQ(0x01000000u | i, points[i].packed) << i;
        EXPECT_EQ(1.0f, points[i].color[3]);
        EXPECT_GT(points[i].color[0], 0.0f) << i;
        // debugData is copied into floats and not cast. Its first three floats are the position,
        // whose x runs in rows of eight: point 9 has x = 1.
        float position[3];
        std::memcpy(position, points[i].debugData, sizeof(position));
        EXPECT_EQ(float(i % 8), position[0]);
    }
    EXPECT_FALSE(m_Manager->GetInputLightingPoints(Guid(6), points));
    Texture2D* texture = Keep(m_Manager->BuildDebugTexture(Guid(0), kInputLighting));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Vorna GI textype:7 (3x4)", texture->GetName());
    const uint32_t* texels = Pixels(*texture);
    // The failed call above was given points as its output, so the list is filled again before the
    // texels are compared with it.
    m_Manager->GetInputLightingPoints(Guid(0), points);
    for (int32_t i = 0; i < 10; ++i)
    {
        const float* c = points[size_t(i)].color;
        // The points fill the texture row by row without gaps: with a width of 3, point 4 is the
        // second texel of the second row.
        EXPECT_EQ(ColorToRGBA32(ColorRGBAf(c[0], c[1], c[2], c[3])).GetUInt32(), texels[i]) << i;
    }
    // The two texels past the tenth point stay zero, alpha included.
    EXPECT_EQ(0u, texels[10]);
    EXPECT_EQ(0u, texels[11]);
}

TEST_F(GIDebugTest, ATerrainsChunkGridIsPutTogether)
{
    // Four 16 x 16 systems (8 x 8 albedo) in a 2 x 2 chunk grid of one terrain.
    EnlightenSceneMapping& mapping = m_Settings->GetGISceneData();
    for (int32_t s = 0; s < 4; ++s)
    {
        ASSERT_TRUE(WriteSystemFiles(m_Folder.path, Data(s), Guid(s), 16));
        EnlightenSystemInformation info;
        // The system's column is s % 2 and its row s / 2, so system 3 starts at (16, 16) and the
        // four together fill the 32 x 32 atlas.
        info.atlasOffsetX = (s % 2) * 16;
        info.atlasOffsetY = (s / 2) * 16;
        info.inputSystemHash.hash = Guid(s);
        info.radiositySystemHash.hash = Data(s);
        mapping.m_Systems.push_back(info);
    }
    EnlightenSystemAtlasInformation atlas;
    atlas.atlasSize = 32;
    atlas.atlasHash.hash = Hash128(0xA71A5, 4);
    mapping.m_SystemAtlases.push_back(atlas);
    // The grid starts at system 0 and takes the systems in the order they were pushed, row by row.
    mapping.m_TerrainChunks.push_back(EnlightenTerrainChunksInformation{0, 2, 2});
    // Only the first system gets a renderer, and its instance ID belongs to no object made here:
    // the grid is put together from the mapping alone.
    MapRenderer(0, 4242);
    Sync();
    for (int32_t s = 0; s < 4; ++s)
    {
        ASSERT_TRUE(SystemData(s).AllocateDynamicBuffers());
        uint32_t* texels = reinterpret_cast<uint32_t*>(SystemData(s).albedoTextureData);
        // Each texel names its system in bits 16 and up and its index within the chunk in the low
        // bits, so a swapped or shifted chunk shows in the result.
        for (int32_t i = 0; i < 8 * 8; ++i)
            texels[i] = 0xA0000000u | uint32_t(s) << 16 | uint32_t(i);
    }
    // Asking for one chunk's system gives the texture of the whole terrain.
    Texture2D* texture = Keep(m_Manager->BuildDebugTexture(Guid(0), kAlbedo));
    ASSERT_NE(nullptr, texture);
    EXPECT_STREQ("Vorna GI textype:1 (16x16)", texture->GetName());
    const uint32_t* pixels = Pixels(*texture);
    // Chunk j = row x 2 + column sits at (column x 8, row x 8).
    for (int32_t s = 0; s < 4; ++s)
    {
        // Checks the first and last texel of each chunk. System 3 starts at (8, 8), pixel 8 x 16 +
        // 8 = 136, and ends at (15, 15), pixel 255, which holds its texel 63.
        const int32_t x0 = (s % 2) * 8, y0 = (s / 2) * 8;
        EXPECT_EQ(0xA0000000u | uint32_t(s) << 16, pixels[y0 * 16 + x0]) << s;
        EXPECT_EQ(0xA0000000u | uint32_t(s) << 16 | 63u, pixels[(y0 + 7) * 16 + x0 + 7]) << s;
    }
    // The outputs share their edges: 2 x 15 + 1 texels a side.
    texture = Keep(m_Manager->BuildDebugTexture(Guid(0), kOutput));
    ASSERT_NE(nullptr, texture);
    EXPECT_EQ(31, texture->GetDataWidth());
    EXPECT_EQ(31, texture->GetDataHeight());
}

TEST(GIDebugOverlayTest, TheOverlaySize)
{
    struct Case
    {
        int32_t width, height, screenWidth, screenHeight;
        float scale;
        int32_t expectedWidth, expectedHeight;
    };
    // At scale 1 the side that meets the screen first gets the screen less ten pixels and the
    // other follows in proportion: 1014 x 507 from a wide texture, 379 x 758 from a tall one. Half
    // scale gives 506 x 253, still exactly two to one. Scale 0 leaves the texture's own size.
    for (const Case& c : {Case{256, 128, 1024, 768, 1.0f, 1014, 507}, Case{128, 256, 1024, 768, 1.0f, 379, 758},
                          Case{256, 128, 1024, 768, 0.5f, 506, 253}, Case{256, 128, 1024, 768, 0.0f, 256, 128}})
    {
        int32_t width = 0, height = 0;
        GetGIDebugOverlaySize(c.width, c.height, c.screenWidth, c.screenHeight, c.scale, width, height);
        EXPECT_EQ(c.expectedWidth, width) << c.width << " x " << c.height << " at " << c.scale;
        EXPECT_EQ(c.expectedHeight, height) << c.width << " x " << c.height << " at " << c.scale;
    }
}

// The overlay works on one global record, so each test starts from a saved copy and puts it back
// afterwards.
class GIDebugOverlayRecordTest : public GIDebugTest
{
protected:
    void SetUp() override
    {
        GIDebugTest::SetUp();
        // Must hold before the next line, which dereferences the record.
        ASSERT_TRUE(IsGIDebugVisualizationActive());
        m_Saved = *GetGIDebugVisualization();
    }
    void TearDown() override
    {
        GIDebugVisualization& record = *GetGIDebugVisualization();
        // The built texture is reachable only through the ID in the record, so it is destroyed
        // before the saved values overwrite that ID. An ID of 0 means that none was built.
        if (Object* texture = record.textureID != 0 ? Object::IDToPointer(record.textureID) : nullptr)
            DestroySingleObject(texture);
        record = m_Saved;
        // The global manager is not the fixture's own m_Manager and outlives the test, so it is
        // reset here too.
        GetEnlightenRuntimeManagerInstance()->Reset();
        GIDebugTest::TearDown();
    }
    GIDebugVisualization m_Saved;
};

TEST_F(GIDebugOverlayRecordTest, StartUpValuesDrawNothing)
{
    // A reference and not a copy, so the checks after the draw see what it did to the record.
    const GIDebugVisualization& record = *GetGIDebugVisualization();
    EXPECT_EQ(0, record.target);
    EXPECT_EQ(3, record.textureKind);
    EXPECT_EQ(0, record.stepping);
    EXPECT_EQ(2.0f, record.stepInterval);
    // With target 0 no renderer is chosen, so drawing neither builds a texture nor stores a hash.
    DrawGIDebugOverlay();
    EXPECT_EQ(0, record.textureID);
    EXPECT_FALSE(record.textureHash.IsValid());
}

TEST_F(GIDebugOverlayRecordTest, SteppingWrapsAndSkipsRenderersThatAreGone)
{
    // Stepping works on the record it is given, so a local one serves and the global one stays as
    // it is.
    GIDebugVisualization record;
    // No renderers: nothing changes.
    StepGIDebugVisualization(record, 1);
    EXPECT_EQ(0, record.stepIndex);
    EXPECT_EQ(0, record.target);
    MapTwoSystems();
    MeshRenderer& first = NewRenderer();
    MeshRenderer& second = NewRenderer();
    MapRenderer(0, first.GetInstanceID());
    MapRenderer(1, second.GetInstanceID());
    // The test does not rely on the order in which the renderers were added but looks up which one
    // sits at index 0. The expectations below follow from that.
    const int32_t firstIndex = m_Settings->GetGISceneData().m_Renderers[0].renderer.GetInstanceID() == first.GetInstanceID() ? 0 : 1;
    StepGIDebugVisualization(record, 1);
    EXPECT_EQ(1, record.stepIndex);
    const int32_t secondTarget = record.target;
    EXPECT_EQ(firstIndex == 0 ? second.GetInstanceID() : first.GetInstanceID(), secondTarget);
    EXPECT_EQ(firstIndex == 0 ? Guid(1) : Guid(0), record.systemHash);
    // From the last entry to the first.
    StepGIDebugVisualization(record, 1);
    EXPECT_EQ(0, record.stepIndex);
    EXPECT_EQ(firstIndex == 0 ? first.GetInstanceID() : second.GetInstanceID(), record.target);
    StepGIDebugVisualization(record, -1);
    EXPECT_EQ(1, record.stepIndex);
    // 1 + 5 = 6 lies past the two entries and ends at index 0, so a step may be larger than the
    // list.
    StepGIDebugVisualization(record, 5);
    EXPECT_EQ(0, record.stepIndex);
    // Onto a renderer that is gone: the index moves, the target stays.
    const int32_t target = record.target;
    const Hash128 system = record.systemHash;
    // Takes the object of the renderer at index 1, the one the next step lands on.
    GameObject* gone = &(firstIndex == 0 ? second : first).GetGameObject();
    DestroyObjectHighLevel(gone);
    // TearDown destroys everything still in m_Objects, so the destroyed object has to leave the
    // list.
    m_Objects.erase(std::find(m_Objects.begin(), m_Objects.end(), gone));
    StepGIDebugVisualization(record, 1);
    // As the index moves on regardless, a renderer that is gone does not hold up later steps.
    EXPECT_EQ(1, record.stepIndex);
    EXPECT_EQ(target, record.target);
    EXPECT_EQ(system, record.systemHash);
}

TEST_F(GIDebugOverlayRecordTest, TheTextureIsRebuiltWhenItsHashMoves)
{
    // The overlay asks the global manager.
    EnlightenRuntimeManager& global = *GetEnlightenRuntimeManagerInstance();
    MapTwoSystems();
    MeshRenderer& renderer = NewRenderer();
    MapRenderer(0, renderer.GetInstanceID());
    // Sync works on the fixture's own manager, so the global one has to load the same files
    // itself.
    global.SyncSystems(m_Folder.path.c_str());
    // Albedo has no size until these buffers exist, so without them the draw below would build
    // nothing.
    ASSERT_TRUE(global.GetDataStore().FindSystemData(Data(0))->AllocateDynamicBuffers());
    // The target is set by hand in place of a step: the renderer, its system's GUID and the kind.
    GIDebugVisualization& record = *GetGIDebugVisualization();
    record.target = renderer.GetInstanceID();
    record.systemHash = Guid(0);
    record.textureKind = kAlbedo;
    DrawGIDebugOverlay();
    // Looks the texture up by its ID at each call, because a draw may replace it. The cast gives
    // null when the ID leads to no texture.
    auto texture = [&] { return dynamic_cast<Texture2D*>(Object::IDToPointer(record.textureID)); };
    Texture2D* built = texture();
    ASSERT_NE(nullptr, built);
    EXPECT_EQ(global.GetDebugTextureHash(Guid(0), kAlbedo), record.textureHash);
    EXPECT_EQ(0, built->GetSettings().m_FilterMode);
    DrawGIDebugOverlay();
    EXPECT_EQ(built, texture()) << "the same hash: the same texture";
    // An albedo issue moves the hash.
    ASSERT_TRUE(global.SetRendererEmissiveColor(&renderer, ColorRGBAf(1, 1, 1, 1)));
    global.Update();
    global.GetUpdateManager()->FlushCommands();
    DrawGIDebugOverlay();
    // The stored hash shows that the texture was built anew. The pointer is not compared with
    // built, since a new texture may lie at the old one's address, and built must not be
    // dereferenced any more.
    EXPECT_EQ(global.GetDebugTextureHash(Guid(0), kAlbedo), record.textureHash);
    ASSERT_NE(nullptr, texture());
    EXPECT_STREQ("Vorna GI textype:1 (4x4)", texture()->GetName());
}
} // namespace
} // namespace gitest
