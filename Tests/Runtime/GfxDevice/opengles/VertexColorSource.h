// A program that draws each vertex in its own colour over the device's matrices: what the
// vertex-colour read-back tests and benchmarks draw with.
#pragma once

#include "Tests/Runtime/GfxDevice/opengles/GLESTestProgramText.h"

inline constexpr char kVertexColorSource[] =
    GLES_TEST_PROGRAM(GLES_TEST_TINT_VERTEX,
        "precision mediump float;\nin vec4 tint;\nout vec4 color;\nvoid main() { color = tint; }\n");
