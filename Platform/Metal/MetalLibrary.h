// A library of shader functions compiled from one source of function sections (see
// MetalShaderSections.h), each section compiled on its own by shaderc.
#pragma once

#include <memory>
#include <string>
#include <vector>

class MetalDevice;
class MetalFunction;

class MetalLibrary
{
public:
    // Null with error set (the section splitter's or the compiler's messages) when any function fails.
    static std::shared_ptr<MetalLibrary> Create(const std::shared_ptr<MetalDevice>& device, const std::string& source, std::string& error);

    // The function of that name; null when the library has none.
    std::shared_ptr<MetalFunction> NewFunctionWithName(const std::string& name) const;
    std::vector<std::string> GetFunctionNames() const;

private:
    MetalLibrary() = default;

    std::vector<std::shared_ptr<MetalFunction>> m_Functions;
};
