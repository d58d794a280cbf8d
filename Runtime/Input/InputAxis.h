// A virtual axis: named, fed by keys and buttons, mouse movement or a joystick axis, and
// smoothed toward its target once per frame. Its buttons are stored by key name.
#pragma once

#include <cstdint>

#include "Runtime/Core/ObjectTransfer.h"
#include "Runtime/Input/KeyCodes.h"
#include "Runtime/Utilities/EngineString.h"
#include "Runtime/Utilities/HashCString.h"

class InputManager;

enum InputAxisType : int32_t
{
    kInputAxisKeyOrMouseButton = 0,
    kInputAxisMouseMovement = 1,
    kInputAxisJoystick = 2,
};

class InputAxis
{
public:
    InputAxis() = default;
    virtual ~InputAxis() = default;
    InputAxis(const InputAxis&) = default;
    InputAxis& operator=(const InputAxis&) = default;

    explicit InputAxis(const char* name) : m_Name(name) { UpdateNameHash(); }

    virtual void Update(float deltaTime, const InputManager& input);

    void UpdateNameHash() { m_NameHash = HashCStringFNV1a(m_Name.c_str()); }
    bool HasName(uint32_t hash, const char* name) const { return m_NameHash == hash && m_Name == name; }

    static const char* GetTypeString() { return "InputAxis"; }
    template<class TransferFunction>
    void Transfer(TransferFunction& transfer)
    {
        transfer.Transfer(m_Name, "m_Name");
        transfer.Transfer(m_DescriptiveName, "descriptiveName");
        transfer.Transfer(m_DescriptiveNegativeName, "descriptiveNegativeName");
        TransferKey(transfer, m_NegativeButton, "negativeButton");
        TransferKey(transfer, m_PositiveButton, "positiveButton");
        TransferKey(transfer, m_AltNegativeButton, "altNegativeButton");
        TransferKey(transfer, m_AltPositiveButton, "altPositiveButton");
        transfer.Transfer(m_Gravity, "gravity");
        transfer.Transfer(m_Dead, "dead");
        transfer.Transfer(m_Sensitivity, "sensitivity", kFieldMetaDontAnimate);
        transfer.Transfer(m_Snap, "snap");
        transfer.Transfer(m_Invert, "invert");
        transfer.Align();
        transfer.Transfer(m_Type, "type", kFieldMetaDontAnimate);
        transfer.Transfer(m_Axis, "axis");
        transfer.Transfer(m_JoyNum, "joyNum");
    }

    core::string m_Name;
    uint32_t m_NameHash = HashCStringFNV1a("");
    core::string m_DescriptiveName;
    core::string m_DescriptiveNegativeName;
    int32_t m_PositiveButton = 0;
    int32_t m_NegativeButton = 0;
    int32_t m_AltPositiveButton = 0;
    int32_t m_AltNegativeButton = 0;
    // Joystick row read by a joystick axis; 0 is all joysticks combined.
    int32_t m_JoyNum = 0;
    int32_t m_Type = kInputAxisKeyOrMouseButton;
    float m_Value = 0.0f;
    float m_RawValue = 0.0f;
    // Mouse value (0 x, 1 y, 3 scroll x, other scroll y) or joystick axis index.
    int32_t m_Axis = 0;
    // Speed back to 0, units per second.
    float m_Gravity = 0.0f;
    float m_Dead = 0.001f;
    // Speed toward +-1 for keys; scale of mouse and joystick values.
    float m_Sensitivity = 0.1f;
    // Jump to 0 when the opposite direction is pressed.
    bool m_Snap = false;
    bool m_Invert = false;

private:
    // Stored as the key's name; an unknown name reads as no key.
    template<class TransferFunction>
    static void TransferKey(TransferFunction& transfer, int32_t& keyCode, const char* name)
    {
        core::string keyName = KeyCodeToString(keyCode);
        transfer.Transfer(keyName, name, kFieldMetaDontAnimate);
        if (transfer.IsReading())
            keyCode = StringToKeyCode(keyName);
    }
};
