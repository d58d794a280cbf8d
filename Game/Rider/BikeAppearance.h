// BikeAppearance: the bike's current part colours. It paints them into the bike mesh's vertex
// colours through the game data's part lists, saves them as one colour array in the preferences
// and reads them back at start (a saved array of another length than 17 counts as nothing saved).
// ColourPreset applies a stored set in one step.
#pragma once

#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color32.h"

class PartColourSet;
namespace VornaEngine
{
class Mesh;
}

class BikeAppearance : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(BikeAppearance, VornaEngine::GameBehaviour)
public:
    void Start();
    // Paints the mesh from the set; the component's colours and the saved ones stay.
    void PaintAll(PartColourSet* set);
    void ApplyColourSet(PartColourSet* set);
    // The factory colours, painted and saved (the settings reset).
    void ApplySelection();
    // Paints one named part and remembers and saves its colour; an unknown name only saves.
    void ApplyFromMenu(System::String* partName, VornaEngine::Color32 colour);
    void CopyColours(PartColourSet* set);
    void SaveColours();

    // --- Fields, in declaration order ---
    Managed::Ref<VornaEngine::GameObject> target;
    Managed::Ref<VornaEngine::Mesh> mesh;
    Managed::Ref<PartColourSet> colours;
};

class ColourPreset : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ColourPreset, VornaEngine::GameBehaviour)
public:
    void Apply();
    void OnClick() { Apply(); }

    Managed::Ref<PartColourSet> presetColours;
    Managed::Ref<BikeAppearance> appearance;
};
