// A seat program's standard error as the organiser's terminal gets it: text passes, every
// control byte shows as \xNN, also when a UTF-8 C1 control is split across two reads.
#include <gtest/gtest.h>

#include <string>

#include "outside/VisibleText.h"

namespace {

// The text as the relay passes it on, a byte at a time.
std::string Shown(const std::string& text)
{
    char line[4096];
    int used = 0;
    unsigned char held = 0;
    for (char c : text) used = AppendVisible(line, used, static_cast<unsigned char>(c), held);
    if (held != 0) line[used++] = static_cast<char>(held);
    return std::string(line, static_cast<std::size_t>(used));
}

TEST(VisibleText, ControlBytesShowAsTextAndTextPasses)
{
    const struct {
        std::string In, Out;
    } cases[] = {
        {"plain words\tand a tab\n", "plain words\tand a tab\n"},
        {"\x1b]52;c;cm0gLXJmIH4=\x07", "\\x1b]52;c;cm0gLXJmIH4=\\x07"},   // the clipboard
        {"\x1b]0;title\x07", "\\x1b]0;title\\x07"},                           // the window title
        {"\r[seat 2] forged", "\\x0d[seat 2] forged"},                        // a line of another seat
        {"\x1b[6n\x1b[c", "\\x1b[6n\\x1b[c"},                                 // queries the terminal answers
        {"\b\b\x7f", "\\x08\\x08\\x7f"},
        {"\xc2\x9b" "6n", "\\xc2\\x9b6n"},                                    // CSI as UTF-8 writes it
        {"caf\xc3\xa9 \xc2\xa9", "caf\xc3\xa9 \xc2\xa9"},                     // letters and signs of UTF-8 pass
        {"end\xc2", "end\xc2"},                                               // a byte held at the end
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(c.In), c.Out) << c.In;
}

} // namespace
