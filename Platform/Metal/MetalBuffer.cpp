/*
 * Makes GPU buffers the CPU writes through a plain pointer: creation makes the Vulkan buffer,
 * finds, binds and maps its memory, then fills it. A failed step logs and returns null, and
 * dropping the half-built object lets the destructor release whatever exists so far. The object
 * shares ownership of the device, so the device is still there when the handles are destroyed.
 */
#include "Platform/Metal/MetalBuffer.h"

#include <cstring>

#include "Platform/Metal/MetalDevice.h"
#include "Runtime/Utilities/Logging.h"

std::shared_ptr<MetalBuffer> MetalBuffer::Create(const std::shared_ptr<MetalDevice>& device, size_t length, const void* bytes)
{
    if (length == 0)
    {
        ErrorString("Metal layer: a buffer needs a length above 0");
        return nullptr;
    }
    std::shared_ptr<MetalBuffer> buffer(new MetalBuffer(device));
    VkDevice vk = device->GetVkDevice();
    VkBufferCreateInfo info = {};
    info.sType = VK_STRUCTURE_TYPE_BUFFER_CREATE_INFO;
    info.size = length;
    info.usage = VK_BUFFER_USAGE_VERTEX_BUFFER_BIT | VK_BUFFER_USAGE_INDEX_BUFFER_BIT | VK_BUFFER_USAGE_UNIFORM_BUFFER_BIT |
        VK_BUFFER_USAGE_TRANSFER_SRC_BIT | VK_BUFFER_USAGE_TRANSFER_DST_BIT;
    info.sharingMode = VK_SHARING_MODE_EXCLUSIVE;
    if (vkCreateBuffer(vk, &info, nullptr, &buffer->m_Buffer) != VK_SUCCESS)
    {
        // A failed call may leave the handle undefined; null makes the destructor skip it.
        buffer->m_Buffer = VK_NULL_HANDLE;
        ErrorStringMsg("Metal layer: creating a buffer of %zu bytes failed", length);
        return nullptr;
    }
    VkMemoryRequirements requirements;
    vkGetBufferMemoryRequirements(vk, buffer->m_Buffer, &requirements);
    VkMemoryAllocateInfo allocate = {};
    allocate.sType = VK_STRUCTURE_TYPE_MEMORY_ALLOCATE_INFO;
    // The driver may ask for more than length, for alignment or padding, so its figure sizes the
    // allocation.
    allocate.allocationSize = requirements.size;
    allocate.memoryTypeIndex = device->FindMemoryType(requirements.memoryTypeBits,
        VK_MEMORY_PROPERTY_HOST_VISIBLE_BIT | VK_MEMORY_PROPERTY_HOST_COHERENT_BIT);
    // UINT32_MAX means no memory type fits, and the test stops before allocating with it.
    if (allocate.memoryTypeIndex == UINT32_MAX || vkAllocateMemory(vk, &allocate, nullptr, &buffer->m_Memory) != VK_SUCCESS)
    {
        buffer->m_Memory = VK_NULL_HANDLE;
        ErrorStringMsg("Metal layer: no host-visible memory for a buffer of %zu bytes", length);
        return nullptr;
    }
    if (vkBindBufferMemory(vk, buffer->m_Buffer, buffer->m_Memory, 0) != VK_SUCCESS ||
        vkMapMemory(vk, buffer->m_Memory, 0, VK_WHOLE_SIZE, 0, &buffer->m_Contents) != VK_SUCCESS)
    {
        buffer->m_Contents = nullptr;
        ErrorStringMsg("Metal layer: mapping a buffer of %zu bytes failed", length);
        return nullptr;
    }
    buffer->m_Length = length;
    // A caller passing bytes must supply at least length of them; null gives a zeroed buffer.
    if (bytes)
        std::memcpy(buffer->m_Contents, bytes, length);
    else
        std::memset(buffer->m_Contents, 0, length);
    return buffer;
}

MetalBuffer::~MetalBuffer()
{
    VkDevice vk = m_Device->GetVkDevice();
    if (m_Buffer != VK_NULL_HANDLE)
        vkDestroyBuffer(vk, m_Buffer, nullptr);
    // Freeing mapped memory also unmaps it, so no separate unmap is needed.
    if (m_Memory != VK_NULL_HANDLE)
        vkFreeMemory(vk, m_Memory, nullptr);
}
