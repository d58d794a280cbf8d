// A program that draws each vertex in its own colour over the device's matrices: what the
// vertex-colour read-back tests and benchmarks draw with.
#pragma once

inline constexpr char kVertexColorSource[] =
    "#version 300 es\n"
    "#ifdef VERTEX\n"
    "in vec4 in_POSITION0;\nin vec4 in_COLOR0;\nuniform mat4 glstate_matrix_mvp;\nout vec4 tint;\n"
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; tint = in_COLOR0; }\n"
    "#endif\n"
    "#ifdef FRAGMENT\n"
    "precision mediump float;\nin vec4 tint;\nout vec4 color;\nvoid main() { color = tint; }\n"
    "#endif\n";
