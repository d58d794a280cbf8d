// The shell's views (Classes/ShellViewQuads.h) drawn over the presented frame on GLES through one
// small program of the shell. The engine's screenshots are read before this, so they show the
// game without the shell's views, as on the device.
#pragma once

#include <cstdint>

#include "Classes/Views/ShellViewQuads.h"

class GfxDeviceGLES;

// Into the bound draw frame buffer of pixelWidth x pixelHeight, which shows the screen's
// pointWidth x pointHeight points. The device's cached GL state is kept in step.
void DrawShellViewsGLES(GfxDeviceGLES& device, int32_t pixelWidth, int32_t pixelHeight, double pointWidth, double pointHeight);
// The host's default frame buffer cleared to black with only the shell's views on it, then
// swapped: what a window shows before the first scene frame.
void PresentShellViewsOnlyGLES();
// The program, buffer and textures deleted (before the context goes).
void ReleaseShellViewDrawingGLES();
