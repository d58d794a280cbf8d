/*
 * Checks a pipeline descriptor, translates it into Vulkan's create structures and builds one
 * graphics pipeline for dynamic rendering. Create fills a new MetalPipelineState as it goes,
 * keeping the formats, binding mask and uniform block sizes that can be read back later; a failure
 * sets the error text and drops the half-built object. The Vulkan structures are locals that point
 * at each other and into the state, so they have to live until vkCreateGraphicsPipelines returns.
 * The state shares ownership of the device, which its destructor needs.
 */
#include "Platform/Metal/MetalPipelineState.h"

#include <algorithm>
#include <vector>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"

// The topology itself is dynamic, but the pipeline still needs one of the right class: with a
// triangle list here, the encoder may choose a triangle strip. Values outside the enumeration also
// end up as triangles.
static VkPrimitiveTopology StaticTopology(MetalPrimitiveTopologyClass topologyClass)
{
    switch (topologyClass)
    {
        case MetalPrimitiveTopologyClass::Point: return VK_PRIMITIVE_TOPOLOGY_POINT_LIST;
        case MetalPrimitiveTopologyClass::Line: return VK_PRIMITIVE_TOPOLOGY_LINE_LIST;
        case MetalPrimitiveTopologyClass::Triangle: break;
    }
    return VK_PRIMITIVE_TOPOLOGY_TRIANGLE_LIST;
}

std::shared_ptr<MetalPipelineState> MetalPipelineState::Create(const std::shared_ptr<MetalDevice>& device,
    const MetalRenderPipelineDescriptor& descriptor, std::string& error)
{
    if (!descriptor.vertexFunction || descriptor.vertexFunction->GetStage() != MetalShaderStage::Vertex)
    {
        error = "a render pipeline needs a vertex function";
        return nullptr;
    }
    // The fragment function may be null, as for a pass that writes only depth.
    if (descriptor.fragmentFunction && descriptor.fragmentFunction->GetStage() != MetalShaderStage::Fragment)
    {
        error = "function " + descriptor.fragmentFunction->GetName() + " is not a fragment function";
        return nullptr;
    }
    // Invalid means that the pipeline has no such attachment.
    bool depthFormatOk = descriptor.depthAttachmentPixelFormat == MetalPixelFormat::Invalid ||
        descriptor.depthAttachmentPixelFormat == MetalPixelFormat::Depth32Float;
    bool stencilFormatOk = descriptor.stencilAttachmentPixelFormat == MetalPixelFormat::Invalid ||
        descriptor.stencilAttachmentPixelFormat == MetalPixelFormat::Stencil8;
    if (!depthFormatOk || !stencilFormatOk)
    {
        error = "a render pipeline's depth attachment must be Depth32Float and its stencil attachment Stencil8";
        return nullptr;
    }
    // Checked here because the count is later cast straight to a Vulkan flag.
    if (!device->SupportsTextureSampleCount(descriptor.sampleCount))
    {
        error = "the device does not render with " + std::to_string(descriptor.sampleCount) + " samples";
        return nullptr;
    }
    // From here on an early return destroys the state; its pipeline handle is still null then, so
    // the destructor has nothing to destroy.
    std::shared_ptr<MetalPipelineState> state(new MetalPipelineState(device));
    // Depth32Float and Stencil8 both map to the combined D32_SFLOAT_S8_UINT, which meets Vulkan's
    // rule that the two formats be equal when both are given. An absent one becomes
    // VK_FORMAT_UNDEFINED.
    state->m_DepthFormat = MetalPixelFormatToVulkan(descriptor.depthAttachmentPixelFormat);
    state->m_StencilFormat = MetalPixelFormatToVulkan(descriptor.stencilAttachmentPixelFormat);
    state->m_SampleCount = descriptor.sampleCount;
    state->m_TopologyClass = descriptor.inputPrimitiveTopology;
    state->m_Label = descriptor.label;

    std::vector<VkVertexInputAttributeDescription> attributes;
    // The array index is the shader's input location; unused locations are skipped and may leave
    // gaps.
    for (uint32_t location = 0; location < kMetalVertexAttributeCount; ++location)
    {
        const MetalVertexAttribute& attribute = descriptor.vertexDescriptor.attributes[location];
        if (attribute.format == MetalVertexFormat::Invalid)
            continue;
        // The range check comes first, as it guards the layouts index after it. A stride of 0 is
        // accepted only with Constant stepping, the same rule the binding loop follows, so each
        // attribute kept here has a binding there.
        if (attribute.bufferIndex >= kMetalVertexBufferCount || (descriptor.vertexDescriptor.layouts[attribute.bufferIndex].stride == 0 &&
            descriptor.vertexDescriptor.layouts[attribute.bufferIndex].stepFunction != MetalVertexStepFunction::Constant))
        {
            error = "vertex attribute " + std::to_string(location) + " reads buffer " + std::to_string(attribute.bufferIndex) +
                ", which has no layout";
            return nullptr;
        }
        attributes.push_back({location, attribute.bufferIndex, MetalVertexFormatToVulkan(attribute.format), attribute.offset});
    }
    std::vector<VkVertexInputBindingDescription> bindings;
    for (uint32_t index = 0; index < kMetalVertexBufferCount; ++index)
    {
        const MetalVertexBufferLayout& layout = descriptor.vertexDescriptor.layouts[index];
        // A stride of 0 makes every vertex read the first element.
        if (layout.stepFunction == MetalVertexStepFunction::Constant)
            bindings.push_back({index, 0, VK_VERTEX_INPUT_RATE_VERTEX});
        else if (layout.stride != 0)
            bindings.push_back({index, layout.stride, VK_VERTEX_INPUT_RATE_VERTEX});
        else
            continue;
        // Layouts on buffers 0 and 2 give the mask 5. The highest index is 30, so the bits fit in
        // 32.
        state->m_VertexBindingMask |= 1u << index;
    }

    VkPipelineShaderStageCreateInfo stages[2] = {};
    uint32_t stageCount = 0;
    for (const std::shared_ptr<MetalFunction>& function : {descriptor.vertexFunction, descriptor.fragmentFunction})
    {
        if (!function)
            continue;
        // Both stages share the block numbering, so the larger need wins: 64 bytes in the vertex
        // function and 256 in the fragment function give 256.
        for (uint32_t block = 0; block < kMetalUniformBlockCount; ++block)
            state->m_UniformBlockSizes[block] = std::max(state->m_UniformBlockSizes[block], function->GetUniformBlockSize(block));
        VkPipelineShaderStageCreateInfo& stage = stages[stageCount++];
        stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
        stage.stage = function->GetStage() == MetalShaderStage::Vertex ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
        stage.module = function->GetVkShaderModule();
        // MetalLibrary compiles each section with the entry point main; the function's own name is
        // not in the module as an entry point.
        stage.pName = "main";
    }

    VkPipelineColorBlendAttachmentState blends[kMetalColorAttachmentCount] = {};
    uint32_t colorCount = 0;
    for (uint32_t i = 0; i < kMetalColorAttachmentCount; ++i)
    {
        const MetalRenderPipelineColorAttachment& colour = descriptor.colorAttachments[i];
        if (MetalPixelFormatIsDepthOrStencil(colour.pixelFormat))
        {
            error = "colour attachment " + std::to_string(i) + " has a depth format";
            return nullptr;
        }
        state->m_ColorFormats[i] = MetalPixelFormatToVulkan(colour.pixelFormat);
        VkPipelineColorBlendAttachmentState& blend = blends[i];
        blend.colorWriteMask = MetalColorWriteMaskToVulkan(colour.writeMask);
        blend.blendEnable = colour.blendingEnabled;
        blend.srcColorBlendFactor = MetalBlendFactorToVulkan(colour.sourceRGBBlendFactor);
        blend.dstColorBlendFactor = MetalBlendFactorToVulkan(colour.destinationRGBBlendFactor);
        blend.colorBlendOp = MetalBlendOperationToVulkan(colour.rgbBlendOperation);
        blend.srcAlphaBlendFactor = MetalBlendFactorToVulkan(colour.sourceAlphaBlendFactor);
        blend.dstAlphaBlendFactor = MetalBlendFactorToVulkan(colour.destinationAlphaBlendFactor);
        blend.alphaBlendOp = MetalBlendOperationToVulkan(colour.alphaBlendOperation);
        // Counts up to the last attachment in use, not how many are in use: with 0 and 2 set the
        // result is 3, and attachment 1 stays as an undefined format so that the indices still
        // match the shader's outputs. With none set it is 0.
        if (state->m_ColorFormats[i] != VK_FORMAT_UNDEFINED)
            colorCount = i + 1;
    }

    VkPipelineVertexInputStateCreateInfo vertexInput = {};

    vertexInput.sType = VK_STRUCTURE_TYPE_PIPELINE_VERTEX_INPUT_STATE_CREATE_INFO;
    vertexInput.vertexBindingDescriptionCount = uint32_t(bindings.size());
    vertexInput.pVertexBindingDescriptions = bindings.data();
    vertexInput.vertexAttributeDescriptionCount = uint32_t(attributes.size());
    vertexInput.pVertexAttributeDescriptions = attributes.data();
    VkPipelineInputAssemblyStateCreateInfo inputAssembly = {};
    inputAssembly.sType = VK_STRUCTURE_TYPE_PIPELINE_INPUT_ASSEMBLY_STATE_CREATE_INFO;
    inputAssembly.topology = StaticTopology(descriptor.inputPrimitiveTopology);
    VkPipelineViewportStateCreateInfo viewport = {};
    viewport.sType = VK_STRUCTURE_TYPE_PIPELINE_VIEWPORT_STATE_CREATE_INFO;
    // Only the counts are fixed; the rectangles are dynamic, so their pointers stay null.
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    VkPipelineRasterizationStateCreateInfo raster = {};
    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    // Vulkan requires a width of 1.0 unless the wide lines feature is enabled, and a zeroed field
    // would break that.
    raster.lineWidth = 1.0f;
    VkPipelineMultisampleStateCreateInfo multisample = {};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    // Vulkan's sample flags have the value of their count: 4 samples is VK_SAMPLE_COUNT_4_BIT,
    // which is 4.
    multisample.rasterizationSamples = VkSampleCountFlagBits(descriptor.sampleCount);
    multisample.alphaToCoverageEnable = descriptor.sampleCount > 1 && descriptor.alphaToCoverageEnabled;
    // Left zeroed because the depth and stencil tests come from dynamic state; the depth bounds
    // test, which is not in that list, stays off.
    VkPipelineDepthStencilStateCreateInfo depthStencil = {};
    depthStencil.sType = VK_STRUCTURE_TYPE_PIPELINE_DEPTH_STENCIL_STATE_CREATE_INFO;
    VkPipelineColorBlendStateCreateInfo blend = {};
    blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    // Has to equal the colour attachment count in the rendering info below.
    blend.attachmentCount = colorCount;
    blend.pAttachments = blends;
    // Values set in the structures above are ignored for these states, so the encoder must set
    // each one a draw depends on before drawing. A state removed from this list would fall back to
    // the mostly zeroed values above.
    VkDynamicState dynamics[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR, VK_DYNAMIC_STATE_CULL_MODE, VK_DYNAMIC_STATE_FRONT_FACE,
        VK_DYNAMIC_STATE_PRIMITIVE_TOPOLOGY, VK_DYNAMIC_STATE_DEPTH_TEST_ENABLE, VK_DYNAMIC_STATE_DEPTH_WRITE_ENABLE,
        VK_DYNAMIC_STATE_DEPTH_COMPARE_OP, VK_DYNAMIC_STATE_STENCIL_TEST_ENABLE, VK_DYNAMIC_STATE_STENCIL_OP,
        VK_DYNAMIC_STATE_STENCIL_COMPARE_MASK, VK_DYNAMIC_STATE_STENCIL_WRITE_MASK, VK_DYNAMIC_STATE_STENCIL_REFERENCE,
        VK_DYNAMIC_STATE_DEPTH_BIAS, VK_DYNAMIC_STATE_DEPTH_BIAS_ENABLE, VK_DYNAMIC_STATE_POLYGON_MODE_EXT};
    VkPipelineDynamicStateCreateInfo dynamic = {};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    dynamic.dynamicStateCount = uint32_t(sizeof(dynamics) / sizeof(dynamics[0]));
    dynamic.pDynamicStates = dynamics;
    VkPipelineRenderingCreateInfo rendering = {};
    rendering.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO;
    rendering.colorAttachmentCount = colorCount;
    // Points into the state object, which outlives the create call.
    rendering.pColorAttachmentFormats = state->m_ColorFormats;
    rendering.depthAttachmentFormat = state->m_DepthFormat;
    rendering.stencilAttachmentFormat = state->m_StencilFormat;

    VkGraphicsPipelineCreateInfo info = {};

    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    // Chaining the attachment formats here takes the place of a render pass, whose handle stays
    // null in the zeroed info.
    info.pNext = &rendering;
    info.stageCount = stageCount;
    info.pStages = stages;
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pDepthStencilState = &depthStencil;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    info.layout = device->GetPipelineLayout();
    VkResult result = vkCreateGraphicsPipelines(device->GetVkDevice(), VK_NULL_HANDLE, 1, &info, nullptr, &state->m_Pipeline);
    if (result != VK_SUCCESS)
    {
        // Keeps the destructor, which runs on this return, from destroying a handle that was never
        // made.
        state->m_Pipeline = VK_NULL_HANDLE;
        error = "Vulkan refused render pipeline " + descriptor.label + " (error " + std::to_string(int(result)) + ")";
        return nullptr;
    }
    return state;
}

// Vulkan requires that submitted work using the pipeline has completed before it is destroyed, so
// the last reference must not go earlier than that.
MetalPipelineState::~MetalPipelineState()
{
    if (m_Pipeline != VK_NULL_HANDLE)
        vkDestroyPipeline(m_Device->GetVkDevice(), m_Pipeline, nullptr);
}
