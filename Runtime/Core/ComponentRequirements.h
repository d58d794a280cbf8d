// Which components a component needs on its game object, which it cannot share one with, and
// which may occur more than once. Built from the class registry on the first query, so every
// class derived from a listed class (abstract ones included) carries the row too.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

bool IsMultipleAllowed(int32_t classID);
// Empty when the class has no row.
const dynamic_array<int32_t>& GetRequiredComponentClasses(int32_t classID);
const dynamic_array<int32_t>& GetConflictingComponentClasses(int32_t classID);

// Frees the tables (engine clean-up); the next query builds them again from the registry.
void ReleaseComponentRequirementTables();
