#include "replay/HtmlPage.h"

#include "player/WebText.h"
#include "replay/ViewerScript.h"

namespace {

// One file that plays anywhere, also from the disk: the series' data and the viewer module
// (replay/viewer.js) in one script. The recorded frames go on one canvas and the overlay on
// a second above it, so the first holds only what the live series showed.
const char* const Head = R"HTML(<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>arena-replay</title>
<style>
body { background: #111; color: #ddd; font: 14px sans-serif; margin: 8px; }
#wrap { position: relative; width: 640px; height: 480px; }
#wrap canvas { position: absolute; left: 0; top: 0; }
#status { margin-top: 6px; font-family: monospace; }
#help { margin-top: 4px; color: #999; }
</style></head>
<body>
<div id="wrap"><canvas id="screen" width="640" height="480"></canvas><canvas id="overlay" width="640" height="480"></canvas></div>
<div id="status">loading</div>
<div id="help">space play or pause · Left/Right one turn · Up/Down speed · Page Up/Page Down game · Home/End · 1-4 a seat's overlay · S save the picture</div>
<script type="module">
const DATA = )HTML";

// The viewer module follows the data in the same script, then starts on this page.
const char* const Start = R"HTML(
startViewer(DATA, async (g) => DATA.games[g], {
  screen: document.getElementById("screen"),
  overlay: document.getElementById("overlay"),
  status: document.getElementById("status"),
  title: true,
});
</script>
</body></html>
)HTML";

} // namespace

std::string ReplayPage(const std::string& dataJson)
{
    return Head + ScriptSafeJson(dataJson) + ";\n" + ViewerScript + Start;
}
