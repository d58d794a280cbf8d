// ExampleItemDatabase: a numbered list of base items. Items are found by a 32-bit id whose high
// 16 bits pick the database and whose low 16 bits the item; the list of loaded databases is
// gathered again after any database was enabled or disabled.
#pragma once

#include <cstdint>

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "UIToolkit/Examples/ExampleBaseItem.h"

class UIAtlas;

class ExampleItemDatabase : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ExampleItemDatabase, VornaEngine::GameBehaviour)
public:
    void Construct();
    void OnEnable() { s_Dirty = true; }
    void OnDisable() { s_Dirty = true; }

    // Every loaded database, gathered again when one was enabled or disabled since the last read.
    static System::Array* GetDatabases();
    Managed::Ref<ExampleBaseItem> ItemByLocalID(int32_t id);
    static Managed::Ref<ExampleItemDatabase> DatabaseByNumber(int32_t number);
    static Managed::Ref<ExampleBaseItem> ItemByID(int32_t id);
    static Managed::Ref<ExampleBaseItem> ItemByName(System::String* itemName);
    // −1 for an item of no database.
    static int32_t IDOfItem(ExampleBaseItem* item);

    int32_t databaseNumber = 0;
    Managed::Ref<ExampleBaseItem::List> items;
    Managed::Ref<UIAtlas> iconSpriteAtlas;

private:
    static Managed::Ref<System::Array> s_Databases;
    static inline bool s_Dirty = true;
};
