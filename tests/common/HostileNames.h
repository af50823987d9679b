#pragma once
// Names a stranger's program may send, each aimed at a place that shows or embeds names:
// markup that would end or hide a page's script or add to a picture, a name longer than
// any place keeps, and two-byte UTF-8 characters around the cuts (the screens' 24th
// character, the records' 64th byte).
#include <string>
#include <vector>

inline const std::vector<std::string>& HostileNames()
{
    static const std::vector<std::string> names = {
        "<!--<script>",
        "</script>",
        "<svg onload=alert(1)>",
        std::string(300, 'n'),
        std::string(22, 'a') + "\u00e9\u00e9\u00e9" + std::string(35, 'b') + "\u00e9\u00e9",
    };
    return names;
}
