#include "Runtime/Shaders/ShaderPropertySheetReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"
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

// Every draw takes its values here: the search and the copy stay inline, one fixed-size copy for a
// single element.
uint64_t ShaderPropertySheetReader::CopyValues(const ShaderValueRequest* requests, size_t count, uint8_t* out) const
{
    static_assert(int32_t(kShaderPropFloat) == kShaderValueFloat && int32_t(kShaderPropVector) == kShaderValueVector &&
                      int32_t(kShaderPropMatrix) == kShaderValueMatrix,
                  "a value kind is its property type");
    static constexpr size_t kElementBytes[3] = {4, 16, 64};
    const int32_t* ids = m_Sheet.GetIds().data();
    const uint32_t* descriptors = m_Sheet.GetDescriptors().data();
    const int32_t starts[4] = {m_Sheet.GetRangeStart(kShaderPropFloat), m_Sheet.GetRangeStart(kShaderPropVector),
                               m_Sheet.GetRangeStart(kShaderPropMatrix), m_Sheet.GetRangeStart(kShaderPropMatrix + 1)};
    uint64_t held = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const ShaderValueRequest& request = requests[i];
        if (request.nameId == -1 || IsBuiltinShaderPropertyId(request.nameId))
            continue;
        int32_t index = starts[request.kind];
        const int32_t end = starts[request.kind + 1];
        while (index < end && ids[index] != request.nameId)
            ++index;
        if (index == end)
            continue;
        const uint32_t descriptor = descriptors[index];
        const uint32_t arraySize = (descriptor >> kShaderPropArraySizeShift) & kShaderPropArraySizeMask;
        const uint8_t* values = m_Sheet.GetValueBytes(descriptor & kShaderPropOffsetMask);
        uint8_t* to = out + request.offset;
        // One element (a request takes at least one), or the run the sheet holds.
        if (request.count == 1 || arraySize <= 1)
            CopyShaderValueElement(to, values, request.kind);
        else
            std::memcpy(to, values, kElementBytes[request.kind] * std::min<size_t>(size_t(request.count), arraySize));
        held |= uint64_t(1) << i;
    }
    return held;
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
