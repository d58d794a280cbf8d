// Drawing a camera's skybox material around it at infinite depth: a six-pass shader as a box of
// six faces, any other shader on a generated sphere. The two vertex buffers are made on first use
// and live as long as the device that made them.
#pragma once

#include <cstdint>

class Camera;
class GfxBuffer;
class GfxDevice;
class Material;
struct ShaderPassContext;

// Saves and restores the device's matrices; scales the shape to far × 10 at the camera under the
// projection of near × 0.01 with the far plane at infinity. Nothing happens without a device.
void DrawSkybox(Material* material, Camera& camera);
// The sun as the only light: its direction and colour, no vertex lights, zero ambient SH.
void SetupSkyboxLightConstants(GfxDevice& device, ShaderPassContext& context);
// Face i (0..5) of the box with pass i of the active sub-shader; a non-drawing or failing pass
// draws nothing.
void DrawSkyboxFace(Material& material, int32_t face, ShaderPassContext& context);
// The whole sphere with each drawing pass of light mode always, vertex or forward base.
void DrawSkyboxSphere(Material& material, ShaderPassContext& context);

// Made on the current device at first use; null without a device.
GfxBuffer* GetSkyboxCubeVertexBuffer();
GfxBuffer* GetSkyboxSphereVertexBuffer();
int32_t GetSkyboxSphereVertexCount();
// Frees both buffers through the device that made them and forgets them.
void CleanupSkyboxBuffers();

// Installs DrawSkybox as the cameras' skybox drawing and frees the buffers when a device shuts
// down; uninstalling frees them and removes both.
void InstallSkyboxDrawing();
void UninstallSkyboxDrawing();
