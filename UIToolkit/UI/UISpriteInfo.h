// UISpriteInfo: one named sprite of an atlas: its pixel rectangle (y counted down from the top of
// the texture), the border widths a sliced sprite keeps unstretched, and the transparent margins
// the packer trimmed away.
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/ManagedObject.h"

namespace System
{
class String;
}

class UISpriteInfo : public System::Object
{
    VORNA_CLASS(UISpriteInfo, System::Object)
public:
    static constexpr const char* kDefaultName = "Sprite";

    void Construct();

    bool GetHasInsets() const { return insetLeft != 0 || insetRight != 0 || insetTop != 0 || insetBottom != 0; }
    bool GetHasTrim() const { return trimLeft != 0 || trimRight != 0 || trimTop != 0 || trimBottom != 0; }
    void SetArea(int32_t x, int32_t y, int32_t width, int32_t height);
    void SetTrim(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void SetInsets(int32_t left, int32_t bottom, int32_t right, int32_t top);
    void CopyAll(UISpriteInfo* other);
    void CopyInsets(UISpriteInfo* other);

    Managed::Ref<System::String> name;
    int32_t x = 0;
    int32_t y = 0;
    int32_t width = 0;
    int32_t height = 0;
    int32_t insetLeft = 0;
    int32_t insetRight = 0;
    int32_t insetTop = 0;
    int32_t insetBottom = 0;
    int32_t trimLeft = 0;
    int32_t trimRight = 0;
    int32_t trimTop = 0;
    int32_t trimBottom = 0;
};
