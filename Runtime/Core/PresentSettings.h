// The settings the shell and the Metal device copy into each present request. Nothing in the
// engine writes them: every present carries the zero record.
#pragma once

#include <cstdint>

struct PresentSettings
{
    uint64_t values[7] = {};
    uint32_t flags = 0;
};

const PresentSettings& GetPresentSettings();
