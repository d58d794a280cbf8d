#include "Game/UI/UIStateTable.h"

#include "Game/GameClasses.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"

void UIStateTable::Show(System::String* stateText)
{
    shownStates.push_back(System::String::ToUTF8(stateText));
}

VORNA_CLASS_BEGIN(UIStateTable, "", "UIStateTable", GetGameAssembly, Managed::kClassPublic)
    VORNA_METHOD(Show);
VORNA_CLASS_END
