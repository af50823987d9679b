// The request target and the bearer token as a hostile client would shape them.
#include <gtest/gtest.h>

#include "web/Bearer.h"
#include "web/Target.h"

namespace {

// Feeds raw request targets to ParseTarget and raw header values to BearerToken and compares the
// results with tables of expected ones. A target row tells whether it is accepted and, if so, its
// decoded path and query; a bearer row pairs a header with its token, or with nullopt where it
// must be refused. The two tests share no state, so a new case is just a new row.
struct TTargetCase {
    std::string Target;
    bool Accepted;
    std::string Path;
    std::map<std::string, std::string> Query;
};

TEST(WebTarget, DecodesOrRefuses)
{
    using Q = std::map<std::string, std::string>;
    // A plus means different things on each side of the question mark. In "/a+b?x=a+b&y=%2B&&z"
    // the path keeps its plus, x becomes "a b", y becomes "+", the empty piece between the two
    // ampersands gives no entry, and z without "=" gets an empty value.
    const std::vector<TTargetCase> cases = {
        {"/", true, "/", {}},
        {"/api/series/12?from=3&sort=rank", true, "/api/series/12", Q{{"from", "3"}, {"sort", "rank"}}},
        {"/a%20b/%C3%A9", true, "/a b/\xC3\xA9", {}},
        {"/a+b?x=a+b&y=%2B&&z", true, "/a+b", Q{{"x", "a b"}, {"y", "+"}, {"z", ""}}},
        {"/?n=first&n=second", true, "/", Q{{"n", "first"}}},
        {"/...x/.hidden", true, "/...x/.hidden", {}}, // not a dot segment; hidden files are the page server's care
        // Dot segments, plain and encoded, and encoded slashes that make one.
        {"/../etc/passwd", false, "", {}},
        {"/a/..", false, "", {}},
        {"/./a", false, "", {}},
        {"/%2e%2e/secret", false, "", {}},
        {"/a/%2E%2e/b", false, "", {}},
        {"/a%2f..%2fb", false, "", {}},
        {"/a/.%2e", false, "", {}},
        // Bytes a path never holds, broken escapes, and targets that are not a path.
        {"/x%00y.html", false, "", {}},
        {"/x%0d%0aSet-Cookie:%20a", false, "", {}},
        {"/%zz", false, "", {}},
        {"/%4", false, "", {}},
        {"/ok?bad=%G1", false, "", {}},
        {"http://example.com/", false, "", {}},
        {"*", false, "", {}},
        {"", false, "", {}},
        {"/a#b", false, "", {}},
    };
    for (const TTargetCase& c : cases) {
        std::string path;
        std::map<std::string, std::string> query;
        const bool accepted = ParseTarget(c.Target, path, query);
        EXPECT_EQ(accepted, c.Accepted) << c.Target;
        // Path and query are compared only when both sides say accepted; what a refusal leaves in
        // them is not pinned down here.
        if (accepted && c.Accepted) {
            EXPECT_EQ(path, c.Path) << c.Target;
            EXPECT_EQ(query, c.Query) << c.Target;
        }
    }
}

TEST(WebBearer, TokenOnlyFromAWellFormedHeader)
{
    // The row with a zero byte gives its length, 11, because a plain literal would end at the zero
    // and become the valid "Bearer to".
    const std::vector<std::pair<std::string, std::optional<std::string>>> cases = {
        {"Bearer abc.DEF-123_~+/=", "abc.DEF-123_~+/="},
        {"bearer   tok", "tok"},
        {"BEARER tok", "tok"},
        {"", std::nullopt},
        {"Bearer", std::nullopt},
        {"Bearer ", std::nullopt},
        {"Bearertok", std::nullopt},
        {"Basic dXNlcjpwYXNz", std::nullopt},
        {"Bearer tok extra", std::nullopt},
        {"Bearer tok ", std::nullopt},
        {"Bearer tok\t", std::nullopt},
        {std::string("Bearer to\0k", 11), std::nullopt},
        {"Bearer t\xC3\xA9", std::nullopt},
        {"Bearer " + std::string(512, 'a'), std::string(512, 'a')},
        {"Bearer " + std::string(513, 'a'), std::nullopt},
    };
    for (const auto& [header, token] : cases) EXPECT_EQ(BearerToken(header), token) << header;
}

} // namespace
