// The title's garage world: the menu's camera rig with the preview camera, the anchors the rig
// moves between, the turntable and the preview rider the garage shows its items on, with the drag
// that turns it. The preview rider stands in until the game's rider offers its preview rig: a
// skinned renderer without a mesh and a legacy Animation holding the items' two preview clips
// (keyed on nothing: the menu only plays, samples and stops them).
#pragma once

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
};

// Builds and places the garage world; false after a logged error.
bool AddTitleGarageWorld(SceneContent& scene, TitleGarageWorld& world);
