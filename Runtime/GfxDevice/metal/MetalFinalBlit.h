// Copies a texture over a whole colour surface with one textured quad: how the shell puts an
// off-screen main target onto the drawable.
#pragma once

#include <memory>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"

class GfxDeviceMetal;
class MetalBuffer;
class MetalFunction;
class MetalPipelineState;
class MetalSamplerState;
class MetalTexture;

class MetalFinalBlit
{
public:
    // Compiles the blit on first use and makes its pipeline for the destination's pixel format
    // (kept while the format stays); false when the blit functions are missing.
    bool Prepare(GfxDeviceMetal& device, const RenderSurfaceBase* destination);
    // Ends the device's open pass and draws source over the prepared destination. Nothing is
    // drawn without a pipeline state or when the id has no texture.
    void Draw(GfxDeviceMetal& device, TextureID source);

private:
    bool Compile(GfxDeviceMetal& device);

    std::shared_ptr<MetalFunction> m_Vertex;
    std::shared_ptr<MetalFunction> m_Fragment;
    std::shared_ptr<MetalBuffer> m_Quad;
    std::shared_ptr<MetalBuffer> m_Indices;
    std::shared_ptr<MetalSamplerState> m_Sampler;
    std::shared_ptr<MetalPipelineState> m_Pipeline;
    std::shared_ptr<MetalTexture> m_Destination;
    bool m_Compiled = false;
};

// The source of the blit functions, vprog and fshader.
extern const char kMetalFinalBlitSource[];
