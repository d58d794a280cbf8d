// Input.GetKeyByCode and Input.GetTouch through the bindings against reading the input manager
// (found through a pointer, the key code checked as a script's query must; it once read the key
// alone, and its range checks were folded away on codes the compiler saw were in range) and the touch source directly (the installed source, the index checked against its
// count and the whole record handed back, as a script's query must; it once read one field of
// a record from a source the compiler could see through).
#include <stdexcept>
#include <vector>

#include <benchmark/benchmark.h>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Runtime/Core/ManagerContext.h"
#include "Runtime/Input/InputManager.h"
#include "Classes/InternalCallRegistrations.h"
#include "Runtime/ScriptBindings/TouchInputSource.h"
#include "ScriptingAPI/Core/Input.h"
#include "ScriptingAPI/Core/Touch.h"

namespace
{
constexpr int kQueryCount = 100000;

class BenchmarkTouches : public TouchInputSource
{
public:
    int32_t GetTouchCount() const override { return int32_t(touches.size()); }
    bool GetTouch(int32_t index, TouchRecord& record) const override
    {
        record = touches[size_t(index)];
        return true;
    }
    Vector3f GetAcceleration() const override { return Vector3f(0.0f, 0.0f, 0.0f); }
    bool IsPressureSupported() const override { return false; }
    void SetMultiTouchEnabled(bool) override {}
    std::vector<TouchRecord> touches = std::vector<TouchRecord>(4);
};

void BM_InputGetKeyByCode(benchmark::State& state)
{
    RegisterAllInternalCalls();
    InputManager input(kMemManager, kCreateObjectDefault);
    input.SetKeyState(97, true);
    SetManagerInContext(kInputManagerSlot, &input);
    auto measured = [] {
        int32_t held = 0;
        for (int i = 0; i < kQueryCount; ++i)
            held += VornaEngine::Input::GetKeyByCode(90 + (i & 15)) ? 1 : 0;
        benchmark::DoNotOptimize(held);
    };
    // The plain query does what a query from a script must: find the input manager, refuse a
    // code out of range, answer false without a manager and read the key's state. The code is
    // hidden from the compiler, as a script's is from the binding, so the checks are made.
    InputManager* plainManager = &input;
    auto baseline = [&] {
        int32_t held = 0;
        for (int i = 0; i < kQueryCount; ++i)
        {
            const int32_t keyCode = HiddenFromOptimizer(90 + (i & 15));
            benchmark::DoNotOptimize(plainManager);
            if (keyCode == 0)
                continue;
            if (keyCode < 0 || keyCode >= kKeyCodeCount)
                throw std::invalid_argument("Invalid KeyCode enum.");
            held += plainManager != nullptr && plainManager->GetKey(keyCode) ? 1 : 0;
        }
        benchmark::DoNotOptimize(held);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    SetManagerInContext(kInputManagerSlot, nullptr);
}

void BM_InputGetTouch(benchmark::State& state)
{
    RegisterAllInternalCalls();
    BenchmarkTouches touches;
    for (int32_t i = 0; i < 4; ++i)
        touches.touches[size_t(i)].fingerId = i;
    SetTouchInputSource(&touches);
    auto measured = [] {
        int32_t sum = 0;
        for (int i = 0; i < kQueryCount; ++i)
            sum += VornaEngine::Input::GetTouch(i & 3).m_FingerId;
        benchmark::DoNotOptimize(sum);
    };
    auto baseline = [&] {
        int32_t sum = 0;
        const TouchInputSource& source = GetTouchInputSource();
        for (int i = 0; i < kQueryCount; ++i)
        {
            const int32_t index = i & 3;
            if (index < 0 || index >= source.GetTouchCount())
                throw std::out_of_range("Index out of bounds.");
            TouchRecord record;
            if (!source.GetTouch(index, record))
                throw std::runtime_error("Internal error.");
            benchmark::DoNotOptimize(record);
            sum += record.fingerId;
        }
        benchmark::DoNotOptimize(sum);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 20);
    SetTouchInputSource(nullptr);
}
}

BENCHMARK(BM_InputGetKeyByCode)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InputGetTouch)->Unit(benchmark::kMicrosecond);
