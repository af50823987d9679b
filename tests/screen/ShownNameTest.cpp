// The part of a name the screens draw: whole when short and narrow, else cut by characters
// or by width with a "." after it, never inside a UTF-8 character.
#include "screen/ShownName.h"
#include "tests/screen/ScreenFixture.h"

using ShownNameTest = ScreenTest;

TEST_F(ShownNameTest, LongOrWideNamesAreCutWithAMark)
{
    TFont font;
    BuildFont(FullFontPicture(), 1, font);
    const std::string e = "\u00e9"; // no glyph: takes no width, but counts as one character
    const int wide = 1000;
    const struct {
        std::string Name;
        int MaxWidth;
        std::string Shown;
    } cases[] = {
        {"", wide, ""},
        {"Zorro", wide, "Zorro"},
        {std::string(24, 'A'), wide, std::string(24, 'A')},
        {std::string(25, 'A'), wide, std::string(23, 'A') + "."},
        {std::string(64, 'G'), TextWidth("GGGGG.", font), "GGGGG."},
        {std::string(64, 'G'), TextWidth("GGGGG.", font) + TextWidth("G", font) - 1, "GGGGG."},
        {"Zorro", TextWidth("Zorro", font), "Zorro"},
        {std::string(23, 'A') + e, wide, std::string(23, 'A') + e},
        {std::string(22, 'A') + e + e + "AA", wide, std::string(22, 'A') + e + "."},
        {"AA" + e + "AAAA", TextWidth("AA.", font), "AA" + e + "."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(ShownName(c.Name, c.MaxWidth, font), c.Shown);
    }
}
