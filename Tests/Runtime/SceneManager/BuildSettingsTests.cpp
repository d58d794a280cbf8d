/*
 * Checks how build settings name level files, find a level by scene name and survive being written
 * and read back. MakeSettings produces an object with a given scene list and awakes it. Write and
 * Read pass the settings through a memory buffer with the binary transfers, using the same root
 * name on both sides. Every settings object has to be deleted by the test that made it.
 */
#include <gtest/gtest.h>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Serialize/BinaryReadTransfer.h"
#include "Runtime/Serialize/BinaryWriteTransfer.h"
#include "Runtime/Serialize/MemoryCacheReader.h"
#include "Runtime/Serialize/MemoryCacheWriter.h"
#include "Tests/Runtime/SceneManager/SceneManagerTestSupport.h"

namespace
{
BuildSettings& MakeSettings(std::vector<core::string> scenes)
{
    BuildSettings& settings =
        *static_cast<BuildSettings*>(Object::Produce(BuildSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
    settings.m_Scenes = std::move(scenes);
    // Awaking comes after the scenes are set. The round trip keeps the same order, awaking the
    // target after the read and before it asks for a level file name.
    settings.AwakeFromLoad(kAwakeFromLoadDefault);
    return settings;
}

dynamic_array<uint8_t> Write(BuildSettings& settings)
{
    dynamic_array<uint8_t> buffer(kMemTempAlloc);
    MemoryCacheWriter sink(buffer);
    BinaryWriteTransfer transfer(0);
    transfer.GetWriter().InitWrite(sink);
    transfer.TransferRoot(settings, BuildSettings::kClassName);
    transfer.GetWriter().CompleteWriting();
    return buffer;
}

void Read(BuildSettings& settings, const dynamic_array<uint8_t>& bytes)
{
    MemoryCacheReader source(bytes);
    BinaryReadTransfer transfer(0, kMemTempAlloc);
    transfer.GetReader().InitRead(source, 0, bytes.size());
    transfer.TransferRoot(settings, BuildSettings::kClassName);
    transfer.GetReader().End();
}
}

TEST(BuildSettings, LevelFileNamesFollowTheScenes)
{
    BuildSettings& settings = MakeSettings({ "Assets/A.scene", "Assets/B.scene", "Assets/C.scene" });
    // The name comes from the scene's position, not its path. Positions outside the list, here -1
    // and 3, give an empty name.
    EXPECT_EQ(settings.GetLevelFileName(0), "level0");
    EXPECT_EQ(settings.GetLevelFileName(2), "level2");
    EXPECT_EQ(settings.GetLevelFileName(-1), "");
    EXPECT_EQ(settings.GetLevelFileName(3), "");
    Object::DeleteLocked(&settings);
}

TEST(BuildSettings, LookupByNameMatchesShortNameOrPathWithoutFirstDirectory)
{
    BuildSettings& settings = MakeSettings({ "A/Other/Intro.ext", "A/Levels/Main.ext", "A/Park/Main.ext", "Flat.scene" });
    struct Case
    {
        const char* name;
        int32_t index;
    };
    // "A/Levels/Main.ext" answers to "main" and "levels/main" in any case, but not with its first
    // directory or its extension. Both scenes 1 and 2 are called Main, and the short name gives
    // the lower index.
    const Case cases[] = {
        { "main", 1 },          { "MAIN", 1 },       { "levels/main", 1 }, { "Park/main", 2 },       { "A/Levels/Main", -1 },
        { "levels/main.ext", -1 }, { "Main.ext", -1 }, { "", -1 },          { "flat", 3 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(settings.GetLevelIndexByName(c.name), c.index) << c.name;
    Object::DeleteLocked(&settings);
}

TEST(BuildSettings, RoundTripKeepsFieldsAndSortsHashTables)
{
    BuildSettings& source = MakeSettings({ "Assets/Levels/Park.scene" });
    source.m_AuthToken = "token-value";
    source.m_Version = "2.0.1";
    // Differs from the value a new object starts with, so the check on the target proves that it
    // was read. The soft shadow flag is left alone and must stay true.
    source.m_HasShadows = false;
    // A negative class ID and, below, a script key with all bits of its first half set test the
    // order of the tables at their edges.
    source.m_RuntimeClassHashes[-3] = SerializedHash128 { Hash128(1, 2) };
    source.m_RuntimeClassHashes[114] = SerializedHash128 { Hash128(3, 4) };
    source.m_ScriptHashes[SerializedHash128 { Hash128(~0ull, 0) }] = SerializedHash128 { Hash128(5, 6) };
    source.m_GraphicsAPIs.push_back(11);
    source.m_GraphicsAPIs.push_back(8);
    dynamic_array<uint8_t> bytes = Write(source);

    BuildSettings& target = MakeSettings({});
    Read(target, bytes);
    target.AwakeFromLoad(kAwakeFromLoadDefault);
    EXPECT_EQ(target.m_Scenes, source.m_Scenes);
    EXPECT_EQ(target.GetLevelFileName(0), "level0");
    EXPECT_EQ(target.m_AuthToken, "token-value");
    EXPECT_EQ(target.m_Version, "2.0.1");
    EXPECT_FALSE(target.m_HasShadows);
    EXPECT_TRUE(target.m_HasSoftShadows);
    EXPECT_EQ(target.GetRuntimeClassHash(-3), Hash128(1, 2));
    EXPECT_EQ(target.GetRuntimeClassHash(114), Hash128(3, 4));
    // A key that is not in the table gives a default hash instead of an error.
    EXPECT_EQ(target.GetRuntimeClassHash(5), Hash128());
    EXPECT_EQ(target.GetScriptHash(Hash128(~0ull, 0)), Hash128(5, 6));
    EXPECT_EQ(target.GetScriptHash(Hash128(1, 1)), Hash128());
    ASSERT_EQ(target.m_GraphicsAPIs.size(), 2u);
    EXPECT_EQ(target.m_GraphicsAPIs[1], 8);
    Object::DeleteLocked(&source);
    Object::DeleteLocked(&target);
}
