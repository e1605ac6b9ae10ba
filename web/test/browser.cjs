// The browser as the web tests and the web benchmark use it: Debian's
// Chromium, headless, WebGL 2 on SwiftShader, a phone-sized touch screen.
"use strict";

const fs = require("node:fs");
const puppeteer = require("puppeteer-core");

const CHROMIUM = process.env.TARVELLO_CHROMIUM || "/usr/bin/chromium";

async function launch(profileDir, size = { width: 540, height: 960 }, extraArgs = []) {
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader", "--no-first-run",
                "--autoplay-policy=no-user-gesture-required", `--window-size=${size.width},${size.height}`,
                ...extraArgs];
  // Root (as CI runs) cannot use Chromium's sandbox.
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  return puppeteer.launch({ executablePath: CHROMIUM, headless: true, args,
                            userDataDir: profileDir, defaultViewport: null });
}

// A new tab on the game's page, once its first frame is on screen.
async function openGame(browser, url, { width = 540, height = 960, scale = 1 } = {}) {
  const page = await browser.newPage();
  await page.setViewport({ width, height, deviceScaleFactor: scale, hasTouch: true, isMobile: true });
  page.on("pageerror", (e) => console.error("page error:", e.message));
  await page.goto(url);
  await page.evaluate(() => window.tarvello.ready);
  return page;
}

async function dumpOf(page) {
  return JSON.parse(await page.evaluate(() => window.tarvello.dump()));
}

function nextFrame(page) {
  return page.evaluate(() => new Promise((r) => requestAnimationFrame(() => r())));
}

// Plays a script's pointer steps as touches (game pixels are CSS pixels at
// scale 1), its waits in real time, and hands taps of named objects to the
// game's own runner.
async function touchScript(page, steps) {
  let at = null;
  for (const step of steps) {
    const [kind, value] = Object.entries(step)[0];
    if (kind === "wait") {
      await new Promise((r) => setTimeout(r, value * 1000));
    } else if (kind === "frames") {
      for (let i = 0; i < value; ++i) await nextFrame(page);
    } else if (kind === "press") {
      at = value;
      await page.touchscreen.touchStart(value[0], value[1]);
      await nextFrame(page);
    } else if (kind === "drag") {
      at = value;
      await page.touchscreen.touchMove(value[0], value[1]);
      await nextFrame(page);
    } else if (kind === "release") {
      if (at && (at[0] !== value[0] || at[1] !== value[1])) await page.touchscreen.touchMove(value[0], value[1]);
      await page.touchscreen.touchEnd();
      at = null;
      await nextFrame(page);
    } else {
      await page.evaluate((s) => window.tarvello.runScript([s]), step);
    }
  }
}

// The share of a PNG's pixels near each of the colours.
async function pixelShares(page, file, colours) {
  const url = "data:image/png;base64," + fs.readFileSync(file).toString("base64");
  return page.evaluate(async (url, colours) => {
    const image = new Image();
    image.src = url;
    await image.decode();
    const c = document.createElement("canvas");
    c.width = image.width;
    c.height = image.height;
    const g = c.getContext("2d");
    g.drawImage(image, 0, 0);
    const px = g.getImageData(0, 0, c.width, c.height).data;
    const counts = colours.map(() => 0);
    for (let i = 0; i < px.length; i += 4)
      colours.forEach(([r, gr, b], k) => {
        if (Math.abs(px[i] - r) + Math.abs(px[i + 1] - gr) + Math.abs(px[i + 2] - b) < 40) counts[k]++;
      });
    return counts.map((n) => n / (px.length / 4));
  }, url, colours);
}

module.exports = { launch, openGame, dumpOf, nextFrame, touchScript, pixelShares };
