// The humanoid test rig under an avatar skeleton of five nodes: an extra parent above the
// rig's root, then the rig's root, hips and left upper leg (one chain), and a node no human
// bone has under the extra parent. Human nodes 0, 1, 2 land on avatar nodes 1, 2, 3.
#pragma once

#include "Tests/Runtime/Animation/HumanoidRigForTests.h"

struct AvatarRigForTests
{
    AvatarRigForTests();

    HumanoidRigForTests rig;
    Kinetra::Skeleton* avatar;
    // Node i at (i, 0.5, 0).
    Kinetra::SkeletonPose* avatarPose;
};
