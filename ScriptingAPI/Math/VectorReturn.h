// The calling convention of the inline hot paths that return a Vector3. The System V one returns
// three floats as a two-float vector and a float; inlined into a loop, that pair stays a vector
// store the loop vectoriser cannot widen, so a loop over the call runs one element at a time.
// Returned as three plain floats instead, the same arithmetic runs four elements a step.
#pragma once

#if defined(__clang__) && defined(__x86_64__)
#define VORNA_VECTOR_RETURN __attribute__((regcall))
#else
#define VORNA_VECTOR_RETURN
#endif
