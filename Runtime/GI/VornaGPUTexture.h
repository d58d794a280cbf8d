// How the GI kit finds where a system's output goes: the system's rectangle inside an atlas
// texture's pixel memory, four bytes per texel, row pitch the atlas's.
#pragma once

#include <cstdint>

#include "Platform/GIKit/EnlightenTextures.h"

// Describes one writable rectangle to the kit. Rows are m_RowPitch bytes apart, which can exceed
// the rectangle's own width: with a pitch of 4,096, texel (3, 2) lies 2 * 4,096 + 3 * 4 = 8,204
// bytes past GetMemory().
class VornaGPUTextureUpdater : public Enlighten::IGpuTextureUpdater
{
public:
    // Through the kit's allocator.
    static VornaGPUTextureUpdater* Create(int32_t kind, int32_t rowPitch, void* memory, int32_t width, int32_t height, int32_t colorSpace,
                                          int32_t outputFormat, int32_t outputIndex);
    VornaGPUTextureUpdater(int32_t kind, int32_t rowPitch, void* memory, int32_t width, int32_t height, int32_t colorSpace,
                           int32_t outputFormat, int32_t outputIndex);
    void Release() override;
    ~VornaGPUTextureUpdater() override = default;
    void* GetMemory() override { return m_Memory; }
    int32_t GetRowPitch() override { return m_RowPitch; }
    int32_t GetSlicePitch() override { return 0; }
    bool IsCpuAccessible() override { return true; }
    // The memory is plain and directly addressable, so the update and lock hooks have nothing to
    // map, copy back or synchronise.
    void OnBeginUpdate() override {}
    void OnEndUpdate() override {}
    void OnLock() override {}
    void OnUnlock() override {}
    bool IsKind(int32_t kind) override { return m_Kind == kind; }

    int32_t GetWidth() const { return m_Width; }
    int32_t GetHeight() const { return m_Height; }
    int32_t GetColorSpace() const { return m_ColorSpace; }
    int32_t GetOutputFormat() const { return m_OutputFormat; }
    int32_t GetOutputIndex() const { return m_OutputIndex; }

private:
    int32_t m_Kind;
    int32_t m_RowPitch;
    int32_t m_Width;
    int32_t m_Height;
    // Borrowed: Release leaves it alone, so it must stay valid for as long as the kit may write
    // through this updater.
    void* m_Memory;
    int32_t m_ColorSpace;
    int32_t m_OutputFormat;
    int32_t m_OutputIndex;
};

// Gives the kit access to the updater, which lives exactly as long as the texture once it is
// handed over.
class VornaGPUTexture : public Enlighten::IGpuTexture
{
public:
    // Null without an updater; owns it.
    static VornaGPUTexture* Create(VornaGPUTextureUpdater* updater);
    explicit VornaGPUTexture(VornaGPUTextureUpdater* updater) : m_Updater(updater) {}
    void Release() override;
    ~VornaGPUTexture() override = default;
    Enlighten::IGpuTextureUpdater* GetUpdater() override { return m_Updater; }

private:
    // Released by Release(), not by the destructor, so the texture has to end through Release().
    VornaGPUTextureUpdater* m_Updater;
};
