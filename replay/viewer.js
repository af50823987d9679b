// The replay viewer, one script for both places that show a replay: the page arena-replay
// --html writes (its data inside the page) and the site's series page (its data fetched
// from the server). It draws the recorded frames exactly: the recorded palette and indexed
// pixels of the start, then each turn's changed stretches in order, on one canvas; the seat
// overlay on a second canvas above it. Keys as in the window viewer; S saves the picture.
// The address may name a position: #game=3&turn=120&overlay=2, and for tests
// &keys=ArrowRight,... and &dump=1 (the screen canvas as a data URL in the page, in #dump).

const W = 640, H = 480, KEY = 25, PATH = 20, CELL = 16, LEFT = 56, TOP = 24;
const SPEEDS = [0, 10, 25, 50, 100, 200, 400, 800];

function bytes(text) {
  const bin = atob(text), out = new Uint8Array(bin.length);
  for (let i = 0; i < bin.length; i++) out[i] = bin.charCodeAt(i);
  return out;
}

async function inflate(data) {
  const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate"));
  return new Uint8Array(await new Response(stream).arrayBuffer());
}

// data: the series (its games' number, turns and whether cut short; the sprites);
// gameData(g): the frames and overlay information of game index g, as base64 of deflated
// bytes. page: the canvases, the status line, and whether the document's title follows it.
// Answers once the position the address names is shown.
export async function startViewer(data, gameData, page) {
  const DATA = data;
  const screen = page.screen.getContext("2d");
  const over = page.overlay.getContext("2d");
  const status = page.status;
  const image = screen.createImageData(W, H);
  const pixels = new Uint8Array(W * H);
  const cache = [];
  let game = -1, turn = 0, playing = false, speed = 4, overlay = 0, timer = 0;

  async function load(g) {
    if (cache[g]) return cache[g];
    const meta = DATA.games[g];
    const packed = await gameData(g);
    const frames = await inflate(bytes(packed.frames));
    const info = JSON.parse(new TextDecoder().decode(await inflate(bytes(packed.info))));
    const view = new DataView(frames.buffer);
    const at = [0, 768 + W * H];
    for (let t = 1; t <= meta.turns; t++) {
      let p = at[t];
      const n = view.getUint16(p, true);
      p += 2;
      for (let k = 0; k < n; k++) p += 6 + view.getUint16(p + 4, true);
      at.push(p);
    }
    cache[g] = { meta, frames, view, at, info, keys: [] };
    return cache[g];
  }
  function applyTurn(c, t) {
    let p = c.at[t];
    const n = c.view.getUint16(p, true);
    p += 2;
    for (let k = 0; k < n; k++) {
      const y = c.view.getUint16(p, true), x = c.view.getUint16(p + 2, true), len = c.view.getUint16(p + 4, true);
      pixels.set(c.frames.subarray(p + 6, p + 6 + len), y * W + x);
      p += 6 + len;
    }
  }
  async function seek(g, t) {
    g = Math.max(0, Math.min(DATA.games.length - 1, g));
    const c = await load(g);
    t = Math.max(0, Math.min(c.meta.turns, t));
    const forward = g === game && t >= turn;
    let k = Math.floor(t / KEY);
    while (k > 0 && !c.keys[k]) k--;
    if (!forward || (k > 0 && k * KEY > turn)) {
      if (k > 0) { pixels.set(c.keys[k]); turn = k * KEY; }
      else { pixels.set(c.frames.subarray(768, 768 + W * H)); turn = 0; }
    }
    game = g;
    while (turn < t) {
      turn++;
      applyTurn(c, turn);
      if (turn % KEY === 0 && !c.keys[turn / KEY]) c.keys[turn / KEY] = pixels.slice();
    }
    draw();
  }
  function draw() {
    const c = cache[game], pal = c.frames, d = image.data;
    for (let i = 0, j = 0; i < W * H; i++, j += 4) {
      const v = pixels[i] * 3;
      d[j] = pal[v]; d[j + 1] = pal[v + 1]; d[j + 2] = pal[v + 2]; d[j + 3] = 255;
    }
    screen.putImageData(image, 0, 0);
    drawOverlay(c);
    const text = "game " + c.meta.number + " turn " + turn + "/" + c.meta.turns + (c.meta.cut ? " (cut short)" : "") + ", " +
      (playing ? "playing" : "paused") + ", " + SPEEDS[speed] + " ms" + (overlay ? ", seat " + overlay : "");
    status.textContent = text;
    if (page.title) document.title = "arena-replay: " + text;
  }
  function rgb(c, index) {
    const p = c.frames;
    return "rgb(" + p[index * 3] + "," + p[index * 3 + 1] + "," + p[index * 3 + 2] + ")";
  }
  const decoded = new Map();
  function sprite(c, s, x, y) {
    if (!s || !s.w) return;
    let px = decoded.get(s);
    if (!px) { px = bytes(s.p); decoded.set(s, px); }
    const img = over.getImageData(x, y, s.w, s.h), d = img.data, p = c.frames;
    for (let i = 0; i < s.w * s.h; i++) {
      if (px[i] === s.t) continue;
      d[i * 4] = p[px[i] * 3]; d[i * 4 + 1] = p[px[i] * 3 + 1]; d[i * 4 + 2] = p[px[i] * 3 + 2]; d[i * 4 + 3] = 255;
    }
    over.putImageData(img, x, y);
  }
  function drawOverlay(c) {
    over.clearRect(0, 0, W, H);
    if (!overlay || overlay > c.info[turn].length) return;
    const S = DATA.sprites, seat = overlay, colour = rgb(c, S.seatColours[seat]);
    const now = c.info[turn][seat - 1];
    over.fillStyle = colour;
    for (let t = Math.max(0, turn - PATH); t <= turn; t++) {
      const s = c.info[t][seat - 1];
      if (s.lives <= 0) continue;
      const size = t === turn ? 6 : 4;
      over.fillRect(LEFT + (s.x - 1) * CELL + (CELL - size) / 2, TOP + (s.y - 1) * CELL + (CELL - size) / 2, size, size);
    }
    over.font = "bold 15px sans-serif";
    const answer = turn > 0 ? now.said : "-", moved = turn > 0 ? now.did : "";
    const side = 5 * CELL + 8;
    const wide = Math.max(150, Math.ceil(over.measureText(answer).width) + 12, Math.ceil(over.measureText(moved).width) + 12);
    const bx = seat % 2 === 1 ? LEFT + 8 : LEFT + 33 * CELL - 8 - wide;
    const by = seat <= 2 ? TOP + 8 : TOP + 27 * CELL - 8 - side - 40;
    over.fillStyle = "black";
    over.fillRect(bx, by, side, side + 40);
    over.fillRect(bx, by + side - 2, wide, 42);
    over.strokeStyle = colour;
    over.lineWidth = 2;
    over.strokeRect(bx + 1, by + 1, side - 2, side - 2);
    over.strokeRect(bx + 1, by + side - 1, wide - 2, 40);
    const beans = [0x10, 0x20, 0x40, 0x80, 0x100, 0x200, 0x400];
    for (let dy = 0; dy < 5; dy++)
      for (let dx = 0; dx < 5; dx++) {
        const v = now.view[dy * 5 + dx], x = bx + 4 + dx * CELL, y = by + 4 + dy * CELL;
        if (v & 1) sprite(c, S.wall, x, y);
        beans.forEach((b, k) => { if (v & b) sprite(c, S.beans[k], x, y); });
        for (let s = 1; s <= 4; s++)
          if (v & (1 << (23 + s))) sprite(c, S.figures[s][c.info[turn][s - 1] ? c.info[turn][s - 1].facing & 3 : 0], x, y);
        if (v & 2) sprite(c, S.figures[5][0], x, y);
      }
    over.fillStyle = colour;
    over.fillText(answer, bx + 6, by + side + 15);
    if (moved) over.fillText(moved, bx + 6, by + side + 33);
  }
  function schedule() {
    clearTimeout(timer);
    if (!playing) return;
    timer = setTimeout(async () => {
      const c = cache[game];
      if (turn < c.meta.turns) await seek(game, turn + 1);
      else if (game + 1 < DATA.games.length) await seek(game + 1, 0);
      else { playing = false; draw(); }
      schedule();
    }, SPEEDS[speed]);
  }
  // One key as the window viewer takes it; false for a key that means nothing here.
  async function press(key) {
    const c = cache[game];
    if (!c) return false;
    let handled = true;
    switch (key) {
      case " ": playing = !playing; draw(); break;
      case "ArrowRight": playing = false;
        if (turn < c.meta.turns) await seek(game, turn + 1); else if (game + 1 < DATA.games.length) await seek(game + 1, 0); else draw();
        break;
      case "ArrowLeft": playing = false;
        if (turn > 0) await seek(game, turn - 1); else if (game > 0) await seek(game - 1, DATA.games[game - 1].turns); else draw();
        break;
      case "ArrowUp": if (speed > 0) speed--; draw(); break;
      case "ArrowDown": if (speed < SPEEDS.length - 1) speed++; draw(); break;
      case "PageUp": await seek(game - 1, 0); break;
      case "PageDown": if (game + 1 < DATA.games.length) await seek(game + 1, 0); break;
      case "Home": await seek(game, 0); break;
      case "End": await seek(game, c.meta.turns); break;
      case "1": case "2": case "3": case "4": overlay = overlay === +key ? 0 : +key; draw(); break;
      case "0": overlay = 0; draw(); break;
      case "s": case "S": {
        const a = document.createElement("a");
        const both = document.createElement("canvas");
        both.width = W; both.height = H;
        both.getContext("2d").drawImage(screen.canvas, 0, 0);
        both.getContext("2d").drawImage(over.canvas, 0, 0);
        a.href = both.toDataURL("image/png");
        a.download = "arena-game-" + c.meta.number + "-turn-" + turn + ".png";
        a.click();
        break;
      }
      default: handled = false;
    }
    if (handled) schedule();
    return handled;
  }
  document.addEventListener("keydown", (e) => {
    if (e.target instanceof HTMLInputElement || e.target instanceof HTMLSelectElement) return;
    if (["ArrowUp", "ArrowDown", "ArrowLeft", "ArrowRight", " ", "PageUp", "PageDown", "Home", "End"].includes(e.key)) e.preventDefault();
    press(e.key);
  });
  // The position the address names: a game by its number, a turn, an overlay.
  async function goToAddress() {
    const wish = new URLSearchParams(location.hash.slice(1));
    let g = 0;
    if (wish.has("game")) g = Math.max(0, DATA.games.findIndex((x) => x.number === +wish.get("game")));
    if (wish.has("overlay")) overlay = +wish.get("overlay") || 0;
    playing = false;
    schedule();
    await seek(g, +(wish.get("turn") || 0));
    for (const key of (wish.get("keys") || "").split(",").filter((k) => k)) await press(key === "Space" ? " " : key);
    if (wish.has("dump")) {
      let pre = document.getElementById("dump");
      if (!pre) {
        pre = document.createElement("pre");
        pre.id = "dump";
        document.body.appendChild(pre);
      }
      pre.textContent = screen.canvas.toDataURL("image/png");
    }
  }
  window.addEventListener("hashchange", goToAddress);
  await goToAddress();
}
