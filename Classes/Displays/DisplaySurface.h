// The rendering-surface record every display keeps, the request that (re)creates it, and the
// per-API steps that make and drop its buffers. The record's decisions (what to recreate) are
// shared; what "create system buffers" means belongs to the API's step table.
#pragma once

#include <cstdint>
#include <memory>

struct RenderSurfaceBase;
class CVPixelBuffer;
class CVTextureCache;
class CVTextureCacheTexture;

enum ShellRenderingAPI : int32_t
{
    kShellApiNone = 0,
    kShellApiGLES2 = 2,
    kShellApiGLES3 = 3,
    kShellApiMetal = 4,
};

struct DisplaySurfaceRecord
{
    RenderSurfaceBase* engineColorBuffer = nullptr;
    RenderSurfaceBase* engineDepthBuffer = nullptr;
    RenderSurfaceBase* systemColorBuffer = nullptr;
    RenderSurfaceBase* systemDepthBuffer = nullptr;
    // Set while the rendering-size colour buffer is backed by a pixel buffer.
    std::shared_ptr<CVTextureCache> videoTextureCache;
    std::shared_ptr<CVTextureCacheTexture> videoCacheTexture;
    std::shared_ptr<CVPixelBuffer> videoPixelBuffer;
    uint32_t targetWidth = 0;
    uint32_t targetHeight = 0;
    uint32_t systemWidth = 0;
    uint32_t systemHeight = 0;
    int32_t msaaSampleCount = 0;
    int32_t useVideoTextureCache = 0;
    int32_t srgb = 0;
    int32_t noDepthAndStencil = 0;
    int32_t captureAllowed = 0;
    int32_t api = kShellApiNone;
    // The API's own objects (a GLES surface's context and buffer names); owned by its steps.
    void* apiData = nullptr;
};

struct RenderingSurfaceParams
{
    int32_t msaaSampleCount;
    int32_t renderWidth;  // <= 0: the system width
    int32_t renderHeight; // <= 0: the system height
    int32_t srgb;
    int32_t noDepthAndStencil;
    int32_t useVideoTextureCache;
};

// What one rendering API does to a surface record. Each create step first drops what it replaces.
struct DisplaySurfaceSteps
{
    int32_t api;
    void (*initRendering)(DisplaySurfaceRecord& surface);
    // Whether the screen's own buffers exist (GLES: the system frame buffer is made).
    bool (*systemBuffersExist)(const DisplaySurfaceRecord& surface);
    void (*createSystemBuffers)(DisplaySurfaceRecord& surface);
    void (*createTargetBuffers)(DisplaySurfaceRecord& surface);
    void (*createDepthBuffer)(DisplaySurfaceRecord& surface);
    void (*createEngineBuffers)(DisplaySurfaceRecord& surface);
    void (*preparePresent)(DisplaySurfaceRecord& surface);
    void (*present)(DisplaySurfaceRecord& surface);
    // Destroys system, target, depth and engine buffers in that order and the API's objects.
    void (*destroySurface)(DisplaySurfaceRecord& surface);
    void (*destroyEngineBuffers)(DisplaySurfaceRecord& surface);
    // Whether the record has its API's objects at all (Metal: the layer); null asks
    // systemBuffersExist. A display asked for its sizes is given buffers when this is false.
    bool (*hasRenderingObjects)(const DisplaySurfaceRecord& surface);
    // The view drawn into has this size in pixels (Metal: the layer's drawable size); may be null.
    void (*viewSized)(DisplaySurfaceRecord& surface, uint32_t pixelWidth, uint32_t pixelHeight);
    // Frame start and end of a display (Metal: the drawable taken and let go); may be null.
    void (*beginFrame)(DisplaySurfaceRecord& surface);
    void (*endFrame)(DisplaySurfaceRecord& surface);
};

// The steps of the API chosen at launch; null means none chosen, and records then only hold
// their sizes. Tests install counting steps and restore the previous ones.
void SetDisplaySurfaceSteps(const DisplaySurfaceSteps* steps);
const DisplaySurfaceSteps* GetDisplaySurfaceSteps();
// Multisampled surfaces can be made; when false every surface's sample count is forced to 0.
void SetDisplayMsaaSupported(bool supported);
bool IsDisplayMsaaSupported();
