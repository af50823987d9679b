// The leaderboard from /api/leaderboard, refreshed every few seconds. Names are set as text,
// never as markup.

function cell(row, text) {
  const td = document.createElement("td");
  td.textContent = text;
  row.appendChild(td);
  return td;
}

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

export function render(doc, body) {
  body.replaceChildren();
  for (const e of doc.leaderboard) {
    const row = document.createElement("tr");
    cell(row, String(e.rank));
    cell(row, e.name);
    cell(row, String(e.version));
    cell(row, `${e.mu.toFixed(2)} ± ${e.sigma.toFixed(2)}`);
    cell(row, e.conservative.toFixed(2));
    cell(row, String(e.series));
    cell(row, "").appendChild(historyLine(e.history));
    body.appendChild(row);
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
