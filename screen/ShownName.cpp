#include "screen/ShownName.h"

namespace {

// A byte that continues a UTF-8 character rather than starting one.
bool Continues(char c) { return (static_cast<unsigned char>(c) & 0xc0) == 0x80; }

// The end of the character that starts at i.
std::size_t NextCharacter(std::string_view text, std::size_t i)
{
    ++i;
    while (i < text.size() && Continues(text[i])) ++i;
    return i;
}

} // namespace

std::string ShownName(std::string_view name, int maxWidth, const TFont& font)
{
    int count = 0;
    for (std::size_t i = 0; i < name.size(); i = NextCharacter(name, i)) ++count;
    if (count <= MaxShownNameLength && TextWidth(name, font) <= maxWidth) return std::string(name);

    const int markWidth = TextWidth(".", font);
    std::size_t end = 0;
    int width = 0;
    for (int kept = 0; kept + 1 < MaxShownNameLength && end < name.size(); ++kept) {
        const std::size_t next = NextCharacter(name, end);
        const int w = TextWidth(name.substr(end, next - end), font);
        if (width + w + markWidth > maxWidth) break;
        width += w;
        end = next;
    }
    return std::string(name.substr(0, end)) + ".";
}
