/*
 * Makes randomised items and puts them on an ExampleEquipment. EquipItems does so once for a list
 * of ids and then destroys itself, while EquipRandomItem does so on each click. Both build the
 * item with MakeRandomItem and hand it to PutOn, ignoring what that returns, so an item that was
 * in the slot before is simply dropped.
 */
#include "UIToolkit/Examples/EquipItems.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/Debug.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "ScriptingAPI/Core/Random.h"
#include "UIToolkit/Examples/ExampleItemDatabase.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/Internal/XeloTools.h"

using Managed::Ref;

// Needs a non-null base item, whose level range it reads. The base is stored in the new item, so
// its first use needs no database lookup.
Ref<ExampleGameItem> EquipItems::MakeRandomItem(int32_t id, ExampleBaseItem* item)
{
    Ref<ExampleGameItem> made = Managed::New<ExampleGameItem>();
    made->ConstructWithBase(id, item);
    // The integer range excludes its upper end, hence the + 1: without it Unique would never come
    // up.
    made->quality = VornaEngine::Random::RangeInt(ExampleGameItem::Ruined, ExampleGameItem::Unique + 1);
    made->level = XeloTools::RandomRange(item->lowestLevel, item->highestLevel);
    return made;
}

void EquipItems::Start()
{
    // With no ids, no equipment component is added to the object.
    if (startItemIDs && startItemIDs->GetLength() > 0)
    {
        Ref<ExampleEquipment> equipment = XeloTools::GetOrAddComponent<ExampleEquipment>(GetGameObject().Get());
        for (int32_t i = 0; i < startItemIDs->GetLength(); ++i)
        {
            const int32_t id = startItemIDs->At<int32_t>(i);
            // An unknown id costs only a warning and the remaining ids are still handled. If two
            // ids share a slot, the later one replaces the earlier.
            if (Ref<ExampleBaseItem> item = ExampleItemDatabase::ItemByID(id))
                equipment->PutOn(MakeRandomItem(id, item.Get()).Get());
            else
                VornaEngine::Debug::LogWarningMessage(System::String::New("EquipItems: no base item has the id " + std::to_string(id)).Get());
        }
    }
    // Removes this component alone, not its game object, and does so even when the list was empty.
    VornaEngine::Object::DestroyWithoutDelay(this);
}

void EquipRandomItem::OnClick()
{
    if (!VornaEngine::Object::OperatorBool(targetEquipment.Get()))
        return;
    System::Array& databases = *ExampleItemDatabase::GetDatabases();
    // Having no database at all raises an exception, whereas an empty first database makes the
    // click do nothing.
    if (databases.GetLength() == 0)
        Managed::Raise<System::IndexOutOfRangeException>();
    auto* database = static_cast<ExampleItemDatabase*>(databases.GetRef(0));
    const int32_t count = database->items->GetCount();
    if (count == 0)
        return;
    // The upper end is excluded, so the index runs from 0 to count - 1.
    const int32_t index = VornaEngine::Random::RangeInt(0, count);
    targetEquipment->PutOn(EquipItems::MakeRandomItem(index, (*database->items)[index].Get()).Get());
}

VORNA_CLASS_BEGIN(EquipItems, "", "EquipItems", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Equip Items");
    VORNA_FIELD(startItemIDs).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(MakeRandomItem);
VORNA_CLASS_END

VORNA_CLASS_BEGIN(EquipRandomItem, "", "EquipRandomItem", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Equip Random Item");
    VORNA_FIELD(targetEquipment).Public();
    VORNA_METHOD(OnClick);
VORNA_CLASS_END
