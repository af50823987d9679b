#pragma once
// Text made safe for the pages and pictures the programs write for browsers. Names come
// from strangers' programs and may hold anything printable, markup included.
#include "player/EngineOnly.h"

#include <string>
#include <string_view>

// The text for HTML or SVG character data and double-quoted attribute values: & < > and "
// as character references, everything else as it is.
std::string HtmlEscaped(std::string_view text);

// JSON text that can stand inside a <script> element: every <, > and & becomes its \u
// escape, so neither "</script" nor "<!--" can appear and change how the page is read.
// These characters only occur inside JSON strings, where the escape means the same.
std::string ScriptSafeJson(std::string_view json);
