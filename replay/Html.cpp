#include "replay/Html.h"

int WriteHtml(TReplayCursor&, int, const std::string&) { return 2; }
