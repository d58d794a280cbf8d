// ColourPicker: the garage's colour palette. Eight palette buttons set the palette shader's two
// values (on the palette widget's material copy and on the palette material) and move the
// selection marker; a tap on the palette reads the tapped screen pixel once the frame is drawn
// and hands it to the menu, which paints the chosen bike part with it.
#pragma once

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Platform/ManagedRuntime/SystemArray.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/Graphics/Color.h"

class MainMenu;
class UIWidget;
namespace VornaEngine
{
class Material;
class Texture2D;
}

class ColourPicker : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(ColourPicker, VornaEngine::GameBehaviour)
public:
    static constexpr int32_t kPaletteCount = 8;
    // Each palette's two shader values (the hue's turn, the fade to grey) and whether it is the
    // special one.
    struct PaletteRow
    {
        float first;
        float second;
        bool special;
    };
    static constexpr PaletteRow kPalettes[kPaletteCount] = {{0.0f, 1.0f, false},  {0.642f, 0.0f, false}, {0.716f, 0.0f, false},
                                                            {0.75f, 0.0f, true},  {0.42f, 0.0f, false},  {0.198f, 0.0f, false},
                                                            {0.0f, 0.0f, false},  {0.06f, 0.0f, false}};

    void Start();
    // k in 0 … 7; palette 3 is the special one.
    void SelectPalette(int32_t k);
    void SetShaderValues(float first, float second);
    // The palette widget's click: the tap at the last UI event position.
    void OnTap();
    void OnClick() { OnTap(); }
    Managed::Enumerator ReadColourAfterFrame();
    // The eight palette buttons' handlers.
    void SelectPalette0() { SelectPalette(0); }
    void SelectPalette1() { SelectPalette(1); }
    void SelectPalette2() { SelectPalette(2); }
    void SelectPalette3() { SelectPalette(3); }
    void SelectPalette4() { SelectPalette(4); }
    void SelectPalette5() { SelectPalette(5); }
    void SelectPalette6() { SelectPalette(6); }
    void SelectPalette7() { SelectPalette(7); }

    // --- Fields, in declaration order ---
    Managed::Ref<UIWidget> paletteWidget;
    Managed::Ref<VornaEngine::Material> paletteMaterial;
    Managed::Ref<VornaEngine::GameObject> marker;
    // Vector3 entries: the marker's local position for each palette.
    Managed::Ref<System::Array> markerPositions;
    VornaEngine::Color pickedColour;
    Managed::Ref<VornaEngine::Texture2D> readTexture;
    float tapX;
    float tapY;
    Managed::Ref<MainMenu> menu;
    bool specialPalette;
};
