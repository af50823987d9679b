// The organiser's desk: every entrant with every version and its status, the contest
// frozen or not, and the buttons to freeze, unfreeze and revoke. Every call carries the
// organiser's token; without it the server answers nothing but the refusal.
import { api, cell, element, takeToken, when } from "./common.js";

const Key = "arena-organiser-token";
let token = takeToken(Key);

function versionsList(versions, parent) {
  const ul = element("ul", null, parent);
  ul.className = "versions";
  for (const v of versions) {
    let text = "v" + v.version + " " + v.language + ": " + v.status;
    if (v.mu !== undefined) text += " (" + v.mu.toFixed(2) + " ± " + v.sigma.toFixed(2) + ")";
    if (v.reason) text += " — " + v.reason;
    element("li", text, ul);
  }
}

function show(doc) {
  document.getElementById("frozen").textContent = doc.frozen
    ? "The contest is frozen: no uploads, no ladder series."
    : "The contest runs: uploads are taken and the ladder plays.";
  document.getElementById("freeze").disabled = doc.frozen;
  document.getElementById("unfreeze").disabled = !doc.frozen;
  const body = document.querySelector("#entrants tbody");
  body.replaceChildren();
  for (const e of doc.entrants) {
    const row = element("tr", null, body);
    cell(row, e.name);
    cell(row, when(e.created));
    cell(row, e.revoked ? "yes" : "no");
    versionsList(e.versions, cell(row, ""));
    const action = cell(row, "");
    if (!e.revoked) {
      const button = element("button", "revoke", action);
      button.type = "button";
      button.addEventListener("click", () => {
        if (confirm("Revoke " + e.name + "? Their token is refused from then on.")) act("revoke?name=" + encodeURIComponent(e.name));
      });
    }
  }
}

async function call(path, options) {
  const error = document.getElementById("error");
  const desk = document.getElementById("desk");
  if (!token) {
    desk.hidden = true;
    error.textContent = "The organiser's token is needed.";
    return;
  }
  try {
    show(await api(path, token, options));
    error.textContent = "";
    desk.hidden = false;
  } catch (e) {
    desk.hidden = true;
    error.textContent = e.message;
  }
}

function act(what) {
  return call("/api/organiser/" + what, { method: "POST" });
}

document.getElementById("freeze").addEventListener("click", () => act("freeze"));
document.getElementById("unfreeze").addEventListener("click", () => act("unfreeze"));
document.getElementById("login").addEventListener("submit", (e) => {
  e.preventDefault();
  token = document.getElementById("token").value.trim();
  document.getElementById("token").value = "";
  sessionStorage.setItem(Key, token);
  call("/api/organiser/entrants");
});
document.getElementById("forget").addEventListener("click", () => {
  token = "";
  sessionStorage.removeItem(Key);
  call("/api/organiser/entrants");
});

call("/api/organiser/entrants");
