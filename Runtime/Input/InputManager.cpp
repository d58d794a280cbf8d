/*
 * Holds the raw input state and derives the named axes from it. Setters record key edges, held
 * keys and joystick values; ProcessInput folds the joysticks into row 0 and then updates the axes,
 * and the by-name queries search the axis list, where several entries may share a name. NewFrame
 * must follow ProcessInput, since mouse axes read the deltas that it clears.
 */
#include "Runtime/Input/InputManager.h"

#include <cmath>
#include <cstring>

#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Serialize/TransferKinds.h"

namespace
{
IMPLEMENT_OBJECT_SERIALIZE(InputManager, s_InputManagerTransfer);

void InitializeInputManagerClass()
{
    // The name map comes first so that axes read through the transfer functions find their key
    // codes in it; cleanup undoes the two steps in reverse.
    BuildKeyCodeNameMap();
    RegisterObjectTransferFunctions(InputManager::kClassID, &s_InputManagerTransfer);
}

void CleanupInputManagerClass()
{
    RegisterObjectTransferFunctions(InputManager::kClassID, nullptr);
    DestroyKeyCodeNameMap();
}

// One row of the default table. Keys are given by name, and an empty name becomes code 0, no key;
// the joystick number is not listed, so joystick axes keep 0 and read the combined row.
struct DefaultAxis
{
    const char* name;
    int32_t type;
    const char* positive;
    const char* negative;
    const char* altPositive;
    const char* altNegative;
    float gravity;
    float sensitivity;
    float dead;
    bool snap;
    bool invert;
    int32_t axis;
};

// Rows that share a name act together: "Horizontal" has a key row and a joystick row, and a lookup
// takes the value of larger magnitude.
const DefaultAxis kDefaultAxes[] = {
    {"Horizontal", 0, "right", "left", "d", "a", 3.0f, 3.0f, 0.001f, true, false, 0},
    {"Vertical", 0, "up", "down", "w", "s", 3.0f, 3.0f, 0.001f, true, false, 0},
    {"Fire1", 0, "left ctrl", "", "mouse 0", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Fire2", 0, "left alt", "", "mouse 1", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Fire3", 0, "left shift", "", "mouse 2", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Jump", 0, "space", "", "", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Mouse X", 1, "", "", "", "", 0.0f, 0.1f, 0.0f, false, false, 0},
    {"Mouse Y", 1, "", "", "", "", 0.0f, 0.1f, 0.0f, false, false, 1},
    {"Mouse ScrollWheel", 1, "", "", "", "", 0.0f, 0.1f, 0.0f, false, false, 2},
    {"Horizontal", 2, "", "", "", "", 0.0f, 1.0f, 0.19f, false, false, 0},
    {"Vertical", 2, "", "", "", "", 0.0f, 1.0f, 0.19f, false, true, 1},
    {"Fire1", 0, "joystick button 0", "", "", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Fire2", 0, "joystick button 1", "", "", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Fire3", 0, "joystick button 2", "", "", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Jump", 0, "joystick button 3", "", "", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    // Appended on their own to settings stored before they existed.
    {"Submit", 0, "return", "", "joystick button 0", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Submit", 0, "enter", "", "space", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
    {"Cancel", 0, "escape", "", "joystick button 1", "", 1000.0f, 1000.0f, 0.001f, false, false, 0},
};
constexpr size_t kDefaultAxisCount = sizeof(kDefaultAxes) / sizeof(kDefaultAxes[0]);
// Zero-based index of the first "Submit" row, leaving 18 - 15 = 3 rows to append; it must move if
// rows are added before it.
constexpr size_t kFirstSubmitAxis = 15;

void AppendDefaultAxes(InputManager::Axes& axes, size_t begin, size_t end)
{
    for (size_t i = begin; i < end; ++i)
    {
        const DefaultAxis& d = kDefaultAxes[i];
        InputAxis& axis = axes.emplace_back(d.name);
        axis.m_Type = d.type;
        axis.m_PositiveButton = StringToKeyCode(d.positive);
        axis.m_NegativeButton = StringToKeyCode(d.negative);
        axis.m_AltPositiveButton = StringToKeyCode(d.altPositive);
        axis.m_AltNegativeButton = StringToKeyCode(d.altNegative);
        axis.m_Gravity = d.gravity;
        axis.m_Sensitivity = d.sensitivity;
        axis.m_Dead = d.dead;
        axis.m_Snap = d.snap;
        axis.m_Invert = d.invert;
        axis.m_Axis = d.axis;
    }
}
}

IMPLEMENT_OBJECT_CLASS(InputManager, &InitializeInputManagerClass, nullptr, &CleanupInputManagerClass)

InputManager::InputManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode), m_JoystickAxes(), m_TextFieldInput(false), m_IMECompositionMode(0), m_QuitRequested(false),
      m_TouchesEmulateMouse(true)
{
    MakeDefaultAxes(m_Axes);
}

InputManager::~InputManager() = default;

void InputManager::Reset()
{
    Super::Reset();
    m_CompositionString.clear();
    MakeDefaultAxes(m_Axes);
}

void InputManager::MakeDefaultAxes(Axes& axes)
{
    axes.clear();
    AppendDefaultAxes(axes, 0, kDefaultAxisCount);
}

void InputManager::AppendSubmitAndCancelAxes(Axes& axes)
{
    AppendDefaultAxes(axes, kFirstSubmitAxis, kDefaultAxisCount);
}

void InputManager::UpdateAxisNameHashes()
{
    // HasName compares the hash first, so an axis renamed without this step would not be found by
    // its new name.
    for (InputAxis& axis : m_Axes)
        axis.UpdateNameHash();
}

void InputManager::SetMouseButton(int32_t button, bool down)
{
    // Without the range check, button 7 would land on code 330, the first any-joystick button.
    if (button >= 0 && button < kMouseButtonCount)
        SetKeyState(kKeyMouse0 + button, down);
}

void InputManager::SetJoystickButton(int32_t joystick, int32_t button, bool down)
{
    if (joystick < 1 || joystick > kJoystickCount || button < 0 || button >= kJoystickButtonCount)
        return;
    // Joysticks count from 1 and buttons from 0: joystick 2, button 3 is 20 + 3 = 23 past the
    // first code.
    SetKeyState(kKeyJoystick1Button0 + (joystick - 1) * kJoystickButtonCount + button, down);
    // Scanned after the joystick's own key is set, so releasing a button on one joystick leaves
    // the shared key held while another still holds it.
    bool anyHeld = false;
    for (int32_t j = 0; j < kJoystickCount; ++j)
        anyHeld = anyHeld || m_KeyHeld.test(size_t(kKeyJoystick1Button0 + j * kJoystickButtonCount + button));
    SetKeyState(kKeyJoystickButton0 + button, anyHeld);
}

void InputManager::SetJoystickAxis(int32_t row, int32_t axis, float value)
{
    if (row >= 0 && row < kJoystickRowCount && axis >= 0 && axis < kJoystickAxisCount)
        m_JoystickAxes[row][axis] = value;
}

void InputManager::ProcessInput(float deltaTime)
{
    // Row 0 takes each axis's value of largest magnitude over the joysticks (the first on a tie),
    // row after row, so that every axis of a row is compared at once.
    float combined[kJoystickAxisCount] = {};
    for (int32_t row = 1; row < kJoystickRowCount; ++row)
    {
        for (int32_t axis = 0; axis < kJoystickAxisCount; ++axis)
        {
            const float value = m_JoystickAxes[row][axis];
            combined[axis] = std::fabs(value) > std::fabs(combined[axis]) ? value : combined[axis];
        }
    }
    // Must precede the axis updates, because joystick axes with number 0 read this row. Values
    // -0.8 and 0.5 combine to -0.8; anything set in row 0 from outside is overwritten here.
    std::memcpy(m_JoystickAxes[0], combined, sizeof(combined));
    // The list holds InputAxis values, so the dynamic type is known.
    for (InputAxis& axis : m_Axes)
        axis.InputAxis::Update(deltaTime, *this);
}

void InputManager::NewFrame()
{
    // Only per-frame state goes: held keys, the mouse position and joystick values last until they
    // are changed.
    m_KeyDown.reset();
    m_KeyUp.reset();
    m_MouseDelta = Vector2f();
    m_ScrollDelta = Vector2f();
    m_InputString.clear();
}

void InputManager::ResetInputAxes()
{
    for (InputAxis& axis : m_Axes)
        axis.m_Value = 0.0f;
    // Cleared directly rather than through SetKeyState, so no key-up is reported for keys dropped
    // here, nor for their later release.
    m_KeyHeld.reset();
    m_KeyDown.reset();
    m_KeyUp.reset();
    std::memset(m_JoystickAxes, 0, sizeof(m_JoystickAxes));
    m_MouseDelta = Vector2f();
    m_ScrollDelta = Vector2f();
}

bool InputManager::GetButtonByName(const char* name) const
{
    const uint32_t hash = HashCStringFNV1a(name);
    for (const InputAxis& axis : m_Axes)
    {
        // Negative buttons count as well, and a code of 0 never matches. The search goes on past
        // an axis that is not pressed, since another of the same name may be.
        if (axis.HasName(hash, name) && (GetKey(axis.m_PositiveButton) || GetKey(axis.m_NegativeButton) ||
                                         GetKey(axis.m_AltPositiveButton) || GetKey(axis.m_AltNegativeButton)))
            return true;
    }
    return false;
}

bool InputManager::GetButtonDownByName(const char* name) const
{
    const uint32_t hash = HashCStringFNV1a(name);
    for (const InputAxis& axis : m_Axes)
    {
        // Only key axes take part here, unlike in GetButtonByName, which does not test the type.
        if (axis.m_Type == kInputAxisKeyOrMouseButton && axis.HasName(hash, name) &&
            (GetKeyDown(axis.m_PositiveButton) || GetKeyDown(axis.m_NegativeButton) || GetKeyDown(axis.m_AltPositiveButton) ||
             GetKeyDown(axis.m_AltNegativeButton)))
            return true;
    }
    return false;
}

template<class Value>
float InputManager::LargestAmongAxes(const char* name, Value value) const
{
    const uint32_t hash = HashCStringFNV1a(name);
    float largest = 0.0f;
    for (const InputAxis& axis : m_Axes)
    {
        if (!axis.HasName(hash, name))
            continue;
        const float v = value(axis);
        if (std::fabs(v) > std::fabs(largest))
            largest = v;
    }
    return largest;
}

float InputManager::GetAxisByName(const char* name) const
{
    return LargestAmongAxes(name, [](const InputAxis& axis) { return axis.m_Value; });
}

float InputManager::GetAxisRawByName(const char* name) const
{
    return LargestAmongAxes(name, [](const InputAxis& axis) {
        // The raw value of mouse and joystick axes is unscaled, so their processed value is
        // returned instead; only key axes skip the smoothing.
        return axis.m_Type == kInputAxisKeyOrMouseButton ? axis.m_RawValue : axis.m_Value;
    });
}

InputManager& GetInputManager()
{
    // Callers need the global managers to be loaded; code that may run earlier uses
    // TryGetInputManager and tests for null.
    return *TryGetInputManager();
}

