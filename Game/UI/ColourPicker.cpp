/*
 * Runs the palette buttons and the colour pick of the garage screen. Start looks up the scene
 * objects and remembers where the marker sits for each palette, so it must run before a selection
 * or a tap. SelectPalette sets the shader values, the marker and the special flag; OnTap only
 * stores a position and starts the coroutine that reads the pixel later. The two paths meet in
 * specialPalette, which goes to the menu together with the picked colour.
 */
#include "Game/UI/ColourPicker.h"

#include <iterator>

#include "Game/GameClasses.h"
#include "Game/GameNames.h"
#include "Game/GameRequire.h"
#include "Game/UI/MainMenu.h"
#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/ManagedHeap.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Core/GameObject.h"
#include "ScriptingAPI/Core/Transform.h"
#include "ScriptingAPI/Core/WaitInstruction.h"
#include "ScriptingAPI/Graphics/Material.h"
#include "ScriptingAPI/Graphics/Texture2D.h"
#include "ScriptingAPI/Math/Rect.h"
#include "ScriptingAPI/Math/Vector3.h"
#include "UIToolkit/EventCamera/UICamera.h"
#include "UIToolkit/Internal/UIDrawCall.h"
#include "UIToolkit/UI/UIWidget.h"

using gamerequire::Require;
namespace Palette = GameNames::Palette;

namespace
{
// Start walks kMarkerSpots with kPaletteCount as its limit, so a differing number of names must
// stop the build.
static_assert(std::size(Palette::kMarkerSpots) == ColourPicker::kPaletteCount);

Managed::Ref<VornaEngine::GameObject> FindNamed(const char* name)
{
    return VornaEngine::GameObject::Find(System::String::New(name).Get());
}
}

// Each Require expects its object to be present, so the scene must hold all the named spots and
// the menu object.
void ColourPicker::Start()
{
    paletteWidget = GetComponent<UIWidget>();
    marker = FindNamed(Palette::kMarkerObject);
    markerPositions = System::Array::NewOf<VornaEngine::Vector3>(kPaletteCount);
    for (int32_t k = 0; k < kPaletteCount; ++k)
        markerPositions->At<VornaEngine::Vector3>(k) = Require(Require(FindNamed(Palette::kMarkerSpots[k])).GetTransform()).GetLocalPosition();
    // One texel is enough: a tap reads a single pixel, and the texture is reused for each tap.
    readTexture = Managed::New<VornaEngine::Texture2D>();
    readTexture->ConstructSized(1, 1);
    menu = Require(FindNamed(GameNames::Controls::kMenuObject)).GetComponent<MainMenu>();
}

void ColourPicker::SetShaderValues(float first, float second)
{
    const Managed::Ref<System::String> firstName = System::String::New(Palette::kHueShiftProperty);
    const Managed::Ref<System::String> secondName = System::String::New(Palette::kGreyProperty);
    // The widget's material copy exists only once its panel has drawn it; a button pressed
    // before that still sets the palette material.
    UIDrawCall* drawCall = Require(paletteWidget).ownDrawCall.Get();
    // Both the draw call and its material copy can be missing, so each is tested before use.
    if (VornaEngine::Object::OperatorBool(drawCall) && drawCall->dynamicMaterial)
    {
        drawCall->dynamicMaterial->SetFloatByName(firstName.Get(), first);
        drawCall->dynamicMaterial->SetFloatByName(secondName.Get(), second);
    }
    // The shared material is set as well, whether or not a copy took the values above.
    VornaEngine::Material& material = Require(paletteMaterial);
    material.SetFloatByName(firstName.Get(), first);
    material.SetFloatByName(secondName.Get(), second);
}

void ColourPicker::SelectPalette(int32_t k)
{
    // The marker spots' array checks k (an index error beyond the eight palettes).
    const VornaEngine::Vector3 spot = Require(markerPositions).At<VornaEngine::Vector3>(k);
    // Reached only when k passed the array's check above, as this plain array has none. For k = 3
    // the row gives 0.75, 0 and special, so the next pick is handed over as a special one.
    const PaletteRow& row = kPalettes[k];
    SetShaderValues(row.first, row.second);
    Require(Require(marker).GetTransform()).SetLocalPosition(spot);
    specialPalette = row.special;
}

// The pixel cannot be read here, as the frame is not finished; the position is kept in fields
// because the coroutine takes no arguments. A second tap before the frame ends overwrites it.
void ColourPicker::OnTap()
{
    const VornaEngine::Vector2 tap = UICamera::GetLastEventPosition();
    tapX = tap.x;
    tapY = tap.y;
    StartCoroutineByName(System::String::New(Palette::kReadRoutine).Get());
}

Managed::Enumerator ColourPicker::ReadColourAfterFrame()
{
    // Resumes once the frame is rendered, so ReadPixels finds the finished picture, palette
    // included.
    co_yield VornaEngine::WaitForEndOfFrame();
    VornaEngine::Texture2D& texture = Require(readTexture);
    // A one-by-one rectangle at the tap goes to texel (0, 0), the same texel GetPixel reads below.
    texture.ReadPixels(VornaEngine::Rect{tapX, tapY, 1.0f, 1.0f}, 0, 0);
    texture.ApplyDefault();
    pickedColour = texture.GetPixel(0, 0);
    Require(menu).ApplyPreviewChoice(specialPalette, pickedColour);
}

VORNA_CLASS_BEGIN(ColourPicker, "", "ColourPicker", GetGameAssembly, Managed::kClassPublic)
    VORNA_FIELD(paletteWidget);
    // The only field registered public; Start does not fill it, and SetShaderValues requires it.
    VORNA_FIELD(paletteMaterial).Public();
    VORNA_FIELD(marker);
    // The element type is spelled out because the C++ type is a plain System::Array.
    VORNA_FIELD(markerPositions).Type(Managed::ClassOf<VornaEngine::Vector3>::Get().GetArrayClass());
    VORNA_FIELD(pickedColour);
    VORNA_FIELD(readTexture);
    VORNA_FIELD(tapX);
    VORNA_FIELD(tapY);
    VORNA_FIELD(menu);
    VORNA_FIELD(specialPalette);
    VORNA_METHOD(Start);
    VORNA_METHOD(SelectPalette);
    VORNA_METHOD(SetShaderValues);
    VORNA_METHOD(OnTap);
    VORNA_METHOD(OnClick);
    VORNA_METHOD(ReadColourAfterFrame);
    VORNA_METHOD(SelectPalette0);
    VORNA_METHOD(SelectPalette1);
    VORNA_METHOD(SelectPalette2);
    VORNA_METHOD(SelectPalette3);
    VORNA_METHOD(SelectPalette4);
    VORNA_METHOD(SelectPalette5);
    VORNA_METHOD(SelectPalette6);
    VORNA_METHOD(SelectPalette7);
VORNA_CLASS_END
