// Parameter values as Metal programs read them from a constant block: floats from the value
// stream converted to each parameter's declared type, at the parameter's byte offset.
#pragma once

#include <cstddef>
#include <cstdint>

class ProgramParameterSet;
struct ShaderValueParameter;
struct ShaderValueParameterList;

// Mantissa bits below the half's precision are dropped.
void ConvertFloatsToHalf(const float* source, size_t count, uint16_t* destination);
// Writes count floats as type (float copied, bool one byte 0/1, half, short and the 32-bit
// integers truncated toward zero) -> the bytes written.
size_t ConvertConstantValues(const float* source, size_t count, int32_t type, uint8_t* destination);
// The bytes a parameter occupies from its offset.
size_t GetMetalParameterExtent(const ShaderValueParameter& parameter, int32_t elementCount);
// The region a program stage needs: the end of the furthest value or per-object matrix of its
// set's first constant buffer (the only one Metal programs get); 0 without constant buffers.
int32_t GetMetalStageConstantSize(const ProgramParameterSet& set);
// Writes the entries of one value block (ended by 0xffff) of the list's parameters into a region
// of regionSize bytes, or only steps over it when region is null. Entries that would leave the
// region are logged and skipped. -> the position past the block's end marker; null (logged) when
// an entry names no parameter of the list.
const uint8_t* WriteMetalValueBlock(const ShaderValueParameterList& list, const uint8_t* block, uint8_t* region, size_t regionSize);
