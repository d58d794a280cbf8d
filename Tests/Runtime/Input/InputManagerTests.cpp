/*
 * Drives an InputManager the way a platform layer would and checks what its queries answer. Device
 * state goes in through the key, mouse and joystick setters, ProcessInput turns that state into
 * axis values, and NewFrame ends the frame by dropping what belonged to it, such as presses and
 * mouse deltas. Both the held state and the axis values carry over from one frame to the next, so
 * the order of setters, ProcessInput, queries and NewFrame decides each expected number. The last
 * tests reach the same manager through the scripting queries, which report errors as text, and
 * through a script of events keyed by frame number.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "Runtime/Input/InputManager.h"
#include "Runtime/Input/InputScriptingQueries.h"
#include "Runtime/Input/ScriptedInput.h"

namespace
{
// Each test gets its own manager, filled with the default axes, so changes to axes or keys do not
// carry over to the next test.
class InputManagerTest : public testing::Test
{
protected:
    InputManager m_Input{kMemManager, kCreateObjectDefault};

    // Default names repeat, once for keys and once for the joystick, so the type is needed to tell
    // the entries apart. The reference points into the manager's own list and must not be used
    // after that list is resized. A miss records a failure and hands back the first entry so that
    // the test can go on, which requires a list that is not empty.
    InputAxis& FindAxis(const char* name, int32_t type)
    {
        for (InputAxis& axis : m_Input.GetAxes())
            if (axis.m_Name == name && axis.m_Type == type)
                return axis;
        ADD_FAILURE() << name;
        return m_Input.GetAxes().front();
    }
    // ProcessInput has to come first: it reads presses and mouse deltas that NewFrame then clears.
    void Frame(float deltaTime)
    {
        m_Input.ProcessInput(deltaTime);
        m_Input.NewFrame();
    }
};
}

TEST_F(InputManagerTest, DefaultAxesInOrder)
{
    // The list is positional, since other tests rely on index order: the key entries of Horizontal
    // to Jump are 0 to 5, the mouse axes 6 to 8, the joystick entries 9 to 14, and Submit and
    // Cancel end it.
    const char* const names[] = {"Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump", "Mouse X", "Mouse Y",
                                 "Mouse ScrollWheel", "Horizontal", "Vertical", "Fire1", "Fire2", "Fire3", "Jump",
                                 "Submit", "Submit", "Cancel"};
    const InputManager::Axes& axes = m_Input.GetAxes();
    ASSERT_EQ(18u, axes.size());
    for (size_t i = 0; i < 18; ++i)
        EXPECT_EQ(names[i], axes[i].m_Name) << i;
    EXPECT_EQ(kKeyRightArrow, axes[0].m_PositiveButton);
    EXPECT_EQ(StringToKeyCode("a"), axes[0].m_AltNegativeButton);
    EXPECT_TRUE(axes[0].m_Snap);
    EXPECT_EQ(kKeyMouse0, axes[2].m_AltPositiveButton);
    EXPECT_EQ(2, axes[8].m_Axis);
    EXPECT_EQ(0.0f, axes[8].m_Dead);
    // The joystick axes carry a dead zone, unlike the scroll wheel above, whose small deltas must
    // all count.
    EXPECT_EQ(0.19f, axes[10].m_Dead);
    EXPECT_TRUE(axes[10].m_Invert);
    EXPECT_EQ(StringToKeyCode("joystick button 3"), axes[14].m_PositiveButton);
    EXPECT_EQ(kKeyEnter, axes[16].m_PositiveButton);
    EXPECT_EQ(kKeySpace, axes[16].m_AltPositiveButton);
    EXPECT_EQ(1000.0f, axes[17].m_Gravity);
    EXPECT_TRUE(m_Input.GetTouchesEmulateMouse());

    // Emptying the list first shows that Reset rebuilds the defaults instead of adding to or
    // keeping what is there.
    m_Input.GetAxes().clear();
    m_Input.SetCompositionString("ka");
    m_Input.Reset();
    EXPECT_EQ(18u, m_Input.GetAxes().size());
    EXPECT_EQ("", m_Input.GetCompositionString());
}

TEST_F(InputManagerTest, KeyPressedAndReleasedBetweenFramesStillReads)
{
    m_Input.SetKeyState(kKeySpace, true);
    // The release ends the hold but leaves the press mark of this frame in place, so a tap shorter
    // than a frame is still seen by code that polls once per frame.
    m_Input.SetKeyState(kKeySpace, false);
    EXPECT_TRUE(m_Input.GetKey(kKeySpace));
    EXPECT_TRUE(m_Input.GetKeyDown(kKeySpace));
    EXPECT_TRUE(m_Input.GetKeyUp(kKeySpace));
    EXPECT_TRUE(m_Input.AnyKeyDown());
    // Ending the frame drops the press mark, and as the key is no longer held nothing is left to
    // report.
    m_Input.NewFrame();
    EXPECT_FALSE(m_Input.GetKey(kKeySpace));
    EXPECT_FALSE(m_Input.AnyKeyDown());

    // Held across frames: down only in the first.
    m_Input.SetKeyState(kKeyReturn, true);
    m_Input.NewFrame();
    // A repeated down event for a key already held is not a new press, so key repeat does not
    // trigger GetKeyDown again.
    m_Input.SetKeyState(kKeyReturn, true);
    EXPECT_TRUE(m_Input.GetKey(kKeyReturn));
    EXPECT_FALSE(m_Input.GetKeyDown(kKeyReturn));
    // Releasing a key that is not held is no key-up.
    m_Input.SetKeyState(kKeyEscape, false);
    EXPECT_FALSE(m_Input.GetKeyUp(kKeyEscape));
    // Out of range codes are ignored, not written past the sets.
    m_Input.SetKeyState(-5, true);
    m_Input.SetKeyState(kKeyCodeCount, true);
    // Code 0 stands for no key, which is what an unassigned button holds, so it must not become
    // pressed.
    m_Input.SetKeyState(0, true);
    EXPECT_FALSE(m_Input.GetKey(0));
    EXPECT_FALSE(m_Input.GetKey(kKeyCodeCount));
}

// A key reads as held from either of its two sets (held, or pressed this frame): for codes at the
// ends of the sets' words, in every way a key can be held or not, only that key reads so.
TEST_F(InputManagerTest, KeyReadsHeldFromEitherSetForItsOwnCodeOnly)
{
    // The four ways cover the combinations of the two sets: held alone, pressed alone, both, and
    // neither.
    enum Way
    {
        kHeldAcrossFrames,
        kPressedAndReleasedThisFrame,
        kPressedThisFrame,
        kReleasedLastFrame,
    };
    struct Case
    {
        Way way;
        bool held;
    };
    const Case kWays[] = {{kHeldAcrossFrames, true}, {kPressedAndReleasedThisFrame, true}, {kPressedThisFrame, true}, {kReleasedLastFrame, false}};
    // The pairs 63/64, 127/128, 255/256 and 511/512 lie on both sides of a multiple of 64, where a
    // wrong word index or shift would show up as a different key. The lowest and highest usable
    // codes complete the list.
    const int32_t kCodes[] = {1, 63, 64, 65, 127, 128, 255, 256, 511, 512, kKeyCodeCount - 1};
    for (const Case& c : kWays)
    {
        for (int32_t code : kCodes)
        {
            // Without this reset, keys held by the previous case would still read as held and fail
            // the scan below.
            m_Input.ResetInputAxes();
            m_Input.SetKeyState(code, true);
            // The frame change removes the press mark and leaves the key in the held set alone.
            if (c.way == kHeldAcrossFrames)
                m_Input.NewFrame();
            if (c.way == kPressedAndReleasedThisFrame || c.way == kReleasedLastFrame)
                m_Input.SetKeyState(code, false);
            if (c.way == kReleasedLastFrame)
                m_Input.NewFrame();
            // Every other code is asked as well, so a bit that leaks into a neighbour fails here
            // and not just a missing one.
            for (int32_t other = 1; other < kKeyCodeCount; ++other)
                ASSERT_EQ(m_Input.GetKey(other), other == code && c.held) << "way " << c.way << ", key " << code << ", asked " << other;
        }
    }
}

TEST_F(InputManagerTest, KeyAxisRampsSnapsAndFalls)
{
    InputAxis& horizontal = FindAxis("Horizontal", kInputAxisKeyOrMouseButton);
    m_Input.SetKeyState(kKeyRightArrow, true);
    // Ten frames of 0.01 s at a sensitivity of 3 per second give 10 * 0.01 * 3 = 0.3, while the
    // raw value jumps straight to 1.
    for (int i = 0; i < 10; ++i)
        Frame(0.01f);
    EXPECT_NEAR(0.3f, horizontal.m_Value, 1e-6f);
    EXPECT_EQ(1.0f, horizontal.m_RawValue);
    EXPECT_FLOAT_EQ(0.3f, m_Input.GetAxisByName("Horizontal"));

    // Both held: the value stays, raw reads 0.
    m_Input.SetKeyState(kKeyLeftArrow, true);
    const float kept = horizontal.m_Value;
    Frame(0.01f);
    // Exact equality is meant: with opposing keys the value is not touched, neither by sensitivity
    // nor by gravity.
    EXPECT_EQ(kept, horizontal.m_Value);
    EXPECT_EQ(0.0f, horizontal.m_RawValue);

    // Only left: snap to 0 first, then move negative.
    m_Input.SetKeyState(kKeyRightArrow, false);
    // The frame that snaps ends at 0 and movement begins in the next one, which reaches -3 * 0.01
    // = -0.03.
    Frame(0.01f);
    EXPECT_EQ(0.0f, horizontal.m_Value);
    EXPECT_EQ(-1.0f, horizontal.m_RawValue);
    Frame(0.01f);
    EXPECT_NEAR(-0.03f, horizontal.m_Value, 1e-6f);

    // Released: gravity back to 0 without crossing it.
    m_Input.SetKeyState(kKeyLeftArrow, false);
    // Gravity of 3 per second moves -0.03 by 0.003 to -0.027. The next step would be 3, far more
    // than what is left, so it stops at 0.
    Frame(0.001f);
    EXPECT_NEAR(-0.027f, horizontal.m_Value, 1e-6f);
    Frame(1.0f);
    EXPECT_EQ(0.0f, horizontal.m_Value);

    // Writing the value directly sets the start of the fall on the positive side. With no key
    // held, 0.5 drops by 0.3 to 0.2, and the second step of 0.3 is cut off at 0.
    horizontal.m_Value = 0.5f;
    Frame(0.1f);
    EXPECT_NEAR(0.5f - 3.0f * 0.1f, horizontal.m_Value, 1e-6f);
    Frame(0.1f);
    EXPECT_EQ(0.0f, horizontal.m_Value);
}

TEST_F(InputManagerTest, KeyAxisWithoutSnapUsesGravityAgainstItsValueAndClamps)
{
    // This axis is not in the manager's list. Update needs the manager just for the device state,
    // so it can be called on a free-standing axis.
    InputAxis axis("Test");
    axis.m_PositiveButton = kKeyUpArrow;
    axis.m_Gravity = 2.0f;
    axis.m_Sensitivity = 1.0f;
    axis.m_Value = -0.5f;
    m_Input.SetKeyState(kKeyUpArrow, true);
    axis.Update(0.1f, m_Input);
    // While the value is on the opposite side of the pressed key, gravity helps sensitivity: -0.5
    // + (1 + 2) * 0.1 = -0.2.
    EXPECT_NEAR(-0.5f + 0.1f + 0.2f, axis.m_Value, 1e-6f);
    axis.Update(10.0f, m_Input);
    EXPECT_EQ(1.0f, axis.m_Value);

    // Inverted: the key drives the stored value the other way.
    axis.m_Invert = true;
    axis.m_Value = 0.0f;
    // Starting from 0 there is nothing for gravity to pull back, so sensitivity acts alone: 1 *
    // 0.25, negated by the inversion.
    axis.Update(0.25f, m_Input);
    EXPECT_FLOAT_EQ(-0.25f, axis.m_Value);
    EXPECT_EQ(-1.0f, axis.m_RawValue);
}

TEST_F(InputManagerTest, JoystickAxisDeadZoneAndInvert)
{
    m_Input.SetJoystickAxis(2, 1, 0.5f);
    m_Input.SetJoystickAxis(3, 1, -0.25f);
    m_Input.ProcessInput(0.02f);
    // Row 0 takes the largest magnitude of the joysticks.
    EXPECT_EQ(0.5f, m_Input.GetJoystickAxis(0, 1));
    const InputAxis& vertical = FindAxis("Vertical", kInputAxisJoystick);
    // What lies beyond the dead zone is rescaled to the full range, so the value starts from 0 at
    // its edge: (0.5 - 0.19) / 0.81 is about 0.383, then inverted.
    EXPECT_FLOAT_EQ(-(0.5f - 0.19f) / (1.0f - 0.19f), vertical.m_Value);
    // The raw value skips the dead zone but keeps the inversion.
    EXPECT_EQ(-0.5f, vertical.m_RawValue);

    // Magnitudes up to and including the dead zone give 0, and larger ones are rescaled, as in
    // (0.6 - 0.2) / 0.8 = 0.5, with results kept within -1 to 1. A dead zone of 1 leaves no range
    // to rescale: the formula would be 0 / 0 for an input of 1, so these rows demand 0 instead of
    // NaN.
    const struct
    {
        float x;
        float dead;
        float expected;
    } cases[] = {
        {1.5f, 0.2f, 1.0f},  {-3.0f, 0.2f, -1.0f}, {0.1f, 0.2f, 0.0f},   {-0.2f, 0.2f, 0.0f},
        {0.6f, 0.2f, 0.5f},  {-0.6f, 0.2f, -0.5f}, {1.0f, 1.0f, 0.0f},   {-1.0f, 1.0f, 0.0f},
        {0.5f, 1.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        InputAxis axis("Joy");
        axis.m_Type = kInputAxisJoystick;
        // A joystick number other than 0 reads that joystick's own row instead of the combined row
        // 0.
        axis.m_JoyNum = 4;
        axis.m_Axis = 27;
        axis.m_Sensitivity = 1.0f;
        axis.m_Dead = c.dead;
        m_Input.SetJoystickAxis(4, 27, c.x);
        axis.Update(0.02f, m_Input);
        EXPECT_FALSE(std::isnan(axis.m_Value)) << c.x << " " << c.dead;
        EXPECT_FLOAT_EQ(c.expected, axis.m_Value) << c.x << " " << c.dead;
    }
    // Outside the table: ignored and read as 0.
    m_Input.SetJoystickAxis(12, 0, 1.0f);
    // Column 27, used above, is the last one, so 28 is the first past the end.
    m_Input.SetJoystickAxis(0, 28, 1.0f);
    EXPECT_EQ(0.0f, m_Input.GetJoystickAxis(12, 0));
    EXPECT_EQ(0.0f, m_Input.GetJoystickAxis(-1, 0));
}

TEST_F(InputManagerTest, MouseAxesScaleDeltas)
{
    // With the sensitivity of 0.1 on the default mouse axes, 10 becomes 1 and -20 becomes -2.
    // Unlike joystick values they are not limited to -1 to 1, and the frame time plays no part.
    m_Input.SetMouseDelta(Vector2f(10.0f, -20.0f));
    m_Input.SetScrollDelta(Vector2f(3.0f, 5.0f));
    m_Input.ProcessInput(0.02f);
    EXPECT_FLOAT_EQ(1.0f, m_Input.GetAxisByName("Mouse X"));
    EXPECT_FLOAT_EQ(-2.0f, m_Input.GetAxisByName("Mouse Y"));
    // The wheel axis has index 2 and takes the vertical scroll, 5 * 0.1 = 0.5; index 3, used
    // below, takes the horizontal one.
    EXPECT_FLOAT_EQ(0.5f, m_Input.GetAxisByName("Mouse ScrollWheel"));
    EXPECT_FLOAT_EQ(-20.0f * 0.1f, m_Input.GetAxisRawByName("Mouse Y"));
    InputAxis scrollX("Scroll X");
    scrollX.m_Type = kInputAxisMouseMovement;
    scrollX.m_Axis = 3;
    scrollX.m_Sensitivity = 1.0f;
    scrollX.Update(0.02f, m_Input);
    EXPECT_EQ(3.0f, scrollX.m_Value);
    m_Input.NewFrame();
    EXPECT_EQ(Vector2f(), m_Input.GetMouseDelta());
    EXPECT_EQ(Vector2f(), m_Input.GetScrollDelta());
}

TEST_F(InputManagerTest, ByNameQueriesPickTheLargestFirstOnTies)
{
    InputAxis& keys = FindAxis("Horizontal", kInputAxisKeyOrMouseButton);
    InputAxis& joystick = FindAxis("Horizontal", kInputAxisJoystick);
    // The values are written by hand and queried without ProcessInput, which would compute them
    // anew from the devices.
    keys.m_Value = 0.3f;
    joystick.m_Value = -0.6f;
    // Magnitudes are compared but the signed value is returned, so -0.6 beats 0.3.
    EXPECT_EQ(-0.6f, m_Input.GetAxisByName("Horizontal"));
    joystick.m_Value = -0.3f;
    // At equal magnitude the entry earlier in the list wins, here the key axis at index 0 over the
    // joystick axis at index 9.
    EXPECT_EQ(0.3f, m_Input.GetAxisByName("Horizontal"));
    EXPECT_EQ(0.0f, m_Input.GetAxisByName("No Such Axis"));

    // Raw: key axes answer raw, the others their value.
    keys.m_RawValue = 1.0f;
    EXPECT_EQ(1.0f, m_Input.GetAxisRawByName("Horizontal"));
    keys.m_RawValue = 0.0f;
    EXPECT_EQ(-0.3f, m_Input.GetAxisRawByName("Horizontal"));

    // A press on joystick 2 also counts for the code shared by all joysticks. Button queries
    // succeed if one entry of that name is pressed, so the key entry of Fire1 being up does not
    // matter.
    m_Input.SetJoystickButton(2, 0, true);
    EXPECT_TRUE(m_Input.GetButtonByName("Fire1"));
    EXPECT_TRUE(m_Input.GetButtonDownByName("Submit"));
    EXPECT_FALSE(m_Input.GetButtonByName("Fire2"));
    m_Input.NewFrame();
    EXPECT_TRUE(m_Input.GetButtonByName("Fire1"));
    EXPECT_FALSE(m_Input.GetButtonDownByName("Fire1"));
}

TEST_F(InputManagerTest, AnyJoystickButtonStaysDownWhileAnyJoystickHoldsIt)
{
    const int32_t any = kKeyJoystickButton0 + 3;
    m_Input.SetJoystickButton(1, 3, true);
    m_Input.SetJoystickButton(5, 3, true);
    // Each joystick owns 20 consecutive codes, so button 3 of joystick 5 is at offset 4 * 20 + 3 =
    // 83 from the first.
    EXPECT_TRUE(m_Input.GetKey(kKeyJoystick1Button0 + 4 * 20 + 3));
    // Joystick 5 still holds the button, so the shared code must stay down and must not report a
    // release until the last holder lets go.
    m_Input.SetJoystickButton(1, 3, false);
    EXPECT_TRUE(m_Input.GetKey(any));
    EXPECT_FALSE(m_Input.GetKeyUp(any));
    m_Input.SetJoystickButton(5, 3, false);
    EXPECT_TRUE(m_Input.GetKeyUp(any));
    m_Input.SetJoystickButton(12, 3, true);
    // With 20 codes per joystick, button 20 of joystick 1 would fall on the code of joystick 2
    // button 0.
    m_Input.SetJoystickButton(1, 20, true);
    m_Input.NewFrame();
    EXPECT_FALSE(m_Input.AnyKeyDown());
}

TEST_F(InputManagerTest, ResetInputAxesClearsEverything)
{
    m_Input.SetKeyState(kKeyRightArrow, true);
    m_Input.SetJoystickAxis(1, 0, 0.9f);
    m_Input.SetMouseDelta(Vector2f(1.0f, 1.0f));
    m_Input.ProcessInput(0.1f);
    // The reset is reached through CheckConsistency here; the test does not call ResetInputAxes
    // itself.
    m_Input.CheckConsistency();
    EXPECT_EQ(0.0f, m_Input.GetAxisByName("Horizontal"));
    EXPECT_FALSE(m_Input.GetKey(kKeyRightArrow));
    EXPECT_EQ(0.0f, m_Input.GetJoystickAxis(1, 0));
    EXPECT_EQ(Vector2f(), m_Input.GetMouseDelta());
    // A second evaluation shows that the device state was cleared too. Had the key or the stick
    // survived, the axis would move away from 0 again.
    m_Input.ProcessInput(0.1f);
    EXPECT_EQ(0.0f, m_Input.GetAxisByName("Horizontal"));
}

TEST_F(InputManagerTest, ScriptingQueriesAndTheirErrors)
{
    m_Input.SetMouseButton(1, true);
    m_Input.SetKeyState(StringToKeyCode("f5"), true);
    // Kinds 0 and 2 use the number and kind 1 the name. Code 569 is the last valid one, and 0 is
    // valid but reads as not held.
    const struct
    {
        int kind;  // 0 code, 1 name, 2 mouse
        int32_t number;
        const char* name;
        bool ok;
        bool result;
        const char* error;
    } cases[] = {
        {0, 0, nullptr, true, false, ""},
        {0, 286, nullptr, true, true, ""},
        {0, 569, nullptr, true, false, ""},
        {0, 570, nullptr, false, false, "Invalid KeyCode enum."},
        {0, -1, nullptr, false, false, "Invalid KeyCode enum."},
        {1, 0, "f5", true, true, ""},
        {1, 0, "mouse 1", true, true, ""},
        {1, 0, "", false, false, "Input Key named:  is unknown"},
        {1, 0, "Shift", false, false, "Input Key named: Shift is unknown"},
        // Text from a script is an argument of the fixed format, never the format.
        {1, 0, "%s%d%n", false, false, "Input Key named: %s%d%n is unknown"},
        {2, 1, nullptr, true, true, ""},
        {2, 6, nullptr, true, false, ""},
        {2, 7, nullptr, false, false, "Invalid mouse button index."},
        // A negative index would read another key (322 "undo").
        {2, -1, nullptr, false, false, "Invalid mouse button index."},
    };
    // Mouse buttons start at code 323, so index -1 would compute to 322. Holding that key makes a
    // missing range check visible as a true result.
    m_Input.SetKeyState(322, true);
    for (const auto& c : cases)
    {
        // Starting from the opposite of the expected result proves that the query writes it, also
        // when it fails.
        bool result = !c.result;
        core::string error;
        bool ok = false;
        if (c.kind == 0)
            ok = QueryInputKey(&m_Input, c.number, kInputKeyHeld, result, error);
        else if (c.kind == 1)
            ok = QueryInputKeyByName(&m_Input, c.name, kInputKeyHeld, result, error);
        else
            ok = QueryMouseButton(&m_Input, c.number, kInputKeyHeld, result, error);
        EXPECT_EQ(c.ok, ok) << c.number << " " << (c.name ? c.name : "");
        EXPECT_EQ(c.result, result) << c.number;
        EXPECT_EQ(c.error, error);
    }
    bool result = false;
    core::string error;
    EXPECT_TRUE(QueryMouseButton(&m_Input, 1, kInputKeyDown, result, error) && result);
    // The query itself succeeds and answers no: the button went down in this frame but was not
    // released.
    EXPECT_TRUE(QueryInputKeyByName(&m_Input, "mouse 1", kInputKeyUp, result, error) && !result);
}

TEST_F(InputManagerTest, ScriptedInputFeedsFrames)
{
    ScriptedInput script;
    script.KeyDown(0, kKeyRightArrow);
    script.MousePosition(0, Vector2f(5.0f, 6.0f));
    script.Text(0, "hi");
    script.KeyUp(2, kKeyRightArrow);
    script.JoystickAxis(2, 1, 0, 1.0f);
    script.MouseButton(3, 0, true);
    int32_t frame = 0;
    for (; frame < 3; ++frame)
    {
        // Events are applied before the frame is processed, so ProcessInput sees them in the frame
        // they are scheduled for.
        script.Apply(frame, m_Input);
        if (frame == 0)
        {
            EXPECT_EQ("hi", m_Input.GetInputString());
        }
        Frame(0.1f);
    }
    // The position is a state and outlives NewFrame, unlike the mouse deltas.
    EXPECT_EQ(Vector2f(5.0f, 6.0f), m_Input.GetMousePosition());
    EXPECT_FLOAT_EQ(1.0f, m_Input.GetAxisByName("Horizontal"));  // joystick row 1 dominates
    // The argument itself is excluded: the mouse press at frame 3 counts as after 2, but nothing
    // counts as after 3.
    EXPECT_TRUE(script.HasEventsAfter(2));
    script.Apply(3, m_Input);
    // Asked before NewFrame, which would end the frame in which the press counts as down.
    EXPECT_TRUE(m_Input.GetButtonDownByName("Fire1"));
    EXPECT_FALSE(script.HasEventsAfter(3));
}
