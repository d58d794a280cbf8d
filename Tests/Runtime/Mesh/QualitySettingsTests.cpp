// The quality settings: built-in levels, the stored form in every transfer kind and its older
// versions, the repairs after loading, level selection and what applying a level pushes out.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Mesh/MeshClassRegistrations.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Tests/Runtime/Mesh/TransferTestSupport.h"

namespace
{
// Registers the classes once before the first test of the program and cleans them up after the
// last, so the fixtures below can create managers freely.
class MeshEnvironment : public testing::Environment
{
public:
    void SetUp() override { BringUpClasses(&InvokeMeshClassRegistrations); }
    void TearDown() override { CleanupAllClasses(); }
};

// The initialiser runs before main, which is early enough for the environment to be registered.
// GoogleTest owns the object and deletes it, so nothing here may.
testing::Environment* const s_Environment = testing::AddGlobalTestEnvironment(new MeshEnvironment);

// What the hooks received.
struct Pushed
{
    // This flag and the value below are inputs that a test sets for the read hook. The other
    // members are written by the hooks and checked by the tests.
    bool hasPreference = false;
    int32_t preference = 0;
    // Lists instead of last values, so that the number and the order of the calls can be checked
    // too.
    std::vector<int32_t> storedPreferences;
    std::vector<int32_t> anisoModes;
    std::vector<int32_t> mipSkips;
    std::vector<std::pair<float, int32_t>> lodSettings;
    int32_t resolutionRequests = 0;
};
// At file scope because the hooks capture nothing and have no other way to reach it. SetUp
// replaces it, so counts start from zero in each test.
Pushed s_Pushed;

// The initialisers are matched to the hook fields by position, so their order must follow the
// declaration of the table.
const QualitySettingsHooks s_Hooks = {
    [](const char* key, int32_t defaultValue) {
        EXPECT_STREQ("VornaGraphicsQuality", key);
        // Acts like a preferences store: the caller's default comes back when nothing was saved.
        return s_Pushed.hasPreference ? s_Pushed.preference : defaultValue;
    },
    [](const char* key, int32_t value) {
        EXPECT_STREQ("VornaGraphicsQuality", key);
        s_Pushed.storedPreferences.push_back(value);
    },
    [](int32_t mode) { s_Pushed.anisoModes.push_back(mode); },
    [](int32_t mipSkip) { s_Pushed.mipSkips.push_back(mipSkip); },
    [](float bias, int32_t maximumLevel) { s_Pushed.lodSettings.emplace_back(bias, maximumLevel); },
    [] { ++s_Pushed.resolutionRequests; },
};

// Floats are compared exactly, since storing and reading must not change a bit. A field added to
// the level has to be added here by hand, or the round-trip tests will not notice its loss.
void ExpectSameLevel(const QualitySetting& a, const QualitySetting& b)
{
    EXPECT_EQ(a.name, b.name);
    EXPECT_EQ(a.pixelLightCount, b.pixelLightCount);
    EXPECT_EQ(a.shadows, b.shadows);
    EXPECT_EQ(a.shadowResolution, b.shadowResolution);
    EXPECT_EQ(a.shadowProjection, b.shadowProjection);
    EXPECT_EQ(a.shadowCascades, b.shadowCascades);
    EXPECT_EQ(a.shadowDistance, b.shadowDistance);
    EXPECT_EQ(a.shadowNearPlaneOffset, b.shadowNearPlaneOffset);
    EXPECT_EQ(a.shadowCascade2Split, b.shadowCascade2Split);
    EXPECT_EQ(a.shadowCascade4Split.x, b.shadowCascade4Split.x);
    EXPECT_EQ(a.shadowCascade4Split.y, b.shadowCascade4Split.y);
    EXPECT_EQ(a.shadowCascade4Split.z, b.shadowCascade4Split.z);
    EXPECT_EQ(a.blendWeights, b.blendWeights);
    EXPECT_EQ(a.textureQuality, b.textureQuality);
    EXPECT_EQ(a.anisotropicTextures, b.anisotropicTextures);
    EXPECT_EQ(a.antiAliasing, b.antiAliasing);
    EXPECT_EQ(a.vSyncCount, b.vSyncCount);
    EXPECT_EQ(a.softParticles, b.softParticles);
    EXPECT_EQ(a.softVegetation, b.softVegetation);
    EXPECT_EQ(a.realtimeReflectionProbes, b.realtimeReflectionProbes);
    EXPECT_EQ(a.billboardsFaceCameraPosition, b.billboardsFaceCameraPosition);
    EXPECT_EQ(a.lodBias, b.lodBias);
    EXPECT_EQ(a.maximumLODLevel, b.maximumLODLevel);
    EXPECT_EQ(a.particleRaycastBudget, b.particleRaycastBudget);
    EXPECT_EQ(a.asyncUploadTimeSlice, b.asyncUploadTimeSlice);
    EXPECT_EQ(a.asyncUploadBufferSize, b.asyncUploadBufferSize);
}

// A level whose every field differs from the defaults and from its neighbours' values.
QualitySetting DistinctLevel(int32_t seed)
{
    // The values stay inside the limits that Clamp enforces, so a repair after loading does not
    // alter them and a difference points at the transfer.
    QualitySetting level;
    level.name = "Level " + std::to_string(seed);
    level.pixelLightCount = 10 + seed;
    level.shadows = 2;
    level.shadowResolution = 3;
    level.shadowProjection = 0;
    level.shadowCascades = 4;
    level.shadowDistance = 123.5f + float(seed);
    level.shadowNearPlaneOffset = 3.25f;
    level.shadowCascade2Split = 0.6f;
    level.shadowCascade4Split = Vector3f(0.1f, 0.3f, 0.7f);
    level.blendWeights = 2;
    level.textureQuality = 3;
    level.anisotropicTextures = 2;
    level.antiAliasing = 8;
    level.vSyncCount = 2;
    level.softParticles = true;
    // The parity of the seed drives two flags in opposite directions: an odd seed sets this one
    // and clears billboardsFaceCameraPosition, an even seed does the reverse.
    level.softVegetation = (seed & 1) != 0;
    level.realtimeReflectionProbes = true;
    level.billboardsFaceCameraPosition = (seed & 1) == 0;
    level.lodBias = 1.75f;
    level.maximumLODLevel = 6;
    // Negative on purpose: Clamp leaves this field alone.
    level.particleRaycastBudget = -5;
    level.asyncUploadTimeSlice = 7 + seed;
    level.asyncUploadBufferSize = 64;
    return level;
}

class QualitySettingsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        // The record is emptied before the hooks are installed. Tests count pushes from zero after
        // this, which relies on Reset pushing nothing.
        s_Pushed = Pushed();
        SetQualitySettingsHooks(&s_Hooks);
        m_Settings.Reset();
    }
    void TearDown() override
    {
        SetQualitySettingsHooks(nullptr);
        // The fixture's settings die with the test, so a slot still pointing at them would dangle
        // for the next one.
        SetManagerInContext(kQualitySettingsSlot, nullptr);
    }

    // Stored settings different from a reset manager in every field.
    void FillDistinct()
    {
        // Two levels against the six of a reset manager, with level 1 selected instead of 5 and a
        // stripped level of 3 instead of 0.
        m_Settings.m_QualitySettings = {DistinctLevel(1), DistinctLevel(2)};
        m_Settings.m_CurrentQuality = 1;
        m_Settings.m_StrippedMaximumLODLevel = 3;
    }
    void ExpectSameAsSettings(const QualitySettings& read)
    {
        // Fatal, because the loop indexes both lists by the size of one of them.
        ASSERT_EQ(m_Settings.m_QualitySettings.size(), read.m_QualitySettings.size());
        for (size_t i = 0; i < read.m_QualitySettings.size(); ++i)
            ExpectSameLevel(m_Settings.m_QualitySettings[i], read.m_QualitySettings[i]);
        EXPECT_EQ(m_Settings.m_CurrentQuality, read.m_CurrentQuality);
        EXPECT_EQ(m_Settings.m_StrippedMaximumLODLevel, read.m_StrippedMaximumLODLevel);
    }

    // The writing side, which SetUp resets to the built-in levels.
    QualitySettings m_Settings{kMemManager, kCreateObjectDefault};
    // The reading side. It is not reset, so it starts without levels and whatever it holds later
    // came from the read.
    QualitySettings m_Read{kMemManager, kCreateObjectDefault};
};

TEST_F(QualitySettingsTest, ConstructionResetAndTheBuiltinLevels)
{
    QualitySettings fresh(kMemManager, kCreateObjectDefault);
    // The constructor alone leaves the list empty; the built-in levels come from Reset.
    EXPECT_TRUE(fresh.m_QualitySettings.empty());
    EXPECT_EQ(0, fresh.m_StrippedMaximumLODLevel);

    // A default-constructed level already carries usable values, among them the name of the first
    // built-in level.
    const QualitySetting record;
    EXPECT_EQ("Fastest", record.name);
    EXPECT_EQ(0.33333334f, record.shadowCascade2Split);
    // Exact comparison with the floats nearest to 1/15 here and 7/15 below.
    EXPECT_EQ(0.06666667f, record.shadowCascade4Split.x);
    EXPECT_EQ(0.46666667f, record.shadowCascade4Split.z);

    // Fatal, because the loop below indexes six levels.
    ASSERT_EQ(6, m_Settings.GetLevelCount());
    // A reset selects the last level, the most demanding one.
    EXPECT_EQ(5, m_Settings.GetQualityLevel());
    EXPECT_EQ((std::vector<core::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}), m_Settings.GetNames());
    // Columns of the table, level by level.
    const int32_t lights[] = {0, 0, 1, 2, 3, 4};
    const int32_t shadows[] = {0, 0, 1, 2, 2, 2};
    const int32_t resolutions[] = {0, 0, 0, 1, 2, 2};
    const int32_t cascades[] = {1, 1, 1, 2, 2, 4};
    const float distances[] = {15, 20, 20, 40, 70, 150};
    const int32_t weights[] = {1, 2, 2, 2, 4, 4};
    const int32_t mipSkips[] = {1, 0, 0, 0, 0, 0};
    const int32_t aniso[] = {0, 0, 1, 1, 2, 2};
    const int32_t samples[] = {0, 0, 0, 0, 2, 2};
    const int32_t vSync[] = {0, 0, 1, 1, 1, 1};
    const float biases[] = {0.3f, 0.4f, 0.7f, 1.0f, 1.5f, 2.0f};
    // Powers of four, from 4 to the 1st up to 4 to the 6th.
    const int32_t budgets[] = {4, 16, 64, 256, 1024, 4096};
    for (size_t i = 0; i < 6; ++i)
    {
        const QualitySetting& level = m_Settings.m_QualitySettings[i];
        SCOPED_TRACE(level.name);
        EXPECT_EQ(lights[i], level.pixelLightCount);
        EXPECT_EQ(shadows[i], level.shadows);
        EXPECT_EQ(cascades[i], level.shadowCascades);
        EXPECT_EQ(distances[i], level.shadowDistance);
        EXPECT_EQ(weights[i], level.blendWeights);
        EXPECT_EQ(mipSkips[i], level.textureQuality);
        EXPECT_EQ(aniso[i], level.anisotropicTextures);
        EXPECT_EQ(samples[i], level.antiAliasing);
        EXPECT_EQ(vSync[i], level.vSyncCount);
        // The flags switch on at a level and stay on above it: soft particles from "Beautiful"
        // (4), the three others from "Good" (3).
        EXPECT_EQ(i >= 4, level.softParticles);
        EXPECT_EQ(i >= 3, level.softVegetation);
        EXPECT_EQ(i >= 3, level.realtimeReflectionProbes);
        EXPECT_EQ(i >= 3, level.billboardsFaceCameraPosition);
        EXPECT_EQ(biases[i], level.lodBias);
        EXPECT_EQ(budgets[i], level.particleRaycastBudget);
        EXPECT_EQ(resolutions[i], level.shadowResolution);
        // From here on the values are the same for all six levels, so they need no column.
        EXPECT_EQ(1, level.shadowProjection);
        EXPECT_EQ(2.0f, level.shadowNearPlaneOffset);
        EXPECT_EQ(0, level.maximumLODLevel);
        EXPECT_EQ(2, level.asyncUploadTimeSlice);
        EXPECT_EQ(4, level.asyncUploadBufferSize);
    }
}

TEST_F(QualitySettingsTest, BinaryRoundTripKeepsEveryField)
{
    FillDistinct();
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    ReadObject(m_Read, bytes);
    ExpectSameAsSettings(m_Read);
    // Writing the read object again must give identical bytes, which also covers whatever the
    // field comparison does not look at.
    EXPECT_EQ(bytes, WriteObject(m_Read));
}

TEST_F(QualitySettingsTest, StreamOrderPutsTheFlagsBeforeTheVerticalSync)
{
    m_Settings.m_QualitySettings = {DistinctLevel(1)};
    // Four different bytes make a wrong offset or byte order visible. The value is no valid level
    // index, yet it is written as it stands.
    m_Settings.m_CurrentQuality = 0x01020304;
    m_Settings.m_StrippedMaximumLODLevel = 0x0A0B0C0D;
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    // current, count, name "Level 1" (4 + 7 + 1 padding), 9 values before the split vector...
    auto intAt = [&](size_t offset) {
        int32_t value;
        // Copied out with memcpy, so the offset needs no alignment; the value is read in the
        // machine's own byte order.
        std::memcpy(&value, bytes.data() + offset, 4);
        return value;
    };
    EXPECT_EQ(0x01020304, intAt(0));
    EXPECT_EQ(1, intAt(4));
    // The length of the name. Its characters take bytes 12 to 18 and one padding byte follows.
    EXPECT_EQ(7, intAt(8));
    // After the name (ends at 20): 5 ints, 3 floats, a vector of 3 and 4 ints = 15 words.
    const size_t flags = 20 + 15 * 4;
    // One byte per flag, and the four together fill one word. Seed 1 is odd, so softVegetation is
    // set and billboardsFaceCameraPosition is clear.
    EXPECT_EQ((std::vector<uint8_t>{1, 1, 1, 0}), std::vector<uint8_t>(bytes.begin() + ptrdiff_t(flags), bytes.begin() + ptrdiff_t(flags + 4)));
    // vSyncCount follows at 84, although the test level sets it before the flags.
    EXPECT_EQ(2, intAt(flags + 4));
    EXPECT_EQ(0x0A0B0C0D, intAt(bytes.size() - 4));
    // 80 + 4 + 24 + 4 = 112 bytes: the flags, six words from vSyncCount to asyncUploadBufferSize,
    // then the stripped level. Any extra field or padding would change the sum.
    EXPECT_EQ(flags + 4 + 6 * 4 + 4, bytes.size());
}

TEST_F(QualitySettingsTest, TypeTreeNamesVersionsAndFlags)
{
    const TypeTree tree = BuildTypeTree(m_Settings);
    const TypeTreeIterator root = tree.Root();
    EXPECT_STREQ("QualitySettings", root.GetTypeName());
    // The version of the settings as a whole. The level record has its own, 2, checked further
    // down, and the two move independently.
    EXPECT_EQ(5, root.GetNode().m_Version);
    std::vector<std::string> top;
    for (TypeTreeIterator child = root.FirstChild(); !child.IsNull(); child = child.NextSibling())
        top.push_back(std::string(child.GetName()) + ":" + child.GetTypeName());
    EXPECT_EQ((std::vector<std::string>{"m_CurrentQuality:int", "m_QualitySettings:vector", "m_StrippedMaximumLODLevel:int"}), top);
    EXPECT_EQ(0x800u, root.FindChildByName("m_CurrentQuality").GetNode().m_MetaFlag);
    EXPECT_EQ(0u, root.FindChildByName("m_StrippedMaximumLODLevel").GetNode().m_MetaFlag);

    const TypeTreeIterator array = root.FindChildByName("m_QualitySettings").FirstChild();
    EXPECT_EQ(0x800u, array.GetNode().m_MetaFlag & 0x800u);
    // The array node has another child in front of its element, so the first one is passed over.
    const TypeTreeIterator element = array.FirstChild().NextSibling();
    EXPECT_STREQ("QualitySetting", element.GetTypeName());
    EXPECT_EQ(2, element.GetNode().m_Version);
    EXPECT_EQ(0x800u, element.GetNode().m_MetaFlag & 0x800u);
    // In stream order, with the four flags ahead of vSyncCount. The indices used in the loop below
    // refer to this list.
    const char* const names[] = {"name", "pixelLightCount", "shadows", "shadowResolution", "shadowProjection", "shadowCascades",
                                 "shadowDistance", "shadowNearPlaneOffset", "shadowCascade2Split", "shadowCascade4Split",
                                 "blendWeights", "textureQuality", "anisotropicTextures", "antiAliasing", "softParticles",
                                 "softVegetation", "realtimeReflectionProbes", "billboardsFaceCameraPosition", "vSyncCount",
                                 "lodBias", "maximumLODLevel", "particleRaycastBudget", "asyncUploadTimeSlice",
                                 "asyncUploadBufferSize"};
    size_t index = 0;
    for (TypeTreeIterator field = element.FirstChild(); !field.IsNull(); field = field.NextSibling(), ++index)
    {
        // Stops before names is read past its end if the tree has more fields than the list.
        ASSERT_LT(index, std::size(names));
        EXPECT_STREQ(names[index], field.GetName());
        // Index 15 is softVegetation, which carries one more flag bit than the others.
        const uint32_t expected = index == 15 ? 0x801u : 0x800u;
        // The two alignment bits are masked out here and looked at separately below.
        EXPECT_EQ(expected, field.GetNode().m_MetaFlag & ~uint32_t(kMetaFlagAlignBytes | kMetaFlagAnyChildAligns)) << names[index];
        // Index 17 is the last of the four flags and 23 the last field of the level: the two
        // places where the stream is padded to a word.
        const bool aligned = index == 17 || index == 23;
        EXPECT_EQ(aligned, (field.GetNode().m_MetaFlag & kMetaFlagAlignBytes) != 0) << names[index];
    }
    // Catches a tree with fewer fields than the list, which the loop alone would let through.
    EXPECT_EQ(std::size(names), index);
    // One byte, so the flags pack together instead of taking a word each.
    EXPECT_EQ(1, element.FindChildByName("softVegetation").GetNode().m_ByteSize);
    EXPECT_STREQ("Vector3f", element.FindChildByName("shadowCascade4Split").GetTypeName());
}

TEST_F(QualitySettingsTest, SwappedAndConvertingReadsGiveTheSameSettings)
{
    FillDistinct();
    const TypeTree tree = BuildTypeTree(m_Settings);
    const std::vector<uint8_t> bytes = WriteObject(m_Settings);
    std::vector<uint8_t> swapped;
    // The type tree is needed because the bytes have to be reversed value by value, and the values
    // differ in width.
    ASSERT_TRUE(ReverseByTypeTree(tree.Root(), bytes, swapped));
    // Without a real difference the swapped read would prove nothing.
    ASSERT_NE(bytes, swapped);
    ReadObjectSwapped(m_Read, swapped);
    ExpectSameAsSettings(m_Read);

    // A new target, so that values left in m_Read by the first read cannot make this one pass.
    QualitySettings converted(kMemManager, kCreateObjectDefault);
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    buffer.assign(bytes.begin(), bytes.end());
    SafeReadInto(converted, tree, buffer);
    ExpectSameAsSettings(converted);
}

TEST_F(QualitySettingsTest, ConsistencyCheckClampsEveryField)
{
    struct IntCase
    {
        // A pointer to member lets one loop drive all the integer fields from a table.
        int32_t QualitySetting::*field;
        int32_t stored;
        int32_t expected;
    };
    // Fields with a fixed set of values fall to the next lower allowed one: anti-aliasing 3
    // becomes 2 and 5 becomes 4, cascades 3 become 2, blend weights 3 become 2. Ranged fields stop
    // at their limits: texture quality 12 becomes 10. The raycast budget and the upload time slice
    // keep negative values.
    const IntCase ints[] = {
        {&QualitySetting::antiAliasing, 1, 0},      {&QualitySetting::antiAliasing, 3, 2},
        {&QualitySetting::antiAliasing, 5, 4},      {&QualitySetting::antiAliasing, 100, 8},
        {&QualitySetting::antiAliasing, -4, 0},     {&QualitySetting::shadowCascades, 0, 1},
        {&QualitySetting::shadowCascades, 3, 2},    {&QualitySetting::shadowCascades, 7, 4},
        {&QualitySetting::blendWeights, 3, 2},      {&QualitySetting::blendWeights, -1, 1},
        {&QualitySetting::textureQuality, 12, 10},  {&QualitySetting::textureQuality, -2, 0},
        {&QualitySetting::maximumLODLevel, 9, 7},   {&QualitySetting::pixelLightCount, -3, 0},
        {&QualitySetting::shadows, 5, 2},           {&QualitySetting::shadowResolution, 4, 3},
        {&QualitySetting::shadowProjection, 2, 1},  {&QualitySetting::anisotropicTextures, 3, 2},
        {&QualitySetting::vSyncCount, 3, 2},        {&QualitySetting::particleRaycastBudget, -5, -5},
        {&QualitySetting::asyncUploadTimeSlice, -1, -1},
    };
    for (const IntCase& test : ints)
    {
        // A new level for each case, so only the field under test is out of range.
        QualitySetting level;
        level.*test.field = test.stored;
        level.Clamp();
        EXPECT_EQ(test.expected, level.*test.field) << test.stored;
    }
    struct FloatCase
    {
        float QualitySetting::*field;
        float stored;
        float expected;
    };
    // Negative distances, offsets and LOD bias become 0, while the cascade split is not limited at
    // all.
    const FloatCase floats[] = {
        {&QualitySetting::lodBias, -1.0f, 0.0f},          {&QualitySetting::lodBias, 0.5f, 0.5f},
        {&QualitySetting::shadowDistance, -5.0f, 0.0f},   {&QualitySetting::shadowNearPlaneOffset, -1.0f, 0.0f},
        {&QualitySetting::shadowCascade2Split, -2.0f, -2.0f},
    };
    for (const FloatCase& test : floats)
    {
        QualitySetting level;
        level.*test.field = test.stored;
        level.Clamp();
        EXPECT_EQ(test.expected, level.*test.field) << test.stored;
    }
}

TEST_F(QualitySettingsTest, AnEmptyLoadEndsAsOneGoodLevel)
{
    // No levels but a selected index of 4, as a load without data could leave behind.
    m_Settings.m_QualitySettings.clear();
    m_Settings.m_CurrentQuality = 4;
    m_Settings.CheckConsistency();
    ASSERT_EQ(1, m_Settings.GetLevelCount());
    // The level put in is a copy of built-in number 3, "Good", and the index is brought back to 0
    // to match the single entry.
    ExpectSameLevel(QualitySettings::BuildDefaultLevels()[3], m_Settings.m_QualitySettings[0]);
    EXPECT_EQ(0, m_Settings.m_CurrentQuality);

    m_Settings.Reset();
    // With the six levels present only the index is repaired: -2 becomes 0.
    m_Settings.m_CurrentQuality = -2;
    m_Settings.CheckConsistency();
    EXPECT_EQ(0, m_Settings.m_CurrentQuality);
}

TEST_F(QualitySettingsTest, SelectingClampsStoresThePreferenceAndApplies)
{
    // Below the range, above it and inside it.
    const int32_t requested[] = {-3, 100, 2};
    const int32_t selected[] = {0, 5, 2};
    for (size_t i = 0; i < std::size(requested); ++i)
    {
        m_Settings.SetQualityLevel(requested[i], false);
        EXPECT_EQ(selected[i], m_Settings.GetQualityLevel());
    }
    // The clamped index is stored, not the requested one, so 100 is saved as 5.
    EXPECT_EQ((std::vector<int32_t>{0, 5, 2}), s_Pushed.storedPreferences);
    // Each application pushes the level's filtering, mip skip and LOD settings.
    EXPECT_EQ((std::vector<int32_t>{0, 2, 1}), s_Pushed.anisoModes);
    // The columns of the built-in table at levels 0, 5 and 2; only "Fastest" skips a mip level.
    EXPECT_EQ((std::vector<int32_t>{1, 0, 0}), s_Pushed.mipSkips);
    ASSERT_EQ(3u, s_Pushed.lodSettings.size());
    EXPECT_EQ(0.7f, s_Pushed.lodSettings[2].first);
    // None of the selections allowed expensive changes, so the screen is left alone even though
    // samples and sync differ between these levels.
    EXPECT_EQ(0, s_Pushed.resolutionRequests);

    // Without a preferences store or texture owners selecting still works.
    SetQualitySettingsHooks(nullptr);
    // With no hook table there is nothing to read, store or push to, but the index must still
    // change.
    m_Settings.SetQualityLevel(4, true);
    EXPECT_EQ(4, m_Settings.GetQualityLevel());
}

TEST_F(QualitySettingsTest, ExpensiveChangesSetTheScreenUpOnlyWhenSamplesOrSyncDiffer)
{
    // The reset already selected level 5, so nothing differs and no screen setup is asked for.
    m_Settings.SetQualityLevel(5, true);
    // At the last level: kept, the preference is written again and the level re-applied.
    m_Settings.IncreaseLevel(true);
    EXPECT_EQ(5, m_Settings.GetQualityLevel());
    EXPECT_EQ((std::vector<int32_t>{5, 5}), s_Pushed.storedPreferences);
    EXPECT_EQ(2u, s_Pushed.anisoModes.size());
    EXPECT_EQ(0, s_Pushed.resolutionRequests);
    // Fantastic -> Beautiful: same samples and sync.
    m_Settings.DecreaseLevel(true);
    // The request count runs on through the whole test. It is still 0 here because both levels
    // have 2 samples and a sync of 1.
    EXPECT_EQ(0, s_Pushed.resolutionRequests);
    // Beautiful -> Good: anti-aliasing 2 -> 0.
    m_Settings.DecreaseLevel(true);
    EXPECT_EQ(1, s_Pushed.resolutionRequests);
    // Good -> Fastest: vertical sync 1 -> 0, but the change is not expensive.
    m_Settings.SetQualityLevel(0, false);
    // Still 1: the second argument decides, not the difference in sync.
    EXPECT_EQ(1, s_Pushed.resolutionRequests);
    // Fastest -> Simple: vertical sync 0 -> 1.
    m_Settings.SetQualityLevel(2, true);
    EXPECT_EQ(2, s_Pushed.resolutionRequests);
    EXPECT_EQ(2, m_Settings.GetQualityLevel());
}

TEST_F(QualitySettingsTest, AwakeTakesTheSavedLevelClamped)
{
    struct Case
    {
        bool saved;
        int32_t preference;
        int32_t expected;
    };
    // A saved level is clamped to 0 to 5. In the last case nothing is saved, the hook hands back
    // its default, and the stored level 2 stays.
    const Case cases[] = {{true, 9, 5}, {true, -1, 0}, {true, 3, 3}, {false, 0, 2}};
    for (const Case& test : cases)
    {
        // A new record for each case, so the counts below cover a single awake.
        s_Pushed = Pushed();
        s_Pushed.hasPreference = test.saved;
        s_Pushed.preference = test.preference;
        // Set again every time, because the case before may have moved it.
        m_Settings.m_CurrentQuality = 2;
        m_Settings.AwakeFromLoad(kAwakeFromLoadDefault);
        EXPECT_EQ(test.expected, m_Settings.GetQualityLevel()) << test.preference;
        // Applied without touching the screen or the stored preference.
        EXPECT_EQ(1u, s_Pushed.anisoModes.size());
        EXPECT_TRUE(s_Pushed.storedPreferences.empty());
    }
}

TEST_F(QualitySettingsTest, WhilePlayingTheStrippedLevelBoundsTheMaximumLOD)
{
    // The bound on the LOD level depends on the world playing, so the test stops if that does not
    // hold.
    ASSERT_TRUE(IsWorldPlaying());
    m_Settings.m_StrippedMaximumLODLevel = 2;
    m_Settings.SetQualityLevel(3, false);
    ASSERT_EQ(1u, s_Pushed.lodSettings.size());
    EXPECT_EQ(1.0f, s_Pushed.lodSettings[0].first);
    // The larger of the two is pushed: the level itself asks for 0, the stripped level is 2, so 2
    // wins.
    EXPECT_EQ(2, s_Pushed.lodSettings[0].second);
    // Above the stripped level, the level's own 5 is pushed unchanged.
    m_Settings.m_QualitySettings[3].maximumLODLevel = 5;
    m_Settings.ApplyLevel(-1, false);
    EXPECT_EQ(5, s_Pushed.lodSettings[1].second);
}

TEST_F(QualitySettingsTest, ShadowDistanceOverrideAndReaders)
{
    SetManagerInContext(kQualitySettingsSlot, &m_Settings);
    // Returns what the slot holds, which includes null once the slot is cleared below.
    EXPECT_EQ(&m_Settings, GetQualitySettingsUnchecked());
    m_Settings.SetQualityLevel(1, false);
    m_Settings.SetShadowDistance(-1.0f);
    // A negative distance is stored as 0, and the free function reads it through the manager in
    // the slot.
    EXPECT_EQ(0.0f, GetCurrentQualityShadowDistance());
    m_Settings.SetShadowDistance(33.0f);
    EXPECT_EQ(33.0f, m_Settings.m_QualitySettings[1].shadowDistance);
    // Only the selected level is changed; its neighbour keeps the built-in 20.
    EXPECT_EQ(20.0f, m_Settings.m_QualitySettings[2].shadowDistance);
    SetManagerInContext(kQualitySettingsSlot, nullptr);
    EXPECT_EQ(nullptr, GetQualitySettingsUnchecked());

    // A manager never reset or loaded has no levels: nothing breaks, nothing is pushed.
    QualitySettings empty(kMemManager, kCreateObjectDefault);
    // There is no index to clamp to, so the selection stays at 0.
    empty.SetQualityLevel(3, true);
    empty.SetShadowDistance(5.0f);
    EXPECT_EQ(0, empty.GetQualityLevel());
    // The 5 set above had no level to land in, and GetCurrent still answers with a usable level,
    // whose distance is 15.
    EXPECT_EQ(15.0f, empty.GetCurrent().shadowDistance);
    // Only the level selected above was pushed.
    EXPECT_EQ(1u, s_Pushed.anisoModes.size());
}

// Stored settings of version 4: the per-platform default levels.
struct StoredVersion4
{
    // The stored indices 0, 4 and 1 differ, so the level read back tells which field was used.
    int32_t current = 0;
    std::vector<QualitySetting> levels;
    bool withMobile = true;
    int32_t mobile = 4;
    int32_t editor = 1;
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        // The version goes into the stored tree, where the reader finds it to choose its
        // conversion.
        transfer.SetVersion(4);
        transfer.Transfer(current, "m_CurrentQuality");
        transfer.Transfer(levels, "m_QualitySettings");
        // A local, since the tests do not vary it.
        int32_t standalone = 1;
        transfer.Transfer(standalone, "m_DefaultStandaloneQuality");
        if (withMobile)
            transfer.Transfer(mobile, "m_DefaultMobileQuality");
        transfer.Transfer(editor, "m_EditorQuality");
    }
};

TEST_F(QualitySettingsTest, VersionFourTakesTheMobileLevelAndNamesSixLevels)
{
    StoredVersion4 stored;
    for (int32_t i = 0; i < 6; ++i)
        stored.levels.push_back(DistinctLevel(i));
    StoreAndSafeRead(stored, "QualitySettings", m_Read);
    ASSERT_EQ(6, m_Read.GetLevelCount());
    // The mobile default wins over the stored current level 0 and the editor and standalone
    // levels, both 1.
    EXPECT_EQ(4, m_Read.m_CurrentQuality);
    // With exactly six levels the stored names, "Level 0" to "Level 5", give way to the built-in
    // ones.
    EXPECT_EQ((std::vector<core::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}), m_Read.GetNames());
    // 7 + 5, from seed 5: only the name was replaced, not the values.
    EXPECT_EQ(12, m_Read.m_QualitySettings[5].asyncUploadTimeSlice);

    // The field is now left out of the stored tree altogether, which is not the same as storing a
    // 0.
    stored.withMobile = false;
    stored.levels.pop_back();
    StoreAndSafeRead(stored, "QualitySettings", m_Read);
    // The fallback of the reader: 2 is neither a stored index (0 or 1) nor the 4 left from the
    // first read.
    EXPECT_EQ(2, m_Read.m_CurrentQuality);
    ASSERT_EQ(5, m_Read.GetLevelCount());
    // Five levels do not match the built-in names, so the stored ones stay.
    EXPECT_EQ("Level 0", m_Read.m_QualitySettings[0].name);
}

// A level as version 1 stored it: a vertical-sync flag and only some of today's fields.
struct StoredLevelVersion1
{
    int32_t pixelLightCount = 0;
    bool syncToVBL = false;
    // Gives the stored record the type name of today's level, although the C++ type is called
    // something else.
    static const char* GetTypeString() { return "QualitySetting"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(1);
        transfer.Transfer(pixelLightCount, "pixelLightCount");
        transfer.Transfer(syncToVBL, "syncToVBL");
        // The flag takes one byte after a 4-byte integer, so three bytes of padding bring the
        // record to 8.
        transfer.Align();
    }
};

// Settings of version 3 or 2: one field per built-in level, some of them missing.
struct StoredNamedLevels
{
    // Set by the test, so that one layout can be stored under both versions.
    int32_t version = 3;
    // Both records differ from the built-in levels in lights and sync: 7 and on against 0 and 0
    // here, 9 and off against 4 and 1 below.
    StoredLevelVersion1 fastest{7, true};
    StoredLevelVersion1 fantastic{9, false};
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.SetVersion(version);
        // The field name says which level it is. The other four levels are missing from the stored
        // tree.
        transfer.Transfer(fastest, "Fastest");
        transfer.Transfer(fantastic, "Fantastic");
    }
};

TEST_F(QualitySettingsTest, VersionsThreeAndTwoReadTheLevelsFromNamedFields)
{
    // The reference for levels and fields that the old form does not contain.
    const std::vector<QualitySetting> builtin = QualitySettings::BuildDefaultLevels();
    for (int32_t version : {3, 2})
    {
        SCOPED_TRACE(version);
        StoredNamedLevels stored;
        stored.version = version;
        // A leftover level that the read has to replace with the six built-in ones instead of
        // adding to it.
        m_Read.m_QualitySettings = {DistinctLevel(1)};
        StoreAndSafeRead(stored, "QualitySettings", m_Read);
        ASSERT_EQ(6, m_Read.GetLevelCount());
        EXPECT_EQ((std::vector<core::string>{"Fastest", "Fast", "Simple", "Good", "Beautiful", "Fantastic"}), m_Read.GetNames());
        EXPECT_EQ(7, m_Read.m_QualitySettings[0].pixelLightCount);
        // The old flag turns into a count: on gives 1, and off gives 0 for "Fantastic" even though
        // its built-in value is 1.
        EXPECT_EQ(1, m_Read.m_QualitySettings[0].vSyncCount);
        EXPECT_EQ(9, m_Read.m_QualitySettings[5].pixelLightCount);
        EXPECT_EQ(0, m_Read.m_QualitySettings[5].vSyncCount);
        // The missing "Good" keeps the built-in values; version 2 had no projection choice.
        QualitySetting good = builtin[3];
        good.shadowProjection = version == 2 ? 0 : 1;
        ExpectSameLevel(good, m_Read.m_QualitySettings[3]);
        // The projection rule holds for a level that was stored as well as for a missing one.
        EXPECT_EQ(version == 2 ? 0 : 1, m_Read.m_QualitySettings[0].shadowProjection);
    }
}
}
