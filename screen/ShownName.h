#pragma once
// The part of a seat's name that the screens draw. Names are kept whole elsewhere (logs,
// JSON, replays); on the screens a long name would run into the other seats' places.
#include <string>
#include <string_view>

#include "screen/Font.h"

// At most this many characters of a name are drawn, the mark of a cut name included.
constexpr int MaxShownNameLength = 24;

// The name as it is when it has at most MaxShownNameLength characters and its text is at
// most maxWidth pixels wide; else its longest start that fits with a "." after it, the "."
// marking the cut. Characters are counted as UTF-8, and the cut never splits one.
std::string ShownName(std::string_view name, int maxWidth, const TFont& font);
