// A sample behaviour script of the start scene: in Start it loads the park notes from the
// resources container by a path written in other letter case and with a backslash, prints
// their first line and listens to the scene-loaded event; 20 frames later (after the start
// scene's keyboard session of the scripted tests) it loads the second build scene by name
// (additively, so the start scene runs on); when that scene is loaded it prints its name:
//   SceneTour: notes 'Vorna park notes'
//   SceneTour: loaded 'Second' (mode 1)
#pragma once

#include <cstdint>

#include "Platform/ManagedRuntime/Coroutine.h"
#include "Runtime/Utilities/EngineString.h"
#include "ScriptingAPI/Core/GameBehaviour.h"
#include "ScriptingAPI/SceneManagement/Scene.h"

namespace BmxSamples
{
class SceneTour : public VornaEngine::GameBehaviour
{
    VORNA_CLASS(SceneTour, VornaEngine::GameBehaviour)
public:
    void Start();
    // "SceneTour: notes '<first line>'", or the reason there are none.
    core::string ReadNotes();
    void OnSceneLoaded(VornaEngine::SceneManagement::Scene scene, int32_t mode);
    // Waits 20 frames, then loads the second scene.
    Managed::Enumerator LoadSecondSceneLater();
};
}
