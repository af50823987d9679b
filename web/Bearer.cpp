/*
 * Cuts the token out of the header from the front: the scheme, the spaces, then a check of the
 * bytes that are left.
 */
#include "web/Bearer.h"

#include <cctype>

namespace {

constexpr std::size_t MaxTokenLength = 512;

} // namespace

std::optional<std::string> BearerToken(std::string_view authorization)
{
    constexpr std::string_view Scheme = "bearer";
    if (authorization.size() <= Scheme.size()) return std::nullopt;
    for (std::size_t i = 0; i < Scheme.size(); ++i) {
        if (std::tolower(static_cast<unsigned char>(authorization[i])) != Scheme[i]) return std::nullopt;
    }
    std::string_view rest = authorization.substr(Scheme.size());
    if (rest.empty() || rest[0] != ' ') return std::nullopt;
    while (!rest.empty() && rest[0] == ' ') rest.remove_prefix(1);
    if (rest.empty() || rest.size() > MaxTokenLength) return std::nullopt;
    for (const char c : rest) {
        const auto u = static_cast<unsigned char>(c);
        // The range leaves out the space, so "Bearer a b" is refused whole rather than cut to "a".
        if (u < 0x21 || u > 0x7e) return std::nullopt;
    }
    return std::string(rest);
}
