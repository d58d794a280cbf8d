// MurmurHash2A (32-bit, incremental variant) and MurmurHash64A, as published.
#pragma once

#include <cstddef>
#include <cstdint>

uint32_t MurmurHash2A(const void* data, int32_t length, uint32_t seed);
uint64_t MurmurHash64A(const void* data, size_t length, uint64_t seed);
