// The pages folder: the right types, caching, and no way out of it for a client that tries.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "system/TempFolder.h"
#include "tests/web/TestServer.h"
#include "tests/web/WebClient.h"
#include "web/StaticFiles.h"

namespace fs = std::filesystem;

namespace {

// Planted in the files that must not be served because they are hidden or lie outside the site
// folder. The tests search response bodies for it, so a leak fails them even when the status code
// looks right.
const std::string Secret = "the organiser's secret";

// Missing parent folders are made first, so "docs/rules.html" needs no step of its own. Opening
// the stream truncates, so a second Put on a path replaces the text, and the temporary stream
// closes at the end of its statement, so the bytes are in the file before the next request reads
// it.
void Put(const fs::path& path, const std::string& text)
{
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// site/ holds the pages; beside it lie things no client may read.
class WebStaticFiles : public ::testing::Test {
protected:
    void SetUp() override
    {
        Temp = TTempFolder::Make("web-static");
        // A fatal check, because the next line dereferences Temp.
        ASSERT_TRUE(Temp);
        const fs::path root = Temp->Path();
        Site = root / "site";
        Put(Site / "index.html", "<h1>ladder</h1>");
        Put(Site / "app.js", "go();");
        Put(Site / "style.css", "h1{}");
        Put(Site / "logo.svg", "<svg/>");
        Put(Site / "logo.png", std::string("\x89PNG\r\n\x1a\n", 8));
        Put(Site / "data.json", "{}");
        Put(Site / "font.woff2", "wOF2");
        Put(Site / "docs/index.html", "<h1>docs</h1>");
        Put(Site / "docs/rules.html", "<h1>rules</h1>");
        Put(Site / "notes.txt", "not a page type");
        Put(Site / ".hidden.html", Secret);
        Put(Site / ".git/config.json", Secret);
        Put(root / "secret.html", Secret);
        Put(root / "outside/page.html", Secret);
        // Two links lead out of the folder and the third points at a page inside it. All three are
        // expected to be refused, so the rule under test is that links are not followed, wherever
        // they lead.
        fs::create_symlink(root / "secret.html", Site / "link-out.html");
        fs::create_symlink(root / "outside", Site / "folder-out");
        fs::create_symlink("index.html", Site / "link-in.html");
        // A FIFO with a page's extension. Opening one for reading blocks until a writer appears,
        // so a handler that went by the name alone would hang here.
        ASSERT_EQ(mkfifo((Site / "pipe.html").c_str(), 0600), 0);
    }

    // Calls the handler directly, with no server and no decoding, so path arrives exactly as
    // written. Each call builds a new TStaticFiles, so nothing kept inside one object can carry
    // over from one request to the next.
    TResponse Get(const std::string& path, const std::string& method = "GET", const std::string& ifNoneMatch = "")
    {
        TRequest request;
        request.Method = method;
        request.Path = path;
        request.IfNoneMatch = ifNoneMatch;
        return TStaticFiles(Site.string()).Serve(request);
    }

    // Compares names exactly, letter case included, and returns the first match. A missing header
    // and an empty one both give "", which is why the tests check for emptiness.
    static std::string Header(const TResponse& response, const std::string& name)
    {
        for (const auto& [key, value] : response.Headers) {
            if (key == name) return value;
        }
        return "";
    }

    // Optional because the folder is only made in SetUp, where a failure can be reported as a
    // failed assertion.
    std::optional<TTempFolder> Temp;
    fs::path Site;
};

TEST_F(WebStaticFiles, ServesThePageTypes)
{
    // Path, expected content type, expected body. "/" and "/docs/" show that a path ending in a
    // slash gets that folder's index.html.
    const std::vector<std::tuple<std::string, std::string, std::string>> cases = {
        {"/", "text/html; charset=utf-8", "<h1>ladder</h1>"},
        {"/index.html", "text/html; charset=utf-8", "<h1>ladder</h1>"},
        {"/app.js", "text/javascript; charset=utf-8", "go();"},
        {"/style.css", "text/css; charset=utf-8", "h1{}"},
        {"/logo.svg", "image/svg+xml", "<svg/>"},
        {"/logo.png", "image/png", std::string("\x89PNG\r\n\x1a\n", 8)},
        {"/data.json", "application/json", "{}"},
        {"/font.woff2", "font/woff2", "wOF2"},
        {"/docs/", "text/html; charset=utf-8", "<h1>docs</h1>"},
        {"/docs/rules.html", "text/html; charset=utf-8", "<h1>rules</h1>"},
    };
    for (const auto& [path, type, body] : cases) {
        const TResponse response = Get(path);
        EXPECT_EQ(response.Status, 200) << path;
        EXPECT_EQ(response.ContentType, type) << path;
        EXPECT_EQ(response.Body, body) << path;
        EXPECT_EQ(response.CacheControl, "no-cache") << path;
        EXPECT_FALSE(Header(response, "Last-Modified").empty()) << path;
    }
}

// A refused path gets the same 404 as a missing one. The length 16 given with "/index.html\0.png"
// counts 11 characters, the zero byte and 4 more; without it the string would end at the zero byte
// and become "/index.html", which is served with 200.
TEST_F(WebStaticFiles, RefusesWhatIsNotAPageOfTheFolder)
{
    // Each as the handler gets it, the server having decoded the path already.
    for (const std::string& path : std::vector<std::string>{"/docs", "/notes.txt", "/missing.html", "/.hidden.html", "/.git/config.json",
                                   "/link-out.html", "/folder-out/page.html", "/link-in.html", "/pipe.html",
                                   "//secret.html", "/docs//rules.html", "/index.html/", std::string("/index.html\0.png", 16),
                                   "/../secret.html", "/docs/../../secret.html"}) {
        const TResponse response = Get(path);
        EXPECT_EQ(response.Status, 404) << path;
        EXPECT_EQ(response.Body.find(Secret), std::string::npos) << path;
    }
    // GET on this path succeeds in the test above, so the method alone causes the 405.
    const TResponse post = Get("/index.html", "POST");
    EXPECT_EQ(post.Status, 405);
    EXPECT_EQ(Header(post, "Allow"), "GET, HEAD");
}

TEST_F(WebStaticFiles, ABrowserRevalidatesItsCopy)
{
    const TResponse first = Get("/app.js");
    const std::string etag = Header(first, "ETag");
    // With an empty tag the requests below would be the same as plain ones, so the test stops
    // here.
    ASSERT_FALSE(etag.empty());
    EXPECT_EQ(Get("/app.js", "GET", etag).Status, 304);
    // The current tag stands second in the list and is marked weak, so the handler has to look
    // through the whole list and ignore the W/ prefix when comparing.
    EXPECT_EQ(Get("/app.js", "GET", "\"other\", W/" + etag).Status, 304);
    EXPECT_EQ(Get("/app.js", "GET", "\"other\"").Status, 200);
    // A changed file has another tag, so the old copy is not taken for it.
    Put(Site / "app.js", "go(); go();");
    // The text grew from 5 to 11 bytes, so the file differs in size as well as in content.
    const TResponse changed = Get("/app.js", "GET", etag);
    EXPECT_EQ(changed.Status, 200);
    EXPECT_EQ(changed.Body, "go(); go();");
}

// The same tricks on the wire, where the server decodes the target first.
TEST_F(WebStaticFiles, PathTricksOverHttpAreRefused)
{
    // Declared before the server because the handler holds a reference to it: locals are destroyed
    // in reverse order, so the server goes first.
    TStaticFiles files(Site.string());
    TTestServer server([&files](const TRequest& request) { return files.Serve(request); });
    // Opened before the loop and left idle through it. The requests after the loop use it to show
    // that the server still answers normally once it has refused all those targets.
    TWebClient client(server.Port());
    for (const std::string& target : std::vector<std::string>{"/../secret.html", "/%2e%2e/secret.html", "/%2E%2E%2Fsecret.html",
                                     "/docs/..%2f..%2fsecret.html", "/docs/%2e%2e/%2e%2e/secret.html",
                                     "/link-out.html", "/folder-out/page.html", "/.hidden.html", "/%2ehidden.html",
                                     "/.git/config.json", "/index.html%00.png", "/secret.html%00", "//secret.html",
                                     "/docs", "/pipe.html"}) {
        TWebClient fresh(server.Port()); // a refusal may close the connection
        const TWebAnswer answer = fresh.Request("GET", target);
        // Either status will do, since the server may reject a target itself (400) or pass it on
        // to the handler (404). For example, "/docs/..%2f..%2fsecret.html" decodes to
        // "/docs/../../secret.html", which the handler test above expects to be 404.
        EXPECT_TRUE(answer.result_int() == 400 || answer.result_int() == 404) << target << ": " << answer.result_int();
        EXPECT_EQ(answer.body().find(Secret), std::string::npos) << target;
    }
    const TWebAnswer page = client.Request("GET", "/");
    EXPECT_EQ(page.result_int(), 200);
    EXPECT_EQ(page.body(), "<h1>ladder</h1>");
    // Position 0 means the policy starts with this directive; others may follow it.
    EXPECT_EQ(page["Content-Security-Policy"].find("default-src 'self'"), 0u);
    const TWebAnswer head = client.Request("HEAD", "/app.js");
    EXPECT_EQ(head.result_int(), 200);
    // The length of "go();", which a HEAD answer announces without sending the body.
    EXPECT_EQ(head["Content-Length"], "5");
    EXPECT_TRUE(head.body().empty());
    EXPECT_FALSE(head["ETag"].empty());
    // A cached copy still current: 304 without a body, and the connection goes on.
    const std::string etag(head["ETag"]);
    // Written as raw bytes because Request has no parameter for If-None-Match.
    ASSERT_TRUE(client.Write("GET /app.js HTTP/1.1\r\nHost: h\r\nIf-None-Match: " + etag + "\r\n\r\n"));
    const std::optional<TWebAnswer> cached = client.Read();
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->result_int(), 304);
    EXPECT_EQ(cached->at("ETag"), etag);
    // Sent on the same connection: stray body bytes after the 304 would be taken for the start of
    // this answer and break it.
    EXPECT_EQ(client.Request("GET", "/app.js").body(), "go();");
}

} // namespace
