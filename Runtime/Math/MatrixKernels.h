// 4×4 matrix kernels over plain column-major float[16] pointers: no allocation, no locking,
// no validation; safe on any thread.
#pragma once

// Copies 64 bytes; source and destination may overlap.
void Matrix4x4Copy(const float* source, float* destination);
void TransposeMatrix4x4(const float* source, float* destination);
// out = a·b; out may be a or b.
void MultiplyMatrices4x4(const float* a, const float* b, float* out);
// out[i] = a[i]·b[i] for i < count.
void MultiplyMatrixArray4x4(const float* a, const float* b, float* out, int count);
// out[i] = base·a[i]·b[i]; out may be the a array itself.
void MultiplyMatrixArrayWithBase4x4(const float* base, const float* a, const float* b, float* out, int count);
