// Avatars for the builder's animators: an Avatar over a built skeleton (its node IDs the path
// hashes of the nodes' transform paths below the animator, those paths its path table and name
// IDs), its reference pose and an optional human; and the rider rig's generic avatar over the
// rig's skeleton (GameRiderSkeleton.h).
#pragma once

#include <vector>

#include "Runtime/Utilities/EngineString.h"

class AnimationClip;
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

// The human figure: the 24 human bones below the animated root, each bone's object named by its
// human bone name below its parent bone's (kHumanFigureBones), arms stretched sideways and knees a
// little ahead; each joint frame lies along its bone, so muscle pose 0 is the rest pose; no feet
// spacing.
Avatar* MakeHumanFigureAvatar();
// Where each bone of the human figure rests, relative to its parent bone (the hips relative to
// the root), with the parent's index in the table (−1: the root).
struct HumanFigureBone
{
    int32_t parent;
    float x, y, z;
};
extern const HumanFigureBone kHumanFigureBones[24];
// The figure's walk: a one-second looping humanoid clip holding muscle pose 0, its body root
// eased from (0, 1, 0) to (1, 1, 0), a left-foot goal kHumanFigureWalkFootGoal below and ahead of
// the body root and the right-foot goal mirroring it, for a state that asks for IK on the feet.
AnimationClip* MakeHumanFigureWalkClip();
extern const float kHumanFigureWalkFootGoal[3];
