// What the builder needs to know of a category without its engine types.
#pragma once

#include <cstdint>

#include "Runtime/ScriptSerialization/SerializationCommand.h"

// The fewest bytes one stored value of the category takes (an array element, without the
// alignment a single field gets).
uint64_t ScriptFieldMinimumStoredSize(ScriptFieldCategory category);
