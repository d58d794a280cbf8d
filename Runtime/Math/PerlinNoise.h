// Two-dimensional improved Perlin noise (the plane z = 0), mirrored about both axes; 0 at
// integer coordinates.
#pragma once

float PerlinNoise(float x, float y);
