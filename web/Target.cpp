/*
 * Decodes a request target and refuses malformed ones. ParseTarget cuts at the first '?', decodes
 * the path and only then tests it for control characters and dot segments. The query is cut at '&'
 * and '=' before its parts are decoded, so an encoded separator stays part of a name or value.
 */
#include "web/Target.h"

namespace {

int HexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

bool HasControl(std::string_view text)
{
    for (const char c : text) {
        // Plain char may be signed; UTF-8 bytes from 0x80 up would then be negative and count as
        // control characters.
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 || u == 0x7f) return true;
    }
    return false;
}

// Checked after decoding, so "%2e%2e" and "a%2f..%2fb" are caught like their plain forms.
bool HasDotSegment(std::string_view path)
{
    std::size_t start = 0;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view segment = path.substr(start, end - start);
        if (segment == "." || segment == "..") return true;
        start = end + 1;
    }
    return false;
}

} // namespace

std::optional<std::string> PercentDecode(std::string_view text, bool plusIsSpace)
{
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '%') {
            // "%4" ends too early (0 + 2 >= 2), while "%41" goes on to give 4 * 16 + 1 = 65, an
            // 'A'.
            if (i + 2 >= text.size()) return std::nullopt;
            const int high = HexValue(text[i + 1]);
            const int low = HexValue(text[i + 2]);
            if (high < 0 || low < 0) return std::nullopt;
            out += static_cast<char>(high * 16 + low);
            // Steps over both digits, so decoded text is not decoded again: "%2541" becomes "%41".
            i += 2;
        } else if (c == '+' && plusIsSpace) {
            out += ' ';
        } else {
            out += c;
        }
    }
    return out;
}

bool ParseTarget(std::string_view target, std::string& path, std::map<std::string, std::string>& query)
{
    if (target.empty() || target[0] != '/' || target.find('#') != std::string_view::npos) return false;
    const std::size_t mark = target.find('?');
    const std::optional<std::string> decoded = PercentDecode(target.substr(0, mark), false);
    if (!decoded || HasControl(*decoded) || HasDotSegment(*decoded)) return false;
    // Set before the query is read, so path and query are to be used only when the result is true.
    path = *decoded;
    query.clear();
    if (mark == std::string_view::npos) return true;
    std::string_view rest = target.substr(mark + 1);
    while (!rest.empty()) {
        const std::size_t amp = rest.find('&');
        const std::string_view pair = rest.substr(0, amp);
        rest = amp == std::string_view::npos ? std::string_view{} : rest.substr(amp + 1);
        if (pair.empty()) continue;
        // Only the first '=' divides: "a=b=c" is a with "b=c", and "a" alone gets an empty value.
        const std::size_t eq = pair.find('=');
        const auto name = PercentDecode(pair.substr(0, eq), true);
        const auto value = PercentDecode(eq == std::string_view::npos ? std::string_view{} : pair.substr(eq + 1), true);
        if (!name || !value) return false;
        query.emplace(*name, *value);
    }
    return true;
}
