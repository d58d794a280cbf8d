/*
 * Fills and copies the record that describes one sprite, and registers it with the managed
 * runtime. A new record gets only a default name; its numbers start at zero. The setters each
 * overwrite a whole group of four numbers without a range check, and the copy methods go through
 * them.
 */
#include "UIToolkit/UI/UISpriteInfo.h"

#include "Platform/ManagedRuntime/ClassBuilder.h"
#include "Platform/ManagedRuntime/SystemExceptions.h"
#include "Platform/ManagedRuntime/SystemString.h"
#include "UIToolkit/Internal/GrowList.h"

void UISpriteInfo::Construct()
{
    name = System::String::New(kDefaultName);
}

void UISpriteInfo::SetArea(int32_t ax, int32_t ay, int32_t aw, int32_t ah)
{
    x = ax;
    y = ay;
    width = aw;
    height = ah;
}

// Arguments run left, bottom, right, top, while the fields are declared left, right, top, bottom,
// so a call must not follow the field order.
void UISpriteInfo::SetTrim(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    trimLeft = left;
    trimBottom = bottom;
    trimRight = right;
    trimTop = top;
}

void UISpriteInfo::SetInsets(int32_t left, int32_t bottom, int32_t right, int32_t top)
{
    insetLeft = left;
    insetBottom = bottom;
    insetRight = right;
    insetTop = top;
}

void UISpriteInfo::CopyAll(UISpriteInfo* other)
{
    // Tested before the first write, so a null argument leaves this record unchanged.
    if (other == nullptr)
        Managed::Raise<System::NullReferenceException>();
    name = other->name;
    SetArea(other->x, other->y, other->width, other->height);
    CopyInsets(other);
    SetTrim(other->trimLeft, other->trimBottom, other->trimRight, other->trimTop);
}

// Name, area and trim keep their values.
void UISpriteInfo::CopyInsets(UISpriteInfo* other)
{
    if (other == nullptr)
        Managed::Raise<System::NullReferenceException>();
    SetInsets(other->insetLeft, other->insetBottom, other->insetRight, other->insetTop);
}

VORNA_CLASS_BEGIN(UISpriteInfo, "", "UISpriteInfo", GetUIToolkitAssembly, Managed::kClassPublic | Managed::kClassSerializable)
    VORNA_FIELD(name).Public();
    VORNA_FIELD(x).Public();
    VORNA_FIELD(y).Public();
    VORNA_FIELD(width).Public();
    VORNA_FIELD(height).Public();
    VORNA_FIELD(insetLeft).Public();
    VORNA_FIELD(insetRight).Public();
    VORNA_FIELD(insetTop).Public();
    VORNA_FIELD(insetBottom).Public();
    VORNA_FIELD(trimLeft).Public();
    VORNA_FIELD(trimRight).Public();
    VORNA_FIELD(trimTop).Public();
    VORNA_FIELD(trimBottom).Public();
    VORNA_CONSTRUCTOR(Construct);
    VORNA_NAMED_METHOD("get_hasInsets", GetHasInsets);
    VORNA_NAMED_METHOD("get_hasTrim", GetHasTrim);
    VORNA_METHOD(SetArea);
    VORNA_METHOD(SetTrim);
    VORNA_METHOD(SetInsets);
    VORNA_METHOD(CopyAll);
    VORNA_METHOD(CopyInsets);
VORNA_CLASS_END
