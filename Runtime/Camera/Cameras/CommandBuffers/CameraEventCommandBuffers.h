// The command buffers a camera (23 events) or a light (4 events) runs at each of its rendering
// events, in list order; each entry holds one reference. Buffers are made with plain new.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class RenderingCommandBuffer;
class RenderNodeQueue;
class RenderTexture;
struct ShaderPassContext;

enum CameraEvent : int32_t
{
    kCameraEventBeforeDepthTexture = 0,
    kCameraEventAfterDepthTexture = 1,
    kCameraEventBeforeDepthNormalsTexture = 2,
    kCameraEventAfterDepthNormalsTexture = 3,
    kCameraEventBeforeGBuffer = 4,
    kCameraEventAfterGBuffer = 5,
    kCameraEventBeforeLighting = 6,
    kCameraEventAfterLighting = 7,
    kCameraEventBeforeFinalPass = 8,
    kCameraEventAfterFinalPass = 9,
    kCameraEventBeforeForwardOpaque = 10,
    kCameraEventAfterForwardOpaque = 11,
    kCameraEventBeforeImageEffectsOpaque = 12,
    kCameraEventAfterImageEffectsOpaque = 13,
    kCameraEventBeforeSkybox = 14,
    kCameraEventAfterSkybox = 15,
    kCameraEventBeforeForwardAlpha = 16,
    kCameraEventAfterForwardAlpha = 17,
    kCameraEventBeforeImageEffects = 18,
    kCameraEventAfterImageEffects = 19,
    kCameraEventAfterEverything = 20,
    kCameraEventBeforeReflections = 21,
    kCameraEventAfterReflections = 22,
    kCameraEventCount = 23,
};

enum LightEvent : int32_t
{
    kLightEventBeforeShadowMap = 0,
    kLightEventAfterShadowMap = 1,
    kLightEventBeforeScreenspaceMask = 2,
    kLightEventAfterScreenspaceMask = 3,
    kLightEventCount = 4,
};

class CameraEventCommandBuffers
{
public:
    explicit CameraEventCommandBuffers(int32_t eventCount);
    // Takes the source's buffers with the references it held, and leaves the source holding a
    // fresh copy of each: the copying owner keeps the objects others refer to.
    explicit CameraEventCommandBuffers(CameraEventCommandBuffers& source);
    // Releases whatever is still attached.
    ~CameraEventCommandBuffers();
    CameraEventCommandBuffers& operator=(const CameraEventCommandBuffers&) = delete;

    int32_t GetEventCount() const { return int32_t(m_Lists.size()); }
    // Empty for an event outside the lists.
    const dynamic_array<RenderingCommandBuffer*>& GetBuffers(int32_t event) const;

    // Retains and appends; false (logged) for an unknown event or a null buffer.
    bool Add(int32_t event, RenderingCommandBuffer* buffer);
    // Releases the first equal entry; false when there is none.
    bool Remove(int32_t event, const RenderingCommandBuffer* buffer);
    void RemoveAllForEvent(int32_t event);
    void RemoveAll();

    void PrepareAll(int32_t event, ShaderPassContext& context, RenderNodeQueue& queue);
    void ExecuteAll(int32_t event, ShaderPassContext& context, RenderNodeQueue& queue);
    // PrepareAll then ExecuteAll: what every event site runs.
    void RunAll(int32_t event, ShaderPassContext& context, RenderNodeQueue& queue);
    void ExecuteForShadows(int32_t event, ShaderPassContext& context, RenderTexture* defaultTarget);
    void ReleaseAllTemporaries();

private:
    bool IsEvent(int32_t event) const { return event >= 0 && event < GetEventCount(); }

    dynamic_array<dynamic_array<RenderingCommandBuffer*>> m_Lists;
};
