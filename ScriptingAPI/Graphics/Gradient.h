// VornaEngine.Gradient: a managed handle over one native colour gradient of the engine (the
// address in its first field, ptr), created by the constructor and freed by the finalizer.
#pragma once

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Graphics/Color.h"

namespace VornaEngine
{
class Gradient : public System::Object
{
    VORNA_CLASS(Gradient, System::Object)
public:
    void Construct();
    // Frees the native gradient; the managed finalizer's work.
    void Finalize() override;

    // The colour at t (clamped to [0, 1]) in 8-bit precision; "GetRef" once the native
    // gradient is gone.
    Color Evaluate(float t);
    static void INTERNAL_CALL_Evaluate(Gradient* self, float t, Color& result);
    void Init();
    void Cleanup();

    void* GetNativePtr() const noexcept { return m_Ptr; }

private:
    void* m_Ptr;
};
}
