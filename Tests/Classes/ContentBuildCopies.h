// The content builds of one test program: each set of builder arguments runs the builder once, into
// a folder the program keeps until it exits, and every caller gets a copy of that build in a folder
// of its own. The builder writes the same bytes for the same arguments, and a test may change its
// copy; running it once per program instead of once per suite or test takes most of the time the
// programs that start players spend outside their players.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <system_error>
#include <vector>

namespace contentbuild
{
// Runs a program (arguments[0]) to its end: its exit status, and what it printed in output.
using Runner = int (*)(const std::vector<std::string>& arguments, std::string* output);

// The builder's run for one set of arguments.
struct Build
{
    Build() = default;
    Build(const Build&) = delete;
    Build& operator=(const Build&) = delete;
    ~Build()
    {
        std::error_code ignored;
        if (!folder.empty())
            std::filesystem::remove_all(folder, ignored);
    }
    // Holds the built "Data" folder (the builder writes its Info.plist beside it).
    std::string folder;
    int status = -1;
    std::string output;
};

// The builder's run with "-output <folder>" and the arguments after it, made the first time they
// are asked for.
inline const Build& BuildFor(const std::string& builder, const std::vector<std::string>& arguments, Runner run)
{
    static std::map<std::vector<std::string>, std::unique_ptr<Build>> s_Builds;
    std::vector<std::string> key = arguments;
    key.insert(key.begin(), builder);
    std::unique_ptr<Build>& build = s_Builds[key];
    if (build == nullptr)
    {
        build = std::make_unique<Build>();
        char pattern[] = "/tmp/vorna-content-build-XXXXXX";
        if (mkdtemp(pattern) == nullptr)
            return *build;
        build->folder = pattern;
        std::vector<std::string> command = {builder, "-output", build->folder + "/Data"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        build->status = run(command, &build->output);
    }
    return *build;
}

// Copies the build into destination (an existing folder, whose files of the same names it
// replaces, as the builder would): the builder's status, or -1 when the copy
// failed; what the builder printed in output.
inline int CopyBuild(const std::string& builder, const std::vector<std::string>& arguments, const std::string& destination,
                     Runner run, std::string* output = nullptr)
{
    const Build& build = BuildFor(builder, arguments, run);
    if (output != nullptr)
        *output = build.output;
    if (build.status != 0)
        return build.status;
    std::error_code error;
    std::filesystem::copy(build.folder + "/Data", destination,
                          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing, error);
    return error ? -1 : 0;
}
}
