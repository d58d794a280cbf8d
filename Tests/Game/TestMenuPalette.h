// The menus' palette for tests: colour n is (n / 10, 0, 0, 1), so a tint tells which number it is.
#pragma once

#include "Game/Progress/LevelRecord.h"
#include "Platform/ManagedRuntime/ManagedTypes.h"

inline Managed::Ref<MenuColorSet> MakeNumberedPalette()
{
    Managed::Ref<MenuColorSet> palette = Managed::New<MenuColorSet>();
    VornaEngine::Color* colours[] = {&palette->color1, &palette->color2, &palette->color3, &palette->color4, &palette->color5,
                                     &palette->color6, &palette->color7, &palette->color8, &palette->color9};
    for (int i = 0; i < 9; ++i)
        *colours[i] = VornaEngine::Color{float(i + 1) / 10.0f, 0.0f, 0.0f, 1.0f};
    return palette;
}
