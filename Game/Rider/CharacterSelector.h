// CharacterSelector: dresses the menu demo's rider as a random character other than the one
// shown and the player's own (character 16 shows as 15): its mesh and material from the
// resources, the bike painted in the character's colours (nothing saved). When no character can
// qualify, the current one stays.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

class BikeAppearance;
class MainMenu;
namespace VornaEngine
{
class SkinnedMeshRenderer;
}

class CharacterSelector : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(CharacterSelector, VornaEngine::GameBehaviour)
public:
    void Start();
    void PickCharacter();

    // --- Fields, in declaration order ---
    Managed::Ref<MainMenu> menu;
    Managed::Ref<VornaEngine::SkinnedMeshRenderer> riderRenderer;
    Managed::Ref<BikeAppearance> appearance;
    // PartColourSet entries, character number n at index n - 1.
    Managed::Ref<System::Array> characterColours;
    int32_t currentCharacter;
};
