// A camera's "_CameraMotionVectorsTexture": the camera's own motion for the whole screen from the
// depth buffer with one full-screen pass of the built-in motion-vector shader, then, on top,
// every opaque object that moved, deforms or brings its own pass, drawn with its previous
// transform on jobs.
#pragma once

class RenderLoopContext;

// The built-in motion-vector shader is enabled, exists and runs, and the device renders to RGHalf.
bool IsMotionVectorPassSupported();
// Only for cameras that ask for depth and motion vectors; without the shader's passes the global
// texture keeps its previous value.
void RenderMotionVectors(RenderLoopContext& context);
