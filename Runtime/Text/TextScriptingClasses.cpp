/*
 * Finds the managed text classes and one font method by name and gathers them in a single table.
 * Get names Fill as the function that fills the table, so callers share one set of lookups.
 */
#include "Runtime/Text/TextScriptingClasses.h"

#include "Runtime/Scripting/ScriptingDomainTable.h"

namespace textscriptingclasses
{
void Fill(TextScriptingClasses& c)
{
    c.characterInfo = FindScriptingClass("VornaEngine.dll", "VornaEngine", "CharacterInfo");
    c.font = FindScriptingClass("VornaEngine.dll", "VornaEngine", "Font");
    c.textGenerator = FindScriptingClass("VornaEngine.dll", "VornaEngine", "TextGenerator");
    c.uiCharInfo = FindScriptingClass("VornaEngine.dll", "VornaEngine", "UICharInfo");
    c.uiLineInfo = FindScriptingClass("VornaEngine.dll", "VornaEngine", "UILineInfo");
    c.uiVertex = FindScriptingClass("VornaEngine.dll", "VornaEngine", "UIVertex");
    // Looked up only when the Font class itself was found; otherwise the pointer stays null.
    c.fontInvokeTextureRebuilt =
        c.font != nullptr ? FindScriptingMethodOrLog("VornaEngine.dll", "VornaEngine", "Font", "InvokeTextureRebuilt_Internal") : nullptr;
}
}

const TextScriptingClasses& TextScriptingClasses::Get()
{
    return ScriptingDomainTable<TextScriptingClasses, &textscriptingclasses::Fill, kMemFont>::Get();
}
