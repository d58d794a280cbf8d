// The toolkit's string table as the toolkit fixture ships it: the text asset "Localization" in the
// resources, a comma-separated table of a few keys in the game's six languages.
#pragma once

class ContentBuild;

// The table's text: the header names the languages, each row a key and its texts.
extern const char* const kToolkitLocalizationTable;

bool AddToolkitLocalization(ContentBuild& build);
// A table of that form as the text asset the toolkit's string table loads from the resources;
// false after a logged error.
bool AddLocalizationTable(ContentBuild& build, const char* table);
