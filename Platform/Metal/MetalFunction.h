// One compiled shader function of a library: its stage and its SPIR-V module (entry point "main").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <vulkan/vulkan.h>

#include "Platform/Metal/MetalDevice.h"
#include "Platform/Metal/MetalTypes.h"

class MetalDevice;

class MetalFunction
{
public:
    // Null (logged) when Vulkan refuses the module.
    static std::shared_ptr<MetalFunction> Create(const std::shared_ptr<MetalDevice>& device, const std::string& name, MetalShaderStage stage,
        const std::vector<uint32_t>& spirv);
    ~MetalFunction();
    MetalFunction(const MetalFunction&) = delete;
    MetalFunction& operator=(const MetalFunction&) = delete;

    const std::string& GetName() const { return m_Name; }
    MetalShaderStage GetStage() const { return m_Stage; }
    VkShaderModule GetVkShaderModule() const { return m_Module; }
    // How far into its buffer the function reads uniform block `block` (0 for a block it does not
    // declare, kMetalUnsizedUniformBlock when that cannot be told).
    uint32_t GetUniformBlockSize(uint32_t block) const { return m_UniformBlockSizes[block]; }

private:
    MetalFunction(const std::shared_ptr<MetalDevice>& device, const std::string& name, MetalShaderStage stage)
        : m_Device(device), m_Name(name), m_Stage(stage) {}

    std::shared_ptr<MetalDevice> m_Device;
    std::string m_Name;
    MetalShaderStage m_Stage;
    VkShaderModule m_Module = VK_NULL_HANDLE;
    uint32_t m_UniformBlockSizes[kMetalUniformBlockCount] = {};
};
