// A screen stand-in for programs without a shell window: the size the two values hold (they may
// change between frames). Installed with SetScreenManagerFactory(&ScreenForTests<&w, &h>::Make).
#pragma once

#include <cstdint>

#include "Runtime/Graphics/ScreenManager.h"
#include "Runtime/Memory/Allocation.h"

template<const int32_t* Width, const int32_t* Height>
class ScreenForTests : public ScreenManager
{
public:
    int32_t GetWidth() const override { return *Width; }
    int32_t GetHeight() const override { return *Height; }

    static ScreenManager* Make() { return VORNA_NEW(ScreenForTests, kMemManager)(); }
};
