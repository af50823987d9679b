/*
 * Builds callbacks for TCommandLine that check one option's text and store the result. Each
 * callback holds a reference to out, so that variable must outlive it; a refused text leaves out
 * untouched.
 */
#include "front/OptionValues.h"

#include <charconv>

#include <fmt/format.h>

std::optional<int> ReadWholeNumber(std::string_view text, int low, int high)
{
    int value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // from_chars stops at the first character that does not fit, so the end check refuses "12x"; a
    // leading space or plus sign is an error.
    if (error != std::errc() || end != text.data() + text.size() || value < low || value > high) return std::nullopt;
    return value;
}

TTakeValue WholeNumber(std::string option, int low, int high, int& out)
{
    return [option = std::move(option), low, high, &out](const std::string& text) -> std::optional<std::string> {
        const auto value = ReadWholeNumber(text, low, high);
        if (!value) return fmt::format("{} needs a whole number from {} to {}, not \"{}\"", option, low, high, text);
        out = *value;
        return std::nullopt;
    };
}

TTakeValue FileName(std::string option, std::string& out)
{
    return [option = std::move(option), &out](const std::string& text) -> std::optional<std::string> {
        if (text.empty()) return option + " needs a file name";
        out = text;
        return std::nullopt;
    };
}
