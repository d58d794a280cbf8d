// VornaEngine.GUILayoutOption: one sizing option of an automatic-layout request, a kind and a
// boxed value (a float for the sizes 0-5, an int for the stretch weights 6 and 7 and the
// spacing 13).
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace VornaEngine
{
class GUILayoutOption : public System::Object
{
    VORNA_CLASS(GUILayoutOption, System::Object)
public:
    enum Kind : int32_t
    {
        kFixedWidth = 0,
        kFixedHeight = 1,
        kMinWidth = 2,
        kMaxWidth = 3,
        kMinHeight = 4,
        kMaxHeight = 5,
        kStretchWidth = 6,
        kStretchHeight = 7,
        kAlignStart = 8,
        kAlignMiddle = 9,
        kAlignEnd = 10,
        kAlignJustify = 11,
        kEqualSize = 12,
        kSpacing = 13,
    };

    void Construct(int32_t kind, System::Object* value);
    static Managed::Ref<GUILayoutOption> Make(int32_t kind, System::Object* value);

    int32_t GetKind() const { return m_Kind; }
    System::Object* GetValue() const { return m_Value.Get(); }
    void SetValue(System::Object* value) { m_Value = value; }
    // The value as a float or an int, whichever it holds.
    float GetFloat() const;
    int32_t GetInt() const;

private:
    int32_t m_Kind;
    Managed::Ref<System::Object> m_Value;
};
}
