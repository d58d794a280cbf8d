// The rider's crash: the body rig the rider body physics wakes at the end of a run (kinematic
// parts under the rider root that come alive, with the contact materials), the rigid-body preset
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

// The body rig and the RiderBodyPhysics on the rider; false after a logged error.
bool AddRiderBodyRig(SceneContent& scene, GameObject& rider, const RiderModel& model);

// The rigid-body preset on the rider (the live bike it hides is the model); false after a logged
// error.
bool AddRigidbodyPreset(SceneContent& scene, GameObject& rider, const RiderModel& model);
// The replica and the ragdoll near the position at the model's pose, added to the level; false
// after a logged error.
bool AddRiderCrashCompanions(SceneContent& scene, const RiderModel& model, const Vector3f& position, Mesh& cube, const Material& paint);
