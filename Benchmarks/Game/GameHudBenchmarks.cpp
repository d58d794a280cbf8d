// The trick popup's text over 20 closed records of four tricks each (and a current one), built
// and fitted by the UI manager, against the same text built and fitted plainly from plain records
// (spins, flips, names and joiners, the overflow, gap collapsing and lower case; checked equal);
// it once only appended 21 prebuilt strings.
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
// Times UIController's BuildTrickText and FitTrickText on 21 managed combo records against the
// same work done on std::string. FourTrickRecord derives each managed record from its index, and
// the benchmark copies the counts into PlainComboRecord but takes the names straight from this
// array, so both sides start from equal data. PlainTrickText then joins the records and
// PlainFitTrickText trims the result. The two texts are compared once before the timing, because a
// speedup between different outputs would mean nothing.
constexpr const char* kTrickNames[] = {"Tailwhip", "Barspin", "Can Can", "Superman"};

// The index varies the branches taken: index 5 gives 2 full turns, 1 half turn and 1 flip, so its
// spin reads 2 * 360 + 180 = 900, while index 12 sets these three counts to 0.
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
// The benchmark fills this by position in braces, so reordering the counts here would silently
// swap them.
struct PlainComboRecord
{
    int32_t turnsPlus, turnsMinus, halfTurnsPlus, halfTurnsMinus, flipsA, flipsB;
    std::vector<std::string> names;
};

template<size_t N>
std::string PlainFlipText(const char* const (&texts)[N], int32_t count, int32_t first)
{
    if (count < first)
        return std::string();
    // With first at 1, a count of 1 picks texts[0]; counts past the end of the table get its last
    // entry.
    const size_t index = size_t(count - first);
    return texts[index < N ? index : N - 1];
}

// Every record's spin, flips and names joined, the last (current) one after a gap.
std::string PlainTrickText(const std::vector<PlainComboRecord>& records, const std::string& opposite)
{
    const std::string gap = GameNames::Hud::kGap, joiner = GameNames::Hud::kJoiner;
    std::string text;
    for (size_t i = 0; i < records.size(); ++i)
    {
        const PlainComboRecord& r = records[i];
        const bool last = i + 1 == records.size();
        // With 21 records the first has no prefix and each later one the joiner; the gap leads
        // only when the current record stands alone.
        text += last ? (records.size() > 1 ? joiner : gap) : (i > 0 ? joiner : std::string());
        // Minus turns are looked at only when neither plus count is positive, so a record shows
        // one direction at most.
        if (r.turnsPlus > 0 || r.halfTurnsPlus > 0)
            text += std::to_string(r.turnsPlus * 360 + r.halfTurnsPlus * 180) + gap;
        else if (r.halfTurnsMinus > 0 || r.turnsMinus > 0)
            text += opposite + gap + std::to_string(r.turnsMinus * 360 + r.halfTurnsMinus * 180) + gap;
        if (r.flipsA > 0)
            text += PlainFlipText(GameNames::Hud::kFlipTextsA, r.flipsA, 1) + gap;
        if (r.flipsB > 0)
            text += PlainFlipText(GameNames::Hud::kFlipTextsB, r.flipsB, 1) + gap;
        for (size_t j = 0; j < r.names.size(); ++j)
        {
            text += r.names[j];
            if (j + 1 < r.names.size())
                text += joiner;
        }
    }
    return text;
}

// The last two lines kept behind the overflow mark, doubled gaps collapsed, lower case.
std::string PlainFitTrickText(std::string text)
{
    std::vector<std::string> lines;
    // A text without a newline gives one line, and a trailing newline gives an empty last line
    // that counts towards the two kept.
    for (size_t start = 0;;)
    {
        const size_t end = text.find('\n', start);
        lines.push_back(text.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos)
            break;
        start = end + 1;
    }
    if (lines.size() > 2)
        text = std::string(GameNames::Hud::kOverflowMark) + lines[lines.size() - 2] + GameNames::Hud::kGap + lines.back();
    const std::string from = GameNames::Hud::kCollapseText, to = GameNames::Hud::kGap;
    // The search resumes behind the inserted gap, so replaced text is not scanned again.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    for (char& c : text)
        if (c >= 'A' && c <= 'Z')
            c = char(c - 'A' + 'a');
    return text;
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
    std::vector<PlainComboRecord> plainRecords;
    for (int32_t i = 0; i <= 20; ++i)
    {
        // Index 20 is the current record; it must come last, where PlainTrickText expects it.
        const ComboRecord& record = i < 20 ? *(*closed)[i] : *current;
        PlainComboRecord plain{record.turnsPlus, record.turnsMinus, record.halfTurnsPlus, record.halfTurnsMinus, record.flipsA, record.flipsB, {}};
        for (const char* name : kTrickNames)
            plain.names.emplace_back(name);
        plainRecords.push_back(plain);
    }
    auto measured = [&] {
        // The built text is left in trickText, so this call has to precede the fitting.
        ui->BuildTrickText(current.Get(), closed.Get());
        benchmark::DoNotOptimize(UIController::FitTrickText(ui->trickText));
    };
    const std::string opposite = ui->oppositeWord;
    auto baseline = [&] { benchmark::DoNotOptimize(PlainFitTrickText(PlainTrickText(plainRecords, opposite))); };
    // The comma operator makes BuildTrickText finish before trickText is read. After SkipWithError
    // the timing loop runs no iterations.
    if (PlainFitTrickText(PlainTrickText(plainRecords, opposite)) != UIController::FitTrickText((ui->BuildTrickText(current.Get(), closed.Get()), ui->trickText)))
        state.SkipWithError("the plain trick text differs");
    for (auto _ : state)
        measured();
    ReportSpeedup(state, measured, baseline, 200);
}
BENCHMARK(TrickPopupOfTwentyRecords);
