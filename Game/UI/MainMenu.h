// MainMenu, as far as the preview drag reaches it: the preview's tap. The front end's menu
// builds the rest of the main menu and garage on this class; until then a tap is counted.
#pragma once

#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"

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
};
