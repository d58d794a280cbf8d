/*
 * Looks up class records by name in a fixed table and counts the autorelease pools open on the
 * calling thread; the two halves share no state.
 */
#include "Platform/Metal/MetalRuntime.h"

#include <cstring>

static const MetalClass kMetalClasses[] = {
    {"MTLDepthStencilDescriptor"},
    {"MTLStencilDescriptor"},
    {"MTLRenderPipelineDescriptor"},
    {"MTLRenderPipelineColorAttachmentDescriptor"},
    {"MTLRenderPassDescriptor"},
    {"MTLRenderPassAttachmentDescriptor"},
    {"MTLRenderPassColorAttachmentDescriptor"},
    {"MTLRenderPassDepthAttachmentDescriptor"},
    {"MTLRenderPassStencilAttachmentDescriptor"},
    {"MTLSamplerDescriptor"},
    {"MTLVertexDescriptor"},
    {"MTLVertexAttributeDescriptor"},
    {"MTLVertexBufferLayoutDescriptor"},
    {"MTLTextureDescriptor"},
    {"MTLCompileOptions"},
};

// The result points into the static table, so it stays valid for the whole run, must not be freed,
// and is the same pointer for the same name.
const MetalClass* MetalClassNamed(const char* name)
{
    if (!name)
        return nullptr;
    for (const MetalClass& metalClass : kMetalClasses)
        if (std::strcmp(metalClass.name, name) == 0)
            return &metalClass;
    return nullptr;
}

// Kept per thread, so a pool must be destroyed on the thread that made it, or both threads' counts
// drift.
static thread_local int32_t s_PoolDepth = 0;

MetalAutoreleasePool::MetalAutoreleasePool()
{
    ++s_PoolDepth;
}

MetalAutoreleasePool::~MetalAutoreleasePool()
{
    --s_PoolDepth;
}

int32_t MetalAutoreleasePool::GetDepth()
{
    return s_PoolDepth;
}
