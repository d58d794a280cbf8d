// Lightmap settings: the append limit, removal with renumbering, the shared data a render loop
// holds, decode values, the stored form with its packed records and older versions, the check
// of a stored mapping, and the barycentric helper.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/Lights/LightmapSettings.h"
#include "Runtime/Graphics/BuiltinTextures.h"
#include "Runtime/Misc/ModuleInterfaces.h"
#include "Runtime/Shaders/ShaderColorSpace.h"
#include "Runtime/Shaders/TextureDecodeValues.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"
#include "Tests/Runtime/Shaders/LogCapture.h"

namespace
{
// Each test gets its own pair of objects: m_Settings is the one being changed and m_Read receives
// stored bytes, so a value found in m_Read came through the transfer or is its default. GoogleTest
// builds a new fixture per test, so nothing carries over between tests in these members.
class LightmapSettingsTest : public testing::Test
{
protected:
    LightmapSettings m_Settings{kMemBaseObject, kCreateObjectDefault};
    LightmapSettings m_Read{kMemBaseObject, kCreateObjectDefault};

    // The IDs run upward from firstID, which lets a test recognise a particular entry after others
    // were removed in front of it. Lightmaps(3, 200) holds the IDs 200, 201 and 202.
    static std::vector<LightmapData> Lightmaps(size_t count, int32_t firstID = 1000)
    {
        std::vector<LightmapData> list(count);
        for (size_t i = 0; i < count; ++i)
            list[i].m_Lightmap.SetInstanceID(firstID + int32_t(i));
        return list;
    }
    // The ranges are listed in stored order, so a comparison checks the order of the scenes'
    // blocks as well as their start indices.
    std::vector<int32_t> FirstIndices() const
    {
        std::vector<int32_t> firsts;
        for (const LightmapSceneRange& range : m_Settings.GetSceneLightmapRanges())
            firsts.push_back(range.first);
        return firsts;
    }
};

TEST_F(LightmapSettingsTest, AppendStopsAtTheLimit)
{
    // 65523 is ten below the limit: eleven more would make 65534, one too many, while ten reach
    // 65533 exactly. Both sides of the boundary are tested from the same start.
    const std::vector<LightmapData> existing = Lightmaps(65523);
    m_Settings.SetLightmaps(existing.data(), existing.size());
    const std::vector<LightmapData> eleven = Lightmaps(11);
    {
        LogCapture log;
        EXPECT_FALSE(m_Settings.AppendLightmaps(7, eleven.data(), 11));
        ASSERT_EQ(1u, log.messages.size());
        EXPECT_EQ("Can't append 11 lightmaps, since that would exceed the 65533 lightmaps limit. ", log.messages[0]);
    }
    // A refused append must change nothing. Neither a part of the eleven lightmaps nor a range for
    // scene 7 may remain, or the retry below would start from a wrong count.
    EXPECT_EQ(65523u, m_Settings.GetLightmaps().size());
    EXPECT_TRUE(m_Settings.GetSceneLightmapRanges().empty());
    // The same array is passed with a count of 10, so the last element is ignored. Reaching the
    // limit exactly is allowed.
    EXPECT_TRUE(m_Settings.AppendLightmaps(7, eleven.data(), 10));
    EXPECT_EQ(65533u, m_Settings.GetLightmaps().size());
    EXPECT_EQ(65533u, m_Settings.GetSharedData().m_LightmapTextureIDs.size());
}

TEST_F(LightmapSettingsTest, RemovingAScenesBlockRenumbersWhatFollows)
{
    // Blocks of 2, 3 and 1 lightmaps start at 0, 2 and 5. The distinct ID bases show which block
    // an entry came from.
    const std::vector<LightmapData> a = Lightmaps(2, 100), b = Lightmaps(3, 200), c = Lightmaps(1, 300);
    m_Settings.AppendLightmaps(1, a.data(), a.size());
    m_Settings.AppendLightmaps(2, b.data(), b.size());
    m_Settings.AppendLightmaps(3, c.data(), c.size());
    EXPECT_EQ((std::vector<int32_t>{0, 2, 5}), FirstIndices());

    const LightmapSettings::Renumbering middle = m_Settings.RemoveSceneLightmaps(2);
    EXPECT_TRUE(middle.needed);
    // The result describes the old numbering: indices from 5 upward move by -3. Scene 3's single
    // lightmap therefore goes from index 5 to 2, where ID 300 is expected below.
    EXPECT_EQ(5, middle.first);
    EXPECT_EQ(-3, middle.delta);
    EXPECT_EQ((std::vector<int32_t>{0, 2}), FirstIndices());
    ASSERT_EQ(3u, m_Settings.GetLightmaps().size());
    EXPECT_EQ(300, m_Settings.GetLightmaps()[2].m_Lightmap.GetInstanceID());

    // Scene 3 is now the last block, so its lightmap goes away without any index behind it having
    // to move. Scene 9 was not added, and removing it leaves the list alone.
    EXPECT_FALSE(m_Settings.RemoveSceneLightmaps(3).needed);
    EXPECT_FALSE(m_Settings.RemoveSceneLightmaps(9).needed);
    EXPECT_EQ(2u, m_Settings.GetLightmaps().size());
}

TEST_F(LightmapSettingsTest, ARenderLoopKeepsTheDataItRetained)
{
    // Taking a reference before the change makes the data shared. SetLightmaps then has to publish
    // a new object, because the holder may still be reading the old one.
    SharedLightmapSettingsData* held = m_Settings.RetainSharedData();
    const std::vector<LightmapData> two = Lightmaps(2);
    m_Settings.SetLightmaps(two.data(), two.size());
    EXPECT_EQ(0u, held->m_LightmapTextureIDs.size());
    EXPECT_NE(held, &m_Settings.GetSharedData());
    EXPECT_EQ(2u, m_Settings.GetSharedData().m_LightmapTextureIDs.size());
    // Lightmaps that do not resolve publish the black texture.
    EXPECT_EQ(GetBlackTextureID(), m_Settings.GetSharedData().m_LightmapTextureIDs[1].indirectLightmap);
    // A count of 1 shows that the new data belongs to the settings alone; the reference held here
    // still counts on the old object.
    EXPECT_EQ(1, m_Settings.GetSharedData().GetRefCount());
    // The reference from RetainSharedData is the caller's to give back.
    held->Release(kMemRenderer);

    // Unshared data is changed in place.
    const SharedLightmapSettingsData* before = &m_Settings.GetSharedData();
    // The count passed below is in triples, not single IDs: 2 triples give the 6 IDs expected at
    // the end.
    const TextureID triples[] = {1, 2, 3, 4, 5, 6};
    m_Settings.SetRealtimeLightmapTextures(triples, 2);
    EXPECT_EQ(before, &m_Settings.GetSharedData());
    EXPECT_EQ(6u, before->m_RealtimeAtlasTextureIDs.size());
}

// Installed as the colour space query in the test below, where an answer of 1 changes the second
// decode value from 0.45454547 to 1.
int32_t LinearColorSpace()
{
    return 1;
}

TEST_F(LightmapSettingsTest, DecodeValues)
{
    EXPECT_EQ(Vector4f(5.0f, 0.45454547f, 0.0f, 0.0f), LightmapSettings::GetRealtimeLightmapDecodeValues());
    SetShaderColorSpaceQuery(&LinearColorSpace);
    EXPECT_EQ(Vector4f(5.0f, 1.0f, 0.0f, 0.0f), LightmapSettings::GetRealtimeLightmapDecodeValues());
    // The query is set through a free function and not on the fixture, so it would outlive this
    // test. Clearing it keeps later tests from getting the linear answer.
    SetShaderColorSpaceQuery(nullptr);
    EXPECT_EQ(GetTextureDecodeValues(0, false), m_Settings.GetBakedLightmapDecodeValues());
    EXPECT_FALSE(m_Settings.HasLightProbes());
    EXPECT_EQ(nullptr, GetEnlightenRuntimeManager());
}

// Builds the smallest consistent mapping: one record in each list, with the references between
// them left at index 0. rendererSize = 1 makes the system cover the single renderer. Tests that
// need a broken mapping change one field of this one.
void FillMapping(EnlightenSceneMapping& mapping)
{
    mapping.m_Renderers.resize(1);
    mapping.m_Renderers[0].renderer.SetInstanceID(0);
    mapping.m_Systems.resize(1);
    mapping.m_Systems[0].rendererSize = 1;
    mapping.m_SystemAtlases.resize(1);
    mapping.m_TerrainChunks.resize(1);
    mapping.m_Probesets.resize(1);
}

TEST_F(LightmapSettingsTest, StoredFormPacksTheRecords)
{
    m_Settings.Reset();
    // The size with an empty mapping is the baseline. Only the difference to the filled mapping is
    // compared, so the check does not depend on how large the other fields are.
    const std::vector<uint8_t> bare = WriteObject(m_Settings);
    FillMapping(m_Settings.GetGISceneData());
    m_Settings.SetLightmapsMode(LightmapSettings::kDirectionalSpecular);
    m_Settings.GetGISettings().m_AlbedoBoost = 2.5f;
    m_Settings.GetGISettings().m_EnableRealtimeLightmaps = false;
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    // One record each: 48 + 52 + 16 (a probe-set hash) + 24 + 12 bytes.
    EXPECT_EQ(bare.size() + 48 + 52 + 16 + 24 + 12, bytes.size());

    ReadObject(m_Read, bytes);
    EXPECT_EQ(LightmapSettings::kDirectionalSpecular, m_Read.GetLightmapsMode());
    EXPECT_EQ(2.5f, m_Read.GetGISettings().m_AlbedoBoost);
    EXPECT_FALSE(m_Read.GetGISettings().m_EnableRealtimeLightmaps);
    EXPECT_EQ(1u, m_Read.GetGISceneData().m_Systems.size());
    // Nothing in this test sets the CPU usage, so 25 is the default surviving the round trip.
    EXPECT_EQ(25, m_Read.GetRuntimeCPUUsage());

    const TypeTree tree = BuildTypeTree(m_Settings);
    std::vector<std::string> names;
    for (TypeTreeIterator child = tree.Root().FirstChild(); !child.IsNull(); child = child.NextSibling())
        names.push_back(child.GetName());
    // The comparison is ordered, so moving a field fails here just as renaming one does.
    EXPECT_EQ((std::vector<std::string>{"m_EnlightenSceneMapping", "m_LightProbes", "m_Lightmaps", "m_LightmapsMode",
                                        "m_GISettings", "m_RuntimeCPUUsage"}),
              names);
    EXPECT_EQ(7, tree.Root().GetNode().m_Version);
    std::vector<uint8_t> reversed;
    EXPECT_TRUE(ReverseByTypeTree(tree.Root(), bytes, reversed));
}

TEST_F(LightmapSettingsTest, AMappingPointingOutsideItselfIsCleared)
{
    struct Damage
    {
        const char* what;
        void (*apply)(EnlightenSceneMapping&);
    };
    // With one record per list, index 0 is the only valid reference. Each entry breaks one: a
    // range of 2 over 1 renderer, atlas 1 of 1, a negative system ID, and system 3 of 1.
    const Damage damages[] = {
        {"renderer range", [](EnlightenSceneMapping& m) { m.m_Systems[0].rendererSize = 2; }},
        {"atlas index", [](EnlightenSceneMapping& m) { m.m_Systems[0].atlasIndex = 1; }},
        {"system ID", [](EnlightenSceneMapping& m) { m.m_Renderers[0].systemId = -1; }},
        {"chunk system", [](EnlightenSceneMapping& m) { m.m_TerrainChunks[0].firstSystemId = 3; }},
    };
    for (const Damage& damage : damages)
    {
        LightmapSettings stored(kMemBaseObject, kCreateObjectDefault);
        FillMapping(stored.GetGISceneData());
        damage.apply(stored.GetGISceneData());
        // The capture covers both writing and reading, so the pair together may log one message
        // only.
        LogCapture log;
        ReadObject(m_Read, WriteObject(stored));
        EXPECT_EQ(1u, log.messages.size()) << damage.what;
        // One bad reference discards the whole mapping. The renderers go too, even when the damage
        // was in a system or a terrain chunk.
        EXPECT_TRUE(m_Read.GetGISceneData().m_Systems.empty()) << damage.what;
        EXPECT_TRUE(m_Read.GetGISceneData().m_Renderers.empty()) << damage.what;
    }
    // The undamaged mapping is read into the same m_Read that was just cleared four times. It
    // shows that the check accepts valid data and that a cleared object can be filled again.
    LightmapSettings valid(kMemBaseObject, kCreateObjectDefault);
    FillMapping(valid.GetGISceneData());
    LogCapture log;
    ReadObject(m_Read, WriteObject(valid));
    EXPECT_TRUE(log.messages.empty());
    EXPECT_EQ(1u, m_Read.GetGISceneData().m_Systems.size());
}

// Writes a GISettings block as old data would hold it: a version and at most one field. Fields
// absent here give the reader nothing to load, so its preset values show what the conversion
// itself changes.
struct OldGISettings
{
    int32_t version;
    bool storeDynamicEnv;
    bool dynamicEnv;
    static const char* GetTypeString() { return "GISettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        if (storeDynamicEnv)
            transfer.Transfer(dynamicEnv, "m_DynamicEnv");
    }
};

// Shares its type string and field names with the real class, which is how the safe read can match
// the old data to it.
struct OldLightmapSettings
{
    int32_t version;
    int32_t mode = 0;
    OldGISettings gi;
    static const char* GetTypeString() { return "LightmapSettings"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        transfer.Transfer(mode, "m_LightmapsMode");
        transfer.Transfer(gi, "m_GISettings");
    }
};

TEST_F(LightmapSettingsTest, OlderVersionsAreConverted)
{
    struct Case
    {
        int32_t version;
        int32_t giVersion;
        bool storeDynamicEnv;
        bool dynamicEnv;
        int32_t mode;
        uint32_t environmentMode;
    };
    // The stored mode is 0 throughout, yet versions 1 and 3 must read as mode 1, while 4 and 7
    // keep 0. For GI version 1, a stored m_DynamicEnv of false gives environment mode 1; true or a
    // missing field gives 0.
    for (const Case& c : {Case{7, 1, true, false, 0, 1}, Case{7, 1, false, false, 0, 0}, Case{7, 1, true, true, 0, 0},
                          Case{3, 2, false, false, 1, 0}, Case{4, 2, false, false, 0, 0}, Case{1, 2, false, false, 1, 0}})
    {
        LightmapSettings read(kMemBaseObject, kCreateObjectDefault);
        // Both presets differ from what a conversion produces, so a skipped conversion is noticed.
        // Baked lightmaps start disabled and must be on only after reading version 1; the
        // environment mode 7 matches no expected result.
        read.GetGISettings().m_EnableBakedLightmaps = false;
        read.GetGISettings().m_EnvironmentLightingMode = 7;
        OldLightmapSettings old{c.version, 0, {c.giVersion, c.storeDynamicEnv, c.dynamicEnv}};
        StoreAndSafeRead(old, "LightmapSettings", read);
        EXPECT_EQ(c.mode, read.GetLightmapsMode()) << c.version;
        if (c.giVersion == 1)
        {
            EXPECT_EQ(c.environmentMode, read.GetGISettings().m_EnvironmentLightingMode) << c.storeDynamicEnv << c.dynamicEnv;
        }
        EXPECT_EQ(c.version <= 1, read.GetGISettings().m_EnableBakedLightmaps) << c.version;
    }
}

TEST(LightmapBarycentric, WeightsInTheDominantPlane)
{
    // The triangle lies in the plane y = 0, so the weights are taken from x and z. The point (0.5,
    // 7, 0.5) has its height ignored: b and c each get 0.5 / 2 = 0.25, and a gets the remaining
    // 0.5.
    const Vector3f a(0, 0, 0), b(2, 0, 0), c(0, 0, 2);
    EXPECT_EQ(Vector3f(1, 0, 0), ComputeTriangleBarycentric(a, b, c, a));
    EXPECT_EQ(Vector3f(0, 1, 0), ComputeTriangleBarycentric(a, b, c, b));
    const Vector3f middle = ComputeTriangleBarycentric(a, b, c, Vector3f(0.5f, 7.0f, 0.5f));
    EXPECT_FLOAT_EQ(0.5f, middle.x);
    EXPECT_FLOAT_EQ(0.25f, middle.y);
    EXPECT_FLOAT_EQ(0.25f, middle.z);
}
}

namespace
{
TEST(EnlightenSceneMappingScenes, AppendShiftsAndRemoveRenumbers)
{
    EnlightenSceneMapping scene;
    FillMapping(scene);
    EnlightenSceneMapping merged;
    // The first copy keeps its indices and the second is shifted by the one record already in each
    // list, so each reference in it changes from 0 to 1.
    merged.AppendSceneMapping(1, scene);
    merged.AppendSceneMapping(2, scene);
    ASSERT_EQ(2u, merged.m_Systems.size());
    EXPECT_EQ(1u, merged.m_Systems[1].rendererIndex);
    EXPECT_EQ(1, merged.m_Systems[1].atlasIndex);
    EXPECT_EQ(1, merged.m_Renderers[1].systemId);
    EXPECT_EQ(1, merged.m_SystemAtlases[1].firstSystemId);
    EXPECT_EQ(1, merged.m_TerrainChunks[1].firstSystemId);
    EXPECT_TRUE(merged.IsConsistent());

    // Atlas indices from 1 upward, in the numbering before the removal, move by -1. A caller that
    // stored atlas indices elsewhere needs this pair to correct them.
    const AtlasRenumbering renumbering = merged.RemoveSceneMapping(merged.FindSceneRange(1));
    EXPECT_EQ(1, renumbering.start);
    EXPECT_EQ(-1, renumbering.delta);
    ASSERT_EQ(1u, merged.m_Systems.size());
    EXPECT_EQ(0u, merged.m_Systems[0].rendererIndex);
    EXPECT_EQ(0, merged.m_Systems[0].atlasIndex);
    EXPECT_EQ(0, merged.m_Renderers[0].systemId);
    EXPECT_EQ(0, merged.m_SceneSystemRanges[0].first);
    EXPECT_TRUE(merged.IsConsistent());
    // A start of -1 means that no atlas index has to change. That holds when the last scene goes,
    // and also below for scene 3, which was not appended, so the result of a failed lookup may be
    // passed straight in.
    EXPECT_EQ(-1, merged.RemoveSceneMapping(merged.FindSceneRange(2)).start);
    EXPECT_TRUE(merged.m_Systems.empty());
    EXPECT_EQ(-1, merged.RemoveSceneMapping(merged.FindSceneRange(3)).start);
}
}
