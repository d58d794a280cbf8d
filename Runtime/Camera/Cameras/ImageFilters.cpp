/*
 * Runs a camera's image filters in an opaque stage and a final stage, each from its own list
 * ordered by component position. Prepare acquires the camera's two temporaries and has to come
 * before DoRender, which picks the stage's source and destination and lets RunChain pass the image
 * from filter to filter. Afterwards the scene depth is bound again where it fits, and the final
 * stage gives the temporaries back. While a stage runs, a shared run state tells other code its
 * source, its destination and whether a filter is executing.
 */
#include "Runtime/Camera/Cameras/ImageFilters.h"

#include "Runtime/Camera/Cameras/Blit.h"
#include "Runtime/Camera/Cameras/Camera.h"
#include "Runtime/Core/Component.h"
#include "Runtime/Core/GameObject.h"
#include "Runtime/GfxDevice/DeviceCapabilities.h"
#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/Graphics/RenderTexture.h"
#include "Runtime/Graphics/TemporaryRenderTexturePool.h"
#include "Runtime/Utilities/Logging.h"

namespace imagefilters
{
ImageFilterRunState s_RunState;
// One flag for the whole program, so the refusal is logged once and not again for each camera or
// frame.
bool s_RefusalLogged = false;

bool RenderTexturesUsable()
{
    const DeviceCapabilities& caps = GetDeviceCapabilities();
    return caps.supportsRenderTextures && caps.npotRenderTextureSupport != 0;
}

// The current camera's size, the device's default (HDR) format, the pool's defaults otherwise.
RenderTexture* AcquireTemporary(bool depth, bool hdr, int32_t antiAliasing)
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    RenderTexture* texture = pool.Acquire(-1, -1, depth ? kDepthFormat24 : kDepthFormatNone, hdr ? kRTFormatDefaultHDR : kRTFormatDefault,
                                          0, 0, pool.GetDefaultVRUsage(), antiAliasing);
    if (texture == nullptr)
        return nullptr;
    texture->SetTexelSizeFlip(true);
    texture->SetName("ImageEffects Temp");
    return texture;
}

// -1 without a game object or when the component is not on it.
int32_t PositionOf(const Vorna::Component* component)
{
    const GameObject* gameObject = component != nullptr ? component->GetGameObjectPtr() : nullptr;
    return gameObject != nullptr ? gameObject->GetComponentIndex(component) : -1;
}

void EraseEqual(dynamic_array<ImageFilter>& filters, const ImageFilter& filter)
{
    // Compacts in place: kept entries move down over erased ones in their old order, then the
    // resize trims the tail.
    size_t kept = 0;
    for (size_t i = 0; i < filters.size(); ++i)
        if (!(filters[i] == filter))
            filters[kept++] = filters[i];
    filters.resize(kept);
}

bool AnyTransformsToLDR(const dynamic_array<ImageFilter>& filters)
{
    for (const ImageFilter& filter : filters)
        if (filter.transformsToLDR)
            return true;
    return false;
}

// Restores the run state however the stage ends.
struct RunStateScope
{
    // The previous state is saved before the body overwrites it, so a stage started from inside a
    // filter callback puts the outer stage's state back when it ends.
    RunStateScope(RenderTexture* source, RenderTexture* destination) : saved(s_RunState)
    {
        s_RunState = ImageFilterRunState{false, source, destination};
    }
    ~RunStateScope() { s_RunState = saved; }
    RunStateScope(const RunStateScope&) = delete;
    RunStateScope& operator=(const RunStateScope&) = delete;
    ImageFilterRunState saved;
};
} // namespace imagefilters

ImageFilterRunState& GetImageFilterRunState()
{
    return imagefilters::s_RunState;
}

struct ImageFilters::ChainState
{
    // The texture the next step renders into unless it is the last step; null until one is
    // acquired.
    RenderTexture* spare = nullptr;
    // The source of the last step and the spare it did not use, released after the run.
    RenderTexture* lastSource = nullptr;
    RenderTexture* unusedSpare = nullptr;
};

void ImageFilters::AddImageFilter(const ImageFilter& filter)
{
    using namespace imagefilters;
    // Erasing from both lists first means that adding a filter again moves it, even across stages,
    // and never lists it twice.
    EraseEqual(m_OpaqueStageFilters, filter);
    EraseEqual(m_FinalStageFilters, filter);
    dynamic_array<ImageFilter>& filters = filter.opaqueStage ? m_OpaqueStageFilters : m_FinalStageFilters;
    const int32_t position = PositionOf(filter.component);
    size_t insertAt = 0;
    // Searches from the back for the last entry at or before the new position. With positions 1,
    // 3, 5 and a new 3 it inserts at index 2, so filters of equal position keep the order they
    // were added in. A component without a position counts as -1 and goes ahead of all placed
    // ones.
    for (size_t i = filters.size(); i > 0; --i)
        if (PositionOf(filters[i - 1].component) <= position)
        {
            insertAt = i;
            break;
        }
    filters.insert(filters.begin() + insertAt, filter);
}

void ImageFilters::RemoveImageFilter(const ImageFilter& filter)
{
    imagefilters::EraseEqual(m_OpaqueStageFilters, filter);
    imagefilters::EraseEqual(m_FinalStageFilters, filter);
}

void ImageFilters::Prepare(bool needsOpaqueTarget, bool hdr, int32_t antiAliasing)
{
    using namespace imagefilters;
    if (m_OpaqueStageFilters.empty() && m_FinalStageFilters.empty() && !needsOpaqueTarget)
        return;
    if (!RenderTexturesUsable())
    {
        if (!s_RefusalLogged)
            ErrorString("can't use image filters (npot-RT are not supported or RT are disabled completely)");
        s_RefusalLogged = true;
        return;
    }
    m_FirstTemporary = AcquireTemporary(true, hdr, antiAliasing);
    // This texture receives the opaque stage's result when a later step still needs it, so it
    // drops HDR as soon as one opaque filter converts to LDR. It has no depth of its own.
    m_SecondTemporary = AcquireTemporary(false, hdr && !AnyTransformsToLDR(m_OpaqueStageFilters), antiAliasing);
}

RenderTexture* ImageFilters::GetFinalStageSource(bool needsOpaqueTarget, bool skipsFilterTargets) const
{
    // Has to agree with the destination DoRender picks for the opaque stage: the second temporary
    // holds the image only if opaque filters exist and wrote there. With filters in both lists,
    // needsOpaqueTarget false and skipsFilterTargets true, that stage wrote to the camera's
    // destination, so the answer is the first.
    if (m_OpaqueStageFilters.empty() || (m_FinalStageFilters.empty() && !needsOpaqueTarget) || (!needsOpaqueTarget && skipsFilterTargets))
        return m_FirstTemporary;
    return m_SecondTemporary;
}

void ImageFilters::ReleaseUnlessCameraTemporary(RenderTexture* texture)
{
    if (texture != nullptr && texture != m_FirstTemporary && texture != m_SecondTemporary)
        GetTemporaryRenderTexturePool().Release(texture);
}

void ImageFilters::ReleaseTemporaries()
{
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    pool.Release(m_FirstTemporary);
    // A texture held by both fields goes back to the pool once.
    if (m_SecondTemporary != m_FirstTemporary)
        pool.Release(m_SecondTemporary);
    m_FirstTemporary = nullptr;
    m_SecondTemporary = nullptr;
}

void ImageFilters::RunChain(const dynamic_array<ImageFilter>& filters, RenderTexture* source, RenderTexture* destination,
                            bool needsOpaqueTarget, bool hdr, ChainState& chain)
{
    using namespace imagefilters;
    GfxDevice& device = *CurrentGfxDevice();
    TemporaryRenderTexturePool& pool = GetTemporaryRenderTexturePool();
    bool hdrNow = hdr;
    RenderTexture* src = source;
    // Source and spare swap roles after each step. With three filters from S to D, the first draws
    // S into a new A, the second A into S, the third S into D; S is then lastSource and A
    // unusedSpare. The source's contents can therefore be overwritten.
    for (size_t i = 0; i < filters.size(); ++i)
    {
        const ImageFilter& filter = filters[i];
        const bool last = i + 1 == filters.size();
        RenderTexture* target = destination;
        if (last)
            chain.unusedSpare = chain.spare;
        else
        {
            // A spare acquired while the chain was HDR has the wrong format from here on, so it is
            // exchanged for an LDR one. A camera field that named the old texture takes the
            // replacement, or ReleaseTemporaries would return the old one a second time.
            if (filter.transformsToLDR && hdrNow)
            {
                hdrNow = false;
                if (RenderTexture* old = chain.spare)
                {
                    pool.Release(old);
                    chain.spare = AcquireTemporary(false, false, 1);
                    if (old == m_FirstTemporary)
                        m_FirstTemporary = chain.spare;
                    if (old == m_SecondTemporary)
                        m_SecondTemporary = chain.spare;
                }
            }
            if (chain.spare == nullptr)
                chain.spare = AcquireTemporary(false, hdrNow, 1);
            target = chain.spare;
        }
        s_RunState.insideImageFilter = true;
        RenderSurfaceBase* color = nullptr;
        RenderSurfaceBase* depth = nullptr;
        if (GetRenderTextureSurfaces(target, color, depth))
        {
            if (target == destination && needsOpaqueTarget && SupportsMultisampledIntermediates())
                MarkMultisampledSurfaces(color, depth);
            // Any other target loses its old colour before the callback runs, so a filter cannot
            // count on earlier contents there.
            const bool keepsColor = (color != nullptr && color->isBackBuffer != 0) ||
                                    (target == destination && destination != nullptr && destination->GetCreatedFromScript());
            if (!keepsColor && color != nullptr)
                device.DiscardContents(color);
            // Depth shared with the stage's source or the main depth surface must survive the
            // filter, because ReattachSceneDepth may bind the source's depth again after the
            // chain; other depth is discarded.
            RenderTexture* runSource = s_RunState.currentFilterSource;
            if (runSource != nullptr && depth != nullptr && (depth == runSource->GetDepthSurface() || depth == device.GetMainDepthSurface()))
                device.MarkRestoreExpected(depth);
            else if (depth != nullptr)
                device.DiscardContents(depth);
            filter.callback(filter.component, src, target);
        }
        s_RunState.insideImageFilter = false;
        // After the switch to LDR the source is given back instead of becoming the spare, and the
        // next step acquires a fresh one. The camera fields are cleared so that it is not released
        // again. A converting filter that is last while the chain is still HDR skips this, since
        // hdrNow was not lowered.
        if (filter.transformsToLDR && hdr && src != nullptr && !hdrNow)
        {
            pool.Release(src);
            if (src == m_FirstTemporary)
                m_FirstTemporary = nullptr;
            if (src == m_SecondTemporary)
                m_SecondTemporary = nullptr;
            chain.spare = nullptr;
            src = nullptr;
        }
        else if (src != nullptr)
        {
            // A reused texture gets the same flip setting AcquireTemporary gives a new one.
            src->SetTexelSizeFlip(true);
            chain.spare = src;
        }
        if (last)
            chain.lastSource = src;
        src = target;
    }
}

void ImageFilters::ReattachSceneDepth(RenderTexture* source, RenderTexture* destination)
{
    GfxDevice& device = *CurrentGfxDevice();
    RenderSurfaceBase* sceneDepth = source != nullptr ? source->GetDepthSurface() : nullptr;
    if (sceneDepth == nullptr || destination == nullptr)
        return;
    // The scene depth is bound only in place of a depth surface of the same size and sample count.
    // A 1920x1080 scene depth is left out when the bound one is 960x540, and with nothing bound
    // the width counts as 0.
    const RenderSurfaceBase* bound = device.GetBoundDepthSurface();
    const int32_t samples = bound != nullptr ? bound->sampleCount : 1;
    const int32_t width = bound != nullptr ? bound->width : 0;
    const int32_t height = bound != nullptr ? bound->height : 0;
    if (bound == sceneDepth || samples != sceneDepth->sampleCount || width != sceneDepth->width || height != sceneDepth->height)
        return;
    RenderSurfaceBase* color = device.GetBoundColorSurface(0);
    if (color != nullptr && color->sampleCount >= 2 && SupportsMultisampledIntermediates() && SupportsMultisampledDepthResolve())
        MarkMultisampledSurfaces(color, sceneDepth);
    RenderTexture::SetActiveMRT(1, &color, sceneDepth, &destination, 0, -1, 0, 0);
}

void ImageFilters::DoRender(ShaderPassContext& context, RenderTexture* destination, bool needsOpaqueTarget, bool opaqueStage,
                            bool skipsFilterTargets, bool hdr)
{
    using namespace imagefilters;
    if (!RenderTexturesUsable())
        return;
    RenderTexture* source = m_FirstTemporary;
    RenderTexture* stageDestination = destination;
    if (opaqueStage)
    {
        // The result stays in a temporary while the final stage still has to read it; otherwise
        // the opaque stage writes straight to the destination.
        if (needsOpaqueTarget || (!m_FinalStageFilters.empty() && !skipsFilterTargets))
            stageDestination = m_SecondTemporary;
    }
    else
        source = GetFinalStageSource(needsOpaqueTarget, skipsFilterTargets);
    const RunStateScope scope(source, stageDestination);
    // A filter added after Prepare finds no temporaries: nothing runs and the target stays as drawn.
    if (source != nullptr)
    {
        // Callbacks may add or remove filters without disturbing the run.
        const dynamic_array<ImageFilter> filters(opaqueStage ? m_OpaqueStageFilters : m_FinalStageFilters, kMemTempAlloc);
        ChainState chain;
        RunChain(filters, source, stageDestination, needsOpaqueTarget, hdr, chain);
        // With no final filters the chain draws nothing, so the image would stay in the source;
        // this copy brings it to the destination.
        if (!opaqueStage && needsOpaqueTarget && filters.empty())
        {
            if (SupportsMultisampledIntermediates())
                Camera::FlagTargetSurfacesForMSAA(stageDestination);
            if (stageDestination == nullptr)
                if (RenderSurfaceBase* mainDepth = CurrentGfxDevice()->GetMainDepthSurface())
                    mainDepth->loadAction = GfxLoadAction(1);
            Blit(context, source, stageDestination);
        }
        // Needs the source's depth surface, so it has to run before ReleaseTemporaries returns
        // that texture to the pool.
        ReattachSceneDepth(source, stageDestination);
        // Returns what the chain acquired for itself. The stage's destination is left out, and the
        // camera's temporaries wait for ReleaseTemporaries.
        ReleaseUnlessCameraTemporary(chain.lastSource != stageDestination ? chain.lastSource : nullptr);
        ReleaseUnlessCameraTemporary(chain.unusedSpare != stageDestination ? chain.unusedSpare : nullptr);
    }
    // After the opaque stage the temporaries stay, because the final stage takes its source from
    // them.
    if (!opaqueStage)
        ReleaseTemporaries();
}
