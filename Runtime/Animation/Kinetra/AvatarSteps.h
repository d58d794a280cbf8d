// The per-frame steps of an animated avatar after its controller has filled the evaluation
// buffers: the feet pivot of humanoid root motion, the advance of the avatar transform, the
// retargeting of the final human pose with the feet held to what the body's speed allows,
// the IK, and the write of the human skeleton's pose into the avatar's. Pose B is the final
// human pose of the buffers, pose A the first. All but AdvanceAvatarX do nothing for an
// avatar that is not humanoid.
#pragma once

#include "Runtime/Animation/Kinetra/AvatarRecords.h"

namespace Kinetra
{
// Moves the frame's motion so that the pivot between the feet stays where the clips put it,
// picks the next pivot toward the slower foot and sets the body transform of the frame.
void HumanRootMotion(const AvatarConstant& constant, const AvatarFrameInput& input, AvatarFrameMemory& memory, HumanRetargetScratch& scratch,
                     AvatarEvalBuffers& buffers);
void AdvanceAvatarX(const AvatarConstant& constant, const AvatarFrameInput& input, const AvatarEvalBuffers& buffers, AvatarFrameMemory& memory,
                    HumanRetargetScratch& scratch);
// singlePose: the controller produced one pose only (pose B), which places the body itself.
void RetargetStep(const AvatarConstant& constant, const AvatarFrameInput& input, AvatarEvalBuffers& buffers, AvatarFrameMemory& memory,
                  HumanRetargetScratch& scratch, bool singlePose);
// The foot goal fully weighted, held to what the body's and the clip foot's speeds allow when
// the feet are stabilised (not on the first evaluation nor without a positive delta time),
// then spaced out sideways.
void LimitFootGoal(bool left, const AvatarConstant& constant, const AvatarFrameInput& input, const AvatarFrameMemory& memory,
                   const HumanRetargetScratch& scratch, AvatarEvalBuffers& buffers);
// Solves the IK when a weight asks for it, keeps the feet for the next frame's limiting and
// clears the weights.
void IKStep(const AvatarConstant& constant, const AvatarFrameInput& input, AvatarEvalBuffers& buffers, AvatarFrameMemory& memory,
            HumanRetargetScratch& scratch, bool deriveHints);
void WriteHumanToAvatarPose(const AvatarConstant& constant, const AvatarFrameInput& input, AvatarEvalBuffers& buffers, const AvatarFrameMemory& memory,
                            HumanRetargetScratch& scratch);
}
