// The web budgets, measured in headless Chromium on this machine and printed
// as a table beside the native offscreen build's figures of the same run.
// Run by web/test/run.sh --bench, which serves the site.
"use strict";

const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const { launch, openGame } = require("./browser.cjs");

const SITE = process.env.TARVELLO_SITE_URL;
const NATIVE = process.env.TARVELLO_NATIVE;
const BYTE_LOG = process.env.TARVELLO_BYTE_LOG;
const DATA = path.join(__dirname, "..", "..", "data", "levels");
const SAMPLE_SECONDS = 4;

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const median = (xs) => { const s = [...xs].sort((a, b) => a - b); return s[Math.floor(s.length / 2)]; };

function bytesSent() {
  if (!fs.existsSync(BYTE_LOG)) return 0;
  return fs.readFileSync(BYTE_LOG, "utf8").split("\n").filter(Boolean)
    .reduce((sum, line) => sum + Number(line.split(" ").pop()), 0);
}

// The shipped level with the most in it: the largest level file.
function busiestLevel() {
  const files = fs.readdirSync(DATA).filter((f) => /^level_\d+\.json$/.test(f));
  files.sort((a, b) => fs.statSync(path.join(DATA, b)).size - fs.statSync(path.join(DATA, a)).size);
  return Number(files[0].match(/\d+/)[0]);
}

// Frame intervals as the page sees them, and the program's own work per frame.
async function sampleFrames(page) {
  const intervals = await page.evaluate((seconds) => new Promise((resolve) => {
    const out = [];
    let last = null;
    const end = performance.now() + seconds * 1000;
    function tick(t) {
      if (last !== null) out.push(t - last);
      last = t;
      if (t < end) requestAnimationFrame(tick); else resolve(out);
    }
    requestAnimationFrame(tick);
  }), SAMPLE_SECONDS);
  const stats = await page.evaluate(() => window.tarvello.stats());
  return { fps: 1000 / median(intervals), workMs: stats.frameWorkMs, memory: stats.memoryBytes };
}

async function playLevel(browser, level, { scale = 1, throttle = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width: 540, height: 960, deviceScaleFactor: 1, hasTouch: true, isMobile: true });
  const cdp = await page.createCDPSession();
  if (throttle > 1) await cdp.send("Emulation.setCPUThrottlingRate", { rate: throttle });
  await page.goto(`${SITE}?world=2&level=${level}&seed=1&dpr=${scale}`);
  await page.evaluate(() => window.tarvello.ready);
  const firstFrameMs = await page.evaluate(() => window.tarvello.stats().firstFrameMs);
  await sleep(1500);
  const frames = await sampleFrames(page);
  await page.close();
  return { firstFrameMs, ...frames };
}

// The native program on the same level, offscreen: game time per wall time.
function nativeLevel(level, size) {
  const seconds = 10;
  const save = fs.mkdtempSync(path.join(os.tmpdir(), "tarvello-bench-"));
  const t0 = process.hrtime.bigint();
  execFileSync(NATIVE, ["--headless", "--save-dir", save, "--size", size, "--world", "2", "--level", String(level),
                        "--seconds", String(seconds), "--screenshot", path.join(save, "last.png")]);
  const ms = Number(process.hrtime.bigint() - t0) / 1e6;
  fs.rmSync(save, { recursive: true, force: true });
  return ms / (seconds * 60);
}

(async () => {
  const rows = [];
  const row = (what, value, goal) => rows.push([what, value, goal]);
  const profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarvello-bench-profile-"));
  let browser = await launch(profile);
  try {
    fs.writeFileSync(BYTE_LOG, "");
    const first = await openGame(browser, SITE);
    const firstVisitMs = await first.evaluate(() => window.tarvello.stats().firstFrameMs);
    await first.evaluate(() => navigator.serviceWorker.ready);
    await sleep(1000);
    row("first visit: bytes transferred (gzip, as served)", (bytesSent() / 1e6).toFixed(2) + " MB", "<= 2.5 MB");
    row("first visit: navigation to first frame", firstVisitMs.toFixed(0) + " ms", "reported");
    await first.close();
    await browser.close();

    browser = await launch(profile);
    const returns = [];
    for (let i = 0; i < 3; ++i) {
      const page = await openGame(browser, SITE);
      returns.push(await page.evaluate(() => window.tarvello.stats().firstFrameMs));
      await page.close();
    }
    row("return visit: navigation to first frame (median of 3)", median(returns).toFixed(0) + " ms", "<= 400 ms");

    const level = busiestLevel();
    let peak = 0;
    for (const [scale, size] of [[1, "540x960"], [2, "1080x1920"]]) {
      for (const throttle of [1, 4]) {
        const r = await playLevel(browser, level, { scale, throttle });
        peak = Math.max(peak, r.memory || 0);
        const label = `level ${level + 1} at ${size}` + (throttle > 1 ? `, CPU ${throttle}x slower` : "");
        row(`${label}: frames per second`, r.fps.toFixed(1), size === "540x960" ? ">= 60" : "reported");
        row(`${label}: wasm work per frame (median)`, r.workMs.toFixed(2) + " ms", "reported");
        if (throttle > 1) row(`${label}: first frame`, r.firstFrameMs.toFixed(0) + " ms", "reported");
      }
      row(`level ${level + 1} at ${size}: native offscreen, game work per frame`, nativeLevel(level, size).toFixed(2) + " ms",
          "beside");
    }
    row("peak wasm memory", (peak / (1 << 20)).toFixed(0) + " MiB", "reported");
  } finally {
    await browser.close();
    fs.rmSync(profile, { recursive: true, force: true });
  }
  const width = Math.max(...rows.map((r) => r[0].length));
  console.log(`${"budget".padEnd(width)}  ${"measured".padStart(12)}  goal`);
  for (const [what, value, goal] of rows) console.log(`${what.padEnd(width)}  ${String(value).padStart(12)}  ${goal}`);
})().catch((e) => { console.error(e); process.exit(1); });
