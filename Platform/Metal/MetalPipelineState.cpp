#include "Platform/Metal/MetalPipelineState.h"

#include <vector>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalFunction.h"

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
    if (descriptor.fragmentFunction && descriptor.fragmentFunction->GetStage() != MetalShaderStage::Fragment)
    {
        error = "function " + descriptor.fragmentFunction->GetName() + " is not a fragment function";
        return nullptr;
    }
    std::shared_ptr<MetalPipelineState> state(new MetalPipelineState(device));
    state->m_TopologyClass = descriptor.inputPrimitiveTopology;
    state->m_Label = descriptor.label;

    std::vector<VkVertexInputAttributeDescription> attributes;
    for (uint32_t location = 0; location < kMetalVertexAttributeCount; ++location)
    {
        const MetalVertexAttribute& attribute = descriptor.vertexDescriptor.attributes[location];
        if (attribute.format == MetalVertexFormat::Invalid)
            continue;
        if (attribute.bufferIndex >= kMetalVertexBufferCount || descriptor.vertexDescriptor.layouts[attribute.bufferIndex].stride == 0)
        {
            error = "vertex attribute " + std::to_string(location) + " reads buffer " + std::to_string(attribute.bufferIndex) +
                ", which has no layout";
            return nullptr;
        }
        attributes.push_back({location, attribute.bufferIndex, MetalVertexFormatToVulkan(attribute.format), attribute.offset});
    }
    std::vector<VkVertexInputBindingDescription> bindings;
    for (uint32_t index = 0; index < kMetalVertexBufferCount; ++index)
        if (uint32_t stride = descriptor.vertexDescriptor.layouts[index].stride)
            bindings.push_back({index, stride, VK_VERTEX_INPUT_RATE_VERTEX});

    VkPipelineShaderStageCreateInfo stages[2] = {};
    uint32_t stageCount = 0;
    for (const std::shared_ptr<MetalFunction>& function : {descriptor.vertexFunction, descriptor.fragmentFunction})
    {
        if (!function)
            continue;
        VkPipelineShaderStageCreateInfo& stage = stages[stageCount++];
        stage.sType = VK_STRUCTURE_TYPE_PIPELINE_SHADER_STAGE_CREATE_INFO;
        stage.stage = function->GetStage() == MetalShaderStage::Vertex ? VK_SHADER_STAGE_VERTEX_BIT : VK_SHADER_STAGE_FRAGMENT_BIT;
        stage.module = function->GetVkShaderModule();
        stage.pName = "main";
    }

    VkPipelineColorBlendAttachmentState blends[kMetalColorAttachmentCount] = {};
    uint32_t colorCount = 0;
    for (uint32_t i = 0; i < kMetalColorAttachmentCount; ++i)
    {
        state->m_ColorFormats[i] = MetalPixelFormatToVulkan(descriptor.colorAttachmentFormats[i]);
        blends[i].colorWriteMask = VK_COLOR_COMPONENT_R_BIT | VK_COLOR_COMPONENT_G_BIT | VK_COLOR_COMPONENT_B_BIT | VK_COLOR_COMPONENT_A_BIT;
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
    viewport.viewportCount = 1;
    viewport.scissorCount = 1;
    VkPipelineRasterizationStateCreateInfo raster = {};
    raster.sType = VK_STRUCTURE_TYPE_PIPELINE_RASTERIZATION_STATE_CREATE_INFO;
    raster.polygonMode = VK_POLYGON_MODE_FILL;
    raster.lineWidth = 1.0f;
    VkPipelineMultisampleStateCreateInfo multisample = {};
    multisample.sType = VK_STRUCTURE_TYPE_PIPELINE_MULTISAMPLE_STATE_CREATE_INFO;
    multisample.rasterizationSamples = VK_SAMPLE_COUNT_1_BIT;
    VkPipelineColorBlendStateCreateInfo blend = {};
    blend.sType = VK_STRUCTURE_TYPE_PIPELINE_COLOR_BLEND_STATE_CREATE_INFO;
    blend.attachmentCount = colorCount;
    blend.pAttachments = blends;
    VkDynamicState dynamics[] = {VK_DYNAMIC_STATE_VIEWPORT, VK_DYNAMIC_STATE_SCISSOR, VK_DYNAMIC_STATE_CULL_MODE, VK_DYNAMIC_STATE_FRONT_FACE,
        VK_DYNAMIC_STATE_PRIMITIVE_TOPOLOGY};
    VkPipelineDynamicStateCreateInfo dynamic = {};
    dynamic.sType = VK_STRUCTURE_TYPE_PIPELINE_DYNAMIC_STATE_CREATE_INFO;
    dynamic.dynamicStateCount = uint32_t(sizeof(dynamics) / sizeof(dynamics[0]));
    dynamic.pDynamicStates = dynamics;
    VkPipelineRenderingCreateInfo rendering = {};
    rendering.sType = VK_STRUCTURE_TYPE_PIPELINE_RENDERING_CREATE_INFO;
    rendering.colorAttachmentCount = colorCount;
    rendering.pColorAttachmentFormats = state->m_ColorFormats;

    VkGraphicsPipelineCreateInfo info = {};

    info.sType = VK_STRUCTURE_TYPE_GRAPHICS_PIPELINE_CREATE_INFO;
    info.pNext = &rendering;
    info.stageCount = stageCount;
    info.pStages = stages;
    info.pVertexInputState = &vertexInput;
    info.pInputAssemblyState = &inputAssembly;
    info.pViewportState = &viewport;
    info.pRasterizationState = &raster;
    info.pMultisampleState = &multisample;
    info.pColorBlendState = &blend;
    info.pDynamicState = &dynamic;
    info.layout = device->GetPipelineLayout();
    VkResult result = vkCreateGraphicsPipelines(device->GetVkDevice(), VK_NULL_HANDLE, 1, &info, nullptr, &state->m_Pipeline);
    if (result != VK_SUCCESS)
    {
        state->m_Pipeline = VK_NULL_HANDLE;
        error = "Vulkan refused render pipeline " + descriptor.label + " (error " + std::to_string(int(result)) + ")";
        return nullptr;
    }
    return state;
}

MetalPipelineState::~MetalPipelineState()
{
    if (m_Pipeline != VK_NULL_HANDLE)
        vkDestroyPipeline(m_Device->GetVkDevice(), m_Pipeline, nullptr);
}
