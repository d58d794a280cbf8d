#include "UIToolkit/Examples/ExampleItemDatabase.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/MenuAttributes.h"
#include "UIToolkit/Internal/GrowList.h"
#include "UIToolkit/UI/UIAtlas.h"

Managed::Ref<System::Array> ExampleItemDatabase::s_Databases;

void ExampleItemDatabase::Construct()
{
    items = Managed::New<ExampleBaseItem::List>();
}

System::Array* ExampleItemDatabase::GetDatabases()
{
    if (s_Dirty || !s_Databases)
    {
        s_Dirty = false;
        s_Databases = VornaEngine::Object::FindObjectsOfType<ExampleItemDatabase>();
    }
    return s_Databases.Get();
}

Managed::Ref<ExampleBaseItem> ExampleItemDatabase::ItemByLocalID(int32_t id)
{
    for (Managed::Ref<ExampleBaseItem>& item : *items)
        if (item && item->localID == id)
            return item;
    return nullptr;
}

Managed::Ref<ExampleItemDatabase> ExampleItemDatabase::DatabaseByNumber(int32_t number)
{
    System::Array& databases = *GetDatabases();
    for (int32_t i = 0; i < databases.GetLength(); ++i)
        if (auto* database = static_cast<ExampleItemDatabase*>(databases.GetRef(i)); database->databaseNumber == number)
            return database;
    return nullptr;
}

Managed::Ref<ExampleBaseItem> ExampleItemDatabase::ItemByID(int32_t id)
{
    Managed::Ref<ExampleItemDatabase> database = DatabaseByNumber(id >> 16);
    return database ? database->ItemByLocalID(id & 0xFFFF) : nullptr;
}

Managed::Ref<ExampleBaseItem> ExampleItemDatabase::ItemByName(System::String* itemName)
{
    System::Array& databases = *GetDatabases();
    for (int32_t i = 0; i < databases.GetLength(); ++i)
        for (Managed::Ref<ExampleBaseItem>& item : *static_cast<ExampleItemDatabase*>(databases.GetRef(i))->items)
            if (item && item->name && item->name->Equals(itemName))
                return item;
    return nullptr;
}

int32_t ExampleItemDatabase::IDOfItem(ExampleBaseItem* item)
{
    System::Array& databases = *GetDatabases();
    for (int32_t i = 0; i < databases.GetLength(); ++i)
    {
        auto* database = static_cast<ExampleItemDatabase*>(databases.GetRef(i));
        if (database->items->Contains(item))
            return (database->databaseNumber << 16) | item->localID;
    }
    return -1;
}

VORNA_CLASS_BEGIN(ExampleItemDatabase, "", "ExampleItemDatabase", GetUIToolkitAssembly, Managed::kClassPublic)
    c.Attribute<VornaEngine::ComponentMenuAttribute>("Xelo/Examples/Item Database");
    VORNA_FIELD(databaseNumber).Public();
    VORNA_FIELD(items).Public();
    VORNA_FIELD(iconSpriteAtlas).Public();
    c.Static("databases", &s_Databases);
    c.Static("dirty", &s_Dirty);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_METHOD(OnEnable);
    VORNA_METHOD(OnDisable);
    VORNA_NAMED_METHOD("get_list", GetDatabases);
    VORNA_METHOD(ItemByLocalID);
    VORNA_METHOD(DatabaseByNumber);
    VORNA_METHOD(ItemByID);
    VORNA_METHOD(ItemByName);
    VORNA_METHOD(IDOfItem);
VORNA_CLASS_END
