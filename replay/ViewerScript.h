#pragma once
// The text of replay/viewer.js, the viewer module both the written page and the site use.
extern const char* const ViewerScript;
