// What a primitive made by code (GameObject.CreatePrimitive) gets from the mesh, physics and
// material modules: the built-in mesh of its kind, the capsule collider's height of 2 and the
// default material of renderers.
#pragma once

// Installs the primitive callbacks; the player does so before its engine starts.
void InstallPrimitiveSupport();
