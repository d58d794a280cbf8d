// VornaEngine.MaterialPropertyBlock: a managed handle over one free-standing engine property
// sheet (its address in the first field), which drawing takes beside a material. The sheet is
// made by the constructor and released by the finalizer; a missing sheet raises "GetRef".
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Vector4.h"

namespace VornaEngine
{
class MaterialPropertyBlock : public System::Object
{
    VORNA_CLASS(MaterialPropertyBlock, System::Object)
public:
    void Construct();
    void Finalize() override;
    void InitBlock();
    void DestroyBlock();
    void SetFloat(int32_t id, float value);
    void SetVector(int32_t id, const Vector4& value);
    static void INTERNAL_CALL_SetVector(MaterialPropertyBlock* block, int32_t id, const Vector4& value);
    // Removes every value, keeping the sheet's memory.
    void Clear();

    void* GetNativeSheet() const noexcept { return m_Sheet; }

private:
    void* m_Sheet;
};
}
