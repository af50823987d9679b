#pragma once
// The site's pages from one folder. Only regular files of the page types are served; a path
// never leaves the folder: links are not followed (in or out of it), hidden names (".x") and
// folders are not served, so a stray link, .git or editor backup in the folder stays private.
#include <string>

#include "web/Message.h"

class TStaticFiles {
public:
    // folder is opened for each request, so pages may be replaced while the server runs.
    explicit TStaticFiles(std::string folder);

    // GET or HEAD of request.Path (as the server decoded it); "/" and paths ending in "/" are
    // the index.html there. 404 for anything not served, 405 for other methods, 304 when
    // If-None-Match names the file's current ETag. Answers carry an ETag and Last-Modified
    // and "Cache-Control: no-cache", so a browser keeps a copy and asks whether it is current.
    TResponse Serve(const TRequest& request) const;

    // The content type served for a file name, or empty for names that are not served.
    static std::string ContentTypeOf(const std::string& name);

private:
    std::string folder_;
};
