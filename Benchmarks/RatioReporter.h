// The console reporter of every benchmark program, which also appends each benchmark's
// "speedup" counter to a file (the median of the repetitions when there are several), so
// that make bench can list, after all programs, the ratios below their thresholds.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include <benchmark/benchmark.h>

class RatioReporter : public benchmark::ConsoleReporter
{
public:
    // Lines "<program>/<benchmark> <speedup>" go to path; nothing is written for a null path.
    RatioReporter(const char* program, const char* path);
    ~RatioReporter() override;

    void ReportRuns(const std::vector<Run>& runs) override;

private:
    std::string m_Program;
    FILE* m_File = nullptr;
};
