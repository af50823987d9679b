// The leaderboard from /api/leaderboard, refreshed every few seconds. Names are set as text,
// never as markup.
import { cell, element } from "./common.js";

// mu after every series, as a small line.
function historyLine(history) {
  const canvas = document.createElement("canvas");
  canvas.width = 120;
  canvas.height = 24;
  const g = canvas.getContext("2d");
  if (history.length < 2) return canvas;
  const mus = history.map((h) => h[1]);
  const low = Math.min(...mus), high = Math.max(...mus);
  const span = high - low || 1;
  g.strokeStyle = "#2a6";
  g.beginPath();
  mus.forEach((mu, i) => {
    const x = (i / (mus.length - 1)) * (canvas.width - 2) + 1;
    const y = canvas.height - 2 - ((mu - low) / span) * (canvas.height - 4);
    if (i === 0) g.moveTo(x, y);
    else g.lineTo(x, y);
  });
  g.stroke();
  return canvas;
}

function signed(x) {
  return (x >= 0 ? "+" : "−") + Math.abs(x).toFixed(2);
}

export function render(doc, body) {
  body.replaceChildren();
  for (const e of doc.leaderboard) {
    const row = element("tr", null, body);
    cell(row, e.rank);
    cell(row, e.name).className = "name";
    cell(row, e.version);
    cell(row, `${e.mu.toFixed(2)} ± ${e.sigma.toFixed(2)}`);
    cell(row, e.conservative.toFixed(2));
    cell(row, e.series);
    cell(row, e.mean_place === null ? "" : e.mean_place.toFixed(2));
    cell(row, e.last_change === null ? "" : signed(e.last_change));
    cell(row, "").appendChild(historyLine(e.history));
    // The league's test: is this place's order against its neighbours settled at 95 %?
    const mark = cell(row, e.open_run ? "not separated" : "");
    mark.className = "separation";
    if (e.open_run) {
      mark.title = "places " + e.open_run + " are not separated yet: their order may still change";
      row.classList.add("open");
    }
  }
}

async function refresh() {
  try {
    const answer = await fetch("/api/leaderboard");
    const doc = await answer.json();
    render(doc, document.querySelector("#leaderboard tbody"));
    document.getElementById("state").textContent = doc.frozen
      ? "The ladder is frozen: it takes no new versions."
      : "The ladder plays around the clock.";
  } catch (e) {
    document.getElementById("state").textContent = "The server does not answer.";
  }
}

refresh();
setInterval(refresh, 5000);
