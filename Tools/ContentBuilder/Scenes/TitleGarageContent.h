// The title's garage world: the menu's camera rig with the preview camera (drawn over the menu's
// UI), the anchors the rig moves between, and the turntable the garage shows its items on, with
// the drag that turns it. On the turntable stand the game's garage rider (its model with the
// bike's appearance) and the preview the menu sets each item's mesh, material and clip on: a
// skinned renderer and a legacy Animation holding the items' two preview clips (keyed on nothing:
// the menu only plays, samples and stops them). Both draw on the preview layer.
#pragma once

class BikeAppearance;
class GameObject;
class RigidbodyTouchDrag;
class SceneContent;
namespace VornaEngine
{
class SkinnedMeshRenderer;
}

// What the main menu's scene settings refer to in the garage world.
struct TitleGarageWorld
{
    GameObject* garageAnchor = nullptr;
    GameObject* heightReference = nullptr;
    VornaEngine::SkinnedMeshRenderer* previewRenderer = nullptr;
    RigidbodyTouchDrag* previewDrag = nullptr;
    BikeAppearance* appearance = nullptr;
};

// Builds and places the garage world; false after a logged error.
bool AddTitleGarageWorld(SceneContent& scene, TitleGarageWorld& world);
