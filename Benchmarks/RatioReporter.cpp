/*
 * Passes runs on to the console reporter and, if a ratio file could be opened, appends one line
 * for each benchmark that carries a "speedup" counter. A file that fails to open costs only the
 * ratios; console output continues.
 */
#include "Benchmarks/RatioReporter.h"

#include <cstring>

RatioReporter::RatioReporter(const char* program, const char* path)
{
    // Keeps the part after the last slash: "out/bench/Foo" becomes "Foo".
    const char* slash = std::strrchr(program, '/');
    m_Program = slash != nullptr ? slash + 1 : program;
    if (path != nullptr && path[0] != '\0')
    {
        // Append mode keeps the lines of programs that ran earlier.
        m_File = std::fopen(path, "a");
        if (m_File == nullptr)
            std::fprintf(stderr, "Cannot append the benchmark ratios to %s\n", path);
    }
}

RatioReporter::~RatioReporter()
{
    if (m_File != nullptr)
        std::fclose(m_File);
}

void RatioReporter::ReportRuns(const std::vector<Run>& runs)
{
    ConsoleReporter::ReportRuns(runs);
    if (m_File == nullptr)
        return;
    for (const Run& run : runs)
    {
        if (run.error_occurred)
            continue;
        // One value per benchmark: the single run, or the median of the repetitions.
        const bool single = run.run_type == Run::RT_Iteration && run.repetitions <= 1;
        // Repeated runs fail the single test, so only their median aggregate gets through.
        const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
        if (!single && !median)
            continue;
        const auto speedup = run.counters.find("speedup");
        if (speedup == run.counters.end())
            continue;
        std::fprintf(m_File, "%s/%s %.4f\n", m_Program.c_str(), run.run_name.str().c_str(), speedup->second.value);
    }
    std::fflush(m_File);
}
