// MainMenu, as far as the preview drag and the garage palette reach it: the preview's tap and
// the picked colour applied to the chosen part. The front end's menu builds the rest of the main
// menu and garage on this class; until then a tap is counted.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

class BikeAppearance;

class MainMenu : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(MainMenu, VornaEngine::GameBehaviour)
public:
    void SelectPreviewItem() { ++previewSelections; }

    int32_t previewSelections;
    // 0 while the main screen shows; another menu screen sets its own number.
    int32_t screenState;
    // The character table: MenuCharacter entries, character number n at index n - 1.
    Managed::Ref<System::Array> characters;

    // --- The garage's colour choice ---
    // Saves whether the special palette painted the special part (1) or not (0), then paints the
    // picked part in the colour.
    void ApplyPreviewChoice(bool specialPalette, const VornaEngine::Color& colour);

    // The part the garage's option list picked (a part name) and the bike it paints.
    Managed::Ref<System::String> pickedOption;
    Managed::Ref<BikeAppearance> appearance;
};
