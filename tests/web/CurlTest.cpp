// The server as entrants reach it: with curl, the tool the upload instructions name.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "system/TempFolder.h"
#include "tests/common/ProgramRun.h"
#include "tests/web/TestServer.h"
#include "web/Json.h"
#include "web/Router.h"

namespace fs = std::filesystem;

namespace {

// Runs a real server on a loopback port with two routes that answer with what they received, so a
// test can check through curl what arrived at the handler.
class WebCurl : public ::testing::Test {
protected:
    void SetUp() override
    {
        Folder = TTempFolder::Make("web-curl");
        ASSERT_TRUE(Folder);
        Router.Add("GET", "/api/echo/{id}", [](const TRequest& request, const TPathParams& params) {
            return JsonResponse({{"id", params.at("id")}, {"authorization", request.Authorization}, {"peer", request.Peer}});
        });
        Router.Add("POST", "/api/upload", [](const TRequest& request, const TPathParams&) {
            return JsonResponse({{"size", request.Body.size()}, {"type", request.ContentType}}, 201);
        });
        Server = std::make_unique<TTestServer>([this](const TRequest& request) { return Router.Handle(request); });
        Base = "http://127.0.0.1:" + std::to_string(Server->Port());
    }

    TProgramRun Curl(const std::string& arguments)
    {
        // Running in the test's folder lets "@bot.tar.gz" name a file made by MakeFile. The
        // arguments are pasted in as they are, so callers quote what the shell would split, and
        // the time limit ends a transfer that hangs.
        return RunInFolder(Folder->Path(), "curl -s --max-time 60 " + arguments);
    }

    void MakeFile(const std::string& name, std::size_t size)
    {
        std::ofstream(fs::path(Folder->Path()) / name, std::ios::binary) << std::string(size, 'z');
    }

    std::optional<TTempFolder> Folder;
    TRouter Router;
    // Declared after Router and so destroyed before it, because the server's handler calls into
    // Router.
    std::unique_ptr<TTestServer> Server;
    std::string Base;
};

TEST_F(WebCurl, GetsJsonWithTheSiteHeaders)
{
    // The option -i puts the response headers into Out together with the body.
    const TProgramRun run = Curl("-i -H 'Authorization: Bearer tok' '" + Base + "/api/echo/7?x=1'");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(run.Out.rfind("HTTP/1.1 200", 0), 0u) << run.Out;
    EXPECT_NE(run.Out.find("X-Content-Type-Options: nosniff\r\n"), std::string::npos) << run.Out;
    EXPECT_NE(run.Out.find("Cache-Control: no-store\r\n"), std::string::npos) << run.Out;
    // The JSON library sorts an object's keys, so "authorization" comes before "id" although the
    // route lists them the other way round. The query "?x=1" must not end up in the id.
    EXPECT_NE(run.Out.find(R"({"authorization":"Bearer tok","id":"7","peer":"127.0.0.1"})"), std::string::npos) << run.Out;
}

TEST_F(WebCurl, ReusesOneConnectionForSeveralAddresses)
{
    std::string addresses;
    // Each address gets an -o of its own, which leaves only the -w lines in Out.
    for (const char* id : {"1", "2", "3"}) addresses += " -o /dev/null " + Base + "/api/echo/" + id;
    const TProgramRun run = Curl("-w '%{http_code} %{num_connects}\\n'" + addresses);
    ASSERT_EQ(run.Status, 0) << run.Err;
    // The second number counts new connections: the first request opens one and the others open
    // none.
    EXPECT_EQ(run.Out, "200 1\n200 0\n200 0\n");
}

TEST_F(WebCurl, UploadsUpToTheLimitAndNoMore)
{
    // 10485760 bytes are exactly the limit and must pass; the second file is a single byte longer.
    MakeFile("bot.tar.gz", 10 << 20);
    MakeFile("huge.tar.gz", (10 << 20) + 1);
    const TProgramRun fits = Curl("-H 'Content-Type: application/gzip' --data-binary @bot.tar.gz " + Base + "/api/upload");
    ASSERT_EQ(fits.Status, 0) << fits.Err;
    EXPECT_EQ(nlohmann::json::parse(fits.Out), nlohmann::json({{"size", 10 << 20}, {"type", "application/gzip"}}));
    // curl asks before sending a body this big, and is told no before sending it.
    const TProgramRun over = Curl("-w '\\n%{http_code}' --data-binary @huge.tar.gz " + Base + "/api/upload");
    // The -w format puts the status on a line of its own after the body, so it can't be confused
    // with digits in the answer.
    EXPECT_NE(over.Out.find("\n413"), std::string::npos) << over.Out << over.Err;
    EXPECT_NE(over.Out.find(R"({"error":"the request's body is over the limit of 10 MiB"})"), std::string::npos) << over.Out;
    // A client that sends without asking (as a browser does) is answered before the body
    // is read, and sees the answer rather than a reset connection.
    for (int i = 0; i < 3; ++i) {
        // An empty "Expect:" makes curl drop that header and send the body at once. Refusal and
        // body then race each other, so the request is repeated.
        const TProgramRun pushed = Curl("-H 'Expect:' -w '\\n%{http_code}' --data-binary @huge.tar.gz " + Base + "/api/upload");
        EXPECT_NE(pushed.Out.find("\n413"), std::string::npos) << pushed.Out << pushed.Err;
    }
}

TEST_F(WebCurl, ListensOnIpv6)
{
    std::unique_ptr<TTestServer> server;
    try {
        // A second server beside the fixture's, sharing its routes; port 0 lets the system choose
        // a free one.
        server = std::make_unique<TTestServer>([this](const TRequest& request) { return Router.Handle(request); },
                                               TWebOptions{}, "[::1]:0");
    } catch (const std::runtime_error& fault) {
        GTEST_SKIP() << "no IPv6 loopback here: " << fault.what();
    }
    // The option -g stops curl from reading the brackets of the address as a pattern.
    const TProgramRun run = Curl("-g 'http://[::1]:" + std::to_string(server->Port()) + "/api/echo/6'");
    ASSERT_EQ(run.Status, 0) << run.Err;
    EXPECT_EQ(nlohmann::json::parse(run.Out)["peer"], "::1");
}

TEST_F(WebCurl, PathTricksAreRefused)
{
    for (const std::string& path : std::vector<std::string>{"/../../etc/passwd", "/%2e%2e/%2e%2e/etc/passwd", "/api/echo/%2e%2e"}) {
        // Without --path-as-is curl would resolve the dots itself and the server would never see
        // them.
        const TProgramRun run = Curl("--path-as-is -w '\\n%{http_code}' '" + Base + path + "'");
        EXPECT_EQ(run.Status, 0) << path << run.Err;
        EXPECT_NE(run.Out.find("\n400"), std::string::npos) << path << ": " << run.Out;
        EXPECT_EQ(run.Out.find("root:"), std::string::npos) << path;
    }
}

} // namespace

