// The platform's game controllers: each one a gamepad profile whose elements read 0...1 (sticks
// -1...1), an optional motion block, and a pause handler the poll installs and a start press
// calls. A controller list stands in for the platform's; its order is the joystick order. Two
// lists: one scripted by the headless host's "pad" lines, one over SDL2's game controllers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

enum ShellPadElement : int32_t
{
    kShellPadLeftX,
    kShellPadLeftY,
    kShellPadRightX,
    kShellPadRightY,
    kShellPadUp,
    kShellPadRight,
    kShellPadDown,
    kShellPadLeft,
    kShellPadLeftShoulder,
    kShellPadRightShoulder,
    kShellPadLeftTrigger,
    kShellPadRightTrigger,
    kShellPadButtonY,
    kShellPadButtonB,
    kShellPadButtonA,
    kShellPadButtonX,
    // Not a read element: a press calls the pause handler.
    kShellPadStart,
    kShellPadElementCount,
};

// "left-x", "left-y", "right-x", "right-y", "up", "right", "down", "left", "left-shoulder",
// "right-shoulder", "left-trigger", "right-trigger", "y", "b", "a", "x", "start".
bool ShellPadElementFromName(const std::string& name, ShellPadElement& element);

struct ShellGameController
{
    enum Profile : int32_t
    {
        kNoProfile = 0,
        kBasicGamepad = 1,
        kExtendedGamepad = 2,
    };
    using PauseHandler = void (*)(const ShellGameController* controller);

    // Sets the element; a start press (released to pressed) calls the pause handler.
    void SetElement(ShellPadElement element, float value);
    // Pressed above half travel.
    bool IsPressed(ShellPadElement element) const { return elements[element] > 0.5f; }

    Profile profile = kExtendedGamepad;
    float elements[kShellPadElementCount] = {};
    bool hasMotion = false;
    float gravity[3] = {};
    float userAcceleration[3] = {};
    float rotationRate[3] = {};
    float attitude[4] = {0.0f, 0.0f, 0.0f, 1.0f};
    PauseHandler pauseHandler = nullptr;
};

class ShellGameControllerList
{
public:
    virtual ~ShellGameControllerList() = default;
    // Brings the list up to date; called once per poll before it is read.
    virtual void Refresh() {}
    virtual size_t GetCount() const = 0;
    virtual ShellGameController& Get(size_t index) = 0;
};

// The headless host's pads: pad i exists once a line names it or a pad above it.
class ShellScriptedGameControllers : public ShellGameControllerList
{
public:
    static constexpr size_t kMaxPads = 8;
    // False for an index not below kMaxPads.
    bool SetElement(size_t pad, ShellPadElement element, float value);
    size_t GetCount() const override { return m_Count; }
    ShellGameController& Get(size_t index) override { return m_Pads[index]; }

private:
    ShellGameController m_Pads[kMaxPads];
    size_t m_Count = 0;
};

// SDL2's game controllers in SDL's device order; each one's accelerometer and gyroscope, when
// it has them, fill gravity and rotation rate (user acceleration 0, attitude identity).
class ShellSDLGameControllers : public ShellGameControllerList
{
public:
    static constexpr size_t kMaxControllers = 8;
    ~ShellSDLGameControllers() override;
    // Starts SDL's game-controller subsystem; false (logged) when it cannot.
    bool Initialize();
    void Refresh() override;
    size_t GetCount() const override { return m_Count; }
    ShellGameController& Get(size_t index) override { return m_Controllers[index]; }

private:
    void Close();

    void* m_Handles[kMaxControllers] = {};
    ShellGameController m_Controllers[kMaxControllers];
    size_t m_Count = 0;
    bool m_Started = false;
};
