// A camera's image filters: the post-processing callbacks its components attach, in an opaque
// stage (after opaque geometry) and a final stage (after everything). Each stage ping-pongs
// through pooled temporaries, in HDR until the first filter that turns LDR, and the last filter
// writes the stage's destination. The run state is process-wide and nests: a filter may render
// another camera.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/dynamic_array.h"

class RenderTexture;
struct ShaderPassContext;
namespace Vorna
{
class Component;
}

// Renders the filter of the component from the source into the destination.
using ImageFilterCallback = void (*)(Vorna::Component* component, RenderTexture* source, RenderTexture* destination);

struct ImageFilter
{
    // Not owned.
    Vorna::Component* component = nullptr;
    ImageFilterCallback callback = nullptr;
    // Takes HDR input and writes LDR output.
    bool transformsToLDR = false;
    bool opaqueStage = false;

    // The same filter: the same component and callback.
    bool operator==(const ImageFilter& other) const { return component == other.component && callback == other.callback; }
};

// Main thread only; each run saves it on entry and restores it on exit.
struct ImageFilterRunState
{
    // True only while a filter callback is prepared and runs.
    bool insideImageFilter = false;
    RenderTexture* currentFilterSource = nullptr;
    RenderTexture* currentFilterDestination = nullptr;
};
ImageFilterRunState& GetImageFilterRunState();

class ImageFilters
{
public:
    ImageFilters() = default;
    ImageFilters(const ImageFilters&) = delete;
    ImageFilters& operator=(const ImageFilters&) = delete;

    // Replaces an equal entry; entries stay ordered by their component's position on its game
    // object, a later one after earlier ones of the same position.
    void AddImageFilter(const ImageFilter& filter);
    // From both lists.
    void RemoveImageFilter(const ImageFilter& filter);
    // Acquires the camera's temporaries before it renders: the first with depth, the second
    // without (HDR only when no opaque-stage filter turns LDR). Nothing without filters or an
    // opaque-stage target; refused (logged once per process) without non-power-of-two render textures.
    void Prepare(bool needsOpaqueTarget, bool hdr, int32_t antiAliasing);
    // Runs one stage into the destination; the final stage releases the temporaries.
    void DoRender(ShaderPassContext& context, RenderTexture* destination, bool needsOpaqueTarget, bool opaqueStage,
                  bool skipsFilterTargets, bool hdr);
    RenderTexture* GetFirstTemporary() const { return m_FirstTemporary; }
    // What the final stage reads: the second temporary when the opaque stage wrote into it.
    RenderTexture* GetFinalStageSource(bool needsOpaqueTarget, bool skipsFilterTargets) const;
    const dynamic_array<ImageFilter>& GetOpaqueStageFilters() const { return m_OpaqueStageFilters; }
    const dynamic_array<ImageFilter>& GetFinalStageFilters() const { return m_FinalStageFilters; }
    // The camera's render ended without the final stage: the temporaries go back to the pool.
    void ReleaseTemporaries();

private:
    struct ChainState;
    void RunChain(const dynamic_array<ImageFilter>& filters, RenderTexture* source, RenderTexture* destination, bool needsOpaqueTarget,
                  bool hdr, ChainState& chain);
    void ReleaseUnlessCameraTemporary(RenderTexture* texture);
    void ReattachSceneDepth(RenderTexture* source, RenderTexture* destination);

    dynamic_array<ImageFilter> m_OpaqueStageFilters{kMemRenderer};
    dynamic_array<ImageFilter> m_FinalStageFilters{kMemRenderer};
    RenderTexture* m_FirstTemporary = nullptr;
    RenderTexture* m_SecondTemporary = nullptr;
};
