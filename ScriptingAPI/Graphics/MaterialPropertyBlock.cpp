#include "ScriptingAPI/Graphics/MaterialPropertyBlock.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/InternalCalls.h"
#include "ScriptingAPI/Core/Object.h"

namespace VornaEngine
{
void MaterialPropertyBlock::Construct()
{
    InitBlock();
}

void MaterialPropertyBlock::Finalize()
{
    Managed::FinalizeAfter(*this, [&] { DestroyBlock(); });
}

void MaterialPropertyBlock::InitBlock()
{
    static Managed::InternalCall<void(MaterialPropertyBlock*)> s_Call("VornaEngine.MaterialPropertyBlock::InitBlock()");
    s_Call(this);
}

void MaterialPropertyBlock::DestroyBlock()
{
    static Managed::InternalCall<void(MaterialPropertyBlock*)> s_Call("VornaEngine.MaterialPropertyBlock::DestroyBlock()");
    s_Call(this);
}

void MaterialPropertyBlock::SetFloat(int32_t id, float value)
{
    static Managed::InternalCall<void(MaterialPropertyBlock*, int32_t, float)> s_Call(
        "VornaEngine.MaterialPropertyBlock::SetFloat(System.Int32,System.Single)");
    s_Call(this, id, value);
}

void MaterialPropertyBlock::SetVector(int32_t id, const Vector4& value)
{
    INTERNAL_CALL_SetVector(this, id, value);
}

void MaterialPropertyBlock::INTERNAL_CALL_SetVector(MaterialPropertyBlock* block, int32_t id, const Vector4& value)
{
    static Managed::InternalCall<void(MaterialPropertyBlock*, int32_t, const Vector4*)> s_Call(
        "VornaEngine.MaterialPropertyBlock::INTERNAL_CALL_SetVector(VornaEngine.MaterialPropertyBlock,System.Int32,VornaEngine.Vector4&)");
    s_Call(block, id, &value);
}

void MaterialPropertyBlock::Clear()
{
    static Managed::InternalCall<void(MaterialPropertyBlock*)> s_Call("VornaEngine.MaterialPropertyBlock::Clear()");
    s_Call(this);
}
}

VORNA_CLASS_BEGIN(VornaEngine::MaterialPropertyBlock, "VornaEngine", "MaterialPropertyBlock", VornaEngine::GetEngineAssembly,
                  Managed::kClassPublic | Managed::kClassSealed)
    VORNA_NAMED_FIELD("m_Ptr", m_Sheet);
    VORNA_CONSTRUCTOR(Construct);
    VORNA_FINALIZER();
    VORNA_METHOD(InitBlock);
    VORNA_METHOD(DestroyBlock);
    VORNA_METHOD(SetFloat);
    VORNA_METHOD(SetVector);
    VORNA_METHOD(INTERNAL_CALL_SetVector);
    VORNA_METHOD(Clear);
VORNA_CLASS_END
