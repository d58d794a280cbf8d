// The graphics settings: defaults, the stored form in every transfer kind, the reference visit,
// the feature lookup and the warm-up of the preloaded variant collections.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Files/GenerateIDFunctor.h"
#include "Runtime/Serialize/TransferKinds.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// The records in the order they are stored, which is not the order of the feature types. The index
// in this list decides the values FillDistinct gives, so the expected numbers below depend on it.
std::vector<BuiltinShaderSettings*> Records(GraphicsSettings& settings)
{
    return {&settings.m_Deferred,     &settings.m_DeferredReflections, &settings.m_ScreenSpaceShadows, &settings.m_LegacyDeferred,
            &settings.m_DepthNormals, &settings.m_MotionVectors,       &settings.m_LightHalo,          &settings.m_LensFlare};
}

class GraphicsSettingsTest : public testing::Test
{
protected:
    void TearDown() override
    {
        SetShaderVariantCollectionWarmUp(nullptr);
        // The slot may still point at m_Settings, which is destroyed with the fixture.
        SetManagerInContext(kGraphicsSettingsSlot, nullptr);
    }

    // Every field set to a value of its own: record i has mode 10 + i and shader 100 + i.
    void FillDistinct()
    {
        int32_t i = 0;
        // So m_Deferred gets mode 10 and shader 100, m_LegacyDeferred 13 and 103, and m_LensFlare
        // 17 and 107.
        for (BuiltinShaderSettings* record : Records(m_Settings))
        {
            record->m_Mode = 10 + i;
            record->m_Shader.SetInstanceID(100 + i);
            ++i;
        }
        m_Settings.m_AlwaysIncludedShaders = {PPtr<Object>(200), PPtr<Object>(201)};
        m_Settings.m_PreloadedShaders = {PPtr<Object>(300)};
        m_Settings.m_SpritesDefaultMaterial.SetInstanceID(400);
        // Tiers 1 and 3 are set and tier 2 is not, so reading a tier from its neighbour's place
        // would be noticed.
        m_Settings.m_ShaderSettings_Tier1.useCascadedShadowMaps = true;
        m_Settings.m_ShaderSettings_Tier3.useCascadedShadowMaps = true;
    }

    void ExpectSameAsSettings(GraphicsSettings& read)
    {
        // Compares field by field; the record index is printed on a mismatch, as in the stored
        // order.
        const std::vector<BuiltinShaderSettings*> expected = Records(m_Settings);
        const std::vector<BuiltinShaderSettings*> actual = Records(read);
        for (size_t i = 0; i < expected.size(); ++i)
        {
            EXPECT_EQ(expected[i]->m_Mode, actual[i]->m_Mode) << i;
            EXPECT_EQ(expected[i]->m_Shader, actual[i]->m_Shader) << i;
        }
        EXPECT_EQ(m_Settings.m_AlwaysIncludedShaders, read.m_AlwaysIncludedShaders);
        EXPECT_EQ(m_Settings.m_PreloadedShaders, read.m_PreloadedShaders);
        EXPECT_EQ(m_Settings.m_SpritesDefaultMaterial, read.m_SpritesDefaultMaterial);
        EXPECT_EQ(m_Settings.m_ShaderSettings_Tier1.useCascadedShadowMaps, read.m_ShaderSettings_Tier1.useCascadedShadowMaps);
        EXPECT_EQ(m_Settings.m_ShaderSettings_Tier2.useCascadedShadowMaps, read.m_ShaderSettings_Tier2.useCascadedShadowMaps);
        EXPECT_EQ(m_Settings.m_ShaderSettings_Tier3.useCascadedShadowMaps, read.m_ShaderSettings_Tier3.useCascadedShadowMaps);
    }

    GraphicsSettings m_Settings{kMemManager, kCreateObjectDefault};
    GraphicsSettings m_Read{kMemManager, kCreateObjectDefault};
};

// Appends little-endian values the way the native stream holds them.
class Bytes
{
public:
    template<class T>
    Bytes& Add(T value)
    {
        // The bytes are copied in the order of the host, so the result is little-endian only on a
        // little-endian machine.
        uint8_t raw[sizeof(T)];
        std::memcpy(raw, &value, sizeof(T));
        bytes.insert(bytes.end(), raw, raw + sizeof(T));
        return *this;
    }
    // A reference takes 12 bytes: a 32-bit number, here the instance ID, and a 64-bit path ID,
    // here zero.
    Bytes& Reference(int32_t instanceID) { return Add<int32_t>(instanceID).Add<int64_t>(0); }
    std::vector<uint8_t> bytes;
};

TEST_F(GraphicsSettingsTest, ConstructionAndResetDefaults)
{
    // A new object must already have the defaults, before any reset.
    for (BuiltinShaderSettings* record : Records(m_Settings))
    {
        EXPECT_EQ(1, record->m_Mode);
        EXPECT_TRUE(record->m_Shader.IsNull());
    }
    EXPECT_TRUE(m_Settings.m_AlwaysIncludedShaders.empty());
    EXPECT_TRUE(m_Settings.m_PreloadedShaders.empty());
    EXPECT_TRUE(m_Settings.m_SpritesDefaultMaterial.IsNull());
    EXPECT_FALSE(m_Settings.m_ShaderSettings_Tier2.useCascadedShadowMaps);

    FillDistinct();
    // Reset puts back the modes and the tier flags only. Shader references and the lists survive
    // it, which the checks below rely on: the lens flare still has shader 100 + 7.
    m_Settings.Reset();
    for (BuiltinShaderSettings* record : Records(m_Settings))
        EXPECT_EQ(1, record->m_Mode);
    // The references stay.
    EXPECT_EQ(107, m_Settings.m_LensFlare.m_Shader.GetInstanceID());
    EXPECT_EQ(2u, m_Settings.m_AlwaysIncludedShaders.size());
    EXPECT_FALSE(m_Settings.m_ShaderSettings_Tier1.useCascadedShadowMaps);
    EXPECT_FALSE(m_Settings.m_ShaderSettings_Tier3.useCascadedShadowMaps);
}

TEST_F(GraphicsSettingsTest, StoredLayoutModeBeforeShaderAndOneAlignedSlotPerTier)
{
    FillDistinct();
    // Built by hand so that the layout is checked against something other than the reading code. A
    // write and read that were wrong in the same way would still agree with each other.
    Bytes expected;
    for (int32_t i = 0; i < 8; ++i)
        expected.Add<int32_t>(10 + i).Reference(100 + i);
    // Lists start with their element count, followed by the references.
    expected.Add<int32_t>(2).Reference(200).Reference(201);
    expected.Add<int32_t>(1).Reference(300);
    expected.Reference(400);
    // A tier's flag is one byte padded to four, which on little-endian data equals a 32-bit 0 or
    // 1. The whole stream is 8 * 16 + 28 + 16 + 12 + 12 = 196 bytes.
    expected.Add<uint32_t>(1).Add<uint32_t>(0).Add<uint32_t>(1);
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    EXPECT_EQ(expected.bytes, bytes);

    // m_Read starts with defaults that differ from the distinct values, so a skipped field would
    // fail the comparison.
    ReadObject(m_Read, bytes);
    ExpectSameAsSettings(m_Read);
}

TEST_F(GraphicsSettingsTest, TypeTreeNamesTheReferencedClasses)
{
    const TypeTree tree = BuildTypeTree(m_Settings);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("GraphicsSettings", root.GetTypeName());
    EXPECT_EQ(7, root.GetNode().m_Version);
    // Name and type are joined so that one comparison covers the order, the names and the types of
    // all fields.
    std::vector<std::string> fields;
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        fields.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    EXPECT_EQ((std::vector<std::string>{
                  "m_Deferred:BuiltinShaderSettings", "m_DeferredReflections:BuiltinShaderSettings",
                  "m_ScreenSpaceShadows:BuiltinShaderSettings", "m_LegacyDeferred:BuiltinShaderSettings",
                  "m_DepthNormals:BuiltinShaderSettings", "m_MotionVectors:BuiltinShaderSettings",
                  "m_LightHalo:BuiltinShaderSettings", "m_LensFlare:BuiltinShaderSettings", "m_AlwaysIncludedShaders:vector",
                  "m_PreloadedShaders:vector", "m_SpritesDefaultMaterial:PPtr<Material>",
                  "m_ShaderSettings_Tier1:PlatformShaderSettings", "m_ShaderSettings_Tier2:PlatformShaderSettings",
                  "m_ShaderSettings_Tier3:PlatformShaderSettings"}),
              fields);

    const TypeTreeIterator record = root.FindChildByName("m_LightHalo");
    // The mode comes before the shader in the tree, as it does in the bytes.
    const TypeTreeIterator mode = record.FirstChild();
    EXPECT_STREQ("m_Mode", mode.GetName());
    EXPECT_EQ(4, mode.GetNode().m_ByteSize);
    const TypeTreeIterator shader = mode.NextSibling();
    EXPECT_STREQ("m_Shader", shader.GetName());
    EXPECT_STREQ("PPtr<Shader>", shader.GetTypeName());
    EXPECT_EQ(12, shader.GetNode().m_ByteSize);
    EXPECT_STREQ("SInt64", shader.FindChildByName("m_PathID").GetTypeName());
    // Four bytes of mode and twelve of reference, with no padding.
    EXPECT_EQ(16, record.GetNode().m_ByteSize);

    // The steps go from the vector to its array, then past the size to the element, whose type
    // names the class referred to.
    EXPECT_STREQ("PPtr<Shader>", root.FindChildByName("m_AlwaysIncludedShaders").FirstChild().FirstChild().NextSibling().GetTypeName());
    EXPECT_STREQ("PPtr<ShaderVariantCollection>",
                 root.FindChildByName("m_PreloadedShaders").FirstChild().FirstChild().NextSibling().GetTypeName());
    const TypeTreeIterator flag = root.FindChildByName("m_ShaderSettings_Tier2").FirstChild();
    EXPECT_STREQ("useCascadedShadowMaps", flag.GetName());
    EXPECT_STREQ("bool", flag.GetTypeName());
    EXPECT_EQ(1, flag.GetNode().m_ByteSize);
    // The flag itself is one byte; this alignment is what makes each tier take four bytes in the
    // stream.
    EXPECT_NE(0u, flag.GetNode().m_MetaFlag & kMetaFlagAlignBytes);
}

TEST_F(GraphicsSettingsTest, SwappedAndConvertingReadsGiveTheSameSettings)
{
    FillDistinct();
    const TypeTree tree = BuildTypeTree(m_Settings);
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    // The tree tells where each value starts and how wide it is, so every number can be reversed
    // on its own to imitate data of the other byte order.
    std::vector<uint8_t> swapped;
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    ReadObjectSwapped(m_Read, swapped);
    ExpectSameAsSettings(m_Read);

    // A fresh object, since m_Read already holds the right values and would hide a field the
    // converting read missed.
    GraphicsSettings converted(kMemManager, kCreateObjectDefault);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(converted, tree, buffer);
    ExpectSameAsSettings(converted);
}

// Data holding only some of the fields: the others keep their values.
struct PartialGraphicsSettings
{
    BuiltinShaderSettings lensFlare;
    PlatformShaderSettings tier2;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The same version as the full settings, so the read sees a current layout with fields
        // missing and not an older one.
        transfer.SetVersion(7);
        // Fields are matched by name in a converting read, so the names must be those of the full
        // settings.
        transfer.Transfer(lensFlare, "m_LensFlare");
        transfer.Transfer(tier2, "m_ShaderSettings_Tier2");
    }
};

TEST_F(GraphicsSettingsTest, ConvertingReadKeepsWhatTheDataLacks)
{
    // Every field gets a recognisable value first, so that one reset to its default by the read
    // would show.
    FillDistinct();
    PartialGraphicsSettings stored;
    stored.lensFlare.m_Mode = 0;
    stored.lensFlare.m_Shader.SetInstanceID(77);
    stored.tier2.useCascadedShadowMaps = true;
    // Stored under the type name of the full settings but with two fields only.
    StoreAndSafeRead(stored, "GraphicsSettings", m_Settings);
    EXPECT_EQ(0, m_Settings.m_LensFlare.m_Mode);
    EXPECT_EQ(77, m_Settings.m_LensFlare.m_Shader.GetInstanceID());
    EXPECT_TRUE(m_Settings.m_ShaderSettings_Tier2.useCascadedShadowMaps);
    // Record 6 was not in the data and keeps mode 10 + 6.
    EXPECT_EQ(16, m_Settings.m_LightHalo.m_Mode);
    EXPECT_EQ(2u, m_Settings.m_AlwaysIncludedShaders.size());
    EXPECT_EQ(400, m_Settings.m_SpritesDefaultMaterial.GetInstanceID());
}

// Records each ID it is given and answers with one shifted by 1000, which tells a reference that
// was written back from one merely visited.
class RecordingFunctor : public GenerateIDFunctor
{
public:
    int32_t Remap(int32_t instanceID, uint32_t) override
    {
        seen.push_back(instanceID);
        return instanceID + 1000;
    }
    std::vector<int32_t> seen;
};

TEST_F(GraphicsSettingsTest, ReferenceVisitSeesEveryReference)
{
    FillDistinct();
    RecordingFunctor functor;
    // The second argument turns on write-back: the answers of the functor replace the references.
    ReferenceRemapTransfer remap(0, true);
    remap.SetGenerateIDFunctor(&functor);
    m_Settings.TransferRemapReferences(remap);
    // The eight records come first, then both lists, then the sprite material. Each reference is
    // seen exactly once.
    EXPECT_EQ((std::vector<int32_t>{100, 101, 102, 103, 104, 105, 106, 107, 200, 201, 300, 400}), functor.seen);
    EXPECT_EQ(1103, m_Settings.m_LegacyDeferred.m_Shader.GetInstanceID());
    EXPECT_EQ(1201, m_Settings.m_AlwaysIncludedShaders[1].GetInstanceID());
    EXPECT_EQ(1300, m_Settings.m_PreloadedShaders[0].GetInstanceID());
    EXPECT_EQ(1400, m_Settings.m_SpritesDefaultMaterial.GetInstanceID());
    // The mode is a plain number and not a reference, so it is not shifted.
    EXPECT_EQ(10, m_Settings.m_Deferred.m_Mode);

    // Without write-back the references stay.
    RecordingFunctor collector;
    // The functor still answers with shifted IDs, but with write-back off they are dropped: the
    // material stays at 1400 from the first visit and does not become 2400.
    ReferenceRemapTransfer collect(0, false);
    collect.SetGenerateIDFunctor(&collector);
    m_Settings.TransferRemapReferences(collect);
    // Eight records, two included shaders, one preloaded collection and one material.
    EXPECT_EQ(12u, collector.seen.size());
    EXPECT_EQ(1400, m_Settings.m_SpritesDefaultMaterial.GetInstanceID());
}

TEST_F(GraphicsSettingsTest, FeatureTypesSelectTheirRecords)
{
    FillDistinct();
    struct Case
    {
        int32_t type;
        const BuiltinShaderSettings* record;
    };
    // Feature types are not in the stored order: 2 is the legacy deferred record and 3 the
    // screen-space shadows. Type 7 and values outside the range, such as -1 and 9, fall back to
    // the deferred record.
    const Case cases[] = {
        {0, &m_Settings.m_Deferred},       {1, &m_Settings.m_DeferredReflections}, {2, &m_Settings.m_LegacyDeferred},
        {3, &m_Settings.m_ScreenSpaceShadows}, {4, &m_Settings.m_DepthNormals},    {5, &m_Settings.m_LightHalo},
        {6, &m_Settings.m_LensFlare},      {7, &m_Settings.m_Deferred},            {8, &m_Settings.m_MotionVectors},
        {-1, &m_Settings.m_Deferred},      {9, &m_Settings.m_Deferred},
    };
    // Addresses are compared, so the lookup has to return the record itself and not a copy.
    for (const Case& test : cases)
        EXPECT_EQ(test.record, &m_Settings.GetBuiltinShaderSetting(test.type)) << test.type;

    // Only index 0 has a material; any other index tried here gives a null reference.
    EXPECT_EQ(400, m_Settings.GetSpritesDefaultMaterial(0).GetInstanceID());
    EXPECT_TRUE(m_Settings.GetSpritesDefaultMaterial(1).IsNull());
    EXPECT_TRUE(m_Settings.GetSpritesDefaultMaterial(-1).IsNull());
    // Tier indices count from zero, so 0 is m_ShaderSettings_Tier1. An index past the last one,
    // such as 7, gives the third tier.
    EXPECT_TRUE(m_Settings.GetTierSettings(0).useCascadedShadowMaps);
    EXPECT_FALSE(m_Settings.GetTierSettings(1).useCascadedShadowMaps);
    EXPECT_EQ(&m_Settings.m_ShaderSettings_Tier3, &m_Settings.GetTierSettings(2));
    EXPECT_EQ(&m_Settings.m_ShaderSettings_Tier3, &m_Settings.GetTierSettings(7));

    // The lookup reads the manager slot each time, so it follows both setting and clearing it.
    SetManagerInContext(kGraphicsSettingsSlot, &m_Settings);
    EXPECT_EQ(&m_Settings, TryGetGraphicsSettings());
    SetManagerInContext(kGraphicsSettingsSlot, nullptr);
    EXPECT_EQ(nullptr, TryGetGraphicsSettings());
}

// At namespace scope so that the warm-up callback can record into it without capturing anything.
std::vector<Object*> s_WarmedUp;

TEST_F(GraphicsSettingsTest, PreloadWarmsUpTheCollectionsFoundInOrder)
{
    // The list outlives a single run of the test, for example when tests are repeated.
    s_WarmedUp.clear();
    SetShaderVariantCollectionWarmUp([](Object& collection) { s_WarmedUp.push_back(&collection); });
    // With no collections listed the callback must not be called.
    m_Settings.PreloadShaderVariantCollections();
    EXPECT_TRUE(s_WarmedUp.empty());

    // Objects of any engine class stand in for the collections.
    Object* first = Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    // Listed before the first object below, so the expected order shows that the list decides and
    // not the order of creation.
    Object* second = Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault);
    ASSERT_NE(nullptr, first);
    ASSERT_NE(nullptr, second);
    // A null entry and one that names no object are skipped.
    m_Settings.m_PreloadedShaders = {PPtr<Object>(second->GetInstanceID()), PPtr<Object>(), PPtr<Object>(-987654),
                                     PPtr<Object>(first->GetInstanceID())};
    // Of the four entries two name live objects, so the callback runs twice.
    m_Settings.PreloadShaderVariantCollections();
    EXPECT_EQ((std::vector<Object*>{second, first}), s_WarmedUp);
    DestroySingleObject(first);
    DestroySingleObject(second);
}
}
