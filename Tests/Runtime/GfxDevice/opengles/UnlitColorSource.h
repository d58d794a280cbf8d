// An unlit program in the material's colour "_Color" over vertex positions alone: what the
// read-back tests and benchmarks draw when a scene needs neither light nor texture.
#pragma once

#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

inline constexpr char kUnlitColorSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_POSITION_VERTEX,
        "precision highp float;\nuniform vec4 _Color;\nout vec4 color;\nvoid main() { color = _Color; }\n");
