// Bakes a clip's keyed transform and float curves into the muscle clip the state-machine player
// samples: one generic binding per animated value (positions, quaternion and Euler rotations,
// scales, float properties; Animator channels by their channel index), the curves of values
// that move streamed in binding order and those that hold one value as constants after them,
// the start and stop values per curve, the clip's time range and its loop flag; for a clip with
// body-root or human curves also the body and foot goals at its start and its start pose relative
// to its stop pose. What content
// tools and tests use to make clips for animators.
#pragma once

class AnimationClip;

// False (nothing changed) for a clip without such curves.
bool BakeGenericMuscleClip(AnimationClip& clip);
