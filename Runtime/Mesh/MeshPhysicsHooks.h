// How a mesh reaches the physics module, which sits above it: cooking the physics meshes its
// colliders' usage flags ask for when it loads, making them from cooked bytes a file stored,
// and dropping them when it goes. Installed by the physics module's class initialisation;
// without it meshes bake nothing and stored cooked bytes are dropped.
#pragma once

#include <cstddef>
#include <cstdint>

class Mesh;

struct MeshPhysicsHooks
{
    // Cooks the mesh's triangle or convex physics mesh unless one is kept already.
    void (*bake)(const Mesh& mesh, bool convex);
    // Makes the form from stored cooked bytes through the physics module's checked reader;
    // false (after its report) for bytes that are not a whole cooked mesh of that form.
    bool (*createFromCooked)(const Mesh& mesh, bool convex, const uint8_t* bytes, size_t size);
    // Drops the physics meshes kept for the mesh.
    void (*release)(const Mesh& mesh);
};

void SetMeshPhysicsHooks(const MeshPhysicsHooks* hooks);
const MeshPhysicsHooks* GetMeshPhysicsHooks();
