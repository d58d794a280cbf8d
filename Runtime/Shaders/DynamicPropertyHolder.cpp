#include "Runtime/Shaders/DynamicPropertyHolder.h"

#include <cstring>

#include "Runtime/GfxDevice/GfxDevice.h"
#include "Runtime/Utilities/Logging.h"

DynamicPropertyHolder::DynamicPropertyHolder(GfxDevice& device)
    : m_DeviceBuiltins(device.GetBuiltinParamValues()), m_Device(device), m_Sheet(kMemTempAlloc)
{
    // Room for a draw job's per-object values (the lighting trackers write some twenty-five),
    // so that the job's first values do not grow the storage one step at a time.
    m_Sheet.ReservePending(kReservedValues, kReservedValues * sizeof(Vector4f));
}

void DynamicPropertyHolder::AddBuiltinVector(int32_t index, const Vector4f& value)
{
    if (index < 0 || index >= kShaderVecCount)
    {
        ErrorString("A per-draw built-in vector index is out of range");
        return;
    }
    BuiltinVector4& slot = m_DeviceBuiltins.vectors[index];
    slot = BuiltinVector4{value.x, value.y, value.z, value.w};
    const int32_t id = int32_t(kShaderPropBuiltinVectorBit | uint32_t(index));
    if (uint8_t* bytes = ValueSlot(kShaderPropVector, id))
        std::memcpy(bytes, &slot, sizeof(slot));
}

void DynamicPropertyHolder::AddBuiltinMatrix(int32_t index, const Matrix4x4f& value)
{
    if (index < 0 || index >= kShaderMatCount)
    {
        ErrorString("A per-draw built-in matrix index is out of range");
        return;
    }
    m_DeviceBuiltins.matrices[index] = value;
    const int32_t id = int32_t(kShaderPropBuiltinMatrixBit | uint32_t(index));
    if (uint8_t* bytes = ValueSlot(kShaderPropMatrix, id))
        std::memcpy(bytes, &value, sizeof(Matrix4x4f));
}

void DynamicPropertyHolder::AddBuiltinTexture(int32_t index, TextureID texture, int32_t dimension)
{
    if (index < 0 || index >= kShaderTexEnvCount)
    {
        ErrorString("A per-draw built-in texture index is out of range");
        return;
    }
    TextureProperty& slot = m_DeviceBuiltins.textures[index];
    slot.textureID = texture;
    slot.dimension = dimension;
    m_Sheet.SetTextureId(int32_t(kShaderPropBuiltinTextureBits | uint32_t(index)), texture, dimension);
}

uint8_t* DynamicPropertyHolder::ValueSlot(ShaderPropertyType type, int32_t id)
{
    // A handful of entries per draw: the search is short, and it stays right when the sheet
    // was emptied without the holder.
    if (uint8_t* bytes = m_Sheet.FindValueBytes(type, id))
        return bytes;
    return m_Sheet.AddPendingProperty(type, id, 0, 0);
}

void DynamicPropertyHolder::Apply()
{
    m_Sheet.FlushPendingProperties();
    m_Device.ApplyPropertySheetCopy(m_Sheet);
    m_Sheet.Clear(true);
}
