// Methods found by name for calls by name (SendMessage): one process-wide map from (class,
// hash of the name) to the method, failed lookups included, so each class searches its
// hierarchy for a name once. Emptied whenever classes may have changed.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Runtime/Scripting/ScriptingTypes.h"

// The instance method of that name in the class hierarchy (cached), or null.
ScriptingMethodPtr LazyFindMethod(ScriptingClassPtr klass, const char* name);
// Back to the empty table of 32 buckets.
void ClearLazyScriptCache();
// Number of remembered lookups and hierarchy searches made so far (for tests).
size_t GetLazyScriptCacheSize();
uint64_t GetLazyScriptCacheSearchCount();
// The name hash of the keys (32-bit MurmurHash2).
uint32_t MurmurHash2(const void* data, int32_t length, uint32_t seed);
