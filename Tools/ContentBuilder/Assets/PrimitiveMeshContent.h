// The engine's built-in primitive meshes, stored in the built-in resources file where the
// engine's table finds them by file name: a cube (1 unit), a sphere (diameter 1), a capsule and a
// cylinder (height 2, diameter 1, along y), a plane (10 by 10 units in x and z, facing up) and a
// quad (1 unit, facing the negative z axis). Each has normals and one UV set. The deferred light
// passes' volumes sit beside them: a coarse and a fine sphere around the unit sphere and a unit
// pyramid from the origin to z = 1.
#pragma once

class ContentBuild;

bool AddPrimitiveMeshes(ContentBuild& build);
