// The rider-and-bike model the game's rider and the garage preview share: the skeleton's objects
// (GameRiderSkeleton.h) under a rig root, with the spin pivot, tilt, offset and trick animation
// holder between the rider root and the bike model, and the spinning wheel models on the wheel
// bones; on the model, the skinned bike mesh whose vertices carry the bike's part key colours
// (with BikeMeshSetup and BikeAppearance) and the skinned rider mesh, and the model's and the
// holder's legacy animations with their clips (GameRiderClips.h).
#pragma once

#include <iterator>

#include "Game/GameNames.h"
#include "Runtime/Math/Quaternion.h"
#include "Runtime/Math/Vector3.h"

class GameObject;
class Material;
class Mesh;
class SceneContent;

struct RiderModel
{
    // The skeleton's objects in the tracked objects' order.
    GameObject* bones[std::size(GameNames::Recording::kTrackedObjects)] = {};
    GameObject* spinPivot = nullptr;
    GameObject* tilt = nullptr;
    GameObject* offset = nullptr;
    GameObject* animationHolder = nullptr;
    GameObject* wheelModelFront = nullptr;
    GameObject* wheelModelBack = nullptr;
    GameObject* bikeMesh = nullptr;
    GameObject* riderMesh = nullptr;
    // The body rig's parts in the skeleton, when the model has them (GameRiderCrash.h).
    GameObject* upperRig = nullptr;
    GameObject* mainPart = nullptr;
    GameObject* pushedPart = nullptr;
    GameObject* detachedPart = nullptr;
    GameObject* tipPart = nullptr;
};

// What a model adds to its skeleton before its meshes and clips are made; false stops the model.
using RiderModelParts = bool (*)(SceneContent& scene, RiderModel& model);

// Where the bike model sits on its offset parent; the rest is the skeleton's.
struct RiderModelPlacement
{
    Vector3f position;
    Quaternionf rotation;
    float scale;
};

// The model under the rig root, its meshes drawn with the vertex-colour material, with the parts
// the hook adds (none without one); false after a logged error. Nothing is placed in the level yet.
bool AddRiderModel(SceneContent& scene, GameObject& rigRoot, const RiderModelPlacement& placement, const Material& paint,
                   RiderModelParts parts, RiderModel& model);


// The rider mesh's box on the skeleton's bone (its centre and half size in the bone's space);
// false for a bone the mesh has no box on.
bool FindRiderBodyBox(int32_t skeletonBone, Vector3f& centre, Vector3f& half);

// A unit cube in one plain colour (none of the part key colours), in the scene's shared assets,
// for the crash companions' parts; null after a logged error.
Mesh* AddRiderPartCube(SceneContent& scene);
// A child of the part drawing the cube scaled to the size at the centre; false after a logged error.
bool AddPartCubeVisual(SceneContent& scene, GameObject& part, const Vector3f& centre, const Vector3f& size, Mesh& cube,
                       const Material& paint);
