/*
 * Turns SPIR-V words into a Vulkan shader module and, once that succeeded, measures the uniform
 * blocks from the same words, so a returned function has both.
 */
#include "Platform/Metal/MetalFunction.h"

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalUniformBlockSizes.h"
#include "Runtime/Utilities/Logging.h"

std::shared_ptr<MetalFunction> MetalFunction::Create(const std::shared_ptr<MetalDevice>& device, const std::string& name, MetalShaderStage stage,
    const std::vector<uint32_t>& spirv)
{
    std::shared_ptr<MetalFunction> function(new MetalFunction(device, name, stage));
    VkShaderModuleCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_SHADER_MODULE_CREATE_INFO;
    // Vulkan counts bytes here, not words: 100 words give 400.
    info.codeSize = spirv.size() * sizeof(uint32_t);
    info.pCode = spirv.data();
    // Vulkan requires a code size above zero, so empty input is turned down before the call.
    if (spirv.empty() || vkCreateShaderModule(device->GetVkDevice(), &info, nullptr, &function->m_Module) != VK_SUCCESS)
    {
        function->m_Module = VK_NULL_HANDLE;
        ErrorStringMsg("Metal layer: Vulkan refused the shader module of function %s", name.c_str());
        return nullptr;
    }
    MeasureMetalUniformBlocks(spirv, function->m_UniformBlockSizes);
    return function;
}

MetalFunction::~MetalFunction()
{
    // Null when Create failed. The shared device pointer keeps the device alive until the module
    // is gone.
    if (m_Module != VK_NULL_HANDLE)
        vkDestroyShaderModule(m_Device->GetVkDevice(), m_Module, nullptr);
}
