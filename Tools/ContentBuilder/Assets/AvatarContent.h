// Avatars for the builder's animators: an Avatar over a built skeleton (its node IDs the path
// hashes of the nodes' transform paths below the animator, those paths its path table and name
// IDs), its reference pose and an optional human; and the rider rig's generic avatar over the
// rig's skeleton (GameRiderSkeleton.h).
#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

class Avatar;
namespace Kinetra
{
struct Human;
struct Skeleton;
struct SkeletonPose;
}

// A new avatar (not yet placed in a build) holding copies of the parts; paths holds one path per
// skeleton node. Null after a logged error.
Avatar* MakeContentAvatar(const char* name, const Kinetra::Skeleton& skeleton, const Kinetra::SkeletonPose& pose, const Kinetra::Human* human,
                          const std::vector<core::string>& paths);
// The rider rig's skeleton below its root, each node at its rest place.
Avatar* MakeRiderRigAvatar();
