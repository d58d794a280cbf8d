// What a render pass draws into: colour, depth and stencil attachments with their load and store
// actions, and the textures multisampled attachments resolve into.
#pragma once

#include <cstdint>
#include <memory>

#include "Platform/Metal/MetalTypes.h"

class MetalTexture;

enum { kMetalColorAttachmentCount = 4 };

struct MetalRenderPassAttachment
{
    std::shared_ptr<MetalTexture> texture;
    uint32_t level = 0;
    // The cube face, array layer or 3D depth plane drawn into.
    uint32_t slice = 0;
    MetalLoadAction loadAction = MetalLoadAction::DontCare;
    MetalStoreAction storeAction = MetalStoreAction::Store;
    // Written at the end of the pass by a resolving store action.
    std::shared_ptr<MetalTexture> resolveTexture;
};

struct MetalRenderPassColorAttachment : MetalRenderPassAttachment
{
    MetalClearColor clearColor;
};

struct MetalRenderPassDepthAttachment : MetalRenderPassAttachment
{
    double clearDepth = 1.0;
};

// Never resolved.
struct MetalRenderPassStencilAttachment : MetalRenderPassAttachment
{
    uint32_t clearStencil = 0;
};

struct MetalRenderPassDescriptor
{
    MetalRenderPassColorAttachment colorAttachments[kMetalColorAttachmentCount];
    MetalRenderPassDepthAttachment depthAttachment;
    MetalRenderPassStencilAttachment stencilAttachment;
};
