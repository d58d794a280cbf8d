// The shell's views (Classes/ShellViewQuads.h) drawn over the presented frame on Metal, into the
// drawable after the final blit, through one small pipeline of the shell. As on GLES the engine's
// screenshots are read before this, so they show the game without the shell's views.
#pragma once

#include <memory>

class GfxDeviceMetal;
class MetalTexture;

// Into destination, which shows the screen's pointWidth x pointHeight points; ends the device's
// open pass first.
void DrawShellViewsMetal(GfxDeviceMetal& device, const std::shared_ptr<MetalTexture>& destination, double pointWidth, double pointHeight);
// The pipeline, textures and sampler let go (before the device goes).
void ReleaseShellViewDrawingMetal();
