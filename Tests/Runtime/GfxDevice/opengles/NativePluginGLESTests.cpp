// A native plug-in's render event on the GLES device: a GL error the plug-in leaves behind is
// reported under the plug-in prefix and drained, so the engine's own checks start clean; the
// Metal interface is there too, and every entry answers none.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Runtime/GfxDevice/MetalPluginInterface.h"
#include "Runtime/Misc/NativePluginList.h"
#include "Tests/Runtime/GfxDevice/opengles/GLESDeviceFixture.h"

namespace
{
std::vector<std::string> s_PluginErrors;
std::vector<std::string> s_PluginEvents;

void RecordPluginError(const char* message, const char*, LogType, bool)
{
    s_PluginErrors.push_back(message);
}

void FaultyRenderEvent(int eventId)
{
    s_PluginEvents.push_back("render " + std::to_string(eventId));
    // Not an enable cap: GL_INVALID_ENUM.
    glEnable(0xDEAD);
}

int FaultyPluginAudioQuery(void*)
{
    return 0;
}

// One render event through the device to a plug-in linked for the call; the GL error state
// right after it.
GLenum SendThroughLinkedPlugin(GfxDevice* device, void (*renderEvent)(int), int (*audioQuery)(void*), int eventId)
{
    NativePluginRecord record;
    record.renderEvent = renderEvent;
    record.audioEffectQuery = audioQuery;
    RegisterNativePlugin(record);
    GfxDevice* previous = CurrentGfxDeviceUnchecked();
    InstallGfxDevice(device);
    device->SendPluginDeviceEvent(eventId);
    const GLenum after = glGetError();
    InstallGfxDevice(previous);
    UnregisterNativePlugin(audioQuery);
    return after;
}

TEST_F(GLESDeviceTest, APluginsGLErrorIsReportedAndDrainedAroundItsRenderEvent)
{
    s_PluginErrors.clear();
    s_PluginEvents.clear();
    RegisterLogMessageCallback(&RecordPluginError);
    const GLenum after = SendThroughLinkedPlugin(m_Device, &FaultyRenderEvent, &FaultyPluginAudioQuery, 3);
    UnregisterLogMessageCallback(&RecordPluginError);

    EXPECT_EQ(std::vector<std::string>{"render 3"}, s_PluginEvents);
    EXPECT_EQ(std::vector<std::string>{"OPENGL NATIVE PLUG-IN ERROR: GL_INVALID_ENUM: enum argument out of range"}, s_PluginErrors);
    EXPECT_EQ((GLenum)GL_NO_ERROR, after);
}

// A plug-in asking the Metal interface from its render callback, about the surfaces the device
// renders into.
std::vector<const void*> s_MetalAnswers;
bool s_MetalInterfaceFound = false;

void MetalAskingRenderEvent(int)
{
    auto* metal = static_cast<MetalPluginInterface*>(GetNativePluginRegistry()->getInterface(kMetalPluginInterfaceId));
    s_MetalInterfaceFound = metal != nullptr;
    if (metal == nullptr)
        return;
    metal->endRenderEncoder();
    s_MetalAnswers = {metal->getBundle(), metal->getDevice(), metal->getCommandBuffer(), metal->getRenderEncoder()};
    GfxDevice* device = CurrentGfxDevice();
    for (RenderSurfaceBase* surface : {device->GetBoundColorSurface(0), device->GetBoundDepthSurface()})
    {
        s_MetalAnswers.push_back(metal->getBackendSurface(surface));
        s_MetalAnswers.push_back(metal->getSurfaceTexture(surface));
        s_MetalAnswers.push_back(metal->getResolveTexture(surface));
        s_MetalAnswers.push_back(metal->getStencilTexture(surface));
    }
}

int MetalAskingPluginAudioQuery(void*)
{
    return 0;
}

TEST_F(GLESDeviceTest, ThePluginFindsTheMetalInterfaceAndEveryEntryAnswersNone)
{
    s_MetalAnswers.clear();
    s_MetalInterfaceFound = false;
    EXPECT_EQ((GLenum)GL_NO_ERROR, SendThroughLinkedPlugin(m_Device, &MetalAskingRenderEvent, &MetalAskingPluginAudioQuery, 4));
    EXPECT_TRUE(s_MetalInterfaceFound);
    EXPECT_EQ(std::vector<const void*>(12, nullptr), s_MetalAnswers);
}
} // namespace
