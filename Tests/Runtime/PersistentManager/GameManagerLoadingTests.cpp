/*
 * Writes small manager files, loads them and checks which context slots are filled and what error
 * text comes back. LoadGlobalManagers fills the early slots and returns an empty text on success;
 * LoadGameManagerAssets fills the slots its mask allows, then looks at the assets file. An
 * object's local ID in the managers file decides its slot, so the tests provoke failures by
 * changing the class stored at a position.
 */
#include <gtest/gtest.h>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/TagManager.h"
#include "Runtime/Input/InputManager.h"
#include "Runtime/Mesh/QualitySettings.h"
#include "Runtime/Misc/TimeManager.h"
#include "Runtime/Player/PlayerSettings.h"
#include "Runtime/Player/RuntimeInitializeOnLoadManager.h"
#include "Runtime/SceneManager/BuildSettings.h"
#include "Runtime/Serialize/GameManagerLoading.h"
#include "Runtime/Serialize/PersistentManager.h"
#include "Tests/Runtime/PersistentManager/PersistentManagerTestSupport.h"

namespace
{
using GlobalManagers = PersistentManagerTest;

EngineObjectAt Manager(int32_t slot, int32_t classID)
{
    return EngineObjectAt{slot + 1, classID};
}

// Slot i of the file is local ID i + 1; the early slots are 0, 1, 6, 10, 11 and 19.
std::vector<EngineObjectAt> EarlyManagers()
{
    // Slots 2 and 7 are in the file without being early ones, so a test can tell a slot that was
    // left out from an object that was absent.
    return {Manager(0, PlayerSettings::kClassID),   Manager(1, InputManager::kClassID),
            Manager(2, TagManager::kClassID),       Manager(6, GraphicsSettings::kClassID),
            Manager(7, TimeManager::kClassID),      Manager(10, BuildSettings::kClassID),
            Manager(11, QualitySettings::kClassID), Manager(19, RuntimeInitializeOnLoadManager::kClassID)};
}

// Compared character for character, so the \r\n breaks and the spacing are part of the expected
// result.
std::string FailureText(const char* name, int index)
{
    return std::string("Failed to load ") + name + " (internal index #" + std::to_string(index) +
           ").\r\nMost likely data file is corrupted, or built with mismatching\r\neditor and platform support versions.";
}
}

TEST_F(GlobalManagers, EarlyManagersFillTheirSlots)
{
    const std::string path = WriteEngineObjectsAs(UniqueName("globalgamemanagers"), EarlyManagers());
    EXPECT_EQ("", LoadGlobalManagers(path.c_str()));
    const int32_t early[] = {0, 1, 6, 10, 11, 19};
    for (int32_t slot : early)
    {
        ASSERT_TRUE(IsManagerInContext(slot)) << slot;
        EXPECT_EQ(GetManagerContext().classIDs[slot], GetManagerFromContext(slot)->GetClassID());
        // Ties the manager to its object in this file: slot 19, for example, must hold the
        // instance registered for local ID 20.
        EXPECT_EQ(GetPersistentManager().GetInstanceIDForPath(path.c_str(), slot + 1), GetManagerFromContext(slot)->GetInstanceID());
    }
    // Both objects are in the file, but the early pass leaves their slots empty.
    EXPECT_FALSE(IsManagerInContext(kTagManagerSlot));
    EXPECT_FALSE(IsManagerInContext(kTimeManagerSlot));

    // A destroyed manager leaves its slot.
    DestroySingleObject(GetManagerFromContext(kInputManagerSlot));
    EXPECT_FALSE(IsManagerInContext(kInputManagerSlot));
}

TEST_F(GlobalManagers, AWrongClassInASlotStopsWithItsText)
{
    std::vector<EngineObjectAt> managers = EarlyManagers();
    // Slot 1 now stores a class that exists but does not belong there. The error names the class
    // the slot expects, not the one found.
    managers[1].classID = TimeManager::kClassID;
    const std::string path = WriteEngineObjectsAs(UniqueName("globalgamemanagers"), managers);
    EXPECT_EQ(FailureText("InputManager", 1), LoadGlobalManagers(path.c_str()).c_str());
    // Slots are loaded in order and loading stops at the first failure: slot 0 keeps its manager,
    // slot 10 is not reached.
    EXPECT_TRUE(IsManagerInContext(kPlayerSettingsSlot));
    EXPECT_FALSE(IsManagerInContext(kBuildSettingsSlot));
}

TEST_F(GlobalManagers, AManagerWhoseClassIsNotInTheProgramIsReportedNotLoaded)
{
    // 150 has a name in the class table but no class here; a missing file gives the same text.
    std::vector<EngineObjectAt> managers = EarlyManagers();
    managers[0].classID = 150;
    const std::string path = WriteEngineObjectsAs(UniqueName("globalgamemanagers"), managers);
    // Must exist before the load to catch its message. The count is taken before the second load,
    // which fails for another reason.
    LogRecorder log;
    EXPECT_EQ(FailureText("PlayerSettings", 0), LoadGlobalManagers(path.c_str()).c_str());
    EXPECT_EQ(1u, log.Count("Could not produce class with ID 150."));
    EXPECT_EQ(FailureText("PlayerSettings", 0), LoadGlobalManagers("no-such-globalgamemanagers").c_str());
}

TEST_F(GlobalManagers, AssetsWithoutPreloadDataAreRefusedAfterTheSlotsAreFilled)
{
    const std::string managers = WriteEngineObjectsAs(UniqueName("globalgamemanagers"), EarlyManagers());
    // The assets file holds a single object that is not preload data, which is what makes the call
    // return its error.
    StoredObject asset;
    asset.pathID = 1;
    const std::string assets = StoredFile{17, {asset}, {}}.WriteAs(UniqueName("globalgamemanagers.assets"));
    // With all mask bits set no slot is held back. Early slots are filled too, although this test
    // does not call LoadGlobalManagers.
    EXPECT_EQ("PreloadData is missing. It should always be there.",
              LoadGameManagerAssets(managers.c_str(), assets.c_str(), 0xFFFFFFFFu));
    EXPECT_TRUE(IsManagerInContext(kTagManagerSlot));
    EXPECT_TRUE(IsManagerInContext(kTimeManagerSlot));
    EXPECT_TRUE(IsManagerInContext(kInputManagerSlot));
    // A slot outside the mask stays empty.
    SetManagerInContext(kPlayerSettingsSlot, nullptr);
    // ~1u clears bit 0 alone, the bit of the slot just emptied. Without emptying it first, the
    // manager from the earlier call would still be there.
    LoadGameManagerAssets(managers.c_str(), assets.c_str(), ~1u);
    EXPECT_FALSE(IsManagerInContext(kPlayerSettingsSlot));
}
