// What the immediate-mode GUI tests share: the started runtime with behaviour scripts, a probe
// script whose OnGUI runs the action the test set for its game object's name and notes the
// current managed event's type, a fixture that starts the GUI module and makes probes, and a
// capture of the log.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "Platform/ManagedRuntime/Assembly.h"
#include "Runtime/Core/InputEvent.h"
#include "Runtime/GameScripts/GameBehaviour.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/Utilities/Logging.h"

class GameObject;

namespace imguitest
{
// The assembly of the test scripts.
VORNA_DECLARE_ASSEMBLY(GUITestAssembly)
}

// What OnGUI of the probe named so does; the probe notes "name:type" before running it.
using GUIProbeAction = std::function<void(GUIState& state)>;
std::map<std::string, GUIProbeAction>& GUIProbeActions();
std::vector<std::string>& GUIJournal();
// Probes freed so far; when noting is on, each probe notes after its action whether any had been
// freed by then ("alive N" or "freed N", N its passes so far).
int& GUIProbesFreed();
bool& GUIProbesNoteLifeAfterAction();

class GUILogCapture
{
public:
    GUILogCapture();
    ~GUILogCapture();
    GUILogCapture(const GUILogCapture&) = delete;
    GUILogCapture& operator=(const GUILogCapture&) = delete;
    int32_t Count(const std::string& text) const;
    const std::vector<std::string>& Messages() const { return m_Messages; }

private:
    static void Record(const void* self, const char* message, const char*, LogType, bool);
    std::vector<std::string> m_Messages;
};

class GUITest : public testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    // A probe behaviour on an active game object of that name.
    GameBehaviour& MakeProbe(const char* name, bool useLayout = true);
    void Destroy(GameBehaviour& probe);
    // One frame's input: queues the event, runs the input hook and, as the frame does, empties
    // the queue; answers how many events were left in it.
    size_t SendInput(const InputEvent& event);
    void Repaint(int32_t display = 0);
    static InputEvent Event(int32_t type, float x = 0.0f, float y = 0.0f, int32_t display = 0);
    static InputEvent Key(uint16_t character, uint16_t keyCode = 0, int32_t modifiers = 0);

    std::vector<int32_t> m_Objects;
};
