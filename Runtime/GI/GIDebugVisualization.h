// A diagnostic view of realtime GI: after a camera rendered, one GI texture of one renderer's
// system in a corner of the screen (framed, with the renderer's lightmap charts over it) and a wire
// box around the renderer; optionally stepping through all the scene's GI renderers. The settings
// record exists from start-up with no target, so nothing is drawn until something sets one.
#pragma once

#include <cstdint>

#include "Runtime/Utilities/Hash128.h"

class Camera;

struct GIDebugVisualization
{
    // Instance ID of the renderer shown (0 none).
    int32_t target = 0;
    // A debug texture kind of the GI manager.
    int32_t textureKind = 3;
    Hash128 systemHash;
    Hash128 textureHash;
    // Instance ID of the debug texture built for it (an ID: the engine's teardown may destroy the
    // texture before this record goes).
    int32_t textureID = 0;
    int32_t filterMode = 0;
    uint8_t stepping = 0;
    uint8_t paused = 0;
    int32_t stepIndex = 0;
    float stepInterval = 2.0f;
    double nextStepTime = 0.0;
};

bool IsGIDebugVisualizationActive();
GIDebugVisualization* GetGIDebugVisualization();
// Keeps the record's start-up registration in programs that link the module.
void EnsureGIDebugVisualization();
// What the start-up registration runs (the record unless it exists, and the camera hook).
void InitializeGIDebugVisualization();

// Draws the overlay for the target (nothing unless the world plays and the GI manager exists).
void DrawGIDebugOverlay();
// Moves s entries through the scene's GI renderers, wrapping; an entry whose renderer is gone
// moves the index only.
void StepGIDebugVisualization(GIDebugVisualization& settings, int32_t s);
// The overlay's size on the screen for a width x height texture at scale (> 0 fits it in the
// screen less a 10-texel margin; else the texture's own size).
void GetGIDebugOverlaySize(int32_t width, int32_t height, int32_t screenWidth, int32_t screenHeight, float scale, int32_t& outWidth,
                           int32_t& outHeight);
