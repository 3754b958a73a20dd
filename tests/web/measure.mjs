// Measures the web build on a phone as a slow one would run it: headless Chromium at 390 x 844 CSS
// pixels, three device pixels each, with the processor slowed four times through the DevTools
// protocol. Prints the bytes transferred by a first visit, the time from navigation to the first
// frame and to the main view (a first visit and a second one), and the game's own work per frame in
// a duel the bot plays (median and 95th percentile). Nothing here passes or fails: it only reports.
//
//   node tests/web/measure.mjs [--runs N] [--site DIR]   (default build/web; CHROMIUM names the
//                                                        browser, default /usr/bin/chromium)
import { chromium } from "playwright-core";
import { spawn } from "node:child_process";
import { existsSync } from "node:fs";
import { dirname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";

const root = resolve(dirname(fileURLToPath(import.meta.url)), "../..");
const siteFlag = process.argv.indexOf("--site");
const site = siteFlag > 0 ? resolve(process.argv[siteFlag + 1]) : join(root, "build/web");
const runsFlag = process.argv.indexOf("--runs");
const runs = runsFlag > 0 ? Number(process.argv[runsFlag + 1]) : 3;
const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true, hasTouch: true };

function startServer() {
  const ours = join(root, "tools/web/serve.py");
  const args = existsSync(ours)
    ? ["-u", ours, "--port", "0", site]
    : ["-u", "-m", "http.server", "0", "--bind", "127.0.0.1", "--directory", site];
  return new Promise((resolveServer, reject) => {
    const server = spawn("python3", args, { stdio: ["ignore", "pipe", "inherit"] });
    let text = "";
    server.stdout.on("data", (chunk) => {
      text += chunk;
      const m = /port (\d+)/.exec(text);
      if (m) resolveServer({ server, url: `http://127.0.0.1:${m[1]}/` });
    });
    server.on("exit", (code) => reject(new Error(`the static server stopped (${code})`)));
  });
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.floor(sorted.length * p))];
const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

async function throttled(context, page) {
  const cdp = await context.newCDPSession(page);
  await cdp.send("Emulation.setCPUThrottlingRate", { rate: 4 });
  await cdp.send("Network.enable");
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => {
    bytes += e.encodedDataLength;
  });
  return { cdp, bytes: () => bytes };
}

// Navigation to the first frame and to the main view, in ms since the navigation started.
async function load(page, url) {
  await page.goto(url, { waitUntil: "commit" });
  await page.waitForFunction(() => window.canopyStats && window.canopyStats.firstFrameMs !== null, null, {
    timeout: 120_000,
    polling: 10,
  });
  const firstFrame = await page.evaluate(() => window.canopyStats.firstFrameMs);
  await page.waitForFunction(
    () => JSON.parse(Module.ccall("canopy_probe_state", "string", [], [])).view === "main",
    null,
    { timeout: 120_000, polling: 10 },
  );
  const mainView = await page.evaluate(() => performance.now());
  return { firstFrame, mainView };
}

async function main() {
  const { server, url } = await startServer();
  let browser;
  const cold = [];
  const warm = [];
  let transferred = 0;
  try {
    browser = await chromium.launch({
      executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
      headless: true,
      args: ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--ignore-gpu-blocklist"],
    });
    for (let run = 0; run < runs; run++) {
      const context = await browser.newContext(phone);
      const page = await context.newPage();
      const net = await throttled(context, page);
      cold.push(await load(page, url + "?seed=3"));
      transferred = net.bytes();
      warm.push(await load(page, url + "?seed=3"));
      await context.close();
    }
    const context = await browser.newContext(phone);
    const page = await context.newPage();
    await throttled(context, page);
    await page.goto(url + "?autoplay=1&seed=3&levels=1&no-splash");
    const lines = [];
    page.on("console", (m) => lines.push(m.text()));
    const end = Date.now() + 300_000;
    while (!lines.some((l) => l.startsWith("summary:")) && Date.now() < end) await page.waitForTimeout(200);
    const work = (await page.evaluate(() => window.canopyStats.frameWorkMs)).sort((a, b) => a - b);
    await context.close();

    const ms = (v) => `${v.toFixed(0)} ms`;
    console.log(`measure: first visit transferred ${(transferred / 1024).toFixed(0)} KiB`);
    console.log(
      `measure: navigation to first frame, first visit ${ms(median(cold.map((r) => r.firstFrame)))}, ` +
        `second visit ${ms(median(warm.map((r) => r.firstFrame)))} (median of ${runs})`,
    );
    console.log(
      `measure: navigation to the main view, first visit ${ms(median(cold.map((r) => r.mainView)))}, ` +
        `second visit ${ms(median(warm.map((r) => r.mainView)))} (median of ${runs})`,
    );
    if (work.length) {
      console.log(
        `measure: the game's work per frame in a duel, p50 ${percentile(work, 0.5).toFixed(2)} ms, ` +
          `p95 ${percentile(work, 0.95).toFixed(2)} ms over ${work.length} frames`,
      );
    }
  } finally {
    await browser?.close();
    server.kill();
  }
}

await main();
