// Writing an object's fields into a memory buffer, reading them back into an object, and
// copying the fields of one object onto another of the same class.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class Object;

void WriteObjectToMemory(Object& object, dynamic_array<uint8_t>& buffer, uint32_t flags);
void ReadObjectFromMemory(Object& object, const dynamic_array<uint8_t>& buffer, uint32_t flags);
// Links between game objects, components and transforms are neither copied nor overwritten.
void CopyMatchingFields(Object& source, Object& destination);
