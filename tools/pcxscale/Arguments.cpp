#include "tools/pcxscale/Arguments.h"

#include <cctype>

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

}  // namespace

TArguments ParseArguments(const std::vector<std::string>& args) {
    TArguments result;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (a == "--size" || a == "-o") {
            if (i + 1 >= args.size()) {
                result.Error = "\"" + a + "\" needs a following argument";
                return result;
            }
            const std::string& next = args[++i];
            if (a == "-o") {
                result.Output = next;
            } else if (!ParseDecimal(next, result.Factor)) {
                result.Error = "\"" + next + "\" is an invalid integer";
                return result;
            }
        } else if (a == "--invert") {
            result.Invert = true;
        } else {
            result.Input = a;
        }
    }
    // Without an input there is nothing to scale, so the factor does not matter.
    if (!result.Input.empty() && result.Factor < 1) result.Error = "scale factor " + std::to_string(result.Factor) + " is below 1";
    return result;
}

}  // namespace pcxscale
