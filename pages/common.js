// What the site's pages share: cells set as text (names, reasons and logs come from
// entrants and are never read as markup) and the token of the tab.

export function element(tag, text, parent) {
  const e = document.createElement(tag);
  if (text !== undefined && text !== null) e.textContent = String(text);
  if (parent) parent.appendChild(e);
  return e;
}

export function cell(row, text) {
  return element("td", text, row);
}

// A token lives in this tab's sessionStorage only. An address "#token=..." hands one over
// and is cleared at once, so the token stays out of the history.
export function takeToken(key) {
  const wish = new URLSearchParams(location.hash.slice(1));
  if (wish.has("token")) {
    sessionStorage.setItem(key, wish.get("token"));
    wish.delete("token");
    const rest = wish.toString();
    history.replaceState(null, "", location.pathname + location.search + (rest ? "#" + rest : ""));
  }
  return sessionStorage.getItem(key) || "";
}

// The JSON answer, or an Error with the server's sentence.
export async function api(path, token, options = {}) {
  const headers = Object.assign({}, options.headers || {});
  if (token) headers.Authorization = "Bearer " + token;
  const answer = await fetch(path, Object.assign({}, options, { headers }));
  let doc = null;
  try {
    doc = await answer.json();
  } catch (e) {
    doc = null;
  }
  if (!answer.ok) throw new Error((doc && doc.error) || "the server answered " + answer.status);
  return doc;
}

export function when(seconds) {
  return new Date(seconds * 1000).toISOString().replace("T", " ").slice(0, 16) + " UTC";
}

// "series.html?id=N#game=G&turn=T": the page of a fault.
export function faultLink(series, game, turn) {
  return "series.html?id=" + series + "#game=" + game + "&turn=" + turn;
}

// A fault as the entrant reads it, with links to where it happened.
export function faultItem(series, f, parent) {
  const item = element("li", null, parent);
  if (f.first_bad_game > 0) {
    element("span", "first bad answer: ", item);
    const a = element("a", "game " + f.first_bad_game + ", turn " + f.first_bad_turn, item);
    a.href = faultLink(series, f.first_bad_game, f.first_bad_turn);
  }
  if (f.ended) {
    element("span", (f.first_bad_game > 0 ? "; " : "") + "the program ended (" + f.ending + ") at ", item);
    const a = element("a", f.end_game > 0 ? "game " + f.end_game + ", turn " + f.end_turn : "the start", item);
    a.href = faultLink(series, Math.max(1, f.end_game), f.end_turn);
  }
  return item;
}
