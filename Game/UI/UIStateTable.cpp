/*
 * Keeps a fixed-size array of game objects and switches them by comparing a text with a parallel
 * list of tags. Construct sizes the array, and Show clears the previous state through HideAll
 * before it turns on the matches. Slots and tags share one index, so their order must stay in
 * step.
 */
#include "Game/UI/UIStateTable.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "UIToolkit/Internal/XeloTools.h"

using gamerequire::Require;
namespace StateNames = GameNames::UIStates;

void UIStateTable::Construct()
{
    slots = System::Array::NewOf<Managed::Ref<VornaEngine::GameObject>>(StateNames::kSlotCount);
}

void UIStateTable::HideAll()
{
    // The loop runs to the constant, not to the array's length, so slots must hold at least
    // kSlotCount entries.
    System::Array& objects = Require(slots);
    for (int32_t n = 0; n < StateNames::kSlotCount; ++n)
        XeloTools::SetActive(static_cast<VornaEngine::GameObject*>(objects.GetRef(n)), false);
}

void UIStateTable::Show(System::String* stateText)
{
    // Runs before the null test so that a null text still clears the screen. It also checks slots
    // for the loop below.
    HideAll();
    if (stateText == nullptr)
        return;
    const core::string text = System::String::ToUTF8(stateText);
    for (int32_t n = 0; n < StateNames::kSlotCount; ++n)
        if (text == StateNames::kTags[n])
            XeloTools::SetActive(static_cast<VornaEngine::GameObject*>(slots->GetRef(n)), true);
}

VORNA_CLASS_BEGIN(UIStateTable, "", "UIStateTable", GetGameAssembly, Managed::kClassPublic)
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FIELD(slots).Public();
    VORNA_METHOD(HideAll);
    VORNA_METHOD(Show);
VORNA_CLASS_END
