// The shell's views (Classes/ShellViewQuads.h) drawn over the presented frame on Metal, into the
// drawable after the final blit, through one small pipeline of the shell. The views are collected
// on the main thread before the frame's present and drawn by the present, which may run on the
// render thread. As on GLES the engine's screenshots are read before this, so they show the game
// without the shell's views.
#pragma once

#include <cstdint>
#include <memory>

class GfxDeviceMetal;
class MetalTexture;

// On the thread that owns the views: their quads for a target showing the screen's pointWidth x
// pointHeight points in pixelWidth x pixelHeight, kept for the presents that follow.
void CollectShellViewsForMetal(int32_t pixelWidth, int32_t pixelHeight, double pointWidth, double pointHeight);
// The quads collected last drawn into destination; ends the device's open pass first.
void DrawShellViewsMetal(GfxDeviceMetal& device, const std::shared_ptr<MetalTexture>& destination);
// The pipeline, textures, sampler and collected quads let go (before the device goes).
void ReleaseShellViewDrawingMetal();
