#include "Platform/Metal/MetalShaderSections.h"

#include <sstream>

static const char kSectionPragma[] = "#pragma vorna_function";

// The carriage return counts as blank, so empty lines of a CRLF source pass before the first
// section.
static bool IsBlank(const std::string& line)
{
    return line.find_first_not_of(" \t\r") == std::string::npos;
}

bool SplitMetalShaderSections(const std::string& source, std::vector<MetalShaderSection>& sections, std::string& error)
{
    sections.clear();
    std::istringstream lines(source);
    std::string line;
    int lineNumber = 0;
    while (std::getline(lines, line))
    {
        ++lineNumber;
        size_t start = line.find_first_not_of(" \t");
        if (start != std::string::npos && line.compare(start, sizeof(kSectionPragma) - 1, kSectionPragma) == 0)
        {
            std::istringstream words(line.substr(start + sizeof(kSectionPragma) - 1));
            std::string name, stage, extra;
            words >> name >> stage >> extra;
            // A third word is read just to reject it: "blur fragment fast" fails, while "blur
            // fragment" passes.
            if (name.empty() || (stage != "vertex" && stage != "fragment") || !extra.empty())
            {
                error = "line " + std::to_string(lineNumber) + ": a function section opens with \"" + kSectionPragma +
                    " <name> vertex|fragment\"";
                return false;
            }
            // Names are unique across both stages, so a vertex and a fragment function cannot
            // share one.
            for (const MetalShaderSection& earlier : sections)
            {
                if (earlier.name == name)
                {
                    error = "line " + std::to_string(lineNumber) + ": function " + name + " is defined twice";
                    return false;
                }
            }
            MetalShaderSection section;
            section.name = name;
            section.stage = stage == "vertex" ? MetalShaderStage::Vertex : MetalShaderStage::Fragment;
            section.firstLine = lineNumber + 1;
            sections.push_back(std::move(section));
        }
        else if (!sections.empty())
        {
            // Blank lines are kept too, so line n of the body stays source line firstLine + n - 1.
            sections.back().body += line;
            sections.back().body += '\n';
        }
        else if (!IsBlank(line))
        {
            error = "line " + std::to_string(lineNumber) + ": text before the first function section";
            return false;
        }
    }
    if (sections.empty())
    {
        error = "the source has no function section";
        return false;
    }
    return true;
}
