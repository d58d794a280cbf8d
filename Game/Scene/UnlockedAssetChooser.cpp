/*
 * Picks a picture by the player's unlock flags: Apply reads them through CloudPrefs in a fixed
 * order, takes the first that is set, or else the default, and puts it on the UIWidget of the same
 * object.
 */
#include "Game/Scene/UnlockedAssetChooser.h"

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/Progress/CloudPrefs.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Graphics/Texture.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;

void UnlockedAssetChooser::Apply()
{
    namespace Progress = GameNames::Progress;
    // The flags in reading order, each with the picture it selects.
    const std::pair<const char*, VornaEngine::Texture*> choices[] = {
        {Progress::kUnlockArea4, alternative3.Get()}, {Progress::kUnlockArea3, alternative2.Get()}, {Progress::kUnlockArea2, alternative1.Get()}};
    VornaEngine::Texture* chosen = defaultTexture.Get();
    // Order decides: with the flags for areas 2 and 3 both set, area 3 comes first and gives
    // alternative2. Without the break, area 2 would then overwrite it. A flag counts when it
    // equals exactly 1.
    for (const auto& [key, texture] : choices)
        if (CloudPrefs::GetInt(System::String::New(key).Get()) == 1)
        {
            chosen = texture;
            break;
        }
    // An unlocked area whose texture field is empty passes null here, not the default.
    Require(GetComponent<UIWidget>()).SetMainTexture(chosen);
}

VORNA_CLASS_BEGIN(UnlockedAssetChooser, "", "UnlockedAssetChooser", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(defaultTexture).Public();
    VORNA_FIELD(alternative1).Public();
    VORNA_FIELD(alternative2).Public();
    VORNA_FIELD(alternative3).Public();
    VORNA_METHOD(Start);
    VORNA_METHOD(Apply);
VORNA_CLASS_END
