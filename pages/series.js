// A series: who sat where, their points and places, the caller's own faults (with the
// token of the tab), and the replay viewer at the game and turn the address names.
import { api, cell, element, faultItem, takeToken } from "./common.js";
import { startViewer } from "./viewer.js";

async function show() {
  const id = new URLSearchParams(location.search).get("id") || "";
  const error = document.getElementById("error");
  if (!/^[0-9]+$/.test(id)) {
    error.textContent = "Which series? The address names it: series.html?id=N";
    return;
  }
  const token = takeToken("arena-token");
  let doc;
  try {
    doc = await api("/api/series/" + id, token);
  } catch (e) {
    error.textContent = e.message;
    return;
  }
  document.getElementById("title").textContent = "series " + doc.id;
  document.getElementById("about").textContent =
    doc.kind + " series, " + doc.state + ", seed " + doc.seed + (doc.games ? ", " + doc.games + " games" : "");
  const body = document.querySelector("#seats tbody");
  body.replaceChildren();
  for (const s of doc.seats) {
    const row = element("tr", null, body);
    if (s.own) row.className = "own";
    cell(row, s.seat);
    cell(row, s.name);
    cell(row, s.house ? "house" : s.version);
    cell(row, s.points ?? "");
    cell(row, s.place ?? "");
    const faults = cell(row, s.own ? (s.faults.length ? "" : "none") : "");
    if (s.own && s.faults.length) {
      const list = element("ul", null, faults);
      for (const f of s.faults) faultItem(doc.id, f, list);
    }
  }
  if (!doc.viewer) {
    document.getElementById("status").textContent = "The replay is there once the series is done.";
    return;
  }
  try {
    const data = await api(doc.viewer);
    const page = { screen: document.getElementById("screen"), overlay: document.getElementById("overlay"), status: document.getElementById("status") };
    await startViewer(data, (g) => api(doc.viewer + "/" + g), page);
    const games = document.getElementById("games");
    element("span", "games: ", games);
    for (const g of data.games) {
      const a = element("a", String(g.number), games);
      a.href = "#game=" + g.number + "&turn=0";
      games.appendChild(document.createTextNode(" "));
    }
  } catch (e) {
    document.getElementById("status").textContent = "The replay cannot be shown: " + e.message;
  }
}

show();
