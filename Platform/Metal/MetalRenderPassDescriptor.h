// What a render pass draws into: colour attachments with their load and store actions.
#pragma once

#include <memory>

#include "Platform/Metal/MetalTypes.h"

class MetalTexture;

enum { kMetalColorAttachmentCount = 4 };

struct MetalRenderPassColorAttachment
{
    std::shared_ptr<MetalTexture> texture;
    uint32_t level = 0;
    MetalLoadAction loadAction = MetalLoadAction::DontCare;
    MetalStoreAction storeAction = MetalStoreAction::Store;
    MetalClearColor clearColor;
};

struct MetalRenderPassDescriptor
{
    MetalRenderPassColorAttachment colorAttachments[kMetalColorAttachmentCount];
};
