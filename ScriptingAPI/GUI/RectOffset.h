// VornaEngine.RectOffset: insets left, right, top, bottom held in an engine record behind
// this handle object (its address in the first field, ptr). An offset made by its constructors
// owns its record and frees it in the finalizer; one made for a style borrows the style's record,
// keeps the style alive and frees nothing. Every member but the construction and clean-up raises
// "GetRef" once the record is gone.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/InternalCalls.h"
#include "Platform/ManagedRuntime/ManagedObject.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "ScriptingAPI/Math/Rect.h"

namespace VornaEngine
{
class RectOffset : public System::Object
{
    VORNA_CLASS(RectOffset, System::Object)
public:
    // Borrows a record inside the source style's record.
    RectOffset(System::Object* sourceStyle, void* record);

    void Construct();
    void ConstructForStyle(System::Object* sourceStyle, void* record);
    void ConstructWithEdges(int32_t left, int32_t right, int32_t top, int32_t bottom);
    void Finalize() override;

    // The edges are inline: layout passes read two edges of every element's margin, and renewed
    // groups write all four of their own.
    int32_t GetLeft() { return s_GetLeft(this); }
    void SetLeft(int32_t value) { s_SetLeft(this, value); }
    int32_t GetRight() { return s_GetRight(this); }
    void SetRight(int32_t value) { s_SetRight(this, value); }
    int32_t GetTop() { return s_GetTop(this); }
    void SetTop(int32_t value) { s_SetTop(this, value); }
    int32_t GetBottom() { return s_GetBottom(this); }
    void SetBottom(int32_t value) { s_SetBottom(this, value); }
    // left + right and top + bottom.
    int32_t GetHorizontal();
    int32_t GetVertical();
    // The rectangle shrunk by the insets.
    Rect Remove(const Rect& rect);
    Managed::Ref<System::String> ToText();

    void Init();
    void Cleanup();
    void* GetNativePtr() const noexcept { return m_Ptr; }
    // Made for a style: the record is inside the style's.
    bool BorrowsStyleRecord() const noexcept { return bool(m_SourceStyle); }

private:
    using EdgeGetter = Managed::InternalCall<int32_t(RectOffset*)>;
    using EdgeSetter = Managed::InternalCall<void(RectOffset*, int32_t)>;
    static EdgeGetter s_GetLeft;
    static EdgeGetter s_GetRight;
    static EdgeGetter s_GetTop;
    static EdgeGetter s_GetBottom;
    static EdgeSetter s_SetLeft;
    static EdgeSetter s_SetRight;
    static EdgeSetter s_SetTop;
    static EdgeSetter s_SetBottom;

    void* m_Ptr;
    Managed::Ref<System::Object> m_SourceStyle;
};
}
