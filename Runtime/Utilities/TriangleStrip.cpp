#include "Runtime/Utilities/TriangleStrip.h"
#include <cstddef>

namespace TriangleStrip
{
// Calls emit(a, b, c) for each kept triangle in strip order; answers how many.
template<class Emit>
uint32_t ForEachTriangle(const uint16_t* strip, uint32_t count, Emit emit)
{
    uint32_t triangles = 0;
    // j + 2 < count rather than j < count - 2: a short strip must not wrap around.
    for (uint32_t j = 0; j + 2 < count; ++j)
    {
        const uint16_t a = strip[j], b = strip[j + 1], c = strip[j + 2];
        if (a == b || b == c || a == c)
            continue;
        if ((j & 1) == 0)
            emit(a, b, c);
        else
            emit(b, a, c);
        ++triangles;
    }
    return triangles;
}

template<class T>
void WriteTriangles(const uint16_t* strip, uint32_t count, T* out)
{
    ForEachTriangle(strip, count, [&out](uint16_t a, uint16_t b, uint16_t c) {
        *out++ = static_cast<T>(a);
        *out++ = static_cast<T>(b);
        *out++ = static_cast<T>(c);
    });
}
}

uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count)
{
    return TriangleStrip::ForEachTriangle(strip, count, [](uint16_t, uint16_t, uint16_t) {});
}

void StripToTriangleList(const uint16_t* strip, uint32_t count, uint16_t* triangles)
{
    TriangleStrip::WriteTriangles(strip, count, triangles);
}

void StripToTriangleList32(const uint16_t* strip, uint32_t count, int32_t* triangles)
{
    TriangleStrip::WriteTriangles(strip, count, triangles);
}

void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, std::vector<int32_t>& triangles)
{
    const size_t start = triangles.size();
    triangles.resize(start + 3 * static_cast<size_t>(CountTrianglesInStrip(strip, count)));
    TriangleStrip::WriteTriangles(strip, count, triangles.data() + start);
}
