// The uniform blocks programs declare: a CPU copy per block, written by parameter updates and
// uploaded before a draw only when its bytes changed. Blocks are keyed by the pair (name id,
// size), so a block of any size keeps its own entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>


class DataBufferGLES;

class ConstantBufferManagerGLES
{
public:
    ~ConstantBufferManagerGLES();
    static constexpr uint32_t kNotFound = 0xFFFFFFFFu;

    // Declares a block; an existing one takes the data when given.
    void Add(int32_t nameID, uint32_t size, const void* data);
    // The block's position; a slot of 0 or more becomes its binding slot.
    uint32_t FindIndex(int32_t nameID, int32_t slot, uint32_t size);
    void ResetBindings();
    // Writes into the CPU copy; the block turns dirty only when bytes change.
    void SetData(uint32_t index, uint32_t offset, const void* source, uint32_t length);
    // Uploads the dirty blocks (taking a fresh buffer when the GPU still reads the old one)
    // and binds every block with a slot.
    void Apply();
    void MarkUsed();
    void Clear();

    size_t GetCount() const { return m_Entries.size(); }
    bool IsDirty(uint32_t index) const { return m_Entries[index].dirty; }
    int32_t GetSlot(uint32_t index) const { return m_Entries[index].slot; }
    DataBufferGLES* GetBuffer(uint32_t index) const { return m_Entries[index].buffer; }

private:
    struct Key
    {
        int32_t nameID;
        uint32_t size;
    };
    struct Entry
    {
        // The CPU copy (label GfxDevice).
        uint8_t* data;
        DataBufferGLES* buffer;
        int16_t slot;
        bool dirty;
    };
    std::vector<Key> m_Keys;
    std::vector<Entry> m_Entries;
};
