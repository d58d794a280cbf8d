// A property sheet seen through the device's reader interface, so parameter sets fill their
// buffers from material and pass-context sheets.
#pragma once

#include "Runtime/GfxDevice/ShaderPropertyReader.h"

class ShaderPropertySheet;

class ShaderPropertySheetReader : public ShaderPropertyReader
{
public:
    explicit ShaderPropertySheetReader(const ShaderPropertySheet& sheet) : m_Sheet(sheet) {}

    bool FindValue(int32_t nameId, ShaderValueKind kind, const float** values, int32_t* count,
                   int32_t* position) const override;
    uint64_t CopyValues(const ShaderValueRequest* requests, size_t count, uint8_t* out, uint64_t runKey) const override;
    bool FindTexture(int32_t nameId, TextureID* texture, int32_t* dimension, int32_t* position) const override;
    bool FindBuffer(int32_t nameId, int32_t* handle, int32_t* position) const override;

private:
    const ShaderPropertySheet& m_Sheet;
};
