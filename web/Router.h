#pragma once
// Chooses the handler for a request by its method and path. Patterns are paths whose
// "{name}" segments match any one segment ("/api/series/{id}"); an unknown path is 404 and a
// known path asked with another method is 405 with the methods it does answer.
#include <map>
#include <string>
#include <vector>

#include "web/Message.h"

using TPathParams = std::map<std::string, std::string>; // {name} -> the segment it matched
using TRouteHandler = std::function<TResponse(const TRequest&, const TPathParams&)>;

class TRouter {
public:
    // A route for method ("GET", "POST", ...) and pattern; a GET route answers HEAD too.
    // Where two patterns match one path, the one with more plain segments wins
    // ("/api/series/latest" before "/api/series/{id}"), then the first added.
    void Add(const std::string& method, const std::string& pattern, TRouteHandler handler);

    // Paths that no pattern matches go here (the static pages); without one they are 404.
    void SetFallback(THandler handler);

    TResponse Handle(const TRequest& request) const;

private:
    struct TRoute {
        std::string Method;
        std::vector<std::string> Segments; // "{name}" for a parameter
        int Plain = 0;                     // how many segments are plain text
        TRouteHandler Handler;
    };
    std::vector<TRoute> routes_;
    THandler fallback_;
};
