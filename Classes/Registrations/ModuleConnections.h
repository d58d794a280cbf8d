// The answers one engine module needs from another it does not link, connected by the player
// (which links them all) before its engine starts: what a primitive made by code
// (GameObject.CreatePrimitive) gets from the mesh, physics and material modules (the built-in
// mesh of its kind, the capsule collider's height of 2, the default material on the "Standard"
// shader), and whether a renderer is visible, for legacy animations culled by their renderers.
#pragma once

void InstallModuleConnections();
