/*
 * Turns the words after the program name into a TArguments in one pass from left to right, a later
 * word overriding an earlier one of the same kind. The first fault ends the pass: its message goes
 * into Error, and the fields set so far stay as they are. Callers therefore have to look at Error
 * before they use anything else.
 */
#include "tools/pcxscale/Arguments.h"

#include <cctype>

#include <fmt/format.h>

namespace pcxscale {

namespace {

constexpr const char* Usage = "usage: pcxscale [--size N] [--invert] [-o FILE] INPUT";

// A decimal integer with an optional sign; false for anything else or for values beyond int16.
bool ParseDecimal(const std::string& text, int& value) {
    size_t i = 0;
    bool negative = false;
    // Steps over the sign while noting it, so an empty text and a lone "-" both end up at the size
    // check below.
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    if (i == text.size()) return false;
    long result = 0;
    for (; i < text.size(); ++i) {
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
        result = result * 10 + (text[i] - '0');
        // Stopping here keeps a long string of digits from overflowing. 32768 itself must pass,
        // because "-32768" is valid; "32768" without the minus is refused by the range check after
        // the loop.
        if (result > 32768) return false;
    }
    result = negative ? -result : result;
    if (result > 32767 || result < -32768) return false;
    value = static_cast<int>(result);
    return true;
}

}  // namespace

TArguments ParseArguments(const std::vector<std::string>& args) {
    TArguments result;
    auto refuse = [&result](const std::string& what) {
        result.Error = fmt::format("{}\n{}", what, Usage);
        return result;
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size" || a == "-o") {
            if (i + 1 >= args.size()) return refuse(fmt::format("{} needs a value: {} {}", a, a, a == "-o" ? "FILE" : "N"));
            // The next word is taken whatever it looks like, so "-o --invert" names a file
            // "--invert" and does not invert.
            const std::string& next = args[++i];
            if (a == "-o") {
                result.Output = next;
            } else if (!ParseDecimal(next, result.Factor)) {
                return refuse(fmt::format("\"{}\" is an invalid integer", next));
            }
        } else if (a == "--invert") {
            result.Invert = true;
        } else {
            result.Input = a;
        }
    }
    // Without an input there is nothing to scale, so the factor does not matter.
    if (!result.Input.empty() && result.Factor < 1) return refuse(fmt::format("scale factor {} is below 1", result.Factor));
    return result;
}

}  // namespace pcxscale
