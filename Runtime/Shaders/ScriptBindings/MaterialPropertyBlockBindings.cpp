// A managed property block holds its ShaderPropertySheet's address in its first field; the sheet
// is reference counted and goes with its last reference.
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Scripting/ScriptingFacade.h"
#include "Runtime/Shaders/ScriptBindings/ShaderScriptBindings.h"
#include "Runtime/Shaders/ShaderPropertySheet.h"

namespace MaterialPropertyBlockBindings
{
ShaderPropertySheet& Sheet(ScriptingObjectPtr self)
{
    return *GetNativeHandleOrThrow<ShaderPropertySheet>(self);
}

void InitBlock(ScriptingObjectPtr self)
{
    if (self == nullptr)
        RaiseNullException("GetRef");
    SetCachedPtrInScriptingObject(self, VORNA_NEW(ShaderPropertySheet, kMemShader)(kMemShader));
}

// The field is cleared with the reference, so a second release frees nothing twice.
void DestroyBlock(ScriptingObjectPtr self)
{
    ShaderPropertySheet* sheet = self != nullptr ? static_cast<ShaderPropertySheet*>(GetCachedPtrFromScriptingObject(self)) : nullptr;
    if (sheet == nullptr)
        return;
    SetCachedPtrInScriptingObject(self, nullptr);
    sheet->Release(kMemShader);
}

void SetFloat(ScriptingObjectPtr self, int32_t id, float value)
{
    Sheet(self).SetFloat(id, value);
}

void INTERNAL_CALL_SetVector(ScriptingObjectPtr self, int32_t id, const Vector4f* value)
{
    Sheet(self).SetVector(id, *value);
}

void Clear(ScriptingObjectPtr self)
{
    Sheet(self).Clear(true);
}
}

void RegisterMaterialPropertyBlockBindings()
{
#define PROPERTY_BLOCK_BINDING(name)                                 \
    RegisterInternalCall("VornaEngine.MaterialPropertyBlock::" #name, \
                         reinterpret_cast<const void*>(&MaterialPropertyBlockBindings::name))
    PROPERTY_BLOCK_BINDING(InitBlock);
    PROPERTY_BLOCK_BINDING(DestroyBlock);
    PROPERTY_BLOCK_BINDING(SetFloat);
    PROPERTY_BLOCK_BINDING(INTERNAL_CALL_SetVector);
    PROPERTY_BLOCK_BINDING(Clear);
#undef PROPERTY_BLOCK_BINDING
}
