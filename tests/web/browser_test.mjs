// The web page in a real headless chromium, driven by puppeteer-core: the page loads with no
// console error, the audio context runs with the music playing, the loading screen, the title
// and the map are drawn as the headless runner draws them at the same frames, a click on Play
// reaches the map, a finger drawn across it scrolls it, level 1 opens, a watched video unlocks
// a level, and the store survives a reload.
//
//   node browser_test.mjs URL REFERENCE_DIR FRAME_COMPARE WORK_DIR
// The page runs in its frames mode (?frames): time moves only when the test plays script lines
// (acre_play) or steps frames (acre_step), so every moment is exact.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";
import puppeteer from "puppeteer-core";

const [url, referenceDir, frameCompare, workDir] = process.argv.slice(2);
fs.mkdirSync(workDir, { recursive: true });

function chromiumPath() {
  if (process.env.CHROMIUM) return process.env.CHROMIUM;
  for (const dir of (process.env.PATH || "").split(":")) {
    const candidate = path.join(dir, "chromium");
    if (fs.existsSync(candidate)) return candidate;
  }
  throw new Error("chromium is not on PATH (set CHROMIUM to its path)");
}

const args = [
  "--headless=new", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--disable-quic",
  "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required",
];
// Chromium will not start as root without it; the project's users are not root.
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");

const browser = await puppeteer.launch({
  executablePath: chromiumPath(),
  args,
  userDataDir: fs.mkdtempSync(path.join(workDir, "profile-")),
});
test.after(() => browser.close());

// A page of the game, started by the tap on its cover. Console errors are kept for the checks.
async function openGame(page, query = "?frames&seed=1") {
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
  await page.click("#cover");
  await page.waitForFunction(() => Module.started && Module.ccall("acre_frames", "number", [], []) >= 0);
}
function watch(page) {
  const errors = [];
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  page.on("pageerror", (e) => errors.push(e.message));
  return errors;
}
const play = (page, script) =>
  page.evaluate((s) => Module.ccall("acre_play", "number", ["string"], [s]), script);
const step = (page, n = 1) => page.evaluate((k) => Module.ccall("acre_step", "number", ["number"], [k]), n);
const scene = (page) => page.evaluate(() => Module.ccall("acre_scene", "string", [], []));
const dump = (page) => page.evaluate(() => Module.ccall("acre_dump", "string", [], []));
const storeBool = (page, key) =>
  page.evaluate((k) => Module.ccall("acre_store_bool", "number", ["string"], [k]), key);
// The map layer's x, from the scene dump: the first plain layer under the level screen.
const mapX = async (page) => Number((await dump(page)).match(/\n    Layer z=0 pos=\((-?[\d.]+),/)[1]);

// The canvas as a PNG, compared with the headless runner's shot of the same moment.
async function expectFrameLike(page, name) {
  const file = path.join(workDir, `${name}.png`);
  const canvas = await page.$("#canvas");
  await canvas.screenshot({ path: file });
  const reference = path.join(referenceDir, `${name}.png`);
  try {
    execFileSync(frameCompare, ["same", reference, file], { stdio: "pipe" });
  } catch (e) {
    assert.fail(`${name}: the page's frame differs from the headless one\n${e.stdout}${e.stderr}`);
  }
}

test("the game plays in the page as it plays headless", async (t) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const errors = watch(page);
  await openGame(page);

  await t.test("the tap on the cover starts the audio and the music", async () => {
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext.state), "running");
    assert.equal(await page.evaluate(() => Module.ccall("acre_music_playing", "number", [], [])), 1);
  });

  await t.test("the loading screen and the title at their moments", async () => {
    assert.equal(await play(page, "wait 2"), 0);
    assert.equal(await scene(page), "LoadingScreen");
    await expectFrameLike(page, "loading");
    await play(page, "wait 4.5");
    assert.equal(await scene(page), "MainScreen");
    await expectFrameLike(page, "title");
  });

  await t.test("a click on Play reaches the map", async () => {
    // Play at (521, 515) in design space, origin bottom-left: (521, 253) on the 1024 x 768 page.
    await page.mouse.move(521, 253);
    await page.mouse.down();
    await step(page);
    await page.mouse.up();
    await step(page);
    await play(page, "wait 7.3");
    assert.equal(await scene(page), "LevelScreen");
    await play(page, "wait 2.5");
    await expectFrameLike(page, "map");
  });

  await t.test("a finger drawn to the left scrolls the map", async () => {
    const before = await mapX(page);
    await page.touchscreen.touchStart(800, 368);
    await step(page);
    for (let x = 760; x >= 500; x -= 40) {
      await page.touchscreen.touchMove(x, 368);
      await step(page);
    }
    await page.touchscreen.touchEnd();
    await step(page, 30);
    const after = await mapX(page);
    assert.ok(after < before - 100, `the map stayed at ${after} (from ${before})`);
  });

  await t.test("level 1 opens", async () => {
    const x = await mapX(page);
    await play(page, `tap ${188 + x} 245\nwait 7`);
    assert.equal(await scene(page), "HorseView");
  });

  assert.deepEqual(errors, []);
  await page.close();
});

test("a watched video unlocks a level, and the store outlives a reload", async (t) => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  const errors = watch(page);
  await openGame(page);

  await t.test("level 3 opens after its video", async () => {
    await play(page, "wait 6.5\ntap 521 515\nwait 9.5\ntap 937 400\nwait 1");
    assert.equal(await scene(page), "LevelScreen");
    // The video card is up until it is watched; then the level opens at its next tap.
    await play(page, "video watched\nwait 0.5\ntap 937 400\nwait 7");
    assert.equal(await scene(page), "ScareCrowView");
  });

  await t.test("what the host wrote is still in the store after a reload", async () => {
    await play(page, "key back\nwait 7\ntap 49 708\nwait 7\ntap 60 708\nwait 1\nvideo watched\nwait 0.5");
    assert.equal(await scene(page), "MainScreen");
    assert.equal(await storeBool(page, "AllowApplovin"), 1);
    await page.waitForFunction(() => !Module.storeSyncing);
    await openGame(page);
    assert.equal(await storeBool(page, "AllowApplovin"), 1);
  });

  assert.deepEqual(errors, []);
  await page.close();
});
