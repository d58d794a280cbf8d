// A global-managers file written by the engine's serialized-file writer with the real early
// managers loads, and the graphics and quality settings come out of it repaired and awake.
#include <gtest/gtest.h>

#include <unistd.h>

#include <string>
#include <vector>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/ObjectIDMap.h"
#include "Runtime/Files/AsyncReadManager.h"
#include "Runtime/Files/FileOperations.h"
#include "Runtime/Files/FileSystem.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Serialize/GameManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Runtime/Serialize/SerializedFileWriter.h"
#include "Tests/ManagersForTests.h"

namespace
{
// A negative value means that no level is saved, and the hook then hands back the default it was
// given.
int32_t s_SavedLevel = -1;
// Every mip skip the quality settings apply, in order, so a test can see both the value and how
// often it was applied.
std::vector<int32_t> s_MipSkips;

// The entries are matched by position: the first answers the saved level and the fourth records
// the mip skip. Reordering the fields of the hooks would break this table.
const QualitySettingsHooks s_Hooks = {
    [](const char*, int32_t defaultValue) { return s_SavedLevel >= 0 ? s_SavedLevel : defaultValue; },
    nullptr,
    nullptr,
    [](int32_t mipSkip) { s_MipSkips.push_back(mipSkip); },
    nullptr,
    nullptr,
};

// The parameter decides whether the file is written with type trees, so each test covers loading
// with and without them.
class GlobalManagersLoad : public testing::TestWithParam<bool>
{
protected:
    void SetUp() override
    {
        // mkdtemp writes the final name over the X characters, so this has to be a writable array
        // and not a pointer to a literal.
        char pattern[] = "/tmp/vorna-gfxsettings-XXXXXX";
        ASSERT_NE(nullptr, mkdtemp(pattern));
        m_Folder = pattern;
        if (!IsFileSystemCreated())
            CreateFileSystem();
        // Loading is given a bare file name, which is resolved against this folder.
        GetFileSystem().SetCurrentDirectory(m_Folder.c_str());
        CreateAsyncReadManager();
        CreatePersistentManager();
        // Both are shared by all tests of the suite, so what an earlier one left must be cleared
        // before the hooks can use it.
        s_SavedLevel = -1;
        s_MipSkips.clear();
        SetQualitySettingsHooks(&s_Hooks);
    }

    void TearDown() override
    {
        SetQualitySettingsHooks(nullptr);
        // The loaded managers are removed, and their slots emptied, before the persistent manager
        // goes, so the next test starts with empty slots.
        testmanagers::DeleteLoadedObjectsAndEmptySlots();
        DestroyPersistentManager();
        // Leaves the folder as current directory before it is deleted.
        GetFileSystem().SetCurrentDirectory("");
        DeletePath(m_Folder.c_str(), true);
    }

    // The early managers at their slots (local ID = slot + 1), reset, then adjusted by the test.
    std::string WriteManagers(void (*adjustGraphics)(GraphicsSettings&), void (*adjustQuality)(QualitySettings&))
    {
        const std::string name = "globalgamemanagers";
        SerializedObjectLocations locations;
        SerializedFileWriter writer(name.c_str(), locations);
        writer.SetWriteTypeTrees(GetParam());
        const std::pair<int32_t, int32_t> managers[] = {
            {kPlayerSettingsSlot, PlayerSettings::kClassID},   {kInputManagerSlot, InputManager::kClassID},
            {kGraphicsSettingsSlot, GraphicsSettings::kClassID}, {kBuildSettingsSlot, BuildSettings::kClassID},
            {kQualitySettingsSlot, QualitySettings::kClassID}, {kRuntimeInitializeOnLoadManagerSlot, RuntimeInitializeOnLoadManager::kClassID},
        };
        std::vector<Object*> made;
        for (const auto& [slot, classID] : managers)
        {
            // These objects only serve as the source for the file. They are not put into the
            // manager slots, so whatever a test finds there came from loading.
            Object* object = Object::Produce(classID, 0, kMemBaseObject, kCreateObjectDefault);
            EXPECT_NE(nullptr, object) << classID;
            if (object == nullptr)
                continue;
            // Resetting comes before the adjustment, which it would otherwise overwrite with
            // defaults.
            object->Reset();
            if (classID == GraphicsSettings::kClassID)
                adjustGraphics(static_cast<GraphicsSettings&>(*object));
            if (classID == QualitySettings::kClassID)
                adjustQuality(static_cast<QualitySettings&>(*object));
            EXPECT_TRUE(writer.AddObject(*object, slot + 1));
            made.push_back(object);
        }
        // Written by full path, while the bare name is returned for loading through the current
        // directory.
        EXPECT_TRUE(writer.WriteToFile((m_Folder + "/" + name).c_str()));
        for (Object* object : made)
            Object::DeleteLocked(object);
        return name;
    }

    std::string m_Folder;
};

TEST_P(GlobalManagersLoad, GraphicsAndQualitySettingsFillTheirSlots)
{
    const std::string path = WriteManagers(
        [](GraphicsSettings& graphics) {
            // Both modes differ from the default of 1, so a record that was not read would show.
            graphics.m_LensFlare.m_Mode = 0;
            graphics.m_MotionVectors.m_Mode = 5;
            graphics.m_ShaderSettings_Tier2.useCascadedShadowMaps = true;
        },
        [](QualitySettings& quality) {
            // A copy of the first default level with values of its own, appended as the seventh
            // and last one.
            QualitySetting odd = QualitySettings::BuildDefaultLevels()[0];
            odd.name = "Odd";
            odd.antiAliasing = 4;
            odd.textureQuality = 3;
            quality.m_QualitySettings.push_back(odd);
            // Far past the last level on purpose, to exercise the clamping on awake.
            quality.m_CurrentQuality = 40;
            quality.m_StrippedMaximumLODLevel = 1;
        });
    EXPECT_EQ("", LoadGlobalManagers(path.c_str()));

    GraphicsSettings* graphics = TryGetGraphicsSettings();
    ASSERT_NE(nullptr, graphics);
    EXPECT_EQ(GraphicsSettings::kClassID, graphics->GetClassID());
    EXPECT_EQ(0, graphics->m_LensFlare.m_Mode);
    EXPECT_EQ(5, graphics->GetBuiltinShaderSetting(kBuiltinShaderMotionVectors).m_Mode);
    // This record was not adjusted and so still carries the default mode.
    EXPECT_EQ(1, graphics->m_Deferred.m_Mode);
    EXPECT_FALSE(graphics->m_ShaderSettings_Tier1.useCascadedShadowMaps);
    EXPECT_TRUE(graphics->m_ShaderSettings_Tier2.useCascadedShadowMaps);
    EXPECT_FALSE(graphics->m_ShaderSettings_Tier3.useCascadedShadowMaps);

    // Awake: the stored level 40 is clamped to the last one, which is applied.
    QualitySettings* quality = GetQualitySettingsUnchecked();
    ASSERT_NE(nullptr, quality);
    // Six default levels and the added one make seven, so 40 is clamped to index 6.
    ASSERT_EQ(7, quality->GetLevelCount());
    EXPECT_EQ(6, quality->GetQualityLevel());
    EXPECT_EQ("Odd", quality->GetCurrent().name);
    EXPECT_EQ(4, quality->GetCurrent().antiAliasing);
    EXPECT_EQ(1, quality->m_StrippedMaximumLODLevel);
    // The texture quality of the applied level is passed on as mip skip, and exactly once: no
    // other level is applied on the way.
    EXPECT_EQ((std::vector<int32_t>{3}), s_MipSkips);
}

TEST_P(GlobalManagersLoad, TheSavedLevelReplacesTheStoredOne)
{
    // Must be set before loading, because the settings ask the hook for the saved level when they
    // awake.
    s_SavedLevel = 1;
    const std::string path = WriteManagers([](GraphicsSettings&) {}, [](QualitySettings&) {});
    EXPECT_EQ("", LoadGlobalManagers(path.c_str()));
    ASSERT_NE(nullptr, GetQualitySettingsUnchecked());
    EXPECT_EQ(1, GetQualitySettings().GetQualityLevel());
    EXPECT_EQ(6, GetQualitySettings().GetLevelCount());
    // Only level 1 is applied, with a mip skip of 0; the stored level never reaches the hook.
    EXPECT_EQ((std::vector<int32_t>{0}), s_MipSkips);
}

// Runs every test twice and names the runs by whether type trees are written.
INSTANTIATE_TEST_SUITE_P(TypeTrees, GlobalManagersLoad, testing::Bool(),
                         [](const testing::TestParamInfo<bool>& info) { return info.param ? "WithTypeTrees" : "WithoutTypeTrees"; });
}
