// A graphics device paired with the sheet of per-draw built-in values (level-of-detail fade,
// SH, lightmap scale-offset, probe values) that render loops set without materials. Each value
// is written into the device's built-in block at once and queued on the sheet; Apply merges the
// queue, applies the sheet to the device and empties it for the next draw. A batch renderer
// opens with this holder and draws what it holds before a value changes.
#pragma once

#include <cstdint>

#include "Runtime/GfxDevice/GfxDeviceTypes.h"
#include "Runtime/Math/Matrix4x4.h"
#include "Runtime/Math/Vector4.h"
#include "Runtime/Shaders/DynamicPropertySheet.h"

class GfxDevice;
struct BuiltinShaderParamValues;

class DynamicPropertyHolder
{
public:
    explicit DynamicPropertyHolder(GfxDevice& device);
    virtual ~DynamicPropertyHolder() = default;
    DynamicPropertyHolder(const DynamicPropertyHolder&) = delete;
    DynamicPropertyHolder& operator=(const DynamicPropertyHolder&) = delete;

    // Called before a per-draw value is set: a batch renderer draws the batch it holds, so the
    // new value reaches only the draws that follow.
    virtual void FlushPendingDraws() {}

    // Per-draw built-in values by built-in index: written into the device's built-in block and
    // queued on the sheet under the built-in's property id; a second value of the same built-in
    // before Apply replaces the first. Indices out of range are refused with an error.
    void AddBuiltinVector(int32_t index, const Vector4f& value);
    void AddBuiltinMatrix(int32_t index, const Matrix4x4f& value);
    void AddBuiltinTexture(int32_t index, TextureID texture, int32_t dimension);

    // Merges the queued values, applies the sheet to the device by copy and empties the sheet,
    // keeping its storage.
    void Apply();

    GfxDevice& GetDevice() const { return m_Device; }
    BuiltinShaderParamValues& GetDeviceBuiltins() const { return m_DeviceBuiltins; }
    DynamicPropertySheet& GetSheet() { return m_Sheet; }
    const DynamicPropertySheet& GetSheet() const { return m_Sheet; }

private:
    static constexpr size_t kReservedValues = 32;

    // The value bytes of the built-in's entry on the sheet, else of a new queued entry.
    uint8_t* ValueSlot(ShaderPropertyType type, int32_t id);

    BuiltinShaderParamValues& m_DeviceBuiltins;
    GfxDevice& m_Device;
    DynamicPropertySheet m_Sheet;
};
