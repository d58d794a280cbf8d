// The game's string table: one row for every term the game's scripts look up (the fixed terms of
// GameNames and those they compose from area, level and step numbers) and every term a scene's
// localized label shows, a column per language of the language cycle. Every column holds the English text until translations exist.
#pragma once

#include <utility>
#include <vector>

#include "Runtime/Utilities/EngineString.h"

class ContentBuild;

// Every term with its English text, in table order.
std::vector<std::pair<core::string, core::string>> GameLocalizationTerms();

// The comma-separated table: the header "KEY" and the languages' names, then a row per term.
core::string MakeGameLocalizationTable();

// The table as the toolkit's string table asset; false after a logged error.
bool AddGameLocalization(ContentBuild& build);
