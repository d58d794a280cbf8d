// The text of the GLES test programs: the version line and the engine's VERTEX and FRAGMENT guards
// around a program's two stages, and the vertex stages most programs share. All are string
// literals, so that a program stays one constant text.
#pragma once

// Everything before the fragment stage's own text, for a program whose fragment stage is put
// together at run time (it ends with "#endif\n").
#define GLES_TEST_PROGRAM_UP_TO_FRAGMENT(vertex) "#version 300 es\n#ifdef VERTEX\n" vertex "#endif\n#ifdef FRAGMENT\n"
#define GLES_TEST_PROGRAM(vertex, fragment) GLES_TEST_PROGRAM_UP_TO_FRAGMENT(vertex) fragment "#endif\n"

// Positions through the device's matrix, and nothing else.
#define GLES_TEST_POSITION_VERTEX                                                                                                    \
    "in vec4 in_POSITION0;\nuniform mat4 glstate_matrix_mvp;\n"                                                                       \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; }\n"
// Positions, and the first texture coordinates passed on as uv.
#define GLES_TEST_UV_VERTEX                                                                                                          \
    "in vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nout vec2 uv;\n"                               \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0; }\n"
// Positions, and the vertex colour passed on as tint.
#define GLES_TEST_TINT_VERTEX                                                                                                        \
    "in vec4 in_POSITION0;\nin vec4 in_COLOR0;\nuniform mat4 glstate_matrix_mvp;\nout vec4 tint;\n"                                \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; tint = in_COLOR0; }\n"
// Positions, and the first texture coordinates scaled and offset by _MainTex_ST passed on as uv.
#define GLES_TEST_SCALED_UV_VERTEX                                                                                                   \
    "in vec4 in_POSITION0;\nin vec2 in_TEXCOORD0;\nuniform mat4 glstate_matrix_mvp;\nuniform vec4 _MainTex_ST;\n"                 \
    "out vec2 uv;\n"                                                                                                                \
    "void main() { gl_Position = glstate_matrix_mvp * in_POSITION0; uv = in_TEXCOORD0 * _MainTex_ST.xy + _MainTex_ST.zw; }\n"

// The texture at uv.
#define GLES_TEST_TEXTURE_FRAGMENT                                                                                                   \
    "precision highp float;\nuniform sampler2D _MainTex;\nin vec2 uv;\nout vec4 color;\n"                                           \
    "void main() { color = texture(_MainTex, uv); }\n"
// The texture at uv times the tint.
#define GLES_TEST_TINTED_TEXTURE_FRAGMENT                                                                                            \
    "precision highp float;\nuniform sampler2D _MainTex;\nin vec2 uv;\nin vec4 tint;\nout vec4 color;\n"                           \
    "void main() { color = texture(_MainTex, uv) * tint; }\n"
