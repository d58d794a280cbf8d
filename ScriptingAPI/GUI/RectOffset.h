// VornaEngine.RectOffset: insets left, right, top, bottom held in an engine record behind
// this handle object (its address in the first field, ptr), made by the constructor and freed
// by the finalizer. Every member but the construction and clean-up raises "GetRef" once the
// record is gone.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class RectOffset : public System::Object
{
    VORNA_CLASS(RectOffset, System::Object)
public:
    void Construct();
    void Finalize() override;

    int32_t GetLeft();
    void SetLeft(int32_t value);
    int32_t GetRight();
    void SetRight(int32_t value);
    int32_t GetTop();
    void SetTop(int32_t value);
    int32_t GetBottom();
    void SetBottom(int32_t value);
    // left + right and top + bottom.
    int32_t GetHorizontal();
    int32_t GetVertical();
    // The rectangle shrunk by the insets.
    Rect Remove(const Rect& rect);

    void Init();
    void Cleanup();
    void* GetNativePtr() const noexcept { return m_Ptr; }

private:
    void* m_Ptr;
};
}
