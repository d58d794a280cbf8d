// How a mesh reaches the physics module, which sits above it: cooking the physics meshes its
// colliders' usage flags ask for when it loads, and dropping them when it goes. Installed by
// the physics module's class initialisation; without it meshes bake nothing.
#pragma once

class Mesh;

struct MeshPhysicsHooks
{
    // Cooks the mesh's triangle or convex physics mesh unless one is kept already.
    void (*bake)(const Mesh& mesh, bool convex);
    // Drops the physics meshes kept for the mesh.
    void (*release)(const Mesh& mesh);
};

void SetMeshPhysicsHooks(const MeshPhysicsHooks* hooks);
const MeshPhysicsHooks* GetMeshPhysicsHooks();
