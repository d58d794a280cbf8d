/*
 * Fills parameter buffer bytes from a sheet one request at a time, and passes sheet reads on to
 * the installed hook.
 */
#include "Runtime/GfxDevice/ShaderPropertyReader.h"

#include <algorithm>
#include <cstring>

#include "Runtime/GfxDevice/ShaderPropertyNameInterning.h"

namespace shaderpropertyreader
{
ShaderPropertySheetReaderHook s_Hook = nullptr;
}

void SetShaderPropertySheetReaderHook(ShaderPropertySheetReaderHook hook)
{
    shaderpropertyreader::s_Hook = hook;
}

bool ReadShaderPropertySheet(const ShaderPropertySheet& sheet, ShaderPropertySheetReadFunction use, void* user)
{
    return shaderpropertyreader::s_Hook != nullptr && shaderpropertyreader::s_Hook(sheet, use, user);
}

uint64_t ShaderPropertyReader::CopyValues(const ShaderValueRequest* requests, size_t count, uint8_t* out, uint64_t) const
{
    static constexpr size_t kElementBytes[3] = {4, 16, 64};
    uint64_t held = 0;
    for (size_t i = 0; i < count; ++i)
    {
        const ShaderValueRequest& request = requests[i];
        const float* values = nullptr;
        int32_t elements = 0;
        int32_t position = -1;
        // A skipped request leaves its bytes in out untouched and its bit clear.
        if (request.nameId == -1 || IsBuiltinShaderPropertyId(request.nameId) ||
            !FindValue(request.nameId, ShaderValueKind(request.kind), &values, &elements, &position))
            continue;
        // A request for 4 vectors from a sheet holding 2 copies 32 bytes, leaves the other 32 as
        // they were and still counts as held.
        const int32_t copied = std::min(request.count, elements);
        uint8_t* to = out + request.offset;
        if (copied == 1)
            CopyShaderValueElement(to, values, request.kind);
        else if (copied > 1)
            std::memcpy(to, values, kElementBytes[request.kind] * size_t(copied));
        // The 64-bit one is needed for requests 32 and up; count must not exceed
        // kShaderValueRequestBatch, or the shift is undefined.
        held |= uint64_t(1) << i;
    }
    return held;
}
