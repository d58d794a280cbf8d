// The start scene's overlay canvas of the engine UI framework ("Swatch Canvas"), with its graphic
// raycaster: the swatch in the lower right corner, a sample graphic (SwatchGraphic) drawing its
// quad in its tint colour; left of it a raw image of a builder-made texture whose event trigger
// answers a tap through the UIAnswer sample script ("UIAnswer 'Tap Image': tapped"); and left of
// that a panel, a nine-sliced image of a builder-made rounded frame, holding a label in the
// built-in font whose CanvasLabel sample script prints the width it would like; left of the panel a
// button in a white frame whose click calls the UIAnswer sample script ("UIAnswer 'Tap Button':
// pressed"). Near the top, left of the scroll canvas's panel: a name field (an input field for
// person names, its finished text printed by the UIAnswer script, "UIAnswer 'Name Field': <text>")
// and below it a drop-down of three choices whose list opens below it (the chosen index printed,
// "UIAnswer 'Choice Dropdown': <index>").
#pragma once

#include "Runtime/Math/ColorRGBA.h"
#include "Runtime/Math/Vector2.h"

class SceneContent;

bool AddStartCanvas(SceneContent& scene);
// "Event System": the event system with a standalone input module, which turns the player's
// touches into events for the canvas's and the main camera's raycasters.
bool AddStartEventSystem(SceneContent& scene);
constexpr const char* kStartEventSystemName = "Event System";

constexpr const char* kStartSwatchCanvasName = "Swatch Canvas";
constexpr const char* kStartSwatchName = "Swatch";
// The swatch: a square of 2 x kStartSwatchHalfSize pixels whose centre sits kStartSwatchOffset
// from the lower right corner.
inline constexpr ColorRGBA32 kStartSwatchColor(255, 160, 32, 255);
constexpr float kStartSwatchHalfSize = 24.0f;
inline constexpr Vector2f kStartSwatchOffset{-40.0f, 40.0f};

// The tap image, the same size, its centre kStartTapImageOffset from the lower right corner; its
// texture has columns of the two colours, kStartTapImageColumn pixels wide.
constexpr const char* kStartTapImageName = "Tap Image";
constexpr const char* kStartTapImageTextureName = "Tap Image Stripes";
inline constexpr Vector2f kStartTapImageOffset{-104.0f, 40.0f};
inline constexpr ColorRGBA32 kStartTapImageLight(240, 240, 255, 255);
inline constexpr ColorRGBA32 kStartTapImageDark(40, 90, 200, 255);
constexpr int32_t kStartTapImageTextureSize = 16;
constexpr int32_t kStartTapImageColumn = 4;

// The label panel: kStartPanelWidth x kStartPanelHeight pixels, its centre kStartPanelOffset from
// the lower right corner; its sprite is a kStartPanelTextureSize-pixel square whose rounded
// corners and edges lie within kStartPanelBorder pixels of its sides.
constexpr const char* kStartPanelName = "Label Panel";
constexpr const char* kStartPanelSpriteName = "Label Panel Frame";
inline constexpr Vector2f kStartPanelOffset{-220.0f, 40.0f};
constexpr float kStartPanelWidth = 136.0f;
constexpr float kStartPanelHeight = 40.0f;
constexpr int32_t kStartPanelTextureSize = 16;
constexpr int32_t kStartPanelBorder = 6;
inline constexpr ColorRGBA32 kStartPanelEdge(30, 44, 90, 255);
inline constexpr ColorRGBA32 kStartPanelFill(236, 240, 250, 255);
// The label: centred on the panel, in the built-in font.
constexpr const char* kStartLabelName = "Label";
constexpr const char* kStartLabelText = "Vorna UI";
constexpr int32_t kStartLabelSize = 20;
inline constexpr ColorRGBA32 kStartLabelColor(30, 44, 90, 255);

// The button: kStartButtonWidth x kStartButtonHeight pixels, its centre kStartButtonOffset from the
// lower right corner; its frame is the panel's with a white fill, which its looks tint.
constexpr const char* kStartButtonName = "Tap Button";
constexpr const char* kStartButtonSpriteName = "Tap Button Frame";
constexpr const char* kStartButtonLabelName = "Button Label";
constexpr const char* kStartButtonLabelText = "Press";
constexpr const char* kStartButtonAnswer = "pressed";
inline constexpr Vector2f kStartButtonOffset{-352.0f, 40.0f};
constexpr float kStartButtonWidth = 112.0f;
constexpr float kStartButtonHeight = 40.0f;
inline constexpr ColorRGBA32 kStartButtonFill(255, 255, 255, 255);

// The name field: kStartFieldWidth x kStartFieldHeight pixels, its centre kStartFieldOffset from
// the upper right corner; its text and its placeholder inset kStartFieldInset pixels.
constexpr const char* kStartFieldName = "Name Field";
constexpr const char* kStartFieldSpriteName = "Name Field Frame";
constexpr const char* kStartFieldTextName = "Name Text";
constexpr const char* kStartFieldPlaceholderName = "Name Placeholder";
constexpr const char* kStartFieldPlaceholderText = "Your name";
inline constexpr Vector2f kStartFieldOffset{-380.0f, -36.0f};
constexpr float kStartFieldWidth = 220.0f;
constexpr float kStartFieldHeight = 40.0f;
constexpr float kStartFieldInset = 10.0f;
constexpr int32_t kStartFieldMaxLength = 14;
inline constexpr ColorRGBA32 kStartPlaceholderColor(120, 128, 150, 255);

// The drop-down: the field's size, its centre kStartDropdownOffset from the upper right corner,
// its caption the selected choice; its list, kStartDropdownEntryHeight pixels per choice, opens
// kStartDropdownListGap pixels below it with the first choice on top.
constexpr const char* kStartDropdownName = "Choice Dropdown";
constexpr const char* kStartDropdownCaptionName = "Choice Caption";
constexpr const char* kStartDropdownTemplateName = "Choice List";
constexpr const char* kStartDropdownListSpriteName = "Choice List Frame";
constexpr const char* kStartDropdownContentName = "Choice Content";
constexpr const char* kStartDropdownEntryName = "Choice Entry";
constexpr const char* kStartDropdownTickName = "Choice Tick";
constexpr const char* kStartDropdownLabelName = "Choice Label";
constexpr const char* kStartDropdownChoices[3] = {"Dirt", "Street", "Park"};
inline constexpr Vector2f kStartDropdownOffset{-380.0f, -84.0f};
constexpr float kStartDropdownEntryHeight = 30.0f;
constexpr float kStartDropdownListGap = 2.0f;
inline constexpr ColorRGBA32 kStartDropdownTickColor(40, 90, 200, 255);
