/*
 * Finds the handler for a request by going through the routes in the order they were added,
 * comparing paths segment by segment. One pass picks the best route and gathers the methods the
 * address knows; a second match fills the parameters. Without a route the answer is 405, then the
 * fallback, then 404. Handle takes no lock, so Add and SetFallback must not run beside it.
 */
#include "web/Router.h"

#include <set>

#include "web/Json.h"

namespace {

// "/" gives one empty segment and "/a/" gives "a" and "", so "/a/" and "/a" are different
// addresses.
std::vector<std::string> SplitPath(const std::string& path)
{
    std::vector<std::string> segments;
    std::size_t start = 1; // past the leading "/"
    while (start <= path.size()) {
        std::size_t end = path.find('/', start);
        if (end == std::string::npos) end = path.size();
        segments.push_back(path.substr(start, end - start));
        start = end + 1;
    }
    return segments;
}

bool IsParameter(const std::string& segment)
{
    // "{}" has no name and counts as plain text.
    return segment.size() > 2 && segment.front() == '{' && segment.back() == '}';
}

bool Matches(const std::vector<std::string>& pattern, const std::vector<std::string>& path, TPathParams* params)
{
    if (pattern.size() != path.size()) return false;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        if (IsParameter(pattern[i])) {
            if (path[i].empty()) return false;
            if (params) (*params)[pattern[i].substr(1, pattern[i].size() - 2)] = path[i];
        } else if (pattern[i] != path[i]) {
            return false;
        }
    }
    return true;
}

} // namespace

void TRouter::Add(const std::string& method, const std::string& pattern, TRouteHandler handler)
{
    TRoute route{method, SplitPath(pattern), 0, std::move(handler)};
    for (const std::string& segment : route.Segments) {
        // The more plain segments, the closer the fit: "/a/b" has 2 and wins over "/a/{id}" with
        // 1.
        if (!IsParameter(segment)) ++route.Plain;
    }
    routes_.push_back(std::move(route));
}

void TRouter::SetFallback(THandler handler) { fallback_ = std::move(handler); }

TResponse TRouter::Handle(const TRequest& request) const
{
    const std::vector<std::string> path = SplitPath(request.Path);
    // HEAD finds the GET route, whose handler still sees "HEAD" in the request.
    const std::string method = request.Method == "HEAD" ? "GET" : request.Method;
    const TRoute* best = nullptr;
    std::set<std::string> allowed;
    for (const TRoute& route : routes_) {
        if (!Matches(route.Segments, path, nullptr)) continue;
        allowed.insert(route.Method);
        if (route.Method == "GET") allowed.insert("HEAD");
        // On a tie the route added first stays.
        if (route.Method == method && (!best || route.Plain > best->Plain)) best = &route;
    }
    if (best) {
        TPathParams params;
        Matches(best->Segments, path, &params);
        return best->Handler(request, params);
    }
    if (!allowed.empty()) {
        std::string list;
        for (const std::string& name : allowed) list += (list.empty() ? "" : ", ") + name;
        TResponse response = JsonError(405, "this address answers " + list + " only");
        response.Headers.emplace_back("Allow", list);
        return response;
    }
    if (fallback_) return fallback_(request);
    return JsonError(404, "there is nothing at this address");
}
