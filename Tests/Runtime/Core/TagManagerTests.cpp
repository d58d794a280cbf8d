/*
 * Checks how one TagManager maps tags, layers and sorting layers between names and numbers, how it
 * loads and saves them, and what it does with names or slots already taken. The fixture's tests
 * start from a fresh manager that Reset has filled with the built-in entries, so loaded data lands
 * on top of those. Loading and saving go through the same Transfer call: the TestTransfer passed
 * in sets the direction and holds either the stored values or the recorded output. The closing
 * tests cover the manager's context slot and the NamedObject class.
 */
#include <gtest/gtest.h>

#include "CoreTestSupport.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Core/NamedObject.h"
#include "Runtime/Core/TagManager.h"

namespace
{
class TagManagerTest : public testing::Test
{
protected:
    void SetUp() override
    {
        m_Manager = static_cast<TagManager*>(Object::Produce(TagManager::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        ASSERT_NE(m_Manager, nullptr);
        m_Manager->Reset();
    }
    // The test that deletes the manager itself sets m_Manager to null first, so this call never
    // gets a dangling pointer.
    void TearDown() override { DestroySingleObject(m_Manager); }

    SortingLayerEntry Layer(const char* name, uint32_t uniqueID)
    {
        SortingLayerEntry entry;
        entry.name = name;
        entry.uniqueID = uniqueID;
        return entry;
    }

    TagManager* m_Manager = nullptr;
};
}

TEST_F(TagManagerTest, ResetRegistersTheBuiltinTagsAndLayers)
{
    EXPECT_EQ(m_Manager->StringToTag("Player"), 6);
    EXPECT_EQ(m_Manager->StringToTag("Untagged"), 0);
    EXPECT_EQ(m_Manager->StringToTag("GameController"), 7);
    // Tag lookup is case-sensitive, and a miss gives -1 because 0 is a real tag, "Untagged".
    EXPECT_EQ(m_Manager->StringToTag("player"), -1);
    // Built-in tag numbers have gaps: 4 is unused and gives an empty name, while 5 is taken.
    EXPECT_EQ(m_Manager->TagToString(4), "");
    EXPECT_EQ(m_Manager->TagToString(5), "MainCamera");
    EXPECT_EQ(m_Manager->LayerIndexToName(2), "Ignore Raycast");
    EXPECT_EQ(m_Manager->LayerIndexToName(3), "");
    EXPECT_EQ(m_Manager->LayerNameToIndex("UI"), 5);
    EXPECT_EQ(m_Manager->LayerNameToIndex("Nothing"), -1);
    // This must be an ASSERT, since the next line indexes the first element.
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 1u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].name, "Default");
    EXPECT_TRUE(m_Manager->IgnoresDependencyTracking());
}

TEST_F(TagManagerTest, LoadedUserTagsNumberFrom20000SkippingEmptyNames)
{
    TestTransfer read(true);
    // User tag numbers count only the names that are kept: "Enemy" gets 20000, the empty name uses
    // up no number, and "Pickup" gets 20001 rather than 20002.
    read.m_StringLists["tags"] = {"Enemy", "", "Pickup"};
    m_Manager->Transfer(read);
    EXPECT_EQ(m_Manager->StringToTag("Enemy"), 20000);
    EXPECT_EQ(m_Manager->StringToTag("Pickup"), 20001);
    EXPECT_EQ(m_Manager->TagToString(20001), "Pickup");
    EXPECT_EQ(m_Manager->StringToTag("Player"), 6);

    TestTransfer write;
    m_Manager->Transfer(write);
    // The saved list holds user tags only, without the built-in ones and without the empty name.
    // Layers are different: their position is their number, so all 32 slots are written, empty or
    // not.
    EXPECT_EQ(write.m_WrittenLists["tags"], (std::vector<std::string>{"Enemy", "Pickup"}));
    EXPECT_EQ(write.m_WrittenLists["layers"].size(), 32u);
    EXPECT_EQ(write.m_Version, 2);
    EXPECT_EQ(write.FieldNames(), (std::vector<std::string>{"tags", "layers", "m_SortingLayers"}));
    EXPECT_EQ(write.m_Fields[0].metaFlags, 0x800u);
    EXPECT_EQ(write.m_Fields[1].metaFlags, 0x800u);
}

TEST_F(TagManagerTest, LoadedLayersKeepTheBuiltinDefaults)
{
    std::vector<std::string> layers(32);
    // Slot 2 belongs to a built-in layer, so the stored name is dropped and "Ignore Raycast"
    // stays.
    layers[2] = "Overridden";
    layers[9] = "Ground";
    layers[10] = "Ground";
    TestTransfer read(true);
    read.m_StringLists["layers"] = layers;
    // The recorder has to exist before the transfer, because the duplicate is reported while
    // loading.
    LogRecorder log;
    m_Manager->Transfer(read);
    EXPECT_EQ(m_Manager->LayerIndexToName(2), "Ignore Raycast");
    EXPECT_EQ(m_Manager->LayerIndexToName(9), "Ground");
    // The second user layer of a name reports it, keeps it in its slot, and the name maps to the first.
    EXPECT_EQ(m_Manager->LayerIndexToName(10), "Ground");
    EXPECT_EQ(m_Manager->LayerNameToIndex("Ground"), 9);
    EXPECT_EQ(log.Count("Default GameObject BitMask: Ground already registered"), 1u);
}

TEST_F(TagManagerTest, Version1StoresLayersAsSeparateFields)
{
    // The third argument is the version the data claims to have; 1 selects the layout with one
    // string field per layer.
    TestTransfer read(true, 0, 1);
    read.m_Strings["Builtin Layer 1"] = "Ignored";
    read.m_Strings["User Layer 8"] = "Ramps";
    read.m_Strings["User Layer 31"] = "Last";
    m_Manager->Transfer(read);
    EXPECT_EQ(m_Manager->LayerIndexToName(1), "TransparentFX");
    EXPECT_EQ(m_Manager->LayerIndexToName(8), "Ramps");
    EXPECT_EQ(m_Manager->LayerIndexToName(31), "Last");
    EXPECT_EQ(m_Manager->LayerIndexToName(9), "");
    const std::vector<std::string> names = read.FieldNames();
    // One field comes before the layers, so layer n is found at names[n + 1]: layer 8 at 9 and
    // layer 31 at 32.
    EXPECT_EQ(names[1], "Builtin Layer 0");
    EXPECT_EQ(names[8], "Builtin Layer 7");
    EXPECT_EQ(names[9], "User Layer 8");
    EXPECT_EQ(names[32], "User Layer 31");
    EXPECT_EQ(names.back(), "m_SortingLayers");
}

TEST_F(TagManagerTest, SortingLayerIndexIsRelativeToDefault)
{
    dynamic_array<SortingLayerEntry> layers(kMemTempAlloc);
    layers.push_back(Layer("Back", 17));
    layers.push_back(Layer("Default", 0));
    layers.push_back(Layer("Front", 42));
    m_Manager->SetSortingLayers(layers);
    // The result is the layer's position minus that of Default, which is 1 here: "Back" gives 0 -
    // 1 = -1 and "Front" gives 2 - 1 = 1.
    EXPECT_EQ(m_Manager->GetSortingLayerIndexFromUniqueID(17), -1);
    EXPECT_EQ(m_Manager->GetSortingLayerIndexFromUniqueID(42), 1);
    // An unknown ID gives 0, the same as Default itself, so the index alone cannot tell them
    // apart; IsValidSortingLayerID can.
    EXPECT_EQ(m_Manager->GetSortingLayerIndexFromUniqueID(99), 0);
    EXPECT_EQ(m_Manager->GetSortingLayerIndexFromUniqueID(0), 0);
    EXPECT_EQ(m_Manager->SortingLayerIDToName(99), "<unknown layer>");
    EXPECT_EQ(m_Manager->SortingLayerIDToName(0), "Default");
    EXPECT_EQ(m_Manager->SortingLayerIDToName(42), "Front");
    EXPECT_EQ(m_Manager->SortingLayerNameToUniqueID("Front"), 42u);
    EXPECT_EQ(m_Manager->SortingLayerNameToUniqueID(""), 0u);
    EXPECT_EQ(m_Manager->SortingLayerNameToUniqueID("Nope"), 0u);
    EXPECT_TRUE(m_Manager->IsValidSortingLayerID(17));
    EXPECT_TRUE(m_Manager->IsValidSortingLayerID(0));
    EXPECT_FALSE(m_Manager->IsValidSortingLayerID(99));
}

TEST_F(TagManagerTest, LoadedSortingLayersWithoutDefaultGetItInFront)
{
    TestTransfer read(true);
    read.m_PresentFields["m_SortingLayers"] = 1;
    read.m_SortingLayers = {Layer("Back", 17), Layer("Front", 42)};
    m_Manager->Transfer(read);
    // Default is put at position 0 and moves the loaded layers up, so "Front" goes from 1 to 2 and
    // its relative index is 2 - 0 = 2.
    ASSERT_EQ(m_Manager->GetSortingLayers().size(), 3u);
    EXPECT_EQ(m_Manager->GetSortingLayers()[0].name, "Default");
    EXPECT_EQ(m_Manager->GetDefaultSortingLayerIndex(), 0);
    EXPECT_EQ(m_Manager->GetSortingLayerIndexFromUniqueID(42), 2);
}

TEST_F(TagManagerTest, DuplicateRegistrationsAreReportedAndIgnored)
{
    LogRecorder log;
    // Number 6 and the name "Player" are both taken, and each clash has its own message.
    m_Manager->RegisterTag(6, "Player");
    EXPECT_TRUE(log.Contains("Default GameObject Tag: Player already registered"));
    EXPECT_TRUE(log.Contains("Default GameObject Tag for name: Player already registered"));
    // Here only the slot is taken, as "Other" is a new name. The first owner keeps the slot.
    m_Manager->RegisterLayer(0, "Other");
    EXPECT_TRUE(log.Contains("Default GameObject BitMask for name: Other already registered"));
    EXPECT_EQ(m_Manager->LayerIndexToName(0), "Default");
    // Valid layers are 0 to 31, so 32 is the first index outside; it gives an empty name and a
    // message.
    EXPECT_EQ(m_Manager->LayerIndexToName(32), "");
    EXPECT_TRUE(log.Contains("Layer index out of bounds"));
}

TEST_F(TagManagerTest, DestroyingTheManagerClearsItsContextSlot)
{
    SetManagerInContext(kTagManagerSlot, m_Manager);
    EXPECT_EQ(GetTagManager(), m_Manager);
    Object::DeleteLocked(m_Manager);
    // Without this, TearDown would destroy the manager a second time.
    m_Manager = nullptr;
    EXPECT_FALSE(IsManagerInContext(kTagManagerSlot));
    EXPECT_EQ(GetTagManager(), nullptr);
}

TEST(NamedObject, IsAbstractAndTransfersItsName)
{
    // Producing an abstract class by its ID yields null instead of an object.
    EXPECT_EQ(Object::Produce(NamedObject::kClassID, 0, kMemBaseObject, kCreateObjectDefault), nullptr);
    EXPECT_TRUE(FindTypeByClassID(NamedObject::kClassID)->isAbstract);
    EXPECT_EQ(GetBaseClassID(NamedObject::kClassID), 18);
}
