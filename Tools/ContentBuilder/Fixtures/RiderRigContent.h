// The start scene's rider rig, away from the rest of the world on a ground box of its own: the
// game data object, and the bike body (box collider and rigid body on the rider's layer, the
// rider controller) with its two wheel trigger spheres and two body trigger boxes, the named
// probe, pose and start-marker objects the controller finds, and a RiderFlags script that
// prints the four sensor flags once the bike has settled.
#pragma once

#include "Runtime/Math/Vector3.h"

class GameObject;
class SceneContent;

inline const Vector3f kRiderRigPosition(60.0f, 1.0f, 0.0f);
// The bike body's box, which carries the bike on the ground (the wheel sensors are triggers
// reaching below it), and how far ahead and behind its centre the wheels' sensors sit.
inline const Vector3f kRiderRigBodySize(2.0f, 0.4f, 0.6f);
constexpr float kRiderRigWheelX = 0.6f;

bool AddRiderRig(SceneContent& scene);

// The bike body with its parts, sensors and rider controller at the position (not yet added to
// the level); null after a logged error.
GameObject* AddRiderRigBike(SceneContent& scene, const Vector3f& position);
// The start marker 5 behind the position, added to the level.
bool AddRiderRigStartMarker(SceneContent& scene, const Vector3f& position);
