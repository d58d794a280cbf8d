// An unlit program in the material's colour "_Color" over vertex positions alone: what the
// read-back tests and benchmarks draw when a scene needs neither light nor texture.
#pragma once

inline constexpr char kUnlitColorSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision highp float;\nuniform vec4 _Color;\nout vec4 color;\nvoid main() { color = _Color; }\n"
    "#endif\n";
