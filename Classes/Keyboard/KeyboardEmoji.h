// The on-screen keyboard's input filter: text that holds an emoji sequence is refused whole.
#pragma once

#include <string>

// True when a composed character sequence of the UTF-8 text is an emoji: a pair in U+1D000 to
// U+1F9FF, a keycap sequence (a character followed by U+20E3) or one of the pictographic
// characters of the keyboard's table. Malformed UTF-8 bytes count as no emoji.
bool KeyboardTextHasEmoji(const std::string& utf8);
