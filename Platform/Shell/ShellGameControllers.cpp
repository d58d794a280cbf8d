/*
 * Two controller lists share one pad record: scripted lines write single elements into it, while
 * the SDL list polls the devices and rewrites the elements of the pads it finds. Both go through
 * ShellGameController::SetElement, which compares the start button's old and new state to find the
 * moment of a press. Refresh does nothing until Initialize has succeeded, and it must run before
 * the SDL list's count and pads are read.
 */
#include "Platform/Shell/ShellGameControllers.h"

#include <SDL2/SDL.h>

#include "Runtime/Utilities/Logging.h"

namespace
{
// Indexed by ShellPadElement, so the order must match the enum's.
const char* const kShellPadElementNames[kShellPadElementCount] = {"left-x", "left-y", "right-x", "right-y", "up", "right",
    "down", "left", "left-shoulder", "right-shoulder", "left-trigger", "right-trigger", "y", "b", "a", "x", "start"};

float ShellPadAxis(SDL_GameController* pad, SDL_GameControllerAxis axis)
{
    // SDL's range is lopsided, -32768 to 32767: the lowest value divides to about -1.00003 and is
    // raised to -1, so a negated y axis stays within 1 too.
    const float value = float(SDL_GameControllerGetAxis(pad, axis)) / 32767.0f;
    return value < -1.0f ? -1.0f : value;
}

float ShellPadButton(SDL_GameController* pad, SDL_GameControllerButton button)
{
    return SDL_GameControllerGetButton(pad, button) != 0 ? 1.0f : 0.0f;
}

void ShellPadReadSDL(SDL_GameController* pad, ShellGameController& controller)
{
    controller.profile = ShellGameController::kExtendedGamepad;
    controller.SetElement(kShellPadLeftX, ShellPadAxis(pad, SDL_CONTROLLER_AXIS_LEFTX));
    // SDL's y axes point down, the profile's up.
    controller.SetElement(kShellPadLeftY, -ShellPadAxis(pad, SDL_CONTROLLER_AXIS_LEFTY));
    controller.SetElement(kShellPadRightX, ShellPadAxis(pad, SDL_CONTROLLER_AXIS_RIGHTX));
    controller.SetElement(kShellPadRightY, -ShellPadAxis(pad, SDL_CONTROLLER_AXIS_RIGHTY));
    controller.SetElement(kShellPadUp, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_UP));
    controller.SetElement(kShellPadRight, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_RIGHT));
    controller.SetElement(kShellPadDown, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
    controller.SetElement(kShellPadLeft, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
    controller.SetElement(kShellPadLeftShoulder, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_LEFTSHOULDER));
    controller.SetElement(kShellPadRightShoulder, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER));
    controller.SetElement(kShellPadLeftTrigger, ShellPadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT));
    controller.SetElement(kShellPadRightTrigger, ShellPadAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT));
    controller.SetElement(kShellPadButtonY, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_Y));
    controller.SetElement(kShellPadButtonB, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_B));
    controller.SetElement(kShellPadButtonA, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_A));
    controller.SetElement(kShellPadButtonX, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_X));
    // The pause handler may run inside this call, after the other elements are set but before this
    // refresh reads the motion values.
    controller.SetElement(kShellPadStart, ShellPadButton(pad, SDL_CONTROLLER_BUTTON_START));
    const bool accel = SDL_GameControllerHasSensor(pad, SDL_SENSOR_ACCEL) == SDL_TRUE;
    const bool gyro = SDL_GameControllerHasSensor(pad, SDL_SENSOR_GYRO) == SDL_TRUE;
    controller.hasMotion = accel || gyro;
    // SDL reads the pull as up in m/s²; gravity here is in g, pointing down.
    if (accel)
    {
        // SDL gives no data for a sensor until it is enabled.
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_ACCEL, SDL_TRUE);
        float values[3] = {};
        // An axis reading 9.80665 gives -1 g; after a failed read the last gravity stays.
        if (SDL_GameControllerGetSensorData(pad, SDL_SENSOR_ACCEL, values, 3) == 0)
            for (int i = 0; i < 3; ++i)
                controller.gravity[i] = -values[i] / SDL_STANDARD_GRAVITY;
    }
    if (gyro)
    {
        SDL_GameControllerSetSensorEnabled(pad, SDL_SENSOR_GYRO, SDL_TRUE);
        SDL_GameControllerGetSensorData(pad, SDL_SENSOR_GYRO, controller.rotationRate, 3);
    }
}
}

// The match is exact, letter case included; on false, element is left as it was.
bool ShellPadElementFromName(const std::string& name, ShellPadElement& element)
{
    for (int32_t i = 0; i < kShellPadElementCount; ++i)
        if (name == kShellPadElementNames[i])
        {
            element = ShellPadElement(i);
            return true;
        }
    return false;
}

void ShellGameController::SetElement(ShellPadElement element, float value)
{
    // Taken before the store, because a press is the change between the two: start going 0, 1, 1,
    // 0 calls the handler once, at the first 1.
    const bool wasPressed = IsPressed(element);
    elements[element] = value;
    if (element == kShellPadStart && !wasPressed && IsPressed(element) && pauseHandler != nullptr)
        pauseHandler(this);
}

bool ShellScriptedGameControllers::SetElement(size_t pad, ShellPadElement element, float value)
{
    if (pad >= kMaxPads)
        return false;
    // Naming pad 2 first makes the count 3, with pads 0 and 1 present at rest; the count never
    // shrinks.
    if (pad >= m_Count)
        m_Count = pad + 1;
    m_Pads[pad].SetElement(element, value);
    return true;
}

ShellSDLGameControllers::~ShellSDLGameControllers()
{
    // Controllers are closed while the subsystem that owns them still runs.
    Close();
    if (m_Started)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

bool ShellSDLGameControllers::Initialize()
{
    // SDL counts subsystem starts and the destructor gives back one, so a repeated call must not
    // add another.
    if (m_Started)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0)
    {
        LogMessage(FormatString("SDL: starting the game-controller subsystem failed: %s", SDL_GetError()).c_str(), 0, __FILE__, __LINE__,
                   kLogModeError);
        return false;
    }
    m_Started = true;
    return true;
}

void ShellSDLGameControllers::Close()
{
    for (void*& handle : m_Handles)
        if (handle != nullptr)
        {
            SDL_GameControllerClose(static_cast<SDL_GameController*>(handle));
            handle = nullptr;
        }
}

void ShellSDLGameControllers::Refresh()
{
    if (!m_Started)
        return;
    SDL_GameControllerUpdate();
    // The list is taken anew: a pad's number is its place among the connected ones.
    size_t count = 0;
    const int devices = SDL_NumJoysticks();
    // The bound on count keeps the array index in range. Joysticks SDL has no gamepad mapping for
    // take no place: if device 0 is one, a gamepad at device 1 becomes pad 0.
    for (int device = 0; device < devices && count < kMaxControllers; ++device)
    {
        if (SDL_IsGameController(device) != SDL_TRUE)
            continue;
        const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(device);
        // A pad already open is looked up first, since opening it again would add a reference on
        // each refresh.
        SDL_GameController* pad = SDL_GameControllerFromInstanceID(id);
        if (pad == nullptr)
            pad = SDL_GameControllerOpen(device);
        if (pad == nullptr)
            continue;
        if (m_Handles[count] != pad)
        {
            // Another pad at this place: it keeps none of the previous one's state.
            m_Controllers[count] = ShellGameController();
            m_Handles[count] = pad;
        }
        ShellPadReadSDL(pad, m_Controllers[count]);
        ++count;
    }
    for (size_t i = count; i < m_Count; ++i)
        m_Handles[i] = nullptr;
    m_Count = count;
}
