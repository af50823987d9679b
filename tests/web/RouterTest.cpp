// Routing by method and path pattern, and the JSON answers every route gives.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "web/Json.h"
#include "web/Router.h"

namespace {

// Runs requests through a TRouter without any server: Ask builds a request from a method and a
// path, Says makes a handler whose JSON tells which route ran and with what parameters, and the
// tests compare the answer with a table. That way a wrong choice of route shows up as a wrong
// body. The last test checks the JSON helpers on their own.
TRequest Ask(const std::string& method, const std::string& path)
{
    TRequest request;
    request.Method = method;
    request.Path = path;
    return request;
}

// Compares names exactly, case included, and returns the first match. A missing header and an
// empty one both give "".
std::string Header(const TResponse& response, const std::string& name)
{
    for (const auto& [key, value] : response.Headers) {
        if (key == name) return value;
    }
    return "";
}

// The handler keeps its own copy of the name, so it outlives this call. nlohmann::json sorts
// object keys, which is why the expected bodies have "id" before "who" whatever the order of
// insertion.
TRouteHandler Says(const std::string& who)
{
    return [who](const TRequest&, const TPathParams& params) {
        nlohmann::json answer{{"who", who}};
        for (const auto& [name, value] : params) answer[name] = value;
        return JsonResponse(answer);
    };
}

TEST(WebRouter, ChoosesByMethodAndPattern)
{
    TRouter router;
    // The pattern with {id} is added before the literal "latest" on purpose: a router that took
    // the first match would answer "series" with id "latest".
    router.Add("GET", "/api/series/{id}", Says("series"));
    router.Add("GET", "/api/series/latest", Says("latest"));
    router.Add("POST", "/api/uploads", Says("upload"));
    router.Add("GET", "/api/versions/{id}/games/{game}", Says("game"));
    router.Add("DELETE", "/api/series/{id}", Says("delete"));

    struct TCase {
        std::string Method, Path;
        int Status;
        std::string Body; // the whole JSON body, or the Allow header for 405
    };
    // HEAD runs the GET handler, and at this level its body is still there. The Allow list is in
    // alphabetical order and names HEAD wherever GET exists. "/api/series/" is a 404 because {id}
    // does not match an empty segment.
    const std::vector<TCase> cases = {
        {"GET", "/api/series/17", 200, R"({"id":"17","who":"series"})"},
        {"HEAD", "/api/series/17", 200, R"({"id":"17","who":"series"})"},
        {"GET", "/api/series/latest", 200, R"({"who":"latest"})"},
        {"DELETE", "/api/series/9", 200, R"({"id":"9","who":"delete"})"},
        {"POST", "/api/uploads", 200, R"({"who":"upload"})"},
        {"GET", "/api/versions/a b/games/3", 200, R"({"game":"3","id":"a b","who":"game"})"},
        {"GET", "/api/uploads", 405, "POST"},
        {"PUT", "/api/series/17", 405, "DELETE, GET, HEAD"},
        {"GET", "/api/series/", 404, ""},
        {"GET", "/api/series", 404, ""},
        {"GET", "/api/series/17/more", 404, ""},
        {"GET", "/api/uploads/", 404, ""},
        {"GET", "/", 404, ""},
    };
    for (const TCase& c : cases) {
        const TResponse response = router.Handle(Ask(c.Method, c.Path));
        EXPECT_EQ(response.Status, c.Status) << c.Method << " " << c.Path;
        EXPECT_EQ(response.ContentType, "application/json") << c.Path;
        if (c.Status == 200) {
            EXPECT_EQ(response.Body, c.Body) << c.Path;
        } else {
            EXPECT_TRUE(nlohmann::json::parse(response.Body).at("error").is_string()) << c.Path;
        }
        if (c.Status == 405) {
            EXPECT_EQ(Header(response, "Allow"), c.Body) << c.Path;
        }
    }
}

TEST(WebRouter, UnknownPathsGoToTheFallback)
{
    TRouter router;
    router.Add("GET", "/api/ping", Says("ping"));
    // The fallback sees the whole request, so it can answer by path.
    router.SetFallback([](const TRequest& request) { return JsonResponse({{"page", request.Path}}); });
    EXPECT_EQ(router.Handle(Ask("GET", "/index.html")).Body, R"({"page":"/index.html"})");
    EXPECT_EQ(router.Handle(Ask("POST", "/api/ping")).Status, 405); // a known path is not a page
}

TEST(WebJson, ErrorsAreOneSentence)
{
    const TResponse error = JsonError(403, "this token was revoked");
    EXPECT_EQ(error.Status, 403);
    EXPECT_EQ(error.ContentType, "application/json");
    EXPECT_EQ(error.Body, R"({"error":"this token was revoked"})");
    // A name an entrant chose, not valid UTF-8 and full of markup, still makes valid JSON.
    const TResponse odd = JsonResponse({{"name", "\xff</script>\"\n"}});
    // The stray byte 0xFF comes back as U+FFFD, the three bytes EF BF BD, while the markup, the
    // quote and the newline survive the round trip unchanged.
    EXPECT_EQ(nlohmann::json::parse(odd.Body).at("name"), "\xEF\xBF\xBD</script>\"\n");
}

} // namespace
