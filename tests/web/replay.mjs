// The web build plays the replay the desktop recorded to the same ends: the page opens a replay
// kept as a test (tests/app/replay/runs) from its address, as a shared link carries it, plays it
// headless with --verify and must report every duel's digest matching the file's, which the desktop
// build wrote as it played; a link whose replay is damaged ends with the program's reason on the
// page. With ?record=FILE a played run is offered as a download and as a link. The best run a page
// keeps is offered on its next visit and plays in the game.
//
//   node tests/web/replay.mjs        (CHROMIUM names the browser, default /usr/bin/chromium)
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import { readFileSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const site = join(root, "build/web");
const run = join(root, "tests/app/replay/runs/boss-level-10.cdr");

let failed = 0;
function check(ok, what, detail = "") {
  console.log(`  ${ok ? "ok  " : "FAIL"}  ${what}${detail ? ` (${detail})` : ""}`);
  if (!ok) failed++;
  return ok;
}
const deadline = setTimeout(() => {
  console.log("web replay test: out of time (180 s)");
  process.exit(1);
}, 180_000);

function startServer() {
  return new Promise((resolveServer, reject) => {
    const server = spawn("python3", ["-u", join(root, "tools/web/serve.py"), "--port", "0", site], {
      stdio: ["ignore", "pipe", "pipe"],
    });
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolveServer({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on("exit", (code) => reject(new Error(`the static server stopped (${code})`)));
    setTimeout(() => reject(new Error("the static server did not start")), 10_000);
  });
}

// Opens `address` and gathers what the program prints until `done` matches a line.
async function play(browser, address, done, timeoutMs = 90_000) {
  const page = await browser.newPage();
  const lines = [];
  let finish;
  const ended = new Promise((r) => (finish = r));
  page.on("console", (m) => {
    lines.push(m.text());
    if (done.test(m.text())) finish();
  });
  await page.goto(address);
  await Promise.race([ended, new Promise((r) => setTimeout(r, timeoutMs))]);
  return { page, lines };
}

const { server, url } = await startServer();
const browser = await chromium.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  headless: true,
  args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
});
try {
  const bytes = readFileSync(run);
  const link = `${url}index.html?headless&verify#replay=${bytes.toString("base64url")}`;
  const verified = await play(browser, link, /^replay: .*(verified|differs)/);
  const result = verified.lines.find((l) => /^replay: \d+ frames played|^replay: duel/.test(l)) || "nothing";
  check(/verified: every digest matches/.test(result), "the desktop's recording plays to the same digests", result);
  const duels = verified.lines.filter((l) => /^duel \d+:/.test(l));
  check(duels.length > 0 && duels.every((l) => !/ played /.test(l)), "every duel ends as recorded", duels.join("; "));
  await verified.page.close();

  const cut = bytes.subarray(0, bytes.length - 9).toString("base64url");
  const broken = await play(browser, `${url}index.html?headless#replay=${cut}`, /--replay:/, 30_000);
  await broken.page.waitForSelector("#status.ended", { timeout: 10_000 }).catch(() => {});
  const shown = await broken.page.textContent("#status").catch(() => "");
  check(/cannot be played.*--replay: \/replay\.cdr: damaged/s.test(shown), "a damaged link ends with its reason on the page", shown.slice(0, 120));
  await broken.page.close();

  const recorded = await play(browser, `${url}index.html?autoplay=1&seed=2&levels=1&record=/run.cdr`, /^level /);
  await recorded.page.waitForSelector("#replays a[download]", { timeout: 10_000 }).catch(() => {});
  const href = await recorded.page.getAttribute("#replays a:not([download])", "href").catch(() => null);
  check(href !== null && /#replay=[A-Za-z0-9_-]+$/.test(href), "a recorded run is offered as a download and a link", String(href).slice(0, 60));
  await recorded.page.close();

  // The best run kept in the page: a bot's run on a store of its own name sets a new best and is
  // kept in the page's local storage; the next visit offers it on the main view, a tap plays it in
  // the game, and another tap gives the game back.
  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 1, isMobile: true, hasTouch: true };
  const context = await browser.newContext(phone);
  const logged = async (page, pattern, ms) => {
    const seen = [];
    const found = new Promise((r) => page.on("console", (m) => { seen.push(m.text()); if (pattern.test(m.text())) r(m.text()); }));
    return { seen, found: Promise.race([found, new Promise((r) => setTimeout(() => r(null), ms))]) };
  };
  const first = await context.newPage();
  const kept = await logged(first, /replays: the best run is kept/, 90_000);
  await first.goto(`${url}index.html?autoplay=0&seed=3&prefs=watch-test`);
  const keptLine = await kept.found;
  const item = await first.evaluate(() => window.localStorage.getItem("watch-test.best-run.cdr"));
  check(keptLine !== null && item !== null && item.length > 20, "a run that sets a new best is kept in the page's storage",
        `${keptLine}; ${item ? item.length : 0} characters`);
  await first.close();
  const second = await context.newPage();
  const ready = await logged(second, /^\[.*LogoSplash/, 30_000);
  const watching = await logged(second, /replays: watching a run/, 60_000);
  const back = await logged(second, /replays: back in the game/, 60_000);
  await second.goto(`${url}index.html?prefs=watch-test`);
  await ready.found;
  await new Promise((r) => setTimeout(r, 1500));
  // WATCH BEST RUN: 500 canvas units above the bottom, the canvas 720 wide at 390 CSS px.
  const scale = Math.min(390 / 720, 844 / 1280);
  await second.touchscreen.tap(195, 844 - 500 * scale);
  const watchLine = await watching.found;
  check(watchLine !== null && !ready.seen.some((l) => /not offered/.test(l)), "the next visit offers it and a tap plays it in the game",
        String(watchLine));
  await new Promise((r) => setTimeout(r, 1500));
  await second.touchscreen.tap(195, 422);
  const backLine = await back.found;
  check(backLine !== null, "a tap while it plays gives the game back", String(backLine));
  await context.close();
} finally {
  await browser.close();
  server.kill();
  clearTimeout(deadline);
}
console.log(failed === 0 ? "web replay test: passed" : `web replay test: ${failed} failed`);
process.exit(failed === 0 ? 0 : 1);
