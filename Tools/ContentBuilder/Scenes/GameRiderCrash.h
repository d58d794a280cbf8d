// The rider's crash: the body rig the rider body physics wakes at the end of a run (kinematic,
// jointed parts in the rider's skeleton that come alive and carry the rider's bones with them, with
// the contact materials), the rigid-body preset
// with its bike replica (BikePartsReset: a jointless copy of five bike parts with bodies of its
// own) and rider ragdoll (PrefabActivator: eleven jointed parts at the rider's bones), each a root
// object of the scene that hides its parts at start.
#pragma once

#include "Runtime/Math/Vector3.h"

class GameObject;
class Material;
class Mesh;
class SceneContent;
struct RiderModel;

// The body rig's parts in the model's skeleton (a RiderModelParts hook): the upper rig over the
// pelvis, the main part (which stays with the bike) between them, the chest and head parts between
// their bones and the bones they carry, and leaf parts (hip, kept collider, hand and foot contacts,
// the hinge, the detached cap and the tip) on bones, each part joined to the one it hangs from;
// false after a logged error.
bool AddRiderBodyParts(SceneContent& scene, RiderModel& model);
// The RiderBodyPhysics on the rider for the model's body rig (the bike frame's rig is its lower
// rig) with the contact materials; false after a logged error.
bool AddRiderBodyPhysics(SceneContent& scene, GameObject& rider, const RiderModel& model);

// The rigid-body preset on the rider (the live bike it hides is the model); false after a logged
// error.
bool AddRigidbodyPreset(SceneContent& scene, GameObject& rider, const RiderModel& model);
// The replica and the ragdoll near the position at the model's pose, added to the level; false
// after a logged error.
bool AddRiderCrashCompanions(SceneContent& scene, const RiderModel& model, const Vector3f& position, Mesh& cube, const Material& paint);
