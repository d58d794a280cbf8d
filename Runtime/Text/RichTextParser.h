// The rich-text markup: tags found in a text become format changes in text order, and a set of
// changes that does not balance is dropped whole so the text shows its tags as characters.
#pragma once

#include <cstdint>
#include <vector>

#include "Runtime/Text/TextFormatStack.h"

// Every tag of the text, quads followed by their self-closing change.
void ParseRichText(const uint16_t* text, int32_t length, std::vector<FormatChange>& changes);
// Clears the changes unless every closing change matches the open one below it and none is
// left open; a change with no kind (the x, y, width and height names) never matches.
void ValidateFormatChanges(std::vector<FormatChange>& changes);
