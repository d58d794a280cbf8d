#include "Runtime/Text/TextScriptingClasses.h"

#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingLookup.h"

namespace textscriptingclasses
{
TextScriptingClasses* s_Classes = nullptr;
bool s_CallbacksRegistered = false;

void Fill()
{
    if (s_Classes == nullptr)
        s_Classes = VORNA_NEW(TextScriptingClasses, kMemFont)();
    s_Classes->characterInfo = FindScriptingClass("VornaEngine.dll", "VornaEngine", "CharacterInfo");
    s_Classes->font = FindScriptingClass("VornaEngine.dll", "VornaEngine", "Font");
    s_Classes->textGenerator = FindScriptingClass("VornaEngine.dll", "VornaEngine", "TextGenerator");
    s_Classes->uiCharInfo = FindScriptingClass("VornaEngine.dll", "VornaEngine", "UICharInfo");
    s_Classes->uiLineInfo = FindScriptingClass("VornaEngine.dll", "VornaEngine", "UILineInfo");
    s_Classes->uiVertex = FindScriptingClass("VornaEngine.dll", "VornaEngine", "UIVertex");
    s_Classes->fontInvokeTextureRebuilt =
        s_Classes->font != nullptr ? FindScriptingMethodOrLog("VornaEngine.dll", "VornaEngine", "Font", "InvokeTextureRebuilt_Internal")
                                   : nullptr;
}

void Clear()
{
    if (s_Classes != nullptr)
        VORNA_DELETE(s_Classes, kMemFont);
    s_Classes = nullptr;
}
}

const TextScriptingClasses& TextScriptingClasses::Get()
{
    using namespace textscriptingclasses;
    if (s_Classes != nullptr)
        return *s_Classes;
    Fill();
    if (!s_CallbacksRegistered)
    {
        RegisterScriptingDomainCallbacks(&Fill, &Clear);
        s_CallbacksRegistered = true;
    }
    return *s_Classes;
}
