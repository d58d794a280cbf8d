// Conversion of 16-bit triangle strips to plain triangle lists, for the mesh's triangle query,
// particle mesh shapes and physics mesh data. Degenerate triangles (two equal indices) are
// dropped; the triangle at an odd strip position is written with its first two indices swapped,
// so every triangle keeps the strip's winding. A strip of fewer than three indices has none.
#pragma once

#include <cstdint>
#include <vector>

uint32_t CountTrianglesInStrip(const uint16_t* strip, uint32_t count);
// The output holds 3 × CountTrianglesInStrip entries.
void StripToTriangleList(const uint16_t* strip, uint32_t count, uint16_t* triangles);
void StripToTriangleList32(const uint16_t* strip, uint32_t count, int32_t* triangles);
// Writes the triangles after the entries the list already has.
void AppendStripAsTriangles(const uint16_t* strip, uint32_t count, std::vector<int32_t>& triangles);
