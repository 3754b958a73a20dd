// End-to-end test of the web build: serves build/web with Python's static server on 127.0.0.1,
// opens it in headless Chromium (Debian's, driven by playwright-core) on a phone's touch screen,
// and plays it as a person would: the main view renders, a tap on PLAY starts the duel, a touch drag
// and release shoots, the score shows after a hit, progress survives a reload, the canvas follows a
// rotation. First the test programs of the browser's platform seams run in the page
// (build/web/tests/unit.html); last, on a copy of the site, the app itself: the manifest makes it
// installable, a second visit with the server gone plays from the service worker's cache, and a
// changed build replaces that cache once the player takes the offered reload. Screenshots go to
// build/web/screenshots; measured figures are printed.
//
//   node tests/web/play.mjs [--out DIR]        (CHROMIUM names the browser, default /usr/bin/chromium)
import { chromium } from "playwright-core";
import { spawn, spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, statSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { decodePng } from "./png.mjs";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = join(root, "build/web");
const outFlag = process.argv.indexOf("--out");
const out = outFlag > 0 ? resolve(process.argv[outFlag + 1]) : join(site, "screenshots");
mkdirSync(out, { recursive: true });

// A phone held upright: 390 x 844 CSS pixels at three device pixels each, touch only.
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

let passed = 0;
let failed = 0;
const figures = [];
function check(ok, what, detail = "") {
  if (ok) {
    passed++;
    console.log(`  ok    ${what}${detail ? ` (${detail})` : ""}`);
  } else {
    failed++;
    console.log(`  FAIL  ${what}${detail ? ` (${detail})` : ""}`);
  }
  return ok;
}

// The whole run is bounded: a hung browser or page ends it as a failure.
const deadline = setTimeout(() => {
  console.log("web test: out of time (420 s)");
  process.exit(1);
}, 420_000);

const browserOptions = {
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  // No GPU here: WebGL 2 on SwiftShader, Chromium's software renderer.
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
};

// The site's own server (compressed files with their headers), on `port` or any free one.
function startServer(folder = site, port = 0) {
  return new Promise((resolveServer, reject) => {
    const server = spawn("python3", ["-u", join(root, "tools/web/serve.py"), "--port", String(port), folder], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolveServer({ server, port: Number(m[1]), url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on("exit", (code) => reject(new Error(`the static server stopped (${code})`)));
    setTimeout(() => reject(new Error("the static server did not start")), 10_000);
  });
}
function stopServer(server) {
  return new Promise((done) => {
    if (server.exitCode !== null) return done();
    server.once("exit", () => done());
    server.kill();
  });
}

const probeState = (page) => page.evaluate(() => JSON.parse(Module.ccall("canopy_probe_state", "string", [], [])));
async function waitForState(page, test, what, timeoutMs = 30_000) {
  const end = Date.now() + timeoutMs;
  let state;
  while (Date.now() < end) {
    state = await probeState(page).catch(() => undefined);
    if (state && test(state)) return state;
    await page.waitForTimeout(50);
  }
  throw new Error(`timed out waiting for ${what}; last state ${JSON.stringify(state)}`);
}

// The canvas's geometry: CSS box and backing-store size.
const canvasBox = (page) =>
  page.evaluate(() => {
    const c = document.getElementById("canvas");
    const r = c.getBoundingClientRect();
    return { left: r.left, top: r.top, width: r.width, height: r.height, pixelsW: c.width, pixelsH: c.height };
  });
// The game's screen point (drawable pixels, y up) as a CSS point of the page.
function toCss(box, [x, y]) {
  return { x: box.left + (x * box.width) / box.pixelsW, y: box.top + ((box.pixelsH - y) * box.height) / box.pixelsH };
}

async function shot(page, name) {
  const file = join(out, `${name}.png`);
  const png = await page.screenshot({ path: file });
  return decodePng(png);
}

// The bounding box and count of the pixels of `image` (device pixels) near `rgb`.
function findColour(image, rgb, tolerance, region = { x0: 0, y0: 0, x1: image.width, y1: image.height }) {
  let n = 0;
  let minX = Infinity;
  let minY = Infinity;
  let maxX = -1;
  let maxY = -1;
  for (let y = region.y0; y < region.y1; y++) {
    for (let x = region.x0; x < region.x1; x++) {
      const i = (y * image.width + x) * 4;
      if (
        Math.abs(image.data[i] - rgb[0]) <= tolerance &&
        Math.abs(image.data[i + 1] - rgb[1]) <= tolerance &&
        Math.abs(image.data[i + 2] - rgb[2]) <= tolerance
      ) {
        n++;
        minX = Math.min(minX, x);
        maxX = Math.max(maxX, x);
        minY = Math.min(minY, y);
        maxY = Math.max(maxY, y);
      }
    }
  }
  return { n, minX, minY, maxX, maxY };
}

// PLAY: the main view's button the game reports (canopy_probe_controls), drawn as a solid green
// plate in the lower third of the screenshot `image` (three device pixels a CSS pixel); where to tap
// it, in CSS pixels.
async function playButton(page, image) {
  const b = (await controls(page)).buttons.find((c) => c.label === "PLAY");
  if (!b) return { ok: false, detail: "the game reports no PLAY button", at: { x: 0, y: 0 } };
  const region = {
    x0: Math.max(0, Math.round(b.left * 3) + 6),
    y0: Math.max(0, Math.round(b.top * 3) + 6),
    x1: Math.min(image.width, Math.round(b.right * 3) - 6),
    y1: Math.min(image.height, Math.round(b.bottom * 3) - 24), // above its darker bottom edge
  };
  const counts = new Map();
  let all = 0;
  for (let y = region.y0; y < region.y1; y += 2) {
    for (let x = region.x0; x < region.x1; x += 2) {
      const i = (y * image.width + x) * 4;
      const key = (image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2];
      counts.set(key, (counts.get(key) || 0) + 1);
      all++;
    }
  }
  let top = 0;
  let colour = 0;
  for (const [key, n] of counts) if (n > top) [top, colour] = [n, key];
  const [r, g, bl] = [colour >> 16, (colour >> 8) & 255, colour & 255];
  const share = all ? top / all : 0;
  return {
    ok: share > 0.6 && g > r + 30 && g > bl + 30 && b.top * 3 > image.height * 0.66,
    detail: `${(b.right - b.left).toFixed(0)}x${(b.bottom - b.top).toFixed(0)} CSS px, ${(share * 100).toFixed(0)}% rgb(${r}, ${g}, ${bl})`,
    at: { x: (b.left + b.right) / 2, y: (b.top + b.bottom) / 2 },
  };
}

function distinctColours(image) {
  const seen = new Set();
  for (let i = 0; i < image.data.length; i += 4 * 97) {
    seen.add((image.data[i] << 16) | (image.data[i + 1] << 8) | image.data[i + 2]);
  }
  return seen.size;
}

// A finger on the screen, through the browser's own touch events.
async function touch(cdp, type, point) {
  await cdp.send("Input.dispatchTouchEvent", {
    type,
    touchPoints: type === "touchEnd" ? [] : [{ x: point.x, y: point.y, id: 1, radiusX: 4, radiusY: 4, force: 1 }],
  });
}

// Press in the lower middle, drag to the pull that the game's flight rule gives for the enemy's
// body (following the bow as the hero turns, as a thumb would), hold, release.
async function touchShot(page, cdp) {
  let box = await canvasBox(page);
  const anchor = [box.pixelsW * 0.5, box.pixelsH * 0.34];
  const start = toCss(box, anchor);
  await touch(cdp, "touchStart", start);
  let at = start;
  for (let step = 0; step < 40; step++) {
    await page.waitForTimeout(16);
    const pull = await page.evaluate(
      ([x, y]) => JSON.parse(Module.ccall("canopy_probe_pull", "string", ["number", "number"], [x, y])),
      anchor,
    );
    if (!pull) break;
    box = await canvasBox(page);
    const target = toCss(box, pull);
    const t = Math.min(1, (step + 1) / 6);
    at = { x: start.x + (target.x - start.x) * t, y: start.y + (target.y - start.y) * t };
    await touch(cdp, "touchMove", at);
  }
  await page.waitForTimeout(50);
  await touch(cdp, "touchEnd", at);
}

// The buttons that take presses now, in CSS pixels of the page: {name, label, left, top, right, bottom}.
async function controls(page) {
  const box = await canvasBox(page);
  const c = await page.evaluate(() => JSON.parse(Module.ccall("canopy_probe_controls", "string", [], [])));
  c.buttons = c.buttons.map((b) => {
    const a = toCss(box, [b.rect[0], b.rect[1]]);
    const z = toCss(box, [b.rect[2], b.rect[3]]);
    return { name: b.name, label: b.label, left: a.x, bottom: a.y, right: z.x, top: z.y };
  });
  return c;
}

// A phone's notch and home bar (simulated insets of 47 and 34 CSS px through the DevTools protocol):
// the top buttons and the bottom lines stay inside the safe area; every button takes a press just
// outside its art, within 44 x 44 CSS px; held sideways the page shows the turn card, and a press in
// the side bar beside the column reaches the game.
async function phoneFit(browser, url) {
  console.log("web test: a phone's notch, fingertip-sized buttons, held sideways");
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  const cdp = await context.newCDPSession(page);
  const inset = { top: 47, bottom: 34, left: 0, right: 0 };
  await cdp.send("Emulation.setSafeAreaInsetsOverride", { insets: inset });
  try {
    await page.goto(url + "?seed=3");
    await waitForState(page, (s) => s.view === "main", "the main view");
    await page.waitForTimeout(800);
    const inside = (c) =>
      c.buttons.every((b) => b.top >= inset.top - 0.5 && b.bottom <= phone.viewport.height - inset.bottom + 0.5);
    const main = await controls(page);
    const list = (c) => c.buttons.map((b) => `${b.label || b.name} ${b.top.toFixed(0)}..${b.bottom.toFixed(0)}`).join(", ");
    check(
      main.insets[2] === inset.top * 3 && main.insets[3] === inset.bottom * 3,
      "the game reads the page's safe-area insets",
      `${main.insets.join(", ")} px`,
    );
    check(main.buttons.length >= 2 && inside(main), "the main view's buttons lie inside the safe area", list(main));
    await shot(page, "phone-notch-main-view");

    // The key A: the screenshot, named by the date and time, comes to the browser as a download.
    const [download] = await Promise.all([
      page.waitForEvent("download", { timeout: 10_000 }).catch(() => null),
      page.keyboard.press("a"),
    ]);
    const name = download ? download.suggestedFilename() : "";
    const picture = download ? decodePng(readFileSync(await download.path())) : null;
    check(
      /^screenshot-\d{4}-\d{2}-\d{2}-\d{6}(-\d+)?\.png$/.test(name) && picture && picture.width === 1170 && picture.height === 2532,
      "the key A's screenshot, named by the date and time, comes as a download",
      `${name || "no download"}${picture ? `, ${picture.width}x${picture.height}` : ""}`,
    );
    await page.waitForTimeout(300);
    await shot(page, "phone-screenshot-toast");  // the toast names the download

    // SOUND: a press 20 CSS px below its centre is outside its art (about 17 px to its edge) and
    // inside the fingertip's 22.
    const sound = main.buttons.find((b) => /^SOUND/.test(b.label));
    const artHeight = sound ? sound.bottom - sound.top : 0;
    if (sound) {
      const at = { x: (sound.left + sound.right) / 2, y: (sound.top + sound.bottom) / 2 + 20 };
      await page.touchscreen.tap(at.x, at.y);
      await page.waitForTimeout(300);
      const after = (await controls(page)).buttons.find((b) => b.name === sound.name);
      check(
        artHeight < 40 && after && after.label !== sound.label,
        "a press just outside a small button's art, within 44 CSS px, takes the button",
        `${sound.label} ${(sound.right - sound.left).toFixed(0)}x${artHeight.toFixed(0)} CSS px -> ${after && after.label}`,
      );
      await page.touchscreen.tap(at.x, at.y); // and back
      await page.waitForTimeout(300);
    } else {
      check(false, "a SOUND button on the main view");
    }
    const play = await playButton(page, await shot(page, "phone-notch-main-view"));
    await page.touchscreen.tap(play.at.x, play.at.y);
    await waitForState(page, (s) => s.view === "game" && s.canShoot, "the duel", 20_000);
    const duel = await controls(page);
    check(duel.buttons.length >= 1 && inside(duel), "the duel's buttons lie inside the safe area", list(duel));
    await shot(page, "phone-notch-duel");

    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(600);
    const card = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
    await shot(page, "phone-turn-card");
    check(card === "block", "held sideways, the page asks to turn the phone", `#turn ${card}`);
    const column = await canvasBox(page);
    // A press in the left side bar, at the height of the duel's shooting area.
    const bar = { x: column.left / 2, y: column.top + column.height * 0.7 };
    await touch(cdp, "touchStart", bar);
    const held = await waitForState(page, (s) => s.pressed, "the press from the side bar", 3_000).catch(() => null);
    await touch(cdp, "touchEnd", bar);
    check(held !== null, "a press in the side bar beside the column reaches the game", `at ${bar.x.toFixed(0)}, column from ${column.left.toFixed(0)}`);
    await page.setViewportSize(phone.viewport);
    await page.waitForTimeout(300);
    const upright = await page.evaluate(() => getComputedStyle(document.getElementById("turn")).display);
    check(upright === "none", "upright again, the card is gone");
  } finally {
    await context.close();
  }
}

// The settings card, from the main view's SETTINGS: its buttons change what they say, a choice is
// still there after a reload, and the card is looked at on a phone and at the design size.
async function settingsChecks(browser, url) {
  console.log("web test: the settings card");
  const tapControl = async (page, name) => {
    const b = (await controls(page)).buttons.find((c) => c.name === name || c.label === name);
    if (!b) throw new Error(`no control ${name}`);
    await page.touchscreen.tap((b.left + b.right) / 2, (b.top + b.bottom) / 2);
    await page.waitForTimeout(250);
  };
  const labelOf = async (page, name) => ((await controls(page)).buttons.find((c) => c.name === name) || {}).label;
  const context = await browser.newContext(phone);
  const page = await context.newPage();
  try {
    await page.goto(url + "?seed=3");
    await waitForState(page, (s) => s.view === "main", "the main view");
    await page.waitForTimeout(800);
    await tapControl(page, "SETTINGS");
    const open = await labelOf(page, "DoneBtn");
    await shot(page, "phone-settings");
    const before = await labelOf(page, "ReducedMotionBtn");
    await tapControl(page, "MusicDown");
    await tapControl(page, "ReducedMotionBtn");
    const after = await labelOf(page, "ReducedMotionBtn");
    check(open === "DONE" && before === "REDUCED MOTION OFF" && after === "REDUCED MOTION ON", "SETTINGS opens the card and its switches turn", `${before} -> ${after}`);
    await page.goto(url + "?seed=3");
    await waitForState(page, (s) => s.view === "main", "the main view after the reload");
    await page.waitForTimeout(800);
    await tapControl(page, "SETTINGS");
    const kept = await labelOf(page, "ReducedMotionBtn");
    check(kept === "REDUCED MOTION ON", "a setting is still there after a reload", kept);
    await tapControl(page, "ReducedMotionBtn"); // as it was
    await tapControl(page, "MusicUp");
    await tapControl(page, "DoneBtn");
  } finally {
    await context.close();
  }
  const design = await browser.newContext({ viewport: { width: 720, height: 1280 }, deviceScaleFactor: 1, hasTouch: true });
  const big = await design.newPage();
  try {
    await big.goto(url + "?seed=3");
    await waitForState(big, (s) => s.view === "main", "the main view at 720x1280");
    await big.waitForTimeout(800);
    const b = (await big.evaluate(() => JSON.parse(Module.ccall("canopy_probe_controls", "string", [], [])))).buttons.find(
      (c) => c.label === "SETTINGS",
    );
    if (b) {
      await big.touchscreen.tap((b.rect[0] + b.rect[2]) / 2, 1280 - (b.rect[1] + b.rect[3]) / 2);
      await big.waitForTimeout(400);
    }
    await shot(big, "settings-720x1280");
  } finally {
    await design.close();
  }
}

// The app on a copy of the site (so that a changed build can be made without touching build/web):
// installable by Chromium's own check, whole in the service worker's cache after a first visit, playing
// with the server gone, and replaced by a changed build once the player takes the offered reload.
async function appChecks() {
  console.log("web test: the installable app: manifest, offline play, an updated build");
  const copy = mkdtempSync(join(tmpdir(), "canopy-web-"));
  const profile = mkdtempSync(join(tmpdir(), "canopy-profile-"));
  let served;
  // A profile of its own: Chromium installs no app from an incognito window, which a plain context is.
  const context = await chromium.launchPersistentContext(profile, { ...browserOptions, ...phone });
  try {
    for (const f of readdirSync(site)) if (statSync(join(site, f)).isFile()) copyFileSync(join(site, f), join(copy, f));
    served = await startServer(copy);
    const page = context.pages()[0] || (await context.newPage());
    const cdp = await context.newCDPSession(page);
    const encodings = {};
    let sent = 0;
    const sizes = [];
    page.on("response", (r) => {
      encodings[new URL(r.url()).pathname] = r.headers()["content-encoding"] || "none";
    });
    page.on("requestfinished", (r) => sizes.push(r.sizes().then((s) => (sent += s.responseBodySize + s.responseHeadersSize))));
    await page.goto(served.url + "?seed=3");
    await page.waitForFunction(() => window.canopyStats.firstFrameMs !== null, null, { timeout: 30_000 });
    await Promise.all(sizes);
    figures.push(`a first visit transfers ${(sent / 1024).toFixed(0)} KiB before the service worker installs`);
    check(sent > 0 && sent <= 1_500_000, "a first visit transfers at most 1.5 MB", `${sent} bytes`);
    check(
      encodings["/canopy-duel.wasm"] === "br" && encodings["/canopy-duel.data"] === "br" && encodings["/canopy-duel.js"] === "br",
      "the program's files arrive compressed (brotli)",
      JSON.stringify(encodings),
    );

    const manifest = await cdp.send("Page.getAppManifest");
    const parsed = JSON.parse(manifest.data || "{}");
    check(
      manifest.errors.length === 0 && parsed.display === "fullscreen" && parsed.orientation === "portrait",
      "the manifest parses without errors, full screen and portrait",
      manifest.errors.map((e) => e.message).join("; ") || `${parsed.display}, ${parsed.orientation}`,
    );
    const icons = [];
    for (const icon of parsed.icons || []) {
      const png = decodePng(readFileSync(join(copy, icon.src)));
      icons.push(`${icon.src} ${png.width}x${png.height} ${icon.purpose}`);
      const [w, h] = icon.sizes.split("x").map(Number);
      check(png.width === w && png.height === h, `the icon ${icon.src} is ${icon.sizes}`, `${png.width}x${png.height}`);
    }
    check(
      ["any", "maskable"].every((p) => ["192x192", "512x512"].every((s) => (parsed.icons || []).some((i) => i.purpose === p && i.sizes === s))),
      "icons of 192 and 512 px, plain and maskable",
      icons.join(", "),
    );
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, null, { timeout: 30_000 });
    const installable = await cdp.send("Page.getInstallabilityErrors");
    check(
      installable.installabilityErrors.length === 0,
      "Chromium finds the page installable",
      installable.installabilityErrors.map((e) => e.errorId).join(", ") || "no installability errors",
    );
    const cacheOf = () =>
      page.evaluate(async () => {
        const names = await caches.keys();
        const entries = names.length ? (await (await caches.open(names[0])).keys()).map((r) => new URL(r.url).pathname) : [];
        return { names, entries };
      });
    const first = await cacheOf();
    const wanted = ["/", "/canopy-duel.js", "/canopy-duel.wasm", "/canopy-duel.data", "/manifest.webmanifest"];
    check(
      first.names.length === 1 && wanted.every((f) => first.entries.includes(f)),
      "the service worker keeps the whole build in one versioned cache",
      `${first.names.join(", ")}: ${first.entries.length} files`,
    );

    // The network cut: the server is gone, and the second visit still plays.
    await stopServer(served.server);
    const refused = await fetch(served.url).then(
      () => false,
      () => true,
    );
    await page.goto(served.url + "?seed=3");
    await waitForState(page, (s) => s.view === "main", "the main view with the server gone", 60_000);
    await page.waitForTimeout(600);
    const offline = await shot(page, "phone-offline-main-view");
    const play = await playButton(page, offline);
    if (play.ok) {
      await page.touchscreen.tap(play.at.x, play.at.y);
      await waitForState(page, (s) => s.view === "game", "the duel offline", 10_000).catch(() => null);
    }
    const offlineState = await probeState(page);
    check(refused && play.ok && offlineState.view === "game", "with the server gone a second visit plays from the cache", `view ${offlineState.view}`);

    // A changed build: a new page, its worker and compressed files written again as the build writes them.
    const index = join(copy, "index.html");
    writeFileSync(index, readFileSync(index, "utf8").replace("<title>", '<meta name="canopy-build" content="updated">\n<title>'));
    const rewritten = spawnSync(
      "python3",
      [join(root, "tools/web/pwa.py"), copy, join(root, "assets/Image/splash/logo.svg"), join(root, "src/app/game/web/sw.js")],
      { encoding: "utf8" },
    );
    if (rewritten.status !== 0) throw new Error(`pwa.py failed: ${rewritten.stderr}`);
    served = await startServer(copy, served.port);
    await page.goto(served.url + "?seed=3");
    const offered = await page
      .waitForSelector("#update.shown", { timeout: 60_000 })
      .then(() => true)
      .catch(() => false);
    const stale = await page.evaluate(() => document.querySelector('meta[name="canopy-build"]') === null);
    await shot(page, "phone-update-offered");
    check(offered && stale, "a changed build waits while the old one plays, and the page offers to reload");
    if (offered) {
      await Promise.all([page.waitForEvent("load", { timeout: 30_000 }), page.tap("#reload")]);
      await page.waitForFunction(() => window.canopyStats.firstFrameMs !== null, null, { timeout: 30_000 });
      const updated = await page.evaluate(() => document.querySelector('meta[name="canopy-build"]') !== null);
      const after = await cacheOf();
      const version = /const VERSION = "([0-9a-f]+)"/.exec(readFileSync(join(copy, "sw.js"), "utf8"))[1];
      check(
        updated && after.names.length === 1 && after.names[0] === `canopy-duel-${version}` && after.names[0] !== first.names[0],
        "after the reload the new build plays and its cache replaced the old one",
        `${first.names[0]} -> ${after.names.join(", ")}`,
      );
    }
  } finally {
    await context.close();
    if (served) await stopServer(served.server);
    rmSync(copy, { recursive: true, force: true });
    rmSync(profile, { recursive: true, force: true });
  }
}

async function main() {
  const { server, url } = await startServer();
  const browser = await chromium.launch(browserOptions);
  try {
    for (const name of ["prefs"]) {
      console.log(`web test: the ${name} tests inside the browser`);
      const context = await browser.newContext();
      const page = await context.newPage();
      const lines = [];
      page.on("console", (m) => lines.push(m.text()));
      await page.goto(`${url}tests/unit.html?test=${name}`);
      await page.waitForFunction(() => window.testExit !== undefined, null, { timeout: 60_000 });
      const exit = await page.evaluate(() => window.testExit);
      const summary = lines.filter((l) => /^\[  (PASSED|FAILED) {2}\]|tests? ran/.test(l));
      if (exit !== 0) for (const l of lines) console.log(`    ${l}`);
      check(exit === 0 && summary.some((l) => l.startsWith("[  PASSED  ]")), `the ${name} tests pass in the browser`, summary.join("; "));
      await context.close();
    }

    {
      // A page nobody has touched: its sound is held, which is said once, without the browser being
      // made to refuse sound after sound; and its fonts are told in the page's own terms.
      console.log("web test: a bot's duel on a page nobody has touched");
      const quiet = await browser.newContext({ viewport: { width: 180, height: 320 } });
      const untouched = await quiet.newPage();
      const lines = [];
      untouched.on("console", (m) => lines.push(m.text()));
      await untouched.goto(url + "?autoplay=1&seed=3&levels=1");
      const end = Date.now() + 60_000;
      while (!lines.some((l) => l.startsWith("summary:")) && Date.now() < end) await untouched.waitForTimeout(100);
      const refusals = lines.filter((l) => /AudioContext was not allowed/.test(l)).length;
      const heldNotes = lines.filter((l) => /holds the page's sound/.test(l)).length;
      check(heldNotes === 1 && refusals <= 2, "its sound waits for a tap, said once", `${heldNotes} notes, ${refusals} refusals by the browser`);
      const fontLines = lines.filter((l) => /font/i.test(l));
      check(fontLines.length > 0 && fontLines.every((l) => !/Debian|install/.test(l)), "its fonts are told in the page's terms", fontLines.join("; "));
      await quiet.close();
    }

    const context = await browser.newContext(phone);
    const page = await context.newPage();
    const consoleLines = [];
    page.on("console", (m) => consoleLines.push(m.text()));
    page.on("pageerror", (e) => consoleLines.push(`page error: ${e.message}`));
    const cdp = await context.newCDPSession(page);

    console.log("web test: main view on a phone (390x844 CSS px, 3 device px each, touch)");
    await page.goto(url + "?seed=3");
    await page.waitForFunction(() => window.canopyStats.firstFrameMs !== null, null, { timeout: 30_000 });
    const firstFrame = await page.evaluate(() => window.canopyStats.firstFrameMs);
    figures.push(`navigation to first frame: ${firstFrame.toFixed(0)} ms`);
    const mainState = await waitForState(page, (s) => s.view === "main", "the main view");
    await page.waitForTimeout(600); // the view's entry animation
    const box = await canvasBox(page);
    check(
      box.pixelsW === 1170 && box.pixelsH === 2532 && box.width === 390 && box.height === 844,
      "the canvas fills the phone's screen at its pixel ratio",
      `${box.width}x${box.height} CSS, ${box.pixelsW}x${box.pixelsH} px`,
    );
    check(mainState.screen[0] === 1170 && mainState.screen[1] === 2532, "the game draws at the canvas's size");
    const scroll = await page.evaluate(() => ({
      w: document.scrollingElement.scrollWidth,
      h: document.scrollingElement.scrollHeight,
      touchAction: getComputedStyle(document.getElementById("canvas")).touchAction,
      userSelect: getComputedStyle(document.body).userSelect,
    }));
    check(
      scroll.w <= 390 && scroll.h <= 844 && scroll.touchAction === "none" && scroll.userSelect === "none",
      "no page scrolling, zooming or text selection",
      JSON.stringify(scroll),
    );
    const main = await shot(page, "phone-main-view");
    check(distinctColours(main) > 40, "the main view is drawn", `${distinctColours(main)} colours sampled`);
    const play = await playButton(page, main);
    if (!check(play.ok, "the PLAY button shows in the lower third", play.detail)) {
      throw new Error("no PLAY button to tap");
    }
    const playAt = play.at;
    // Esc quits from a desktop window's main view; a page has nothing to quit to and plays on.
    // (A stopped loop draws a frame or two more, a playing one goes on: software WebGL here draws
    // about a dozen a second at this size.)
    const framesBeforeEsc = await page.evaluate(() => window.canopyStats.frames);
    await page.keyboard.press("Escape");
    let framesAfterEsc = framesBeforeEsc;
    for (let waited = 0; waited < 3000 && framesAfterEsc < framesBeforeEsc + 10; waited += 100) {
      await page.waitForTimeout(100);
      framesAfterEsc = await page.evaluate(() => window.canopyStats.frames);
    }
    check(framesAfterEsc >= framesBeforeEsc + 10, "Esc on the main view leaves the page playing", `${framesAfterEsc - framesBeforeEsc} frames after it`);

    console.log("web test: a tap on PLAY, a touch drag and release");
    await page.touchscreen.tap(playAt.x, playAt.y);
    await waitForState(page, (s) => s.view === "game", "the duel after the tap on PLAY", 5_000);
    check(true, "a tap on PLAY starts the duel");
    const audio = await page.evaluate(() => window.canopyStats.audio.map((c) => c.state));
    check(audio.includes("running"), "the sound runs on Web Audio after the first tap", audio.join(", ") || "no context");
    let state = await waitForState(page, (s) => s.canShoot, "the first shot", 20_000);
    await shot(page, "phone-duel");
    let hits = state.hits;
    let shotFired = false;
    for (let attempt = 0; attempt < 3 && hits === 0; attempt++) {
      await touchShot(page, cdp);
      // Released: the arrow is away (the hero cannot shoot again until it lands).
      const away = await waitForState(page, (s) => !s.canShoot, "the arrow leaving", 3_000).catch(() => null);
      if (away) shotFired = true;
      if (attempt === 0) await shot(page, "phone-arrow-in-flight");
      state = await waitForState(page, (s) => s.hits > 0 || s.canShoot || s.view !== "game", "the arrow landing", 15_000);
      hits = state.hits;
    }
    check(shotFired, "a touch drag and release shoots an arrow");
    check(hits > 0, "the touch-aimed arrow hits the enemy", `hits ${hits}`);
    state = await waitForState(page, (s) => s.scoreShown, "the score", 5_000).catch(() => state);
    await page.waitForTimeout(400);
    await shot(page, "phone-after-hit");
    check(state.scoreShown && Number(state.scoreText) > 0, "the score shows after the hit", `"${state.scoreText}"`);

    console.log("web test: progress survives a reload; the bot plays a duel from the URL's options on a store of its own");
    // The player's own progress: the hit above is kept.
    const played = await probeState(page);
    await page.goto(url);
    const reloaded = await waitForState(page, (s) => s.view === "main", "the main view after the reload");
    check(
      reloaded.storedLevel === played.storedLevel && reloaded.bestScore === played.bestScore && reloaded.bestScore > 0,
      "progress survives a reload",
      `level ${reloaded.storedLevel}, best ${reloaded.bestScore}`,
    );
    consoleLines.length = 0;
    await page.goto(url + "?autoplay=1&seed=3&levels=1");
    await page.waitForFunction(() => window.canopyStats.firstFrameMs !== null, null, { timeout: 30_000 });
    const startFrames = await page.evaluate(() => window.canopyStats.frames);
    const t0 = Date.now();
    const end = Date.now() + 60_000;
    while (!consoleLines.some((l) => l.startsWith("summary:")) && Date.now() < end) await page.waitForTimeout(100);
    const duelLine = consoleLines.find((l) => l.startsWith("level "));
    const summary = consoleLines.find((l) => l.startsWith("summary:"));
    check(Boolean(duelLine && summary), "the console gets the program's duel line and summary", duelLine || "none");
    const stats = await page.evaluate(() => window.canopyStats);
    const work = stats.frameWorkMs.slice(startFrames).sort((a, b) => a - b);
    const wall = (Date.now() - t0) / 1000;
    if (work.length) {
      const mean = work.reduce((a, b) => a + b, 0) / work.length;
      figures.push(
        `duel frame work (wasm, per frame): mean ${mean.toFixed(2)} ms, 95th percentile ` +
          `${work[Math.floor(work.length * 0.95)].toFixed(2)} ms over ${work.length} frames; ` +
          `${(stats.frames - startFrames) / wall > 0 ? ((stats.frames - startFrames) / wall).toFixed(0) : "?"} frames/s shown`,
      );
    }
    // Head shots buzz (the Vibration API, where the browser has it; the page counts the calls).
    const heads = Number((/head shots\s+(\d+)/.exec(duelLine || "") || [])[1] || 0);
    const vibrationApi = await page.evaluate(() => typeof navigator.vibrate === "function");
    if (vibrationApi && heads > 0) {
      check(stats.vibrations.length >= heads, "head shots buzz through the Vibration API", `${heads} head shots, ${stats.vibrations.length} buzzes`);
    } else {
      console.log(`  skip  head shots buzz (${vibrationApi ? "no head shot in this duel" : "no Vibration API"})`);
    }
    const won = /won/.test(duelLine || "");
    const stored = await probeState(page);
    await shot(page, "phone-bot-duel-end");
    check(
      won && stored.storedLevel >= 2 && /not kept \(a demo or bot run/.test(summary || ""),
      "the bot's won duel counts in its own store, said not to be kept",
      `level ${stored.storedLevel}, best ${stored.bestScore}`,
    );
    await page.goto(url);
    const after = await waitForState(page, (s) => s.view === "main", "the main view after the bot's run");
    await page.waitForTimeout(600);
    await shot(page, "phone-main-after-reload");
    check(
      after.storedLevel === played.storedLevel && after.bestScore === played.bestScore,
      "the bot's run leaves the player's progress as it was",
      `level ${after.storedLevel}, best ${after.bestScore} (the bot reached level ${stored.storedLevel})`,
    );

    console.log("web test: options the page's address gives that the program refuses");
    for (const query of ["?levels=-1", "?size=0x0", "?effects=maybe", "?nosuch=1", "?autoplay=NaN", "?help"]) {
      await page.goto(url + query);
      const ended = await page
        .waitForFunction(() => document.getElementById("status")?.className === "ended", null, { timeout: 20_000 })
        .then(() => true, () => false);
      const text = await page.evaluate(() => document.getElementById("status")?.innerText || "");
      const reason = query === "?help" ? /--autoplay/.test(text) : /refused/.test(text) && text.split("\n").length > 2;
      check(ended && reason && /Start with the default options/.test(text), `${query} is said on the page, with the way to start`, text.split("\n").slice(0, 2).join(" / "));
    }
    await page.click("text=Start with the default options");
    const started = await waitForState(page, (s) => s.view === "main", "the main view with the defaults").then(() => true, () => false);
    check(started && new URL(page.url()).search === "", "the link starts the game with the defaults");

    console.log("web test: rotation and a wide window");
    await page.setViewportSize({ width: 844, height: 390 });
    await page.waitForTimeout(500);
    const turned = await canvasBox(page);
    const turnedState = await probeState(page);
    check(
      turned.pixelsH === 390 * 3 && turned.pixelsW === Math.round(turned.width * 3) && turnedState.screen[1] === 1170,
      "the canvas follows a rotation",
      `${turned.width.toFixed(0)}x${turned.height} CSS, ${turned.pixelsW}x${turned.pixelsH} px`,
    );
    await shot(page, "phone-landscape");
    await page.setViewportSize(phone.viewport);
    await page.waitForTimeout(300);
    const back = await canvasBox(page);
    check(back.pixelsW === 1170 && back.pixelsH === 2532, "and back upright");
    const errors = consoleLines.filter((l) => l.startsWith("page error"));
    check(errors.length === 0, "no page errors", errors.join("; "));
    await context.close();

    await phoneFit(browser, url);
    await settingsChecks(browser, url);
    await appChecks();
  } finally {
    await browser.close();
    server.kill();
  }
}

try {
  await main();
} catch (e) {
  check(false, "the run went through", e.message);
}
clearTimeout(deadline);
for (const f of figures) console.log(`web test: ${f}`);
console.log(`web test: screenshots in ${out}`);
console.log(`web: ${passed} passed, ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
