// The item example's slots and storage on the event camera's scene: the storage's slot grid
// made from its template, its padded item list, and items carried between storage slots and an
// equipment slot by drags and clicks, with the sound of each refusal, swap and placement (the one
// the toolkit's player was handed last), the carried item as the cursor and the stats tooltip.
#include <gtest/gtest.h>

#include <string>

#include "Platform/ManagedRuntime/ManagedClass.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Audio/AudioClip.h"
#include "Tests/UIToolkit/Interaction/InteractionScene.h"
#include "UIToolkit/Examples/ExampleBaseItem.h"
#include "UIToolkit/Examples/ExampleEquipment.h"
#include "UIToolkit/Examples/UIEquipmentSlot.h"
#include "UIToolkit/Examples/UIItemStorage.h"
#include "UIToolkit/Examples/UIStorageSlot.h"
#include "UIToolkit/Interaction/UICursor.h"
#include "UIToolkit/Interaction/UITooltip.h"
#include "UIToolkit/Internal/XeloTools.h"
#include "UIToolkit/UI/UILabel.h"
#include "UIToolkit/UI/UIWidget.h"

using Managed::Ref;
using VornaEngine::GameObject;
using VornaEngine::Vector3;

namespace
{
// The clip the toolkit's player was handed last (it remembers it before it looks for a listener).
Ref<VornaEngine::AudioClip>& LastClip()
{
    // The field is reached by its name through the class data, so renaming it breaks this helper.
    // The reference leads to the field itself, which lets the tests clear it as well as read it.
    return *static_cast<Ref<VornaEngine::AudioClip>*>(XeloTools::StaticClass().GetFieldByName("lastClip")->GetStaticAddress());
}

// Plays a player's mouse over item slots, frame by frame, and reads what the slots, the cursor and
// the tooltip make of it. The carried item is one static shared by every slot, so a click on one
// slot and a click on another act together through it. Clicks and drags go through the event
// camera; Refresh then runs the slots' Update so that what they show catches up with what they
// hold. MakeStorage builds the slots and gives them their clips, and has to come before SlotOf can
// find them.
class UIItemSlotTest : public InteractionScene
{
protected:
    void SetUp() override
    {
        InteractionScene::SetUp();
        MakeEventCamera("camera");
        // Parked in the bottom left corner, away from the slots, so that the tests start with
        // nothing under the pointer.
        MouseMove(10.0f, 10.0f);
        Frame();
        UICamera::SetCurrentScheme(UICamera::Mouse);
        Frame();
        // Static, so an item still carried at the end of another test would be dropped into the
        // first slot clicked here.
        UIItemSlotBase::draggedItem = nullptr;
        m_Atlas = MakeAtlas({"cursor", "sword", "shield"});
        Ref<UISprite> cursorSprite = MakeSprite("cursor", m_Atlas.Get(), "cursor", ScenePanel().GetGameObject().Get());
        Ref<UICursor> cursor = cursorSprite->GetGameObject()->AddComponentOfType<UICursor>();
        // Started by hand once the sprite is there, so the cursor can take "cursor" as the sprite
        // it returns to when nothing is carried.
        cursor->Start();
        m_Cursor = cursorSprite;
        Ref<GameObject> tip = MakeObject("tooltip", ScenePanel().GetGameObject().Get());
        m_Tooltip = tip->AddComponentOfType<UITooltip>();
        m_Tooltip->textLabel = MakeObject("tooltip text", tip.Get())->AddComponentOfType<UILabel>();
        // The clips hold no sound and differ only as objects. The tests compare pointers to see
        // which one was chosen.
        for (Ref<VornaEngine::AudioClip>* clip : {&m_PickUp, &m_PutDown, &m_Refuse})
            *clip = Managed::New<VornaEngine::AudioClip>();
    }
    void TearDown() override
    {
        // Both statics are emptied before the scene goes, so they do not hold on to its objects.
        UIItemSlotBase::draggedItem = nullptr;
        LastClip() = nullptr;
        InteractionScene::TearDown();
    }
    // The icon is only named here. A test that looks at the cursor has to set the atlas on the
    // base item as well.
    static Ref<ExampleGameItem> Item(const char* name, int32_t slot, const char* icon)
    {
        Ref<ExampleBaseItem> base = Managed::New<ExampleBaseItem>();
        base->Construct();
        base->name = System::String::New(name);
        base->slot = slot;
        base->iconSpriteName = System::String::New(icon);
        Ref<ExampleGameItem> item = Managed::New<ExampleGameItem>();
        item->ConstructWithBase(0, base.Get());
        return item;
    }
    void Sounds(UIItemSlotBase& slot)
    {
        slot.pickUpClip = m_PickUp;
        slot.putDownClip = m_PutDown;
        slot.refuseClip = m_Refuse;
    }
    // A default storage whose slots (100 × 100, with a caption) start at the screen's top left.
    Ref<UIItemStorage> MakeStorage()
    {
        // Far off the screen, so that the template is never hit by a click meant for one of its
        // copies.
        Ref<GameObject> slotTemplate = MakeButton("slot", 5000.0f, 5000.0f, 100, 100, ScenePanel().GetGameObject().Get()) ->GetGameObject();
        slotTemplate->AddComponentOfType<UIStorageSlot>();
        Ref<GameObject> object = MakeObject("storage", ScenePanel().GetGameObject().Get());
        // Positions count from the middle of the 800 × 600 screen, so (−400, 300) is its top left
        // corner.
        object->GetTransform()->SetPosition(Vector3{-400.0f, 300.0f, 0.0f});
        Ref<UIItemStorage> storage = object->AddComponentOfType<UIItemStorage>();
        storage->slotTemplate = slotTemplate;
        // Made before Start, which makes it child 0; SlotOf depends on that.
        storage->background = MakeWidget("background", 1, 1, object.Get());
        storage->Start();
        // The stand-in clips have no engine sound to copy with the template.
        for (int32_t i = 0; i < storage->maxItemCount; ++i)
            Sounds(*SlotOf(*storage, i));
        return storage;
    }
    // The storage slot of that index among the storage's children (the background comes first).
    Ref<UIStorageSlot> SlotOf(UIItemStorage& storage, int32_t index)
    {
        // Index 0 is child 1, because the background is child 0. Anything added to the storage
        // before its slots would shift this.
        return storage.GetTransform()->GetChild(index + 1)->GetComponent<UIStorageSlot>();
    }
    // Every slot shows what it observes.
    void Refresh()
    {
        // Finds equipment slots too, since both kinds derive from UIItemSlotBase.
        Ref<System::Array> slots = VornaEngine::Object::FindObjectsOfType<UIItemSlotBase>();
        for (int32_t i = 0; i < slots->GetLength(); ++i)
            static_cast<UIItemSlotBase*>(slots->GetRef(i))->Update();
    }
    void Click(float x, float y)
    {
        MouseMove(x, y);
        // The press and the release each get a frame of their own; set within one frame, the press
        // would be gone before the camera looked.
        MouseButton(0, true);
        Frame();
        MouseButton(0, false);
        Frame();
        Refresh();
    }
    // Pressed at the first point, dragged and released at the second.
    void DragTo(float x0, float y0, float x1, float y1)
    {
        MouseMove(x0, y0);
        MouseButton(0, true);
        Frame();
        // A short move first, still inside the 100 wide slot, turns the press into a drag of that
        // slot. The jump to the target comes in the next frame.
        MouseMove(x0 + 20.0f, y0);
        Frame();
        MouseMove(x1, y1);
        Frame();
        MouseButton(0, false);
        Frame();
        Refresh();
    }
    // The name of the sprite on the cursor tells what is carried without drawing anything.
    std::string CursorSprite() { return NameOf(*m_Cursor); }

    Ref<UIAtlas> m_Atlas;
    Ref<UISprite> m_Cursor;
    Ref<UITooltip> m_Tooltip;
    Ref<VornaEngine::AudioClip> m_PickUp;
    Ref<VornaEngine::AudioClip> m_PutDown;
    Ref<VornaEngine::AudioClip> m_Refuse;
};
}

TEST_F(UIItemSlotTest, TheStorageMakesItsSlotGridRowByRowAndScalesItsBackgroundOverIt)
{
    Ref<UIItemStorage> storage = MakeStorage();
    ASSERT_EQ(storage->GetTransform()->GetChildCount(), 9) << "the background and eight slots: two full rows of four";
    struct Case
    {
        int32_t index;
        Vector3 local;
    };
    // Slots are 128 apart: 74 + 3 × 128 = 458 for the last column, and −74 − 128 = −202 for the
    // second row. Index 4 starts that row, so the numbering runs along the rows.
    const Case cases[] = {{0, Vector3{74.0f, -74.0f, 0.0f}}, {3, Vector3{458.0f, -74.0f, 0.0f}}, {4, Vector3{74.0f, -202.0f, 0.0f}},
                          {7, Vector3{458.0f, -202.0f, 0.0f}}};
    for (const Case& c : cases)
    {
        Ref<UIStorageSlot> slot = SlotOf(*storage, c.index);
        ASSERT_TRUE(slot) << c.index;
        EXPECT_EQ(slot->GetTransform()->GetLocalPosition(), c.local) << c.index;
        // Each copy is told its own index and its storage, which is how it later finds its item.
        EXPECT_EQ(slot->slot, c.index);
        EXPECT_EQ(slot->storageGrid.Get(), storage.Get());
    }
    // 4 × 128 + 20 = 532 wide and 2 × 128 + 20 = 276 high, which leaves a margin of 10 on each
    // side.
    EXPECT_EQ(storage->background->GetTransform()->GetLocalScale(), (Vector3{532.0f, 276.0f, 0.0f}));

    // The list is padded to the slot count; slot 8 holds nothing and takes nothing.
    Ref<ExampleGameItem> sword = Item("Sword", 1, "sword");
    EXPECT_EQ(storage->GetItems().GetCount(), 8);
    EXPECT_FALSE(storage->GetItem(8));
    // Out of range, the item comes straight back, so the caller still holds it and nothing is
    // lost.
    EXPECT_EQ(storage->Replace(8, sword.Get()).Get(), sword.Get());
    EXPECT_EQ(storage->GetItems().GetCount(), 8);
    // In range, Replace returns what was there before, here nothing.
    EXPECT_FALSE(storage->Replace(7, sword.Get()));
    EXPECT_EQ(storage->GetItem(7).Get(), sword.Get());

    // Without a template nothing is made.
    Ref<UIItemStorage> empty = MakeObject("empty")->AddComponentOfType<UIItemStorage>();
    empty->Start();
    EXPECT_EQ(empty->GetTransform()->GetChildCount(), 0);
}

TEST_F(UIItemSlotTest, ItemsMoveBetweenSlotsWithTheSoundOfARefusalASwapAndAPlacement)
{
    Ref<UIItemStorage> storage = MakeStorage();
    Ref<ExampleEquipment> hero = MakeObject("hero")->AddComponentOfType<ExampleEquipment>();
    Ref<UIWidget> equipWidget = MakeButton("equip", 600.0f, 150.0f, 100, 100, ScenePanel().GetGameObject().Get());
    Ref<UIEquipmentSlot> equip = equipWidget->GetGameObject()->AddComponentOfType<UIEquipmentSlot>();
    equip->targetEquipment = hero;
    // The shield's slot and not the sword's, so this slot refuses the one and takes the other.
    equip->slot = 2;
    Sounds(*equip);
    Ref<ExampleGameItem> sword = Item("Sword", 1, "sword");
    Ref<ExampleGameItem> shield = Item("Shield", 2, "shield");
    // The cursor needs the atlas as well as the sprite name to show an item's icon.
    sword->GetBaseItem()->iconSpriteAtlas = m_Atlas;
    shield->GetBaseItem()->iconSpriteAtlas = m_Atlas;
    // Put in directly, without the mouse, so no clip is played and nothing is carried yet.
    storage->Replace(0, sword.Get());
    storage->Replace(1, shield.Get());
    Ref<UILabel> caption = MakeObject("caption", SlotOf(*storage, 0)->GetGameObject().Get())->AddComponentOfType<UILabel>();
    // Set before the slot first updates, so that the slot can keep it as the text to show while
    // empty.
    caption->SetText(System::String::New("empty").Get());
    SlotOf(*storage, 0)->caption = caption;
    Refresh();
    // The quality was never set, so the item has the default one, Standard.
    EXPECT_EQ(System::String::ToUTF8(caption->GetText().Get()), "Standard Sword");

    // Slot 0 at (74, −74) under the storage's corner: (474, 526) on screen; slot 1 128 right.
    struct Step
    {
        const char* what;
        bool drag;
        float x, y;
        VornaEngine::AudioClip* sound;
        ExampleGameItem* carried;
    };
    // The steps build on each other. The equipment slot refuses the sword, which stays carried.
    // Slot 1 takes it and gives up the shield; that sounds as a pick-up, because something is
    // carried afterwards. The equipment slot then takes the shield and the cursor is free.
    const Step steps[] = {
        // A drag lifts the sword out of slot 0 onto the cursor.
        {"drag the sword to the shield slot", true, 600.0f, 150.0f, m_Refuse.Get(), sword.Get()},
        {"click slot 1: swap with the shield", false, 202.0f, 526.0f, m_PickUp.Get(), shield.Get()},
        {"click the equipment slot: placed", false, 600.0f, 150.0f, m_PutDown.Get(), nullptr},
    };
    for (const Step& s : steps)
    {
        // Cleared so that a step that plays nothing cannot pass on the clip of the step before.
        LastClip() = nullptr;
        if (s.drag)
            DragTo(74.0f, 526.0f, s.x, s.y);
        else
            Click(s.x, s.y);
        EXPECT_EQ(LastClip().Get(), s.sound) << s.what;
        EXPECT_EQ(UIItemSlotBase::draggedItem.Get(), s.carried) << s.what;
    }
    EXPECT_FALSE(storage->GetItem(0)) << "the sword left slot 0";
    EXPECT_EQ(storage->GetItem(1).Get(), sword.Get());
    EXPECT_EQ(hero->ItemInSlot(2).Get(), shield.Get());
    EXPECT_EQ(System::String::ToUTF8(caption->GetText().Get()), "empty") << "the caption's own text while empty";
    EXPECT_EQ(CursorSprite(), "cursor") << "nothing carried: the cursor's own sprite";

    // Picking the sword up again by a click shows its icon as the cursor.
    Click(202.0f, 526.0f);
    EXPECT_EQ(UIItemSlotBase::draggedItem.Get(), sword.Get());
    EXPECT_EQ(LastClip().Get(), m_PickUp.Get());
    // The sprite name is the base item's icon name, found in the atlas set above.
    EXPECT_EQ(CursorSprite(), "sword");
}

TEST_F(UIItemSlotTest, AnEquipmentSlotWithoutEquipmentShowsNothingAndRefusesEverything)
{
    Ref<UIWidget> widget = MakeButton("equip", 600.0f, 150.0f, 100, 100, ScenePanel().GetGameObject().Get());
    // Left without a target equipment on purpose; everything below follows from that.
    Ref<UIEquipmentSlot> equip = widget->GetGameObject()->AddComponentOfType<UIEquipmentSlot>();
    Sounds(*equip);
    // Matches the sword's own slot, so the refusal below comes from the missing equipment and not
    // from a wrong slot.
    equip->slot = 1;
    EXPECT_FALSE(equip->GetObservedItem());
    Ref<ExampleGameItem> sword = Item("Sword", 1, "sword");
    // Set directly, because there is no storage here to pick the sword up from.
    UIItemSlotBase::draggedItem = sword;
    Click(600.0f, 150.0f);
    EXPECT_EQ(LastClip().Get(), m_Refuse.Get());
    EXPECT_EQ(UIItemSlotBase::draggedItem.Get(), sword.Get()) << "still carried";
    EXPECT_FALSE(equip->shownItem);
}

TEST_F(UIItemSlotTest, TheTooltipListsNameLevelAndSlotTheStatsInOrderAndTheDescription)
{
    Ref<UIItemStorage> storage = MakeStorage();
    Ref<ExampleGameItem> shield = Item("Shield", 2, "shield");
    // At this level the amounts depend on the quality alone, which keeps the expected numbers
    // simple.
    shield->level = 50;
    shield->quality = ExampleGameItem::Fine;
    Ref<ExampleBaseItem> base = shield->GetBaseItem();
    base->description = System::String::New("Old but sound.");
    // Power is added first on purpose, so the text shows that the stats are sorted with Guard in
    // front.
    for (auto [kind, mode, amount] : {std::tuple{ExampleItemStat::Power, ExampleItemStat::Added, 10},
                                      std::tuple{ExampleItemStat::Guard, ExampleItemStat::Percent, 20},
                                      std::tuple{ExampleItemStat::Speed, ExampleItemStat::Added, -10}})
    {
        Ref<ExampleItemStat> stat = Managed::New<ExampleItemStat>();
        stat->ConstructWith(kind, mode, amount);
        base->stats->Add(stat);
    }
    // Fine adds a tenth: 10 becomes 11, 20 becomes 22 and −10 becomes −11. The name takes the
    // quality's colour, gains are green and losses red, and a percent stat keeps its sign. Slot 2
    // reads as Off Hand.
    const std::string expected = "[E0FFBE]Fine Shield[-]\nLevel 50 Off Hand\n[00FF00]+22% Guard[-]\n[00FF00]+11 Power[-]\n[FF0000]-11 Speed[-]"
                                 "\n\nOld but sound.";
    EXPECT_EQ(System::String::ToUTF8(UIItemSlotBase::TooltipText(shield.Get()).Get()), expected);

    // Hovering the slot long enough shows it; leaving hides it.
    storage->Replace(0, shield.Get());
    Refresh();
    MouseMove(74.0f, 526.0f);
    // The tooltip waits for the pointer to rest; 25 frames on the same spot are enough to bring it
    // up.
    for (int32_t i = 0; i < 25; ++i)
        Frame();
    EXPECT_EQ(System::String::ToUTF8(m_Tooltip->textLabel->GetText().Get()), expected);
    // The target and not the present alpha is read, so the test need not wait for the fade.
    EXPECT_EQ(m_Tooltip->targetAlpha, 1.0f);
    MouseMove(780.0f, 20.0f);
    Frame();
    EXPECT_EQ(m_Tooltip->targetAlpha, 0.0f);
    // An empty slot hides it too.
    m_Tooltip->targetAlpha = 1.0f;
    // Called directly, and with true, so the slot is asked to show a tooltip. Having no item it
    // has to hide the old one, which the alpha set to 1 just before makes visible.
    SlotOf(*storage, 1)->OnTooltip(true);
    EXPECT_EQ(m_Tooltip->targetAlpha, 0.0f);
}
