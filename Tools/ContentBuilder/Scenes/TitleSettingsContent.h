// The title's settings screen, in the side panel the title's settings button opens: the audio
// mode, the option switches (each bound to its preference), the rating prompt, a snapshot of the
// menu's view, the score boards and the reset of all saved progress with its confirmation.
#pragma once

class BikeAppearance;
class GameObject;
struct GameUI;

// The screen's rows on the panel's sliding object, and the snapshot camera beside the menu; false
// after a logged error.
bool AddTitleSettings(GameUI& ui, GameObject& panel, BikeAppearance& appearance);
