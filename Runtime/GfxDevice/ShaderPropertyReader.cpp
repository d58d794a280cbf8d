#include "Runtime/GfxDevice/ShaderPropertyReader.h"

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
