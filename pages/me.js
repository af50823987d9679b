// An entrant's own page: versions with their status, reasons and whole build logs, the
// entrant's series with its own faults, and the upload form. Everything the entrant or a
// compiler wrote is set as text.
import { api, cell, element, faultItem, takeToken, when } from "./common.js";

const Key = "arena-token";
let token = takeToken(Key);
let shown = ""; // what the page shows, so a refresh that brings nothing new keeps open logs open

function showVersions(me) {
  document.getElementById("name").textContent = me.name;
  const body = document.querySelector("#versions tbody");
  const logs = document.getElementById("logs");
  body.replaceChildren();
  logs.replaceChildren();
  for (const v of [...me.versions].reverse()) {
    const row = element("tr", null, body);
    row.className = "status-" + v.status;
    cell(row, v.version);
    cell(row, v.language);
    cell(row, v.status);
    cell(row, when(v.uploaded));
    cell(row, v.mu !== undefined ? v.mu.toFixed(2) + " ± " + v.sigma.toFixed(2) : "");
    cell(row, v.reason || "");
    if (v.build_log !== undefined) {
      const box = element("details", null, logs);
      box.open = v.status === "rejected";
      element("summary", "build log of version " + v.version, box);
      element("pre", v.build_log, box).className = "log";
    }
  }
}

function showSeries(list) {
  const body = document.querySelector("#series tbody");
  body.replaceChildren();
  for (const s of [...list].reverse()) {
    const row = element("tr", null, body);
    const link = element("a", String(s.series), cell(row, ""));
    link.href = "series.html?id=" + s.series;
    cell(row, s.kind);
    cell(row, s.seat);
    cell(row, s.own ? s.own.points : "");
    cell(row, s.own ? s.own.place : "");
    const faults = cell(row, "");
    const own = (s.own && s.own.faults) || [];
    if (own.length === 0) faults.textContent = "none";
    else {
      const ul = element("ul", null, faults);
      for (const f of own) faultItem(s.series, f, ul);
    }
  }
}

async function refresh() {
  const error = document.getElementById("error");
  const entry = document.getElementById("entry");
  if (!token) {
    entry.hidden = true;
    return;
  }
  try {
    const [me, series] = await Promise.all([api("/api/me", token), api("/api/me/series", token)]);
    error.textContent = "";
    entry.hidden = false;
    const now = JSON.stringify([me, series]);
    if (now === shown) return;
    shown = now;
    showVersions(me);
    showSeries(series.series);
  } catch (e) {
    entry.hidden = true;
    shown = "";
    error.textContent = e.message;
  }
}

document.getElementById("login").addEventListener("submit", (e) => {
  e.preventDefault();
  token = document.getElementById("token").value.trim();
  document.getElementById("token").value = "";
  sessionStorage.setItem(Key, token);
  refresh();
});

document.getElementById("forget").addEventListener("click", () => {
  token = "";
  sessionStorage.removeItem(Key);
  refresh();
});

document.getElementById("upload").addEventListener("submit", async (e) => {
  e.preventDefault();
  const said = document.getElementById("uploaded");
  const file = document.getElementById("archive").files[0];
  if (!file) {
    said.textContent = "Choose the .tar.gz first.";
    return;
  }
  const language = document.getElementById("language").value;
  try {
    const v = await api("/api/bot?language=" + encodeURIComponent(language), token, { method: "PUT", body: file });
    said.textContent = "Version " + v.version + " is " + v.status + ".";
  } catch (err) {
    said.textContent = err.message;
  }
  refresh();
});

refresh();
setInterval(refresh, 10000);
