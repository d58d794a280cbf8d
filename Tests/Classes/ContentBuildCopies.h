// The content builds of a test run: each set of builder arguments runs the builder once, and every
// caller gets a copy of that build in a folder of its own. The builder writes the same bytes for
// the same arguments, and a test may change its copy; running it once per run instead of once per
// suite or test takes most of the time the programs that start players spend outside their players.
// The builds are kept beside the builder, in "content-build-cache", one folder per builder binary
// (its bytes and the player's) and arguments, so the test programs of a run, which CTest starts side by side,
// share them: the first to ask builds under a lock the others wait on. A failed build is not kept.
#pragma once

#include <fcntl.h>
#include <stdlib.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <functional>
#include <sstream>

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

namespace contentbuild
{
// Runs a program (arguments[0]) to its end: its exit status, and what it printed in output.
using Runner = int (*)(const std::vector<std::string>& arguments, std::string* output);

// The builder's run for one set of arguments.
struct Build
{
    // Holds the built "Data" folder (the builder writes its Info.plist beside it).
    std::string folder;
    int status = -1;
    std::string output;
};

// A hash of the file's bytes (0 when it cannot be read), in blocks of a megabyte.
inline uint64_t FileContentHash(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    if (!file)
        return 0;
    std::string block(size_t(1) << 20, '\0');
    uint64_t hash = 14695981039346656037ull;
    while (file.read(block.data(), std::streamsize(block.size())) || file.gcount() > 0)
    {
        const std::string_view read(block.data(), size_t(file.gcount()));
        hash = (hash ^ std::hash<std::string_view>()(read)) * 1099511628211ull;
    }
    return hash;
}

// The cache entry's name: the identity of the builder's bytes and of the player beside it (the
// builder runs it to draw the areas' pictures), then a hash of its arguments. A relink that made
// the same binaries keeps the builds; entries of another identity are builds of an older builder.
inline std::string BuilderIdentity(const std::string& builder)
{
    const uint64_t builderHash = FileContentHash(builder);
    if (builderHash == 0)
        return {};
    const std::string player = (std::filesystem::path(builder).parent_path() / "vorna-player").string();
    std::ostringstream identity;
    identity << std::hex << builderHash << "-" << FileContentHash(player);
    return identity.str();
}

inline std::string ReadWholeFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

// The cache's own records in an entry, beside what the builder wrote: its output and the mark of
// a finished build.
constexpr const char kOutputRecord[] = "output";
constexpr const char kCompleteRecord[] = "complete";

// Runs the builder into entry/Data unless a complete build is there already; the caller holds the
// entry's lock.
inline void BuildInto(const std::string& entry, const std::string& builder, const std::vector<std::string>& arguments, Runner run, Build& build)
{
    build.folder = entry;
    if (std::filesystem::exists(entry + "/" + kCompleteRecord))
    {
        build.status = 0;
        build.output = ReadWholeFile(entry + "/" + kOutputRecord);
        return;
    }
    std::error_code ignored;
    std::filesystem::remove_all(entry, ignored);
    std::filesystem::create_directories(entry, ignored);
    std::vector<std::string> command = {builder, "-output", entry + "/Data"};
    command.insert(command.end(), arguments.begin(), arguments.end());
    build.status = run(command, &build.output);
    if (build.status != 0)
        return;
    std::ofstream(entry + "/" + kOutputRecord, std::ios::binary) << build.output;
    std::ofstream(entry + "/" + kCompleteRecord) << "0\n";
}

// The builder's run with "-output <folder>" and the arguments after it, made the first time they
// are asked for in this run of the tests.
inline const Build& BuildFor(const std::string& builder, const std::vector<std::string>& arguments, Runner run)
{
    static std::map<std::vector<std::string>, std::unique_ptr<Build>> s_Builds;
    std::vector<std::string> key = arguments;
    key.insert(key.begin(), builder);
    std::unique_ptr<Build>& build = s_Builds[key];
    if (build != nullptr)
        return *build;
    build = std::make_unique<Build>();
    const std::string identity = BuilderIdentity(builder);
    if (identity.empty())
        return *build;
    const std::string cache = std::filesystem::path(builder).parent_path().string() + "/content-build-cache";
    std::error_code ignored;
    std::filesystem::create_directories(cache, ignored);
    std::string joined;
    for (const std::string& argument : arguments)
        joined += argument + '\0';
    std::ostringstream name;
    name << identity << "-" << std::hex << std::hash<std::string>()(joined);
    const std::string entry = cache + "/" + name.str();
    const int lock = open((entry + ".lock").c_str(), O_CREAT | O_RDWR | O_CLOEXEC, 0644);
    if (lock < 0 || flock(lock, LOCK_EX) != 0)
    {
        if (lock >= 0)
            close(lock);
        return *build;
    }
    // Builds of an older builder go; this entry's own lock keeps other programs of the run off it.
    for (const auto& old : std::filesystem::directory_iterator(cache, ignored))
    {
        const std::string file = old.path().filename().string();
        if (file.rfind(identity + "-", 0) != 0)
            std::filesystem::remove_all(old.path(), ignored);
    }
    BuildInto(entry, builder, arguments, run, *build);
    close(lock);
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
