#include "Game/UI/MainMenu.h"

#include "Game/GameClasses.h"
#include "Game/UI/MenuCharacter.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"

VORNA_CLASS_BEGIN(MainMenu, "", "MainMenu", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(previewSelections);
    VORNA_FIELD(screenState);
    VORNA_FIELD(characters).Public().Type(Managed::ClassOf<MenuCharacter>::Get().GetArrayClass());
    VORNA_METHOD(SelectPreviewItem);
VORNA_CLASS_END
