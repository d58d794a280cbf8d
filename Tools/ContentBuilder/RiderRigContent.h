// The start scene's rider rig, away from the rest of the world on a ground box of its own: the
// game data object, and the bike body (box collider and rigid body on the rider's layer, the
// rider controller) with its two wheel trigger spheres and two body trigger boxes, the named
// probe, pose and start-marker objects the controller finds, and a RiderFlags script that
// prints the four sensor flags once the bike has settled.
#pragma once

#include "Runtime/Math/Vector3.h"

class SceneContent;

inline const Vector3f kRiderRigPosition(60.0f, 1.0f, 0.0f);

bool AddRiderRig(SceneContent& scene);
