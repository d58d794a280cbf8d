/*
 * Keeps the installed keyboard services behind a pointer that is never null: with none installed
 * it refers to a table of null members, so callers test the member they need, not the table.
 */
#include "Runtime/ScriptBindings/ScriptKeyboardServices.h"

namespace scriptkeyboardservices
{
const ScriptKeyboardServices kNone = {};
const ScriptKeyboardServices* s_Services = &kNone;
}

void SetScriptKeyboardServices(const ScriptKeyboardServices* services)
{
    scriptkeyboardservices::s_Services = services != nullptr ? services : &scriptkeyboardservices::kNone;
}

const ScriptKeyboardServices& GetScriptKeyboardServices() { return *scriptkeyboardservices::s_Services; }
