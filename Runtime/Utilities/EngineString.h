// The engine string: the standard library's string, whose heap storage goes through
// the global operator new and so through the memory manager under label NewDelete.
#pragma once

#include <string>
#include <string_view>

namespace core
{
using string = std::string;
using string_view = std::string_view;
}
