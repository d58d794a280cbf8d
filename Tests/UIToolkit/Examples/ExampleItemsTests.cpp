// The example item scripts: stats scaled by quality and level, merged and ordered; quality
// colours; database ids; equipping into slots with attachment points; the start-up equipping
// script; and the two followers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Math/Quaternion.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestEnvironment.h"
#include "Tests/UIToolkit/UI/UIToolkitUITestScene.h"
#include "UIToolkit/Examples/EquipItems.h"
#include "UIToolkit/Examples/ExampleEquipment.h"
#include "UIToolkit/Examples/ExampleItemDatabase.h"
#include "UIToolkit/Examples/ItemAttachmentPoint.h"
#include "UIToolkit/Examples/LagPosition.h"
#include "UIToolkit/Examples/PlayIdleAnimations.h"
#include "UIToolkit/Internal/XeloMath.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector3;

namespace
{
// Runs the example item scripts end to end on small made-up items. Stat, Item and Held build a
// stat, an item's description and a carried item with a quality and a level, while Database files
// descriptions under a number that becomes part of their ids. The tests follow these from computed
// stats, colours and names to equipment that puts a copy of the item's prefab on the character.
// The followers are stepped by hand with fixed times, so their results can be worked out exactly.
class ExampleItemsTest : public UIToolkitScene
{
protected:
    // The scene goes first, while the test's clock still stands; the clock is released after that.
    void TearDown() override
    {
        UIToolkitScene::TearDown();
        UIToolkitUITest::ClearTestClock();
    }
    static Ref<ExampleItemStat> Stat(int32_t kind, int32_t mode, int32_t amount)
    {
        Ref<ExampleItemStat> stat = Managed::New<ExampleItemStat>();
        stat->ConstructWith(kind, mode, amount);
        return stat;
    }
    static Ref<ExampleBaseItem> Item(int32_t localID, const char* name, int32_t slot)
    {
        // New makes the object and Construct sets it up. The tests add to the stats list right
        // after this call, so Construct cannot be left out.
        Ref<ExampleBaseItem> item = Managed::New<ExampleBaseItem>();
        item->Construct();
        item->localID = localID;
        item->name = System::String::New(name);
        item->slot = slot;
        return item;
    }
    static Ref<ExampleGameItem> Held(ExampleBaseItem* base, int32_t quality, int32_t level)
    {
        Ref<ExampleGameItem> item = Managed::New<ExampleGameItem>();
        // The base is handed over directly and the id is 0, so the item needs no database.
        item->ConstructWithBase(0, base);
        item->quality = quality;
        item->level = level;
        return item;
    }
    // The items come as plain pointers and must live until the call returns. A temporary made in
    // the argument list does.
    Ref<ExampleItemDatabase> Database(int32_t number, std::initializer_list<ExampleBaseItem*> items)
    {
        Ref<ExampleItemDatabase> database = MakeObject("database")->AddComponentOfType<ExampleItemDatabase>();
        database->databaseNumber = number;
        for (ExampleBaseItem* item : items)
            database->items->Add(item);
        return database;
    }
};
}

TEST_F(ExampleItemsTest, StatsScaleByQualityAndLevelMergeEqualKindsAndListGuardFirst)
{
    struct Case
    {
        int32_t quality, level, amount, expected;
    };
    // Level 50 leaves the amount to the quality alone: a standard 10 stays 10, a hexed one turns
    // to −10 and a unique one triples to 30. At level 25 even a superb 10 shrinks to 6. Ruined
    // gives 0, and so does 12, which is no known quality.
    const Case cases[] = {{ExampleGameItem::Standard, 50, 10, 10}, {ExampleGameItem::Hexed, 50, 10, -10},
                          {ExampleGameItem::Superb, 25, 10, 6},  {ExampleGameItem::Ruined, 50, 10, 0},
                          {ExampleGameItem::Unique, 50, 10, 30}, {12, 50, 10, 0}};
    for (const Case& c : cases)
    {
        // A fresh base for each case, since the stats collect on it.
        Ref<ExampleBaseItem> base = Item(1, "Sword", 1);
        base->stats->Add(Stat(ExampleItemStat::Power, ExampleItemStat::Added, c.amount));
        Ref<ExampleItemStat::List> stats = Held(base.Get(), c.quality, c.level)->ComputeStats();
        // A zero amount is left out.
        ASSERT_EQ(c.expected == 0 ? 0 : 1, stats->GetCount()) << c.quality << " " << c.level;
        // The list is empty for a zero amount, so there is no first entry to read.
        if (c.expected != 0)
        {
            EXPECT_EQ(c.expected, (*stats)[0]->amount) << c.quality << " " << c.level;
        }
    }

    Ref<ExampleBaseItem> base = Item(1, "Shield", 2);
    // Stats merge when both kind and mode agree. The two added Guards become 10 + 5 = 15, while
    // the Guard of 3 percent stays an entry of its own, so five stats become four.
    base->stats->Add(Stat(ExampleItemStat::Power, ExampleItemStat::Added, 4));
    base->stats->Add(Stat(ExampleItemStat::Guard, ExampleItemStat::Percent, 3));
    base->stats->Add(Stat(ExampleItemStat::Guard, ExampleItemStat::Added, 10));
    base->stats->Add(Stat(ExampleItemStat::Guard, ExampleItemStat::Added, 5));
    base->stats->Add(Stat(ExampleItemStat::Might, ExampleItemStat::Added, -2));
    Ref<ExampleItemStat::List> stats = Held(base.Get(), ExampleGameItem::Standard, 50)->ComputeStats();
    ASSERT_EQ(4, stats->GetCount());
    // Within one kind the added amount comes before the percentage. The negative Might is kept,
    // because only a zero drops out.
    const std::pair<int32_t, int32_t> order[] = {{ExampleItemStat::Guard, 15}, {ExampleItemStat::Guard, 3}, {ExampleItemStat::Power, 4},
                                                 {ExampleItemStat::Might, -2}};
    for (int32_t i = 0; i < 4; ++i)
    {
        EXPECT_EQ(order[i].first, (*stats)[i]->kind) << i;
        EXPECT_EQ(order[i].second, (*stats)[i]->amount) << i;
    }
    // The other order puts power first.
    EXPECT_LT(ExampleItemStat::ComparePowerFirst((*stats)[2].Get(), (*stats)[0].Get()), 0);
    EXPECT_EQ(std::string("Guard"), ExampleItemStat::KindName(ExampleItemStat::Guard)->ToUTF8().c_str());
    EXPECT_TRUE(ExampleItemStat::KindDescription(ExampleItemStat::Parry));
    // Misc has no description, so null comes back and callers have to allow for it.
    EXPECT_FALSE(ExampleItemStat::KindDescription(ExampleItemStat::Misc));
}

TEST_F(ExampleItemsTest, QualitiesHaveTheirColoursFromHexAndOthersAreWhite)
{
    // The hex values read red, green, blue, alpha from the high byte down, so 0xFF9000FF is an
    // opaque orange. 12 is no known quality and falls back to white.
    const std::pair<int32_t, VornaEngine::Color> cases[] = {
        {ExampleGameItem::Ruined, {0.4f, 0.2f, 0.2f, 1.0f}},
        {ExampleGameItem::Hexed, {1.0f, 0.0f, 0.0f, 1.0f}},
        {ExampleGameItem::Standard, {1.0f, 1.0f, 1.0f, 1.0f}},
        {ExampleGameItem::Fine, XeloMath::ColorFromHex(0xE0FFBEFFu)},
        {ExampleGameItem::Unique, XeloMath::ColorFromHex(0xFF9000FFu)},
        {12, {1.0f, 1.0f, 1.0f, 1.0f}},
    };
    for (const auto& [quality, colour] : cases)
    {
        const VornaEngine::Color found = ExampleGameItem::QualityColor(quality);
        // Compared without a tolerance, so a colour has to come from the same arithmetic as
        // ColorFromHex to match.
        EXPECT_TRUE(found.r == colour.r && found.g == colour.g && found.b == colour.b && found.a == colour.a) << quality;
    }
}

TEST_F(ExampleItemsTest, IdsCarryTheDatabaseInTheirHighBitsAndNamesJoinTheQuality)
{
    // Both have local id 5, but loose is never put into a database.
    Ref<ExampleBaseItem> sword = Item(5, "Sword", 1), loose = Item(5, "Loose", 1);
    // The dagger also has local id 5, so the number in the high bits has to decide between the two
    // databases.
    Database(1, {Item(5, "Dagger", 1).Get()});
    Database(2, {sword.Get()});
    // 2 × 65536 + 5 = 131077.
    const int32_t id = (2 << 16) | 5;
    EXPECT_EQ(sword.Get(), ExampleItemDatabase::ItemByID(id).Get());
    // No database has the number 3, so the result is null although local id 5 exists elsewhere.
    EXPECT_FALSE(ExampleItemDatabase::ItemByID((3 << 16) | 5));
    EXPECT_EQ(id, ExampleItemDatabase::IDOfItem(sword.Get()));
    // An item that is in no database has no id, which is told by −1.
    EXPECT_EQ(-1, ExampleItemDatabase::IDOfItem(loose.Get()));
    EXPECT_EQ(sword.Get(), ExampleItemDatabase::ItemByName(System::String::New("Sword").Get()).Get());

    Ref<ExampleGameItem> held = Managed::New<ExampleGameItem>();
    // Built from the id alone; the base item has to be found through the databases.
    held->ConstructWithID(id);
    held->quality = ExampleGameItem::Mythic;
    EXPECT_EQ(sword.Get(), held->GetBaseItem().Get());
    EXPECT_EQ(std::string("Mythic Sword"), held->GetName()->ToUTF8().c_str());
}

TEST_F(ExampleItemsTest, ItemsGoIntoTheirOwnSlotAndShowOnItsAttachmentPoints)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<GameObject> character = MakeObject("character");
    Ref<ExampleEquipment> equipment = character->AddComponentOfType<ExampleEquipment>();
    Ref<GameObject> hand = MakeObject("hand", character.Get());
    // Moved away from the origin so that the position check below can tell the hand's place from a
    // default one.
    hand->GetTransform()->SetPosition(Vector3{3.0f, 0.0f, 0.0f});
    Ref<ItemAttachmentPoint> point = hand->AddComponentOfType<ItemAttachmentPoint>();
    point->slot = 3;
    Ref<GameObject> prefab = MakeObject("blade");
    Ref<ExampleBaseItem> blade = Item(1, "Blade", 3);
    blade->attachedPrefab = prefab;
    Ref<ExampleGameItem> held = Held(blade.Get(), ExampleGameItem::Standard, 1);

    // Another slot leaves everything as it is.
    EXPECT_EQ(held.Get(), equipment->SwapSlot(2, held.Get()).Get());
    EXPECT_FALSE(equipment->IsWorn(held.Get()));
    // PutOn returns what was in the slot before; null means that it was empty, not that it failed.
    EXPECT_EQ(nullptr, equipment->PutOn(held.Get()).Get());
    EXPECT_TRUE(equipment->IsWorn(held.Get()));
    EXPECT_TRUE(equipment->IsWornInSlot(3));
    EXPECT_EQ(held.Get(), equipment->ItemInSlot(3).Get());
    // The attachment point has the item's slot, so it now holds one copy of the prefab as a child.
    ASSERT_EQ(1, hand->GetTransform()->GetChildCount());
    Ref<VornaEngine::Transform> shown = hand->GetTransform()->GetChild(0);
    EXPECT_TRUE(Vector3::OperatorEquals(shown->GetPosition(), Vector3{3.0f, 0.0f, 0.0f}));
    // The equipment made this copy, not MakeObject, so it is added by hand to the objects the
    // scene keeps track of.
    m_Objects.push_back(shown->GetGameObject());

    // A second item replaces the first and comes back from the swap.
    Ref<ExampleGameItem> other = Held(blade.Get(), ExampleGameItem::Mythic, 1);
    EXPECT_EQ(held.Get(), equipment->PutOn(other.Get()).Get());
    // Taking off hands back the item that was worn and leaves the slot empty.
    EXPECT_EQ(other.Get(), equipment->TakeOff(other.Get()).Get());
    EXPECT_FALSE(equipment->IsWornInSlot(3));
    EXPECT_FALSE(equipment->ItemInSlot(0));
    // Slot 0 equips nothing.
    EXPECT_EQ(held.Get(), equipment->SwapSlot(0, held.Get()).Get());
}

TEST_F(ExampleItemsTest, StartingItemsArePutOnWithAQualityAndALevelOfTheirRange)
{
    UIToolkitUITest::SetTestClock(0.0f, 0.0f, 0.0f);
    Ref<ExampleBaseItem> helmet = Item(7, "Helmet", 1);
    helmet->lowestLevel = 10;
    helmet->highestLevel = 12;
    Database(4, {helmet.Get()});
    Ref<GameObject> character = MakeObject("character");
    Ref<EquipItems> equip = character->AddComponentOfType<EquipItems>();
    equip->startItemIDs = System::Array::NewOf<int32_t>(2);
    // Local id 7 in database 4 is the helmet.
    equip->startItemIDs->At<int32_t>(0) = (4 << 16) | 7;
    // Local id 8 is in no database. Start has to pass over it and still put the helmet on.
    equip->startItemIDs->At<int32_t>(1) = (4 << 16) | 8;
    equip->Start();
    // The character was given no equipment, so Start has added the component itself.
    Ref<ExampleEquipment> equipment = character->GetComponent<ExampleEquipment>();
    ASSERT_TRUE(equipment);
    Ref<ExampleGameItem> worn = equipment->ItemInSlot(1);
    ASSERT_TRUE(worn);
    EXPECT_EQ(helmet.Get(), worn->GetBaseItem().Get());
    // The level and the quality are drawn at random, so the test can check their bounds but no
    // exact value.
    EXPECT_GE(worn->level, 10);
    EXPECT_LE(worn->level, 12);
    EXPECT_GE(worn->quality, ExampleGameItem::Ruined);
    EXPECT_LE(worn->quality, ExampleGameItem::Unique);
}

TEST_F(ExampleItemsTest, FollowersTrailTheirParentByTheirRateAndSnapToIt)
{
    Ref<GameObject> parent = MakeObject("parent");
    Ref<GameObject> follower = MakeObject("follower", parent.Get());
    Ref<LagPosition> lag = follower->AddComponentOfType<LagPosition>();
    // Called before the parent moves, so that the follower starts from the old place at the
    // origin.
    lag->Awake();
    lag->Start();
    parent->GetTransform()->SetPosition(Vector3{10.0f, 0.0f, 0.0f});
    // The follower stayed behind in the world; a twentieth of a second at rate 10 closes half.
    lag->Interpolate(0.05f);
    // 0.05 × 10 = 0.5 of the way from 0 to 10 is 5. The same rate takes the rotation below from 0
    // to 45 of its 90 degrees.
    EXPECT_FLOAT_EQ(5.0f, follower->GetTransform()->GetPosition().x);
    lag->SnapToTarget();
    EXPECT_FLOAT_EQ(10.0f, follower->GetTransform()->GetPosition().x);

    // Put on the same object; only Interpolate and SnapToTarget of this component are called from
    // here on, so the position plays no part.
    Ref<LagRotation> turn = follower->AddComponentOfType<LagRotation>();
    turn->Start();
    parent->GetTransform()->SetRotation(VornaEngine::Quaternion::AngleAxis(90.0f, Vector3{0.0f, 1.0f, 0.0f}));
    turn->Interpolate(0.05f);
    // The angle goes through a quaternion and back, hence the tolerance.
    EXPECT_NEAR(45.0f, follower->GetTransform()->GetRotation().GetEulerAngles().y, 0.01f);
    turn->SnapToTarget();
    EXPECT_NEAR(90.0f, follower->GetTransform()->GetRotation().GetEulerAngles().y, 0.01f);
}

TEST(ExampleMenuPathTest, TheExampleComponentsNameTheirMenuPaths)
{
    const std::pair<const Managed::Class*, const char*> cases[] = {
        {&ItemAttachmentPoint::StaticClass(), "Xelo/Examples/Item Attachment Point"},
        {&ExampleItemDatabase::StaticClass(), "Xelo/Examples/Item Database"},
        {&ExampleEquipment::StaticClass(), "Xelo/Examples/Equipment"},
        {&EquipItems::StaticClass(), "Xelo/Examples/Equip Items"},
        {&EquipRandomItem::StaticClass(), "Xelo/Examples/Equip Random Item"},
        {&LagRotation::StaticClass(), "Xelo/Examples/Lag Rotation"},
        {&PlayIdleAnimations::StaticClass(), "Xelo/Examples/Play Idle Animations"},
    };
    for (const auto& [klass, path] : cases)
    {
        // Has to stop the test on null, because comparing a std::string with a null pointer is
        // undefined.
        ASSERT_NE(nullptr, VornaEngine::MenuPathOf(*klass)) << path;
        EXPECT_EQ(std::string(path), VornaEngine::MenuPathOf(*klass));
    }
    // A component without a menu path gives null, not an empty text.
    EXPECT_EQ(nullptr, VornaEngine::MenuPathOf(LagPosition::StaticClass()));
}
