// Plays the web build in the machine's Chromium with touch: the page loads and draws, taps lead
// through the menus into the first stage, the on-screen sticks move and fire, the pause control
// pauses, and a reload keeps the options and the campaign. BB_WEB_URL names the served page,
// BB_WEB_SHOTS the folder for the screenshots.
import { test, before, after } from "node:test";
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { mkdirSync } from "node:fs";
import { join } from "node:path";
import { inflateSync } from "node:zlib";
import { chromium } from "playwright-core";

const url = process.env.BB_WEB_URL;
const shots = process.env.BB_WEB_SHOTS || "build/web-test/shots";
const phone = { viewport: { width: 915, height: 412 }, deviceScaleFactor: 2.625 };
const desktop = { viewport: { width: 1280, height: 720 }, deviceScaleFactor: 1 };

let browser;
before(async () => {
  assert.ok(url, "BB_WEB_URL must name the served page");
  mkdirSync(shots, { recursive: true });
  const args = ["--use-angle=swiftshader", "--enable-unsafe-swiftshader",
                "--autoplay-policy=no-user-gesture-required"];
  if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
  const executablePath = execFileSync("sh", ["-c", "command -v chromium"]).toString().trim();
  browser = await chromium.launch({ executablePath, headless: true, args });
});
after(async () => browser && browser.close());

// A page at `size` with touch, whose console errors are collected.
async function open(size) {
  const context = await browser.newContext({ ...size, hasTouch: true, isMobile: true });
  const page = await context.newPage();
  const errors = [];
  page.on("console", (m) => m.type() === "error" && errors.push(m.text()));
  page.on("pageerror", (e) => errors.push(String(e)));
  return { context, page, errors };
}

const state = (page) => page.evaluate(() => window.bladebolt.state());

async function until(page, what, check, seconds = 30) {
  const end = Date.now() + seconds * 1000;
  let last;
  while (Date.now() < end) {
    last = await page.evaluate(() => window.bladebolt && window.bladebolt.ready() &&
                                      window.bladebolt.state()).catch(() => null);
    if (last && check(last)) return last;
    await page.waitForTimeout(100);
  }
  assert.fail(`${what} did not happen in ${seconds} s (last state: ${JSON.stringify(last)})`);
}

// Taps a control with a finger, where the game says it is, once its screen has come in.
async function tap(page, path) {
  await page.waitForTimeout(800);
  const at = await page.evaluate((p) => {
    const where = window.bladebolt.where(p);
    if (!where) return null;
    const box = document.querySelector("canvas").getBoundingClientRect();
    return [box.left + where[0] * box.width / where[2], box.top + where[1] * box.height / where[3]];
  }, path);
  assert.ok(at, `${path} can be tapped`);
  await page.touchscreen.tap(at[0], at[1]);
}

// Tap-drags with one finger from (x0, y0) by (dx, dy) in CSS pixels and holds for `holdMs`.
async function drag(page, x0, y0, dx, dy, holdMs) {
  const cdp = await page.context().newCDPSession(page);
  const touch = (type, x, y) => cdp.send("Input.dispatchTouchEvent", {
    type, touchPoints: type === "touchEnd" ? [] : [{ x, y, id: 1 }] });
  await touch("touchStart", x0, y0);
  for (let i = 1; i <= 5; ++i) {
    await touch("touchMove", x0 + (dx * i) / 5, y0 + (dy * i) / 5);
    await page.waitForTimeout(30);
  }
  await page.waitForTimeout(holdMs);
  await touch("touchEnd");
  await cdp.detach();
}

// The share of a PNG's pixel bytes that are not black: a blank page has none.
function litShare(png) {
  const chunks = [];
  for (let at = 8; at < png.length;) {
    const length = png.readUInt32BE(at);
    if (png.toString("ascii", at + 4, at + 8) === "IDAT") chunks.push(png.subarray(at + 8, at + 8 + length));
    at += 12 + length;
  }
  const raw = inflateSync(Buffer.concat(chunks));
  let lit = 0;
  for (const b of raw) if (b > 16) ++lit;
  return lit / raw.length;
}

async function loadGame(page) {
  const start = Date.now();
  await page.goto(url);
  await until(page, "the first frame", (s) => s.frame > 0, 60);
  return Date.now() - start;
}

test("plays through the menus into the first stage with touch, and a reload keeps what was saved",
     async () => {
  const { context, page, errors } = await open(phone);
  const firstFrameMs = await loadGame(page);
  console.log(`figure: first frame after ${firstFrameMs} ms`);

  // The intro gives way to the main menu; a tap on the logo is what a player would do.
  await page.touchscreen.tap(457, 206);
  await until(page, "the main menu", (s) => s.screen === "MainMenu");
  const menuShot = await page.screenshot({ path: join(shots, "phone-menu.png") });
  assert.ok(litShare(menuShot) > 0.01, "the main menu draws something");

  // An option changed now must still be set after the reload.
  const before = await state(page);
  await tap(page, "MainMenu/Options");
  await until(page, "the options", (s) => s.screen === "Options");
  await tap(page, "Options/Music");
  await until(page, "the music switch", (s) => s.settings.music !== before.settings.music);
  await tap(page, "Options/Back");
  await until(page, "the main menu again", (s) => s.screen === "MainMenu");

  await tap(page, "MainMenu/Play");
  await until(page, "the hero selection", (s) => s.screen === "CharacterSelection");
  await tap(page, "CharacterSelection/Ranged");
  const fight = await until(page, "the fight", (s) => s.hero && s.stage && s.stage.startTimer === true,
                            60);
  assert.equal(fight.hero.melee, false);

  // The left stick sits in the lower left, the right one in the lower right.
  await drag(page, 120, 320, 60, 0, 800);
  const moved = await state(page);
  assert.ok(Math.hypot(moved.hero.x - fight.hero.x, moved.hero.z - fight.hero.z) > 0.2,
            `the left stick moves the hero (${JSON.stringify(moved.hero)})`);
  const shotsBefore = moved.projectilesInUse ?? 0;
  let fired = false;
  for (let i = 0; i < 5 && !fired; ++i) {
    await drag(page, 800, 320, 0, -60, 300);
    const s = await state(page);
    fired = s.hero.attacking || (s.projectilesInUse ?? 0) > shotsBefore;
  }
  assert.ok(fired, "the right stick fires");
  await page.screenshot({ path: join(shots, "phone-fight.png") });

  // Measured over a second of the fight in SwiftShader.
  const frames = await page.evaluate(() => new Promise((done) => {
    const times = [];
    let last = performance.now();
    const step = (now) => {
      times.push(now - last);
      last = now;
      if (times.length < 60) requestAnimationFrame(step); else done(times);
    };
    requestAnimationFrame(step);
  }));
  frames.sort((a, b) => a - b);
  console.log(`figure: fight frame time median ${frames[30].toFixed(1)} ms in SwiftShader`);

  // The pause control is in the top right corner.
  await page.touchscreen.tap(915 - 45, 35);
  await until(page, "the pause", (s) => s.stage && s.stage.paused === true, 5);

  const saved = await state(page);
  await page.reload();
  await until(page, "the first frame after the reload", (s) => s.frame > 0, 60);
  const reloaded = await until(page, "the main menu after the reload",
                               (s) => s.screen === "MainMenu");
  assert.equal(reloaded.settings.music, !before.settings.music, "the option survives the reload");
  assert.notEqual(saved.prefs.MR, before.prefs.MR, "choosing a hero saves a campaign");
  assert.deepEqual([reloaded.prefs.MR, reloaded.campaign], [saved.prefs.MR, saved.campaign],
                   "the campaign survives the reload");
  assert.deepEqual(errors, [], "no error in the console");
  await context.close();
});

// A first visit as a phone on a mobile connection makes it (9 Mbit/s down, 85 ms latency): the
// whole download as the network carries it, compressed, and the time to the first frame.
const kMaxDownloadBytes = 8e6;
const kMaxFirstFrameMs = 5000;
test("a first visit downloads at most 8 MB and draws within 5 s at 9 Mbit/s", async () => {
  const { context, page, errors } = await open(phone);
  const cdp = await context.newCDPSession(page);
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 85, downloadThroughput: 9e6 / 8, uploadThroughput: 2e6 / 8 });
  let bytes = 0;
  cdp.on("Network.loadingFinished", (e) => { bytes += e.encodedDataLength; });
  const firstFrameMs = await loadGame(page);
  const firstBytes = bytes;
  // The later stages and songs follow the first frame; they count in the download too.
  await page.waitForFunction(() => window.bladebolt.lateReady(), null, { timeout: 60000 });
  console.log(`figure: first frame after ${firstFrameMs} ms at 9 Mbit/s and 85 ms, ` +
              `${(firstBytes / 1e6).toFixed(2)} MB before it, ${(bytes / 1e6).toFixed(2)} MB in all`);
  assert.ok(bytes <= kMaxDownloadBytes, `the download is ${bytes} bytes`);
  assert.ok(firstFrameMs < kMaxFirstFrameMs, `the first frame came after ${firstFrameMs} ms`);
  assert.deepEqual(errors, []);
  await context.close();
});

// A stage whose files have not come when the player asks for it waits behind the loading screen
// and starts, with its art, once they have: the late files are held back, a saved campaign at
// the third stage is continued, and the files are let through.
test("a stage asked for before its files have come waits for them, then starts", async () => {
  const { context, page, errors } = await open(phone);
  const held = [];
  await context.route("**/late/**", (route) => { held.push(route); });
  await loadGame(page);
  await page.evaluate(() => new Promise((done) => {
    FS.writeFile("/persist/prefs.json", JSON.stringify({ MR: 0, RC: 3, MC: 1, fxOn: 0, musOn: 0 }));
    FS.syncfs(false, done);
  }));
  await page.reload();
  await until(page, "the main menu with a campaign to continue",
              (s) => s.screen === "MainMenu" && s.RC === 3, 60);
  await tap(page, "MainMenu/Continue");
  await page.waitForFunction(() => window.bladebolt.waitingFor() === "stage3", null,
                             { timeout: 10000 });
  await page.waitForTimeout(1000);
  const waiting = await state(page);
  assert.notEqual(waiting.scene, "stage3", "the stage does not start without its files");
  assert.ok(await page.isVisible("#overlay"), "the loading screen shows while it waits");
  assert.match(await page.textContent("#message"), /Loading the next stage/);
  await page.screenshot({ path: join(shots, "phone-waiting.png") });

  await context.unroute("**/late/**");
  // Requests of the page before the reload are gone with it.
  for (const route of held) await route.continue().catch(() => {});
  const fight = await until(page, "the third stage", (s) => s.scene === "stage3" &&
                            s.stage && s.stage.startTimer === true, 60);
  assert.equal(fight.hero.melee, false);
  assert.equal(await page.isVisible("#overlay"), false, "the loading screen has gone");
  await page.screenshot({ path: join(shots, "phone-stage3.png") });
  assert.deepEqual(errors, []);
  await context.close();
});

// The page is an app a phone keeps: once the first visit has kept the build, a visit without a
// connection starts the game and reaches the main menu.
test("a second visit starts offline from what the first one kept", async () => {
  const { context, page, errors } = await open(phone);
  await loadGame(page);
  const manifest = await page.evaluate(async () => {
    const link = document.querySelector("link[rel=manifest]");
    return (await fetch(link.href)).json();
  });
  assert.equal(manifest.display, "fullscreen");
  assert.equal(manifest.orientation, "landscape");
  assert.ok(manifest.icons.some((i) => i.sizes === "512x512"), "an icon for installing");
  await page.waitForFunction(() => window.bladebolt.offlineReady(), null, { timeout: 60000 });
  await context.setOffline(true);
  await page.reload();
  await until(page, "the first frame offline", (s) => s.frame > 0, 60);
  await until(page, "the main menu offline", (s) => s.screen === "MainMenu", 30);
  assert.deepEqual(errors, []);
  await context.close();
});

// A page has nothing to quit to and no folder for replays: the main menu offers no Quit and the
// options no "Record replays", while the controls beside them are there to tap.
test("the browser offers no Quit and no Record replays", async () => {
  const { context, page, errors } = await open(desktop);
  await loadGame(page);
  await page.touchscreen.tap(640, 360);
  await until(page, "the main menu", (s) => s.screen === "MainMenu");
  await page.waitForTimeout(800);
  const where = (path) => page.evaluate((p) => window.bladebolt.where(p), path);
  assert.ok(await where("MainMenu/Play"), "Play is offered");
  assert.equal(await where("MainMenu/Quit"), null, "Quit is not offered");
  await tap(page, "MainMenu/Options");
  await until(page, "the options", (s) => s.screen === "Options");
  await page.waitForTimeout(800);
  assert.ok(await where("Options/Music"), "the music switch is offered");
  assert.equal(await where("Options/RecordReplays"), null, "Record replays is not offered");
  assert.deepEqual(errors, []);
  await context.close();
});

test("draws at a desktop size", async () => {
  const { context, page, errors } = await open(desktop);
  await loadGame(page);
  // The logo fades in over the first second.
  await page.waitForTimeout(2500);
  const shot = await page.screenshot({ path: join(shots, "desktop.png") });
  assert.ok(litShare(shot) > 0.01, "the first frames draw something");
  assert.deepEqual(errors, []);
  await context.close();
});

test("says so where WebGL 2 is missing", async () => {
  const { context, page } = await open(desktop);
  await page.addInitScript(() => {
    const original = HTMLCanvasElement.prototype.getContext;
    HTMLCanvasElement.prototype.getContext = function (kind, ...rest) {
      return kind === "webgl2" ? null : original.call(this, kind, ...rest);
    };
  });
  await page.goto(url);
  await page.waitForSelector("text=needs WebGL 2");
  await context.close();
});
