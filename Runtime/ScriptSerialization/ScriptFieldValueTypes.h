// The managed layer mask: the engine's stored layer mask.
#pragma once

#include <cstdint>

#include "Runtime/Math/BitField.h"

// The managed layer mask has the stored form of the engine's.
using ScriptLayerMask = BitField;

static_assert(sizeof(ScriptLayerMask) == 4, "managed layout");
