// The title's menu: the UI root on the main menu's object with every object the menu's start-up
// finds (the main view with the six area tiles and its buttons, the garage's name card and step
// buttons, the customisation's tabs and lists, the side panel, the backdrop and the fades), the
// language button and the button to the progress page, over the garage world the menu drives.
#pragma once

#include "Runtime/Math/ColorRGBA.h"

class SceneContent;

// What the title's camera clears to: the menu has no full-screen backdrop of its own, so the menu
// demo's stage shows through between its tiles and bands.
inline const ColorRGBAf kTitleBackdropColour(0.09f, 0.17f, 0.31f, 1.0f);

bool AddTitleMenu(SceneContent& scene);
