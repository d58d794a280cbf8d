// Joins render textures and cameras, which sit on either side of each other: the camera reads
// its target texture's size and surfaces, and render textures, the temporary pool and grab
// passes read the camera now rendering.
#pragma once

void InstallRenderTextureCameraWiring();
void RemoveRenderTextureCameraWiring();
