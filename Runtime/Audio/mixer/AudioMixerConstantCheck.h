// The check a stored constant block passes before a graph is made from it: every array lies inside
// the block, every index names something that exists, and the tree lists parents before children.
#pragma once

#include <cstddef>

#include "Runtime/Audio/mixer/AudioMixerConstant.h"

bool IsAudioMixerConstantValid(const void* block, size_t size);
