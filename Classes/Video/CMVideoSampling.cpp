/*
 * Turns a movie's decoded frames into textures the renderer can sample, one frame at a time. After
 * InitVideoSampling has made the cache, SampleVideoBuffer keeps the new frame's pixel buffer,
 * gives up the previous texture, makes a new one through the cache and returns its native handle.
 * The handle also stays in the struct for later polls until the next sample or
 * ReleaseVideoSampling.
 */
#include "Classes/Video/CMVideoSampling.h"

#include "Classes/Video/CVTextureCache.h"
#include "Classes/Displays/DisplaySurfaceGLES.h"
#include "Platform/Video/CVPixelBuffer.h"
#include "Platform/Video/MediaAssetReader.h"
#include "Runtime/GfxDevice/GfxDeviceSetup.h"
#include "Runtime/GfxDevice/opengles/ApiGLES.h"
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/ShellSurfacesGLES.h"

#define CMVIDEOSAMPLING_CHECK() CheckGLError(__FILE__, __LINE__)

void InitVideoSampling(CMVideoSampling& sampling)
{
    sampling = CMVideoSampling();
    sampling.cvTextureCache = CreateCVTextureCache();
}

void ReleaseVideoSampling(CMVideoSampling& sampling)
{
    sampling.cvImageBuffer.reset();
    sampling.cvTextureCacheTexture.reset();
    sampling.cvTextureCache.reset();
    sampling.texture = 0;
}

uintptr_t SampleVideoBuffer(CMVideoSampling& sampling, const MediaSampleBuffer& buffer, int32_t* width, int32_t* height)
{
    sampling.cvImageBuffer = buffer.imageBuffer;
    // A sample without an image reports 0 x 0; texture creation then refuses it and the function
    // returns 0.
    const uint32_t w = sampling.cvImageBuffer ? sampling.cvImageBuffer->GetWidth() : 0;
    const uint32_t h = sampling.cvImageBuffer ? sampling.cvImageBuffer->GetHeight() : 0;
    *width = int32_t(w);
    *height = int32_t(h);
    // The old texture goes before the new one is made: its GL name returns to the cache as a
    // spare, the flush keeps the newest spare, and a frame of the same size can refill it.
    if (sampling.cvTextureCacheTexture)
    {
        sampling.cvTextureCacheTexture.reset();
        sampling.texture = 0;
        FlushCVTextureCache(sampling.cvTextureCache);
    }
    sampling.cvTextureCacheTexture = CreateTextureFromCVTextureCache(sampling.cvTextureCache, sampling.cvImageBuffer, w, h);
    const uintptr_t handle = sampling.cvTextureCacheTexture ? GetTextureFromCVTextureCache(*sampling.cvTextureCacheTexture) : 0;
    sampling.texture = handle;
    const int32_t api = GetRenderingAPIFromShell();
    GfxDeviceGLES* device = GLES::GetShellSurfaceDevice();
    // Only the GLES APIs need this; on Metal the handle is a pointer, not a GL name.
    if ((api == 2 || api == 3) && handle != 0 && device != nullptr)
    {
        ApiGLES& gl = device->GetApi();
        GLint saved = 0;
        // The caller's 2D binding is saved and put back below, so setting the filters does not
        // disturb it.
        gl.glGetIntegerv(GL_TEXTURE_BINDING_2D, &saved);
        CMVIDEOSAMPLING_CHECK();
        gl.glBindTexture(GL_TEXTURE_2D, GLuint(handle));
        CMVIDEOSAMPLING_CHECK();
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        CMVIDEOSAMPLING_CHECK();
        // GL's default minifying filter expects mipmaps; this texture has one level and would be
        // incomplete with it.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        CMVIDEOSAMPLING_CHECK();
        // Clamping also lets GLES 2 sample frames whose sides are not powers of two.
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        CMVIDEOSAMPLING_CHECK();
        gl.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        CMVIDEOSAMPLING_CHECK();
        gl.glBindTexture(GL_TEXTURE_2D, GLuint(saved));
        CMVIDEOSAMPLING_CHECK();
    }
    return handle;
}

#undef CMVIDEOSAMPLING_CHECK
