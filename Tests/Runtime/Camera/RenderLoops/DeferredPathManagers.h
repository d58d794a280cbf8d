// What a camera on a deferred path needs besides the scene: graphics settings to name the paths'
// shaders in, and a script mapper with the copy the camera's intermediate target is blitted back
// with, both in place of the context's own for one case.
#pragma once

#include <vector>

#include "Runtime/Camera/Cameras/GraphicsSettings.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Memory/Allocation.h"
#include "Runtime/Shaders/ScriptMapper.h"
#include "Tests/Runtime/Camera/RenderLoops/ForwardLoopScene.h"

namespace forwardlooptest
{
class DeferredPathManagers
{
public:
    // The mapper joins the scene's assets, destroyed with them.
    void Install(ForwardLoopScene& scene, std::vector<Object*>& assets)
    {
        m_PreviousGraphics = GetManagerFromContext(kGraphicsSettingsSlot);
        graphics = static_cast<GraphicsSettings*>(Object::Produce(GraphicsSettings::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        graphics->Reset();
        SetManagerInContext(kGraphicsSettingsSlot, graphics);
        m_PreviousMapper = GetManagerFromContext(kScriptMapperSlot);
        mapper = static_cast<ScriptMapper*>(Object::Produce(ScriptMapper::kClassID, 0, kMemBaseObject, kCreateObjectDefault));
        assets.push_back(mapper);
        SetManagerInContext(kScriptMapperSlot, mapper);
        PassDescription copy{kUnlitSource, Lumisyn::kLightModeAlways, false};
        copy.fullScreen = true;
        mapper->AddShader(&scene.NewShader({copy}), "Hidden/BlitCopy");
    }
    // Before the assets go.
    void RestoreMapper() { SetManagerInContext(kScriptMapperSlot, m_PreviousMapper); }
    // After them.
    void RestoreGraphics()
    {
        SetManagerInContext(kGraphicsSettingsSlot, m_PreviousGraphics);
        DestroySingleObject(graphics);
        graphics = nullptr;
    }

    GraphicsSettings* graphics = nullptr;
    ScriptMapper* mapper = nullptr;

private:
    Object* m_PreviousGraphics = nullptr;
    Object* m_PreviousMapper = nullptr;
};
} // namespace forwardlooptest
