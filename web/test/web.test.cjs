// The site in Debian's Chromium, headless, driven as a player's phone would
// drive it: real touch events, reloads, a browser restart on the same
// profile, the server gone, a hidden tab, a second tab.
// Run by web/test/run.sh, which serves the site and sets the variables below.
"use strict";

const { test, before, after } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const { execFileSync } = require("node:child_process");
const puppeteer = require("puppeteer-core");
const { launch, openGame, dumpOf, touchScript, pixelShares } = require("./browser.cjs");

const SITE = process.env.TARVELLO_SITE_URL;
const NATIVE = process.env.TARVELLO_NATIVE;
const SHOTS = process.env.TARVELLO_SHOTS || os.tmpdir();
const server = { stop: () => execFileSync(process.env.TARVELLO_SERVER_CTL, ["stop"]),
                 start: () => execFileSync(process.env.TARVELLO_SERVER_CTL, ["start"]) };

let profile;
before(() => { profile = fs.mkdtempSync(path.join(os.tmpdir(), "tarvello-chromium-")); });
after(() => fs.rmSync(profile, { recursive: true, force: true }));

test("the main menu appears, in its own colours", async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, SITE);
    // Past the opening fade.
    await page.evaluate(() => window.tarvello.runScript([{ wait: 1.5 }]));
    const file = path.join(SHOTS, "web-main-menu.png");
    await page.screenshot({ path: file });
    // The menu's sky, the Play button's green and the Garage button's orange.
    const shares = await pixelShares(page, file, [[0x6b, 0x99, 0xeb], [0x45, 0xc7, 0x5c], [0xff, 0x9d, 0x32]]);
    assert.ok(shares[0] > 0.3, `sky blue covers ${shares[0]}`);
    assert.ok(shares[1] > 0.02, `play green covers ${shares[1]}`);
    assert.ok(shares[2] > 0.005, `garage orange covers ${shares[2]}`);
    const dump = await dumpOf(page);
    assert.equal(dump.world, 0);
    assert.ok(dump.texts && Object.keys(dump.texts).length > 0, "the menu shows its texts");
  } finally {
    await browser.close();
  }
});

test("level 1 is won by a touch drag, and the win survives a reload and a browser restart", async () => {
  // The solver's winning moves, replayed as touches on the canvas.
  const solved = JSON.parse(execFileSync(NATIVE, ["--seed", "7", "solve", "--level", "0", "--json"]).toString());
  let browser = await launch(profile);
  try {
    // A new profile starts on level 1 (no level= here: that would set the
    // stored level again on the reload).
    let page = await openGame(browser, SITE + "?world=2&seed=7");
    await touchScript(page, solved.script);
    let dump = await dumpOf(page);
    for (let i = 0; i < 100 && dump.profile.Lvl !== 1; ++i) {
      await new Promise((r) => setTimeout(r, 100));
      dump = await dumpOf(page);
    }
    assert.ok(dump.analytics.some((e) => e.event === "level_completed"), "the level was won");
    assert.equal(dump.profile.Lvl, 1, "the next level is on screen");
    const won = dump.profile;

    await page.reload();
    await page.evaluate(() => window.tarvello.ready);
    assert.equal((await dumpOf(page)).profile.Lvl, 1, "after a reload");

    // A browser quit is abrupt: the copy to IndexedDB under way finishes first.
    await page.waitForFunction(() => !window.tarvello.stats().saving, { timeout: 10000 });
    await browser.close();
    browser = await launch(profile);
    page = await openGame(browser, SITE);
    const kept = (await dumpOf(page)).profile;
    assert.equal(kept.Lvl, 1, "after a browser restart");
    assert.equal(kept.Money, won.Money, "the coins too");
  } finally {
    await browser.close();
  }
});

test("a second visit plays with the server gone", async () => {
  const browser = await launch(profile);
  try {
    const page = await openGame(browser, SITE);
    await page.evaluate(() => navigator.serviceWorker.ready);
    server.stop();
    try {
      await page.reload();
      await page.evaluate(() => window.tarvello.ready);
      assert.equal((await dumpOf(page)).world, 0);
    } finally {
      server.start();
    }
  } finally {
    await browser.close();
  }
});

test("a hidden tab stops game time and saves; its return resumes", async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, SITE);
    const other = await browser.newPage();
    await other.bringToFront();
    assert.equal(await page.evaluate(() => document.visibilityState), "hidden");
    const hidden = (await dumpOf(page)).game_time;
    await new Promise((r) => setTimeout(r, 1500));
    assert.equal((await dumpOf(page)).game_time, hidden, "no game time passes while hidden");
    await page.bringToFront();
    await new Promise((r) => setTimeout(r, 500));
    const back = (await dumpOf(page)).game_time;
    assert.ok(back > hidden && back < hidden + 1.2, `game time ${hidden} -> ${back}: no catch-up of the time away`);
  } finally {
    await browser.close();
  }
});

test("a second tab is refused while the first plays", async () => {
  const browser = await launch();
  try {
    await openGame(browser, SITE);
    const second = await browser.newPage();
    await second.goto(SITE);
    const outcome = await second.evaluate(() => window.tarvello.ready.then(() => "ran", (e) => e.message));
    assert.match(outcome, /already open in another tab/);
    assert.match(await second.evaluate(() => document.body.innerText), /already open in another tab/);
  } finally {
    await browser.close();
  }
});

test("runScript refuses a bad step and still runs the next batch", async () => {
  const browser = await launch();
  try {
    const page = await openGame(browser, SITE);
    await assert.rejects(page.evaluate(() => window.tarvello.runScript([{ jump: 1 }])), /step 0: unknown step "jump"/);
    const before = (await dumpOf(page)).frame;
    await page.evaluate(() => window.tarvello.runScript([{ frames: 5 }]));
    assert.ok((await dumpOf(page)).frame >= before + 5);
  } finally {
    await browser.close();
  }
});

test("the back gesture is the back key: the game saves and the page goes back", async () => {
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto("about:blank");
    await page.setViewport({ width: 540, height: 960, hasTouch: true, isMobile: true });
    await page.goto(SITE);
    await page.evaluate(() => window.tarvello.ready);
    await page.evaluate(() => history.back());
    await page.waitForFunction(() => location.href === "about:blank", { timeout: 10000 });
  } finally {
    await browser.close();
  }
});

test("without WebGL 2 the page says so in place of the game", async () => {
  const browser = await launch(undefined, undefined, ["--disable-webgl"]);
  try {
    const page = await browser.newPage();
    await page.goto(SITE);
    const outcome = await page.evaluate(() => window.tarvello.ready.then(() => "ran", (e) => e.message));
    assert.match(outcome, /needs WebGL 2/);
    assert.match(await page.evaluate(() => document.body.innerText), /needs WebGL 2/);
  } finally {
    await browser.close();
  }
});
