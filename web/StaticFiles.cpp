/*
 * Turns a request path into a file below one folder and answers with its bytes, or with 304 when
 * the client's copy is current. Serve splits the path into names, refuses bad names and unknown
 * types before it touches the disk, then opens one folder after another, each relative to the last
 * descriptor. Size, time and content all come from the one opened file, so they belong together
 * even if its name is given to another file meanwhile.
 */
#include "web/StaticFiles.h"

#include <cerrno>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include <fmt/format.h>

#include "system/SysCalls.h"
#include "web/Json.h"

namespace {

// Pages are small; a bigger file is a mistake in the folder, not something to send.
constexpr off_t MaxFileSize = 64 << 20;

// Closes a descriptor when the walk leaves it behind.
class TFd {
public:
    explicit TFd(int fd) : fd_(fd) {}
    ~TFd()
    {
        if (fd_ >= 0) Sys.Close(fd_);
    }
    // A copy would close the same descriptor twice.
    TFd(const TFd&) = delete;
    TFd& operator=(const TFd&) = delete;
    int Get() const { return fd_; }
    void Reset(int fd)
    {
        if (fd_ >= 0) Sys.Close(fd_);
        fd_ = fd;
    }

private:
    int fd_;
};

TResponse NotFound() { return JsonError(404, "there is no such page"); }

// path must start with '/', which Serve checks first; an empty path would leave back() without an
// element. "/a/b.css" gives "a" and "b.css", and the <= in the loop lets "/a/" end in an empty
// name, which becomes "index.html".
std::vector<std::string> Segments(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 1;
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    if (segments.back().empty()) segments.back() = "index.html";
    return segments;
}

// Loops because a read may return fewer bytes than asked. A 0 before size bytes have arrived means
// the file became shorter, which counts as failure; bytes added past size are left out.
bool ReadWhole(int fd, off_t size, std::string& text)
{
    text.resize(static_cast<std::size_t>(size));
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = Sys.Read(fd, text.data() + done, text.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

std::string HttpDate(time_t seconds)
{
    std::tm parts{};
    gmtime_r(&seconds, &parts);
    char text[64];
    std::strftime(text, sizeof text, "%a, %d %b %Y %H:%M:%S GMT", &parts);
    return text;
}

// Whether an If-None-Match list ("a", W/"b", *) names etag.
bool NamesTag(const std::string& list, const std::string& etag)
{
    // Splitting at commas is enough: the tags Serve makes hold only quotes, hex digits, '-' and
    // '.'.
    std::size_t start = 0;
    while (start < list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string::npos) end = list.size();
        std::string item = list.substr(start, end - start);
        const auto first = item.find_first_not_of(' ');
        const auto last = item.find_last_not_of(' ');
        item = first == std::string::npos ? "" : item.substr(first, last - first + 1);
        // If-None-Match compares weakly, so W/"b" matches "b".
        if (item.rfind("W/", 0) == 0) item = item.substr(2);
        if (item == "*" || item == etag) return true;
        start = end + 1;
    }
    return false;
}

} // namespace

TStaticFiles::TStaticFiles(std::string folder) : folder_(std::move(folder)) {}

std::string TStaticFiles::ContentTypeOf(const std::string& name)
{
    static const std::pair<const char*, const char*> Types[] = {
        {".html", "text/html; charset=utf-8"},
        {".css", "text/css; charset=utf-8"},
        {".js", "text/javascript; charset=utf-8"},
        {".svg", "image/svg+xml"},
        {".png", "image/png"},
        {".json", "application/json"},
        {".woff2", "font/woff2"},
    };
    for (const auto& [ending, type] : Types) {
        const std::string_view tail(ending);
        // The name must be longer than the ending, so ".css" alone has no type. Case counts:
        // "A.PNG" has none either.
        if (name.size() > tail.size() && name.compare(name.size() - tail.size(), tail.size(), tail) == 0) return type;
    }
    return "";
}

TResponse TStaticFiles::Serve(const TRequest& request) const
{
    if (request.Method != "GET" && request.Method != "HEAD") {
        TResponse response = JsonError(405, "pages answer GET and HEAD only");
        response.Headers.emplace_back("Allow", "GET, HEAD");
        return response;
    }
    if (request.Path.empty() || request.Path[0] != '/') return NotFound();
    const std::vector<std::string> segments = Segments(request.Path);
    for (const std::string& segment : segments) {
        // Empty, hidden, "." and ".." names, and any byte a name should not hold.
        if (segment.empty() || segment[0] == '.' || segment.find('\0') != std::string::npos) return NotFound();
    }
    const std::string type = ContentTypeOf(segments.back());
    if (type.empty()) return NotFound();

    // One name at a time below the folder, never following a link, so nothing outside it
    // is reached whatever the folder holds.
    TFd at(Sys.Open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (at.Get() < 0) return NotFound();
    for (std::size_t i = 0; i + 1 < segments.size(); ++i) {
        // OpenAt runs before Reset closes the old descriptor, which it still needs as its starting
        // point.
        at.Reset(Sys.OpenAt(at.Get(), segments[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC, 0));
        if (at.Get() < 0) return NotFound();
    }
    // Non-blocking, so a pipe put in the folder cannot hold the server at open.
    TFd file(Sys.OpenAt(at.Get(), segments.back().c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC | O_NONBLOCK, 0));
    if (file.Get() < 0) return NotFound();
    struct stat status {};
    // With an empty path the descriptor itself is examined; a folder or pipe that has a page's
    // name is refused here.
    if (Sys.StatAt(file.Get(), "", &status, AT_EMPTY_PATH) != 0 || !S_ISREG(status.st_mode)) return NotFound();
    if (status.st_size > MaxFileSize) return NotFound();

    TResponse response;
    response.ContentType = type;
    response.CacheControl = "no-cache";
    // Size, seconds and nanoseconds in hex: 4096 bytes changed at second 16 plus 10 ns give
    // "1000-10.a", so a change of size or time changes the tag.
    const std::string etag = fmt::format("\"{:x}-{:x}.{:x}\"", status.st_size, status.st_mtim.tv_sec, status.st_mtim.tv_nsec);
    response.Headers.emplace_back("ETag", etag);
    response.Headers.emplace_back("Last-Modified", HttpDate(status.st_mtim.tv_sec));
    if (!request.IfNoneMatch.empty() && NamesTag(request.IfNoneMatch, etag)) {
        response.Status = 304;
        return response;
    }
    // The error replaces the whole response, so the file's ETag and Last-Modified do not go out
    // with it.
    if (!ReadWhole(file.Get(), status.st_size, response.Body)) return JsonError(500, "the page could not be read");
    return response;
}
