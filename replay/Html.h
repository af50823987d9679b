#pragma once
// The replay as one self-contained page that plays it in a browser.
#include <optional>
#include <string>

#include "front/Error.h"
#include "replay/Cursor.h"

// Every game (gameIndex < 0) or one, into the file at path; refused when it cannot be written.
std::optional<TError> WriteHtml(TReplayCursor& cursor, int gameIndex, const std::string& path);
