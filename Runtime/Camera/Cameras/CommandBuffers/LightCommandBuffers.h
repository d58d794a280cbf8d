// The command buffers of a light's four events: attached through the light's writable data (so
// that render jobs still reading an older copy keep theirs), run by the shadow-map passes with
// the pass context's command-buffer flag set, and their temporaries released after each camera.
#pragma once

#include <cstdint>

class CameraEventCommandBuffers;
class Light;
class RenderingCommandBuffer;
class RenderNodeQueue;
class RenderTexture;
class SharedLightData;
struct ActiveLights;
struct ShaderPassContext;

// The lists of the light's current data, made on first use.
CameraEventCommandBuffers& GetLightCommandBuffers(Light& light);
// Retains and appends; false (logged) for an unknown event or a null buffer.
bool AddLightCommandBuffer(Light& light, int32_t event, RenderingCommandBuffer* buffer);
// Releases the first equal entry; false when there is none.
bool RemoveLightCommandBuffer(Light& light, int32_t event, const RenderingCommandBuffer* buffer);

// Each does nothing for a light without lists.
void PrepareLightCommandBuffers(const SharedLightData& light, int32_t event, ShaderPassContext& context,
                                RenderNodeQueue& queue);
void ExecuteLightCommandBuffers(const SharedLightData& light, int32_t event, ShaderPassContext& context,
                                RenderNodeQueue& queue);
// Prepares and executes with a queue of its own.
void RunLightCommandBuffers(const SharedLightData& light, int32_t event, ShaderPassContext& context);
void ExecuteLightCommandBuffersForShadows(const SharedLightData& light, int32_t event, ShaderPassContext& context,
                                          RenderTexture* shadowMap);
// After a camera rendered: what the buffers of the lights it saw acquired goes back.
void ReleaseLightCommandBufferTemporaries(const ActiveLights& lights);
