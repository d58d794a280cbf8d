// The per-frame axis update of the 18 default axes against a plain loop doing the same work on
// flat arrays; the "speedup" counter is baseline time / measured time over the same work.
#include <algorithm>
#include <cmath>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"

#include "Runtime/Input/InputManager.h"

namespace
{
// Type 2 reads a joystick axis, type 1 the mouse, and other types the buttons. Both value and raw
// are rewritten by every update.
struct PlainAxis
{
    int type, positive, negative, altPositive, altNegative, axis, joystick;
    float value, raw, gravity, dead, sensitivity;
    bool snap, invert;
};

// Row 0 of joystick is not an input: PlainUpdate fills it from rows 1 to 11.
struct PlainInput
{
    bool held[kKeyCodeCount] = {};
    bool down[kKeyCodeCount] = {};
    float mouse[4] = {};
    float joystick[12][28] = {};
};

std::vector<PlainAxis> PlainAxesFrom(const InputManager::Axes& axes)
{
    std::vector<PlainAxis> plain;
    for (const InputAxis& a : axes)
        plain.push_back(PlainAxis{a.m_Type, a.m_PositiveButton, a.m_NegativeButton, a.m_AltPositiveButton, a.m_AltNegativeButton,
                                  a.m_Axis, a.m_JoyNum, 0.0f, 0.0f, a.m_Gravity, a.m_Dead, a.m_Sensitivity, a.m_Snap, a.m_Invert});
    return plain;
}

void PlainUpdate(std::vector<PlainAxis>& axes, PlainInput& input, float dt)
{
    for (int a = 0; a < 28; ++a)
    {
        // Keeps the reading of largest magnitude with its sign, so 0.3 and -0.5 give -0.5. This
        // must run before the axes, since one with joystick 0 reads this row.
        float best = 0.0f;
        for (int row = 1; row < 12; ++row)
            if (std::fabs(input.joystick[row][a]) > std::fabs(best))
                best = input.joystick[row][a];
        input.joystick[0][a] = best;
    }
    for (PlainAxis& axis : axes)
    {
        // Takes the inversion off the stored value so the steps below work in one direction; it is
        // put back at the end.
        float value = axis.invert ? -axis.value : axis.value;
        float raw = 0.0f;
        if (axis.type == 2)
        {
            raw = input.joystick[axis.joystick][axis.axis];
            const float x = axis.sensitivity * raw;
            // Clamped to -1..1, zero inside the dead zone, and rescaled outside it so that the
            // output starts from 0: x 0.5 with dead 0.2 gives 0.3 / 0.8 = 0.375.
            value = x > 1.0f ? 1.0f : x < -1.0f ? -1.0f : std::fabs(x) < axis.dead ? 0.0f
                                                                                    : (x - std::copysign(axis.dead, x)) / (1.0f - axis.dead);
        }
        else if (axis.type == 1)
        {
            raw = input.mouse[std::min(axis.axis, 3)];
            value = axis.sensitivity * raw;
        }
        else
        {
            // Key 0 counts as no button, and the upper bound protects the arrays.
            auto pressed = [&](int key) { return key > 0 && key < kKeyCodeCount && (input.held[key] || input.down[key]); };
            const bool positive = pressed(axis.positive) || pressed(axis.altPositive);
            const bool negative = pressed(axis.negative) || pressed(axis.altNegative);
            // With both directions pressed neither branch runs, so value stays and raw is 0. With
            // none pressed, value falls towards 0 by dt * gravity without crossing it.
            if (positive != negative)
            {
                const float sign = positive ? 1.0f : -1.0f;
                // Snapping spends this update on returning to 0: from 0.5 with the negative button
                // held, value becomes 0 and goes negative on the next update.
                if (axis.snap && value * sign < 0.0f)
                    value = 0.0f;
                else
                    value = std::clamp(value + sign * dt * axis.sensitivity, -1.0f, 1.0f);
                raw = sign;
            }
            else if (!positive)
                value = value > 0.0f ? std::max(value - dt * axis.gravity, 0.0f) : std::min(value + dt * axis.gravity, 0.0f);
        }
        axis.value = axis.invert ? -value : value;
        axis.raw = axis.invert ? -raw : raw;
    }
}

void BM_InputAxisUpdate18(benchmark::State& state)
{
    InputManager manager(kMemManager, kCreateObjectDefault);
    manager.SetKeyState(kKeyRightArrow, true);
    manager.SetKeyState(kKeySpace, true);
    manager.SetJoystickAxis(1, 1, 0.5f);
    manager.SetMouseDelta(Vector2f(3.0f, -2.0f));
    // Copied before the first ProcessInput, with value and raw at 0. The inputs set below must
    // match those given to the manager, or the two sides do different work.
    std::vector<PlainAxis> plainAxes = PlainAxesFrom(manager.GetAxes());
    PlainInput plain;
    plain.held[kKeyRightArrow] = plain.held[kKeySpace] = true;
    plain.joystick[1][1] = 0.5f;
    plain.mouse[0] = 3.0f;
    plain.mouse[1] = -2.0f;

    auto measured = [&] {
        manager.ProcessInput(0.016f);
        benchmark::DoNotOptimize(manager.GetAxes().data());
    };
    auto baseline = [&] {
        PlainUpdate(plainAxes, plain, 0.016f);
        benchmark::DoNotOptimize(plainAxes.data());
    };
    for (auto _ : state)
        measured();
    state.SetItemsProcessed(state.iterations() * int64_t(manager.GetAxes().size()));
    ReportSpeedup(state, measured, baseline, 20000);
}
BENCHMARK(BM_InputAxisUpdate18);
}
