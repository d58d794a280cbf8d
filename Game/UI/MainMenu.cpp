#include "Game/UI/MainMenu.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Rider/BikeAppearance.h"
#include "Game/UI/MenuCharacter.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/PlayerPrefs.h"
#include "ScriptingAPI/Graphics/Color32.h"

void MainMenu::ApplyPreviewChoice(bool specialPalette, const VornaEngine::Color& colour)
{
    const bool special = specialPalette && System::String::ToUTF8(pickedOption.Get()) == GameNames::Appearance::kSpecialPart;
    VornaEngine::PlayerPrefs::SetIntChecked(System::String::New(GameNames::Appearance::kSpecialPartKey).Get(), special ? 1 : 0);
    gamerequire::Require(appearance).ApplyFromMenu(pickedOption.Get(), VornaEngine::Color32::FromColor(colour));
}

VORNA_CLASS_BEGIN(MainMenu, "", "MainMenu", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(previewSelections);
    VORNA_FIELD(screenState);
    VORNA_FIELD(characters).Public().Type(Managed::ClassOf<MenuCharacter>::Get().GetArrayClass());
    VORNA_FIELD(pickedOption);
    VORNA_FIELD(appearance).Public();
    VORNA_METHOD(SelectPreviewItem);
    VORNA_METHOD(ApplyPreviewChoice);
VORNA_CLASS_END
