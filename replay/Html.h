#pragma once
// The replay as one self-contained page that plays it in a browser.
#include <string>

#include "replay/Cursor.h"

// Every game (gameIndex < 0) or one, into the file at path; returns the exit status.
int WriteHtml(TReplayCursor& cursor, int gameIndex, const std::string& path);
