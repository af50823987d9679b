/*
 * Quotes a word for the shell; empty text becomes a pair of quotes.
 */
#include "front/ShellQuoted.h"

std::string ShellQuoted(const std::string& text)
{
    if (!text.empty() && text.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789@%+,-./:_=") ==
                             std::string::npos)
        return text;
    std::string out = "'";
    // A quote must close, escape and reopen the string: it's becomes 'it'\''s'.
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}
