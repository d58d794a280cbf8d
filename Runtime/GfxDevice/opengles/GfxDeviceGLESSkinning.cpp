// The device's GPU skinning: pose buffers and skinning jobs over transform feedback.
#include "Runtime/GfxDevice/opengles/GfxDeviceGLES.h"
#include "Runtime/GfxDevice/opengles/TransformFeedbackSkinningGLES.h"
#include "Runtime/Memory/Allocation.h"

void* GfxDeviceGLES::CreateGPUSkinPoseBuffer()
{
    return CreateTransformFeedbackSkinPoseBuffer();
}

// The pointer must come from CreateGPUSkinPoseBuffer: it is cast back to its real type, without a
// check, so that the right destructor runs.
void GfxDeviceGLES::DeleteGPUSkinPoseBuffer(void* buffer)
{
    TransformFeedbackSkinPoseBuffer* poses = static_cast<TransformFeedbackSkinPoseBuffer*>(buffer);
    VORNA_DELETE(poses, kMemGfxDevice);
}

void GfxDeviceGLES::SetGpuSkinPoses(void* buffer, const Matrix4x4f* poses, int32_t count)
{
    // A null buffer, null poses or a count of 0 or less is ignored, and the buffer keeps what it
    // held.
    if (buffer != nullptr && poses != nullptr && count > 0)
        static_cast<TransformFeedbackSkinPoseBuffer*>(buffer)->UploadPoses(poses, count);
}

void GfxDeviceGLES::QueueGpuSkinning(const VertexStreamSource& source, GfxBuffer* skin, void* poses,
                                     GfxBuffer* destination, int32_t vertexCount, int32_t bonesPerVertex,
                                     uint32_t channelMask, bool flush)
{
    // The cast is unchecked here too, so poses must be a buffer from CreateGPUSkinPoseBuffer.
    QueueTransformFeedbackSkinning(*this, source, skin, static_cast<TransformFeedbackSkinPoseBuffer*>(poses), destination,
                                   vertexCount, bonesPerVertex, channelMask, flush);
}
