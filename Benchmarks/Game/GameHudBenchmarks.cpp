// The trick popup's text over 20 closed records of four tricks each (and a current one), built
// and fitted by the UI manager, against the same text built with plain string appends.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "Benchmarks/BenchmarkSpeedup.h"
#include "Benchmarks/Game/GameBenchmarkRuntime.h"
#include "Game/GameNames.h"
#include "Game/Scoring/ComboRecord.h"
#include "Game/Scoring/TrickInfo.h"
#include "Game/UI/UIController.h"
#include "Platform/ManagedRuntime/SystemString.h"

namespace
{
constexpr const char* kTrickNames[] = {"Tailwhip", "Barspin", "Can Can", "Superman"};

Managed::Ref<ComboRecord> FourTrickRecord(int32_t index)
{
    Managed::Ref<ComboRecord> record = Managed::New<ComboRecord>();
    record->Construct();
    record->turnsPlus = index % 3;
    record->halfTurnsPlus = index % 2;
    record->flipsA = index % 4;
    for (const char* name : kTrickNames)
    {
        Managed::Ref<TrickInfo> trick = Managed::New<TrickInfo>();
        trick->Construct();
        trick->DisplayName = System::String::New(name);
        record->tricks->Add(trick);
    }
    return record;
}
}

static void TrickPopupOfTwentyRecords(benchmark::State& state)
{
    StartGameBenchmarkRuntime();
    Managed::Ref<UIController> ui = Managed::New<UIController>();
    Managed::Ref<ComboRecord::List> closed = Managed::New<ComboRecord::List>();
    for (int32_t i = 0; i < 20; ++i)
        closed->Add(FourTrickRecord(i));
    Managed::Ref<ComboRecord> current = FourTrickRecord(20);
    std::vector<std::string> plainRecords;
    for (int32_t i = 0; i <= 20; ++i)
    {
        ComboRecord& record = i < 20 ? *(*closed)[i] : *current;
        std::string text = std::to_string(record.turnsPlus * 360 + record.halfTurnsPlus * 180) + " ";
        for (const char* name : kTrickNames)
            text += std::string(name) + GameNames::Hud::kJoiner;
        plainRecords.push_back(text);
    }
    auto measured = [&] {
        ui->BuildTrickText(current.Get(), closed.Get());
        benchmark::DoNotOptimize(UIController::FitTrickText(ui->trickText));
    };
    auto baseline = [&] {
        std::string text;
        for (const std::string& record : plainRecords)
            text += record;
        benchmark::DoNotOptimize(text);
    };
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(TrickPopupOfTwentyRecords);
