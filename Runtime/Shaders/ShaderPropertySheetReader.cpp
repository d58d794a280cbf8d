#include "Runtime/Shaders/ShaderPropertySheetReader.h"

#include <cstring>

#include "Runtime/Shaders/ShaderPropertySheet.h"
#include "Runtime/Utilities/InitCleanup.h"

namespace
{
// The property's index, value bytes and position within its type's range, or -1.
inline int32_t Locate(const ShaderPropertySheet& sheet, ShaderPropertyType type, int32_t id, const uint8_t** bytes,
               int32_t* position)
{
    const int32_t index = sheet.FindIndex(type, id);
    if (index < 0)
        return -1;
    const uint32_t descriptor = sheet.GetDescriptors()[size_t(index)];
    *bytes = sheet.GetValueBytes(descriptor & kShaderPropOffsetMask);
    if (position != nullptr)
        *position = index - sheet.GetRangeStart(type);
    return index;
}
}

bool ShaderPropertySheetReader::FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count,
                                          int32_t* position) const
{
    const ShaderPropertyType type =
        kind == kShaderValueMatrix ? kShaderPropMatrix : (kind == kShaderValueVector ? kShaderPropVector : kShaderPropFloat);
    const uint8_t* bytes = nullptr;
    const int32_t index = Locate(m_Sheet, type, nameId, &bytes, position);
    if (index < 0)
        return false;
    const uint32_t arraySize = (m_Sheet.GetDescriptors()[size_t(index)] >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask;
    *values = reinterpret_cast<const float*>(bytes);
    *count = arraySize == 0 ? 1 : int32_t(arraySize);
    return true;
}

bool ShaderPropertySheetReader::FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension,
                                            int32_t* position) const
{
    const uint8_t* bytes = nullptr;
    if (Locate(m_Sheet, kShaderPropTexture, nameId, &bytes, position) < 0)
        return false;
    TextureProperty record;
    std::memcpy(&record, bytes, sizeof(record));
    *texture = record.textureID;
    *dimension = record.dimension;
    return true;
}

bool ShaderPropertySheetReader::FindBuffer(int32_t nameId, int32_t* handle, int32_t* position) const
{
    const uint8_t* bytes = nullptr;
    if (Locate(m_Sheet, kShaderPropBuffer, nameId, &bytes, position) < 0)
        return false;
    std::memcpy(handle, bytes, sizeof(int32_t));
    return true;
}

namespace shaderpropertysheetreader
{
bool ReadSheetForDevice(const ShaderPropertySheet& sheet, ShaderPropertySheetReadFunction use, void* user)
{
    if (sheet.GetPropertyCount() == 0)
        return false;
    use(ShaderPropertySheetReader(sheet), user);
    return true;
}

void InstallDeviceReader(void*)
{
    SetShaderPropertySheetReaderHook(&ReadSheetForDevice);
}

void RemoveDeviceReader(void*)
{
    SetShaderPropertySheetReaderHook(nullptr);
}

// The devices read sheets from engine start to clean-up.
const InitCleanupPairRegistrar s_DeviceReaderLifetime(&InstallDeviceReader, &RemoveDeviceReader, 0);
} // namespace shaderpropertysheetreader
