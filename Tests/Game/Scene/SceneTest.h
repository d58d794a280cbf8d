// The scene scripts' fixture: the world tests' engine and objects, plus the input manager with
// the virtual buttons the scripts read, in-memory preferences and the log lines written during
// the case.
#pragma once

#include <string>
#include <vector>

#include "Runtime/ScriptBindings/PlayerPreferences.h"
#include "Tests/Game/World/WorldTestEnvironment.h"

namespace VornaEngine
{
class Collider;
}

class SceneTest : public WorldTest
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A key held or released from the next frame on.
    static void SetKey(int32_t code, bool down);
    // One frame with the left mouse button held or not and the pointer moved by (dx, dy).
    static void PointerFrame(bool held, float dx, float dy);
    // The immediate-mode GUI module: started before the GUI behaviours of a case are made (they
    // join its pass when enabled), stopped after. A click is a press and a release at the GUI
    // point, each the frame's one input event, then a repaint pass.
    static void StartGUI();
    static void StopGUI();
    static void GUIClick(float x, float y);
    static void GUIRepaint();
    // An object on the layer with a box collider (a trigger when asked) and, when asked, a
    // rigid body without gravity.
    VornaEngine::Collider& MakeCollider(const char* name, int32_t layer, bool withBody = false);

    InMemoryPlayerPreferenceStore m_Preferences;

public:
    // The log lines of the running case.
    static std::vector<std::string> s_Logged;
    // The platform the application reports (8, the phone's, unless a case sets another).
    static int32_t s_Platform;
};
