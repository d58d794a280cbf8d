// Drawing the halo manager's discs after a camera's scene: the visible halos' strips are built on
// geometry jobs into one dynamic-buffer chunk and drawn in one call with the graphics settings'
// light-halo shader. Installed as the camera's halo service.
#pragma once

#include <cstdint>

class HaloManager;
class Material;
class Matrix4x4f;
struct CameraCullingResult;
struct ShaderPassContext;

// Nothing for a replacement-shader render, without halos or without a usable halo shader. The
// culling mask is the render manager's current camera's.
void RenderHalos(const HaloManager& halos, const CameraCullingResult& result, ShaderPassContext& context, const Matrix4x4f& worldToCamera);
// The cached material of the light-halo shader, or null (made on first draw).
Material* GetHaloMaterial();

void InstallHaloDrawing();
void UninstallHaloDrawing();
