// The riding scene's UI as the player sees it: the looks and places the structure that
// BuildRidingSceneUIAround makes lacks, laid out in the game screen's virtual pixels (1136 x 640,
// (0, 0) at the screen's centre, y up). The on-screen controls (the ride and pause buttons, the
// trick buttons, the direction toggle and the trick stick) get the atlas's sprites and sit under
// the two control panels, so that the panels' fades show and hide them; the HUD bar's score
// labels, the trick popup and the notice panel get the game's font and their anchors; the pause
// box carries the results panel (title, count-up score, best, goals with their medals and the
// challenge column with its marks) on a dark panel, the side panel the retry and continue
// buttons; the backdrop, the unlock popup and the two full-screen overlays get theirs. The pause,
// retry and continue buttons call the pause controller's choices. Labels are light on dark
// panels, or outlined where they stand over the scene.
#pragma once

class MenuScreenController;
class UIAtlas;
namespace System
{
class String;
}
namespace VornaEngine
{
class Font;
class GameObject;
}

namespace BmxSamples
{
struct RidingSceneUI;

// The UI object's hierarchy must be under the toolkit's panel already (the layer is set again
// for the parts made here).
void DressRidingSceneUI(RidingSceneUI& scene, UIAtlas& atlas, VornaEngine::Font* font);
// A training scene's guided sequence, after DressRidingSceneUI: the menu panel slides down from
// the top edge with the sequence's four states (the slots of its tags, each the lesson's title and
// one of its four texts on a dark panel) and the run button under them (the guide's run menu
// button answers it); the guide overlay holds the guide's button at the bottom edge, which
// advances the sequence.
void DressRidingSceneGuide(RidingSceneUI& scene, UIAtlas& atlas, VornaEngine::Font* font, MenuScreenController& guide, System::String* title,
                           System::String* const (&texts)[4]);
}
