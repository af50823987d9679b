#include "tools/pcxscale/Arguments.h"

#include <cctype>

#include <fmt/format.h>

#include "front/CommandLine.h"

namespace pcxscale {

namespace {

// A decimal integer with an optional sign; false for anything else or for values beyond int16.
bool ParseDecimal(const std::string& text, int& value) {
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long result = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        result = result * 10 + (text[i] - '0');
        if (result > 32768) return false;
    }
    result = negative ? -result : result;
    if (result > 32767 || result < -32768) return false;
    value = static_cast<int>(result);
    return true;
}

TCommandLine CommandLine(TArguments& a) {
    TCommandLine line("pcxscale", "[OPTION]... INPUT",
                      "Shrinks the two-colour PCX picture INPUT by a whole factor into grey shades, written to\n"
                      "standard output or to -o FILE. Without INPUT it does nothing.\n");
    line.Value("--size", "N", "the factor, 1 or more (default 2)", [&a](const std::string& v) -> std::optional<std::string> {
        if (ParseDecimal(v, a.Factor)) return std::nullopt;
        return fmt::format("\"{}\" is an invalid integer", v);
    });
    line.Flag("--invert", "the grey ramp from white to black (default: black to white)", [&a] { a.Invert = true; });
    line.Value("-o", "FILE", "write the picture to FILE (default: standard output)", [&a](const std::string& v) -> std::optional<std::string> {
        a.Output = v;
        return std::nullopt;
    });
    line.Arguments([&a](const std::string& input) -> std::optional<std::string> {
        a.Input = input;
        return std::nullopt;
    });
    line.Closing("Exit status: 0 done (or no INPUT), 2 bad arguments, an INPUT that is not a whole two-colour\n"
                 "PCX picture, or a picture that cannot be written.\n");
    return line;
}

}  // namespace

TArguments ParseArguments(const std::vector<std::string>& args) {
    TArguments result;
    TCommandLine line = CommandLine(result);
    auto refused = line.Parse(args);
    result.Help = line.HelpAsked();
    // Without an input there is nothing to scale, so the factor does not matter.
    if (!refused && !result.Input.empty() && result.Factor < 1)
        refused = line.Refusal(fmt::format("scale factor {} is below 1", result.Factor));
    if (refused) result.Error = refused->Message;
    return result;
}

std::string HelpText() {
    TArguments unused;
    return CommandLine(unused).HelpText();
}

}  // namespace pcxscale
