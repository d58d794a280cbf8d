// Two-Level Segregated Fit: a constant-time allocator over one memory pool. Sizes are
// classed by their highest bit (first level) and 32 linear steps within it (second
// level); two bitmaps find a fitting free list without searching. Not synchronised.
#pragma once

#include <cstddef>
#include <cstdint>

using tlsf_t = void*;
using tlsf_walker = void (*)(void* ptr, size_t size, int used, void* user);

// Control structure, pool overhead and one minimum block: the smallest usable memory.
constexpr size_t kTlsfMinimumBytes = 6576;

// Places the control structure at the start of the memory and turns the rest into one
// free block; null (and a console message) when the memory is too small or too large.
tlsf_t tlsf_create(void* mem, size_t bytes);
void tlsf_destroy(tlsf_t tlsf);

void* tlsf_malloc(tlsf_t tlsf, size_t bytes);
void* tlsf_memalign(tlsf_t tlsf, size_t align, size_t bytes);
// Grows or shrinks in place when the neighbour allows, else moves within the instance
// (keeping the alignment); null leaves the old block untouched.
void* tlsf_realloc(tlsf_t tlsf, void* ptr, size_t align, size_t bytes);
void tlsf_free(tlsf_t tlsf, void* ptr);
size_t tlsf_block_size(const void* ptr);

// Consistency of the free lists and bitmaps; 0 when sound.
int tlsf_check(tlsf_t tlsf);
// Consistency of the pool's physical block chain; 0 when sound.
int tlsf_check_pool(tlsf_t tlsf);
// Calls the walker for every block of the pool; a null walker prints each block.
void tlsf_walk_pool(tlsf_t tlsf, tlsf_walker walker, void* user);
