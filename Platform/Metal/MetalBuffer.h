// A buffer in host-visible coherent memory, mapped for its whole life: the GPU reads its contents
// when a command buffer executes, so writing over data still in flight changes what is drawn.
#pragma once

#include <cstddef>
#include <memory>
#include <string>

#include <vulkan/vulkan.h>

class MetalDevice;

class MetalBuffer
{
public:
    static std::shared_ptr<MetalBuffer> Create(const std::shared_ptr<MetalDevice>& device, size_t length, const void* bytes);
    ~MetalBuffer();
    MetalBuffer(const MetalBuffer&) = delete;
    MetalBuffer& operator=(const MetalBuffer&) = delete;

    void* GetContents() const { return m_Contents; }
    size_t GetLength() const { return m_Length; }
    VkBuffer GetVkBuffer() const { return m_Buffer; }
    // A name for debugging tools and tests.
    void SetLabel(const std::string& label) { m_Label = label; }
    const std::string& GetLabel() const { return m_Label; }

private:
    explicit MetalBuffer(const std::shared_ptr<MetalDevice>& device) : m_Device(device) {}

    std::shared_ptr<MetalDevice> m_Device;
    VkBuffer m_Buffer = VK_NULL_HANDLE;
    VkDeviceMemory m_Memory = VK_NULL_HANDLE;
    void* m_Contents = nullptr;
    size_t m_Length = 0;
    std::string m_Label;
};
