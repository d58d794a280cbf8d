#include "Tests/Classes/PlayerBinaryTesting.h"

#include <stdlib.h>

#include <filesystem>

#include "Tests/Classes/ChildProcess.h"

namespace playerbinary
{
namespace
{
const char* const kStartUpLines[] = {"Initialize engine version: ", "UnloadTime: "};
}

TemporaryFolder::TemporaryFolder()
{
    char pattern[] = "/tmp/vorna-player-data-XXXXXX";
    m_Path = mkdtemp(pattern) != nullptr ? pattern : "";
}

TemporaryFolder::~TemporaryFolder()
{
    std::error_code ignored;
    if (!m_Path.empty())
        std::filesystem::remove_all(m_Path, ignored);
}

std::set<std::string> TemporaryFolder::Files() const
{
    std::set<std::string> names;
    std::error_code ignored;
    for (const auto& entry : std::filesystem::directory_iterator(m_Path, ignored))
        names.insert(entry.path().filename().string());
    return names;
}

::testing::AssertionResult StartedUp(const std::string& output)
{
    size_t at = 0;
    for (const char* line : kStartUpLines)
    {
        at = output.find(line, at);
        if (at == std::string::npos)
            return ::testing::AssertionFailure() << "no line \"" << line << "\" in order in:\n" << output;
    }
    return ::testing::AssertionSuccess();
}

size_t CountOf(const std::string& text, const std::string& part)
{
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + part.size()))
        ++count;
    return count;
}

::testing::AssertionResult BuildContent(const TemporaryFolder& folder, bool archive, std::vector<std::string> extra)
{
    std::vector<std::string> arguments = {VORNA_CONTENT_BUILDER_PATH, "-output", folder.Path()};
    if (archive)
        arguments.push_back("-archive");
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    std::string output;
    const int status = RunProgram(arguments, kRunTimeoutMilliseconds, &output);
    if (status != 0)
        return ::testing::AssertionFailure() << "content builder status " << status << ":\n" << output;
    return ::testing::AssertionSuccess();
}

std::vector<std::string> PlayerArguments(const TemporaryFolder& folder, std::vector<std::string> extra)
{
    std::vector<std::string> arguments = {VORNA_PLAYER_PATH, "-datafolder", folder.Path()};
    arguments.insert(arguments.end(), extra.begin(), extra.end());
    return arguments;
}

std::vector<std::string> ErrorLines(const std::string& output)
{
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < output.size())
    {
        size_t end = output.find('\n', start);
        if (end == std::string::npos)
            end = output.size();
        const std::string line = output.substr(start, end - start);
        const bool soundProbe = line.rfind("ALSA lib ", 0) == 0 || line.rfind("AL lib: ", 0) == 0;
        const bool extensionList = CountOf(line, "GL_") >= 8;
        if (!soundProbe && !extensionList &&
            (line.find("rror") != std::string::npos || line.find("WARNING") != std::string::npos))
            lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

ScopedHome::ScopedHome(const std::string& home)
{
    const char* previous = std::getenv("HOME");
    m_HadHome = previous != nullptr;
    if (m_HadHome)
        m_Previous = previous;
    setenv("HOME", home.c_str(), 1);
}

ScopedHome::~ScopedHome()
{
    if (m_HadHome)
        setenv("HOME", m_Previous.c_str(), 1);
    else
        unsetenv("HOME");
}
}
