// Where a system's outputs go: the host describes each output texture by an updater that tells
// the kit the memory and row pitch of the system's rectangle inside the texture's pixels. The
// kit writes four bytes per texel there when it transfers finished output.
#pragma once

#include <cstdint>

namespace Enlighten
{
class IGpuTextureUpdater
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTextureUpdater() = default;
    virtual void* GetMemory() = 0;
    virtual int32_t GetRowPitch() = 0;
    // Bytes between depth slices (0: one slice).
    virtual int32_t GetSlicePitch() = 0;
    virtual bool IsCpuAccessible() = 0;
    virtual void OnBeginUpdate() = 0;
    virtual void OnEndUpdate() = 0;
    virtual void OnLock() = 0;
    virtual void OnUnlock() = 0;
    virtual bool IsKind(int32_t kind) = 0;
};

class IGpuTexture
{
public:
    virtual void Release() = 0;
    virtual ~IGpuTexture() = default;
    virtual IGpuTextureUpdater* GetUpdater() = 0;
};

// Output slots of a solution space: 0 irradiance (RGBM, range 5), 1 the dominant direction of the
// light (x, y, z as 0..1, its share of the light in alpha); 2 and 3 unused.
enum : int32_t
{
    kOutputSlotCount = 4,
    kOutputTextureKind = 3,
    kIrradianceFormatRGBM = 6,
};
} // namespace Enlighten
