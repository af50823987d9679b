#pragma once
// The request target ("/path?query") as handlers see it: percent-decoded, and refused
// outright when it could name something other than what it spells, so no handler or file
// lookup has to think about "..", encoded dots or NUL bytes.
#include <map>
#include <optional>
#include <string>
#include <string_view>

// The decoded text, or nothing when a "%" is not followed by two hex digits. With
// plusIsSpace a "+" is a space (form and query encoding).
std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace);

// Splits target into its decoded path and query. False when the target is not an absolute
// path, a "%" is malformed, or the decoded path holds a control character (NUL included) or
// a "." or ".." segment. A query name that repeats keeps its first value.
bool ParseTarget(std::string_view target, std::string& path, std::map<std::string, std::string>& query);
