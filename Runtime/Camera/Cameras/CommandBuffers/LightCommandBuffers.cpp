/*
 * Attaches command buffers to a light and runs them at the light's events. The lists live in the
 * light's shared data and are created by GetLightCommandBuffers on first use, so a null pointer
 * means there is nothing to run and the running functions return at once. Preparing and executing
 * can be separate calls on the caller's queue, or one call to RunLightCommandBuffers with a
 * temporary queue.
 */
#include "Runtime/Camera/Cameras/CommandBuffers/LightCommandBuffers.h"

#include "Runtime/Camera/Cameras/CommandBuffers/CameraEventCommandBuffers.h"
#include "Runtime/Camera/Cameras/Culling/LightCulling.h"
#include "Runtime/Camera/Cameras/RendererScene/RenderNodeQueue.h"
#include "Runtime/Camera/Lighting/Light.h"
#include "Runtime/Camera/Lighting/LightData.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ShaderPassContext.h"

namespace lightcommandbuffers
{
CameraEventCommandBuffers* Copy(CameraEventCommandBuffers& source)
{
    // This constructor moves the buffers into the new lists and refills the source with copies,
    // which is why the source is not const.
    return VORNA_NEW(CameraEventCommandBuffers, kMemRenderer)(source);
}

void Destroy(CameraEventCommandBuffers* lists)
{
    // The label has to match the one used by Copy and GetLightCommandBuffers when they allocate.
    VORNA_DELETE(lists, kMemRenderer);
}

// The pass context's command-buffer flag is set while light buffers run.
class FlagScope
{
public:
    explicit FlagScope(ShaderPassContext& context) : m_Context(context), m_Saved(context.commandBufferFlag)
    {
        context.commandBufferFlag = true;
    }
    // Puts back the earlier value, not false, so an inner scope does not clear the flag for an
    // outer one.
    ~FlagScope() { m_Context.commandBufferFlag = m_Saved; }
    FlagScope(const FlagScope&) = delete;
    FlagScope& operator=(const FlagScope&) = delete;

private:
    ShaderPassContext& m_Context;
    bool m_Saved;
};
} // namespace lightcommandbuffers

CameraEventCommandBuffers& GetLightCommandBuffers(Light& light)
{
    SharedLightData& data = light.GetWritableLightData();
    if (data.lightEventCommandBuffers == nullptr)
    {
        // Copy and Destroy are registered before the light's lists are created, so the hooks are
        // in place by the time there is something to copy or destroy.
        SetLightEventListHooks(LightEventListHooks{&lightcommandbuffers::Copy, &lightcommandbuffers::Destroy});
        data.lightEventCommandBuffers = VORNA_NEW(CameraEventCommandBuffers, kMemRenderer)(kLightEventCount);
    }
    return *data.lightEventCommandBuffers;
}

bool AddLightCommandBuffer(Light& light, int32_t event, RenderingCommandBuffer* buffer)
{
    // Creates the light's lists on first use, even when Add then refuses the buffer.
    return GetLightCommandBuffers(light).Add(event, buffer);
}

bool RemoveLightCommandBuffer(Light& light, int32_t event, const RenderingCommandBuffer* buffer)
{
    // Looks at the read-only data first, so removing from a light without lists neither asks for
    // writable data nor creates lists.
    if (light.GetLightData().lightEventCommandBuffers == nullptr)
        return false;
    return GetLightCommandBuffers(light).Remove(event, buffer);
}

void PrepareLightCommandBuffers(const SharedLightData& light, int32_t event, ShaderPassContext& context,
                                RenderNodeQueue& queue)
{
    if (light.lightEventCommandBuffers == nullptr)
        return;
    // The flag is set for this call only and goes back before the caller reaches
    // ExecuteLightCommandBuffers, which sets it again.
    const lightcommandbuffers::FlagScope flag(context);
    light.lightEventCommandBuffers->PrepareAll(event, context, queue);
}

void ExecuteLightCommandBuffers(const SharedLightData& light, int32_t event, ShaderPassContext& context,
                                RenderNodeQueue& queue)
{
    if (light.lightEventCommandBuffers == nullptr)
        return;
    const lightcommandbuffers::FlagScope flag(context);
    light.lightEventCommandBuffers->ExecuteAll(event, context, queue);
}

void RunLightCommandBuffers(const SharedLightData& light, int32_t event, ShaderPassContext& context)
{
    // An unknown event also yields an empty list, so no queue is built for it.
    if (light.lightEventCommandBuffers == nullptr || light.lightEventCommandBuffers->GetBuffers(event).empty())
        return;
    RenderNodeQueue queue(kMemTempAlloc);
    const lightcommandbuffers::FlagScope flag(context);
    light.lightEventCommandBuffers->RunAll(event, context, queue);
}

void ExecuteLightCommandBuffersForShadows(const SharedLightData& light, int32_t event, ShaderPassContext& context,
                                          RenderTexture* shadowMap)
{
    if (light.lightEventCommandBuffers == nullptr)
        return;
    const lightcommandbuffers::FlagScope flag(context);
    // The shadow map is handed to each buffer as its default target; there is no prepare step or
    // queue here.
    light.lightEventCommandBuffers->ExecuteForShadows(event, context, shadowMap);
}

void ReleaseLightCommandBufferTemporaries(const ActiveLights& lights)
{
    // Goes through the lists of all events of each light, whichever of them ran.
    for (const ActiveLight& active : lights.lights)
        if (active.light != nullptr && active.light->lightEventCommandBuffers != nullptr)
            active.light->lightEventCommandBuffers->ReleaseAllTemporaries();
}
