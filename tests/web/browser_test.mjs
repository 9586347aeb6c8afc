// The web page in a real headless chromium, driven by puppeteer-core: the page loads with no
// console error or warning, the audio context runs with the music playing, the loading screen,
// the title and the map are drawn as the headless runner draws them at the same frames, a click
// on Play reaches the map, a finger drawn across it scrolls it, level 1 opens, a watched video
// unlocks a level, and the store survives a reload. Then the page as a player meets it: hidden,
// it is silent and plays on where it stopped; the back key on the title ends the run and a tap
// starts a new one; only the game's assets, compressed, with a loading bar and each level's in
// the background on a slow network; real time at 30 and 120 Hz; the turn picture upright; the
// app manifest and a visit without the network; the keys, the store blocked or cleared, the
// photo's note.
//
//   node browser_test.mjs URL REFERENCE_DIR FRAME_COMPARE WORK_DIR SOURCE_DIR WEB_DIR
// Most pages run in the frames mode (?frames): time moves only when the test plays script lines
// (acre_play) or steps frames (acre_step), so every moment is exact. The real-time checks run
// without it.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";
import puppeteer from "puppeteer-core";

const [url, referenceDir, frameCompare, workDir, sourceDir, webDir] = process.argv.slice(2);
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

// A page of the game, started by the tap on its cover. In the frames mode every level's assets
// are in before the test plays (a script plays many seconds at once, without the page's turn).
async function openGame(page, query = "?frames&seed=1") {
  await page.goto(url + query);
  await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
  if (query.includes("frames")) {
    await page.waitForFunction(() => Module.allAssetsAt !== undefined, { timeout: 120000 });
  }
  await page.click("#cover");
  await page.waitForFunction(() => Module.started && Module.ccall("acre_frames", "number", [], []) >= 0);
}
// Console errors and warnings are kept for the checks. The browser's own notes on its software
// GPU ("GL Driver Message") are not the page's.
function watch(page) {
  const errors = [];
  page.on("console", (m) => {
    if (m.type() === "error") errors.push(m.text());
    if (m.type() === "warn" && !m.text().includes("GL Driver Message")) errors.push(m.text());
  });
  page.on("pageerror", (e) => errors.push(e.message));
  return errors;
}
function warnings(page) {
  const lines = [];
  page.on("console", (m) => { if (m.type() === "warn") lines.push(m.text()); });
  return lines;
}
async function newPage(viewport = { width: 1024, height: 768 }) {
  const page = await browser.newPage();
  await page.setViewport(viewport);
  return page;
}
const sleep = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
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
  // The page's full-screen button stands over the canvas's corner.
  await page.evaluate(() => { document.getElementById("fullscreen").style.visibility = "hidden"; });
  await canvas.screenshot({ path: file });
  await page.evaluate(() => { document.getElementById("fullscreen").style.visibility = ""; });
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

// --- The page as a player meets it ---------------------------------------------------------

const musicPosition = (page) => page.evaluate(() => Module.ccall("acre_music_position", "number", [], []));
const musicPlaying = (page) => page.evaluate(() => Module.ccall("acre_music_playing", "number", [], []));
const audioState = (page) => page.evaluate(() => Module.SDL2.audioContext.state);
const visible = (page, id) =>
  page.evaluate((i) => {
    const e = document.getElementById(i);
    const box = e.getBoundingClientRect();
    return getComputedStyle(e).display !== "none" && box.width > 0 && box.height > 0;
  }, id);
// The loudest sample the game's sound output gives over a tenth of a second.
const loudness = (page) =>
  page.evaluate(async () => {
    const context = Module.SDL2.audioContext;
    const analyser = context.createAnalyser();
    Module.audioOutput.connect(analyser);
    const samples = new Float32Array(analyser.fftSize);
    let loudest = 0;
    for (let i = 0; i < 5; i++) {
      await new Promise((resolve) => setTimeout(resolve, 20));
      analyser.getFloatTimeDomainData(samples);
      for (const v of samples) loudest = Math.max(loudest, Math.abs(v));
    }
    Module.audioOutput.disconnect(analyser);
    return loudest;
  });

test("a hidden page is silent and plays on where it stopped", async (t) => {
  const page = await newPage();
  const errors = watch(page);
  await openGame(page);
  await play(page, "wait 7");
  assert.equal(await scene(page), "MainScreen");
  await page.waitForFunction(() => Module.ccall("acre_music_position", "number", [], []) > 0.3);
  assert.ok((await loudness(page)) > 0.01, "the music is heard");

  let stoppedAt;
  await t.test("another tab in front: everything stops at once", async () => {
    const other = await browser.newPage();
    await other.bringToFront();
    await page.waitForFunction(() => document.hidden);
    assert.equal(await audioState(page), "suspended");
    assert.equal(await musicPlaying(page), 0);
    stoppedAt = await musicPosition(page);
    const framesBefore = await page.evaluate(() => Module.ccall("acre_frames", "number", [], []));
    await sleep(700);
    assert.equal(await musicPosition(page), stoppedAt, "the music stands still while hidden");
    // The game is in the background: frames asked for are not played.
    assert.equal(await step(page, 5), framesBefore);
    await other.close();
  });

  await t.test("in front again: the music goes on from where it stopped", async () => {
    await page.bringToFront();
    await page.waitForFunction(() => !document.hidden);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running");
    assert.equal(await musicPlaying(page), 1);
    const resumed = await musicPosition(page);
    assert.ok(resumed >= stoppedAt && resumed < stoppedAt + 0.3, `from ${stoppedAt} to ${resumed}`);
    assert.ok((await loudness(page)) > 0.01, "the music is heard again");
    assert.equal(await scene(page), "MainScreen");
  });

  await t.test("a frozen page stops as a hidden one", async () => {
    const cdp = await page.createCDPSession();
    await cdp.send("Page.setWebLifecycleState", { state: "frozen" });
    await cdp.send("Page.setWebLifecycleState", { state: "active" });
    assert.equal(await audioState(page), "suspended");
    assert.equal(await musicPlaying(page), 0);
    // A frozen tab is a hidden one: it comes back by being put in front again.
    const other = await browser.newPage();
    await other.bringToFront();
    await page.bringToFront();
    await other.close();
    await page.waitForFunction(() => !document.hidden && Module.SDL2.audioContext.state === "running");
    assert.equal(await musicPlaying(page), 1);
  });

  assert.deepEqual(errors, []);
  await page.close();
});

test("the back key on the title ends the run, and a tap starts a new one", async (t) => {
  const page = await newPage();
  const errors = watch(page);
  await openGame(page);

  await t.test("level 3 unlocked by its video in the first run", async () => {
    await play(page, "wait 6.5\ntap 521 515\nwait 9.5\ntap 937 400\nwait 1\nvideo watched\nwait 0.5\ntap 937 400\nwait 7");
    assert.equal(await scene(page), "ScareCrowView");
    await play(page, "key back\nwait 7\nkey back\nwait 7");
    assert.equal(await scene(page), "MainScreen");
  });

  await t.test("Escape on the title: silence and the end picture", async () => {
    await page.keyboard.down("Escape");
    await step(page);
    await page.keyboard.up("Escape");
    await step(page);
    await page.waitForFunction(() => Module.ended);
    assert.ok(await visible(page, "end"), "the end picture is up");
    assert.equal(await musicPlaying(page), 0);
    // The run's sound is closed with it.
    assert.equal(await page.evaluate(() => Module.SDL2.audioContext), undefined);
  });

  await t.test("a tap on it starts a new run from the beginning", async () => {
    await page.click("#end");
    assert.ok(!(await visible(page, "end")));
    assert.equal(await scene(page), "LoadingScreen");
    assert.equal(await page.evaluate(() => Module.ccall("acre_frames", "number", [], [])), 0);
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running");
    assert.equal(await musicPlaying(page), 1);
    // The first pass of the new run goes to the title; level 3 is locked again.
    await play(page, "wait 6.5");
    assert.equal(await scene(page), "MainScreen");
    await play(page, "tap 521 515\nwait 9.5\ntap 937 400\nwait 8");
    assert.equal(await scene(page), "LevelScreen");
  });

  assert.deepEqual(errors, []);
  await page.close();
});

// The asset names of the manifest, by the part of the game whose section they are in.
function manifestAssets() {
  const out = new Map();
  let part = "menus";
  for (const line of fs.readFileSync(path.join(sourceDir, "assets/manifest"), "utf8").split("\n")) {
    if (line.startsWith("# ---")) {
      const level = line.match(/\(level (\d+)\)/);
      part = level ? `level${level[1]}` : "menus";
    } else if (line.trim() && !line.trimStart().startsWith("#")) {
      out.set(line.split("|")[0].trim(), part);
    }
  }
  return out;
}

const levelScenes = { level1: "HorseView", level2: "FruitVeggiView", level3: "ScareCrowView",
                      level4: "FarmView", level5: "DressupView", level6: "PigView", level7: "TractorView" };

test("the page's data holds the game's assets alone, compressed, in a pack per part", async () => {
  const page = await newPage();
  const errors = watch(page);
  await page.goto(url);
  const index = await page.evaluate(() => fetch("data/packs.json").then((r) => r.json()));
  const assets = manifestAssets();
  const packed = new Map();
  for (const pack of index.packs) {
    for (const [name] of pack.files) {
      assert.ok(!packed.has(name), `${name} is packed twice`);
      packed.set(name, pack.name);
    }
  }
  for (const [name, part] of packed) {
    const notice = /licen[cs]e|copying|notice|credits|attribution/i.test(name);
    assert.ok(assets.has(name) || notice, `${name} is not one of the game's assets`);
    if (assets.has(name) && part !== assets.get(name)) {
      // A shared section's sound or particle file may go with the one level whose scene names it.
      const scene = levelScenes[part];
      const named = scene && ["cpp", "h"].some((ext) =>
        fs.readFileSync(path.join(sourceDir, `scenes/${scene}.${ext}`), "utf8").includes(`"${name}"`));
      assert.ok(assets.get(name) === "menus" && !name.endsWith(".png") && named,
                `${name} is in ${part}, its manifest section is ${assets.get(name)}`);
    }
    assert.ok(!/\.(o|a|cmake|ninja|stamp)$|CMakeFiles|acre_assetgen/.test(name), `${name} is a build file`);
  }
  for (const name of assets.keys()) assert.ok(packed.has(name), `${name} is not in the page's data`);

  // The folder holds the packs, their index and their compressed copies, nothing else.
  const allowed = new Set(index.packs.flatMap((p) => [p.file, p.file + ".gz"]).concat(["packs.json", "packs.json.gz"]));
  for (const file of fs.readdirSync(path.join(webDir, "data"))) assert.ok(allowed.has(file), `data/${file}`);
  assert.ok(!fs.existsSync(path.join(webDir, "acreland.data")), "the whole asset folder is not preloaded");

  // Each pack, the program and the page come compressed, and arrive whole.
  const files = ["acreland.wasm", "acreland.js", "index.html", "page.js", "data/packs.json"]
    .concat(index.packs.map((p) => "data/" + p.file));
  for (const file of files) {
    const answer = await page.evaluate(async (f) => {
      const r = await fetch(f, { cache: "no-store" });
      return { encoding: r.headers.get("content-encoding"), type: r.headers.get("content-type"),
               size: (await r.arrayBuffer()).byteLength };
    }, file);
    assert.equal(answer.encoding, "gzip", `${file} is sent compressed`);
    assert.equal(answer.size, fs.statSync(path.join(webDir, file)).size, `${file} arrives whole`);
  }
  const menus = index.packs.find((p) => p.name === "menus");
  assert.ok(!menus.files.some(([name]) => assets.get(name) !== "menus" && assets.has(name)),
            "the menus' pack holds no level's asset");
  assert.ok(!menus.files.some(([name]) => name.startsWith("1_Let us treat")),
            "a level's own voice lines come with the level");
  assert.deepEqual(errors, []);
  await page.close();
});

// A page in a browser context of its own: its own cache, storage and service worker.
async function isolatedPage(viewport) {
  const context = await browser.createBrowserContext();
  const page = await context.newPage();
  await page.setViewport(viewport || { width: 1024, height: 768 });
  return { context, page };
}
const sceneNow = () => Module.ccall("acre_scene", "string", [], []);

test("on a 1.5 Mbit/s network: a loading bar, ready within 15 s, and no level waits", async (t) => {
  const { context, page } = await isolatedPage();
  const errors = watch(page);
  const cdp = await page.createCDPSession();
  await cdp.send("Network.enable");
  await cdp.send("Network.emulateNetworkConditions", {
    offline: false, latency: 40, downloadThroughput: 1.5e6 / 8, uploadThroughput: 1.5e6 / 8,
  });
  await page.goto(url + "?seed=1", { waitUntil: "domcontentloaded" });

  await t.test("the bar fills, and a tap before ready is answered by a picture", async () => {
    const fill = () => page.evaluate(() => parseFloat(document.getElementById("bar-fill").style.width) || 0);
    await page.waitForFunction(() => parseFloat(document.getElementById("bar-fill").style.width) > 0);
    await page.click("#cover");
    assert.equal(await page.evaluate(() => Module.ready), false, "tapped before ready");
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector("#cover .wait")).display), "block");
    assert.equal(await page.evaluate(() => getComputedStyle(document.querySelector("#cover .play")).display), "none");
    const seen = [await fill()];
    while (!(await page.evaluate(() => Module.ready))) {
      await sleep(500);
      seen.push(await fill());
    }
    for (let i = 1; i < seen.length; i++) assert.ok(seen[i] >= seen[i - 1], `the bar went back: ${seen}`);
    assert.ok(new Set(seen).size >= 4, `the bar moved: ${seen}`);
  });

  let readyAt;
  await t.test("ready to tap within 15 s, and the game starts by itself after the tap", async (t) => {
    readyAt = await page.evaluate(() => Module.readyAt);
    t.diagnostic(`ready after ${(readyAt / 1000).toFixed(1)} s`);
    assert.ok(readyAt <= 15000, `ready after ${(readyAt / 1000).toFixed(1)} s`);
    await page.waitForFunction(() => Module.started);
    assert.ok(!(await visible(page, "cover")));
  });

  await t.test("a level opened as soon as a player can gets its pictures in time", async () => {
    await page.waitForFunction(() => Module.ccall("acre_scene", "string", [], []) === "MainScreen", { timeout: 20000 });
    await sleep(800);  // the fade into the title takes the touches for 0.5 s
    await page.mouse.click(521, 253);  // Play
    await page.waitForFunction(() => Module.ccall("acre_scene", "string", [], []) === "LevelScreen", { timeout: 20000 });
    await sleep(2700);  // the map scrolls to its left end
    await page.mouse.click(393, 216);  // level 2
    await page.waitForFunction(() => Module.ccall("acre_scene", "string", [], []) === "FruitVeggiView", { timeout: 30000 });
    assert.deepEqual(await page.evaluate(() => Module.assetWaits), []);
  });

  await t.test("every level's pack is in before any level's loading screen can end", async (t) => {
    await page.waitForFunction(() => Module.allAssetsAt !== undefined, { timeout: 60000 });
    // The fastest road to a level: 6 s of the first loading screen, Play's 0.8 s, 6 s to the
    // map, a level's 0.4 s and its 6 s loading screen.
    const allAt = await page.evaluate(() => Module.allAssetsAt);
    t.diagnostic(`every level's pack in ${((allAt - readyAt) / 1000).toFixed(1)} s after ready`);
    assert.ok(allAt - readyAt <= 19200, `all in ${((allAt - readyAt) / 1000).toFixed(1)} s after ready`);
  });

  assert.deepEqual(errors, []);
  await context.close();
});

test("a loading screen whose level's pack is late waits for it, then builds the level whole", async () => {
  const { context, page } = await isolatedPage();
  const errors = watch(page);
  await page.setRequestInterception(true);
  let release;
  const late = new Promise((resolve) => { release = resolve; });
  page.on("request", async (request) => {
    if (request.url().endsWith("/data/level2.pack")) await late;
    request.continue();
  });
  await page.goto(url + "?frames&seed=1");
  await page.waitForFunction(() => Module.ready, { timeout: 120000 });
  await page.click("#cover");
  await play(page, "wait 6.5\ntap 521 515\nwait 9.5");
  // Level 2, clicked and stepped frame by frame as the page steps in real time.
  await page.mouse.move(393, 216);
  await page.mouse.down();
  await step(page);
  await page.mouse.up();
  await step(page, 60);
  assert.equal(await scene(page), "LoadingScreen");
  await step(page, 60 * 7);
  assert.equal(await scene(page), "LoadingScreen", "it waits past its 6 s");
  assert.deepEqual(await page.evaluate(() => Module.assetWaits.map((w) => w.level)), [2]);
  release();
  await page.waitForFunction(() => Module.levelAssetsReady(2));
  await step(page, 30);
  assert.equal(await scene(page), "FruitVeggiView");
  // A picture that could not be read would have written its error line (a warning here).
  await play(page, "wait 1");
  assert.deepEqual(errors, []);
  await context.close();
});

// The loading screen's real duration when the browser's frames come at `hz`.
async function loadingSeconds(hz) {
  const page = await newPage();
  const errors = watch(page);
  await page.evaluateOnNewDocument((rate) => {
    window.requestAnimationFrame = (callback) => setTimeout(() => callback(performance.now()), 1000 / rate);
  }, hz);
  await openGame(page, "?seed=1");
  await page.waitForFunction(() => Module.scenes.some((s) => s.name === "MainScreen"), { timeout: 20000 });
  const scenes = await page.evaluate(() => Module.scenes);
  assert.deepEqual(errors, []);
  await page.close();
  const loading = scenes.find((s) => s.name === "LoadingScreen");
  const title = scenes.find((s) => s.name === "MainScreen");
  return (title.at - loading.at) / 1000;
}

test("the game runs in real time, whatever the screen's rate", async (t) => {
  for (const hz of [30, 120]) {
    await t.test(`the loading screen lasts 6 s at ${hz} Hz`, async (t) => {
      const seconds = await loadingSeconds(hz);
      t.diagnostic(`${seconds.toFixed(3)} s at ${hz} Hz`);
      assert.ok(Math.abs(seconds - 6) <= 0.2, `${seconds.toFixed(2)} s`);
    });
  }
});

test("a phone held upright shows the turn picture; on its side, the game", async () => {
  const page = await newPage({ width: 390, height: 844, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  await page.goto(url + "?frames&seed=1");
  assert.ok(await visible(page, "turn"), "the turn picture is up");
  const box = await page.evaluate(() => {
    const r = document.getElementById("turn").getBoundingClientRect();
    return [r.width, r.height];
  });
  assert.deepEqual(box, [390, 844], "it covers the screen");
  await page.setViewport({ width: 844, height: 390, isMobile: true, hasTouch: true, deviceScaleFactor: 3 });
  assert.ok(!(await visible(page, "turn")));
  const canvas = await page.evaluate(() => {
    const r = document.getElementById("canvas").getBoundingClientRect();
    return [Math.round(r.width), Math.round(r.height)];
  });
  assert.deepEqual(canvas, [520, 390], "the canvas fills the height at 4:3");
  await page.close();
});

test("turned upright during the game: in the background until it is on its side again", async (t) => {
  const phone = { isMobile: true, hasTouch: true, deviceScaleFactor: 3 };
  const page = await newPage({ width: 844, height: 390, ...phone });
  const errors = watch(page);
  await openGame(page, "?seed=1");
  await page.waitForFunction(() => Module.scenes.some((s) => s.name === "LoadingScreen"));
  await page.waitForFunction(() => Module.SDL2.audioContext.state === "running");
  await sleep(1000);
  const frames = () => page.evaluate(() => Module.ccall("acre_frames", "number", [], []));

  let awayMs;
  await t.test("upright: the turn picture, silence, and no game time", async () => {
    await page.setViewport({ width: 390, height: 844, ...phone });
    const turnedAt = await page.evaluate(() => performance.now());
    assert.ok(await visible(page, "turn"));
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "suspended");
    const before = await frames();
    await sleep(2500);
    assert.equal(await frames(), before, "no frame is played");
    assert.equal(await scene(page), "LoadingScreen", "the loading screen's 6 s stand still");
    await page.setViewport({ width: 844, height: 390, ...phone });
    awayMs = (await page.evaluate(() => performance.now())) - turnedAt;
  });

  await t.test("on its side again: it plays on from where it was", async (t) => {
    assert.ok(!(await visible(page, "turn")));
    await page.waitForFunction(() => Module.SDL2.audioContext.state === "running");
    await page.waitForFunction(() => Module.scenes.some((s) => s.name === "MainScreen"), { timeout: 20000 });
    const scenes = await page.evaluate(() => Module.scenes);
    const played = (scenes.find((s) => s.name === "MainScreen").at -
      scenes.find((s) => s.name === "LoadingScreen").at - awayMs) / 1000;
    t.diagnostic(`the loading screen played ${played.toFixed(3)} s, ${(awayMs / 1000).toFixed(3)} s away`);
    assert.ok(Math.abs(played - 6) <= 0.3, `${played.toFixed(2)} s played`);
    assert.equal(await musicPlaying(page), 1);
  });

  assert.deepEqual(errors, []);
  await page.close();
});

test("the page leaves the browser's keys alone and offers no menu, selection or highlight", async () => {
  const page = await newPage();
  const errors = watch(page);
  await openGame(page);
  // A key event the page's handlers cancel comes back from dispatchEvent as false.
  const cancelled = (init) =>
    page.evaluate((i) => !document.getElementById("canvas").dispatchEvent(
      new KeyboardEvent("keydown", { ...i, bubbles: true, cancelable: true })), init);
  for (const key of [{ key: "F5" }, { key: "Tab" }, { key: "r", ctrlKey: true }, { key: "F12" },
                     { key: "=", ctrlKey: true }, { key: "Backspace", ctrlKey: true }]) {
    assert.equal(await cancelled(key), false, `${JSON.stringify(key)} is the browser's`);
  }
  assert.equal(await cancelled({ key: "Escape" }), true, "Escape is the game's back key");
  assert.equal(await cancelled({ key: "Backspace" }), true, "so is Backspace");
  await page.evaluate(() => document.getElementById("canvas").dispatchEvent(
    new KeyboardEvent("keyup", { key: "Escape", bubbles: true, cancelable: true })));

  for (const id of ["canvas", "cover", "note", "end"]) {
    const style = await page.evaluate((i) => {
      const e = document.getElementById(i);
      const s = getComputedStyle(e);
      return { menu: !e.dispatchEvent(new MouseEvent("contextmenu", { bubbles: true, cancelable: true })),
               select: s.userSelect, highlight: s.webkitTapHighlightColor };
    }, id);
    assert.deepEqual(style, { menu: true, select: "none", highlight: "rgba(0, 0, 0, 0)" }, id);
  }
  assert.deepEqual(errors, []);
  await page.close();
});

test("the page's files are the sources' on every build", () => {
  for (const file of ["index.html", "page.js", "sw.js", "app.webmanifest"]) {
    assert.ok(fs.readFileSync(path.join(webDir, file)).equals(
      fs.readFileSync(path.join(sourceDir, "platform/web", file))), file);
  }
});

test("the photo's note has its title and its message", async () => {
  const page = await newPage();
  const errors = watch(page);
  await openGame(page);
  await page.evaluate(() => { Module.onPhoto = (bytes) => { Module.photoBytes = bytes; }; });
  await play(page, "wait 6.5\ntap 521 515\nwait 9.5\ntap 806 630\nwait 1\nvideo watched\nwait 0.5\ntap 806 630\nwait 7");
  assert.equal(await scene(page), "DressupView");
  await play(page, "tap 844 708\nwait 2");
  assert.ok(await page.evaluate(() => Module.photoBytes > 0), "the photo was offered");
  assert.ok(await visible(page, "note"));
  assert.deepEqual(await page.evaluate(() => [document.getElementById("note-title").textContent,
                                              document.getElementById("note-text").textContent]),
                   ["Image Save Successfully!!", "Photo Save"]);
  assert.deepEqual(errors, []);
  await page.close();
});

test("storage blocked or cleared: one clear line, and saving works again after a clear", async (t) => {
  await t.test("blocked: one line, and the game plays", async () => {
    const { context, page } = await isolatedPage();
    const lines = warnings(page);
    await page.evaluateOnNewDocument(() => {
      Object.defineProperty(window, "indexedDB", { get() { return undefined; } });
    });
    await openGame(page);
    await play(page, "wait 7\ntap 60 708\nwait 1\nvideo watched\nwait 0.5");
    assert.equal(await scene(page), "MainScreen");
    assert.equal(await storeBool(page, "AllowApplovin"), 1, "the store works for the visit");
    const store = lines.filter((l) => !l.includes("GL Driver Message"));
    assert.equal(store.length, 1, store.join("\n"));
    assert.match(store[0], /^store: the browser's storage is blocked/);
    await context.close();
  });

  await t.test("cleared during the game: one line, and the store is written again", async () => {
    const { context, page } = await isolatedPage();
    const lines = warnings(page);
    await openGame(page);
    await play(page, "wait 7");
    await page.waitForFunction(() => !Module.storeSyncing);
    const cdp = await page.createCDPSession();
    const origin = new URL(url).origin;
    await cdp.send("Storage.clearDataForOrigin", { origin, storageTypes: "indexeddb" });
    await play(page, "tap 60 708\nwait 1\nvideo watched\nwait 0.5");
    assert.equal(await storeBool(page, "AllowApplovin"), 1);
    await page.waitForFunction(() => Module.storeReopened && !Module.storeSyncing);
    await openGame(page);
    assert.equal(await storeBool(page, "AllowApplovin"), 1, "what was stored after the clear was kept");
    const store = lines.filter((l) => l.startsWith("store:"));
    assert.equal(store.length, 1, store.join("\n"));
    assert.match(store[0], /cleared/);
    await context.close();
  });
});

test("installable: a valid app manifest, and a second visit plays without the network", async (t) => {
  await t.test("the manifest names the game, its icons, landscape and full screen", async () => {
    const page = await newPage();
    await page.goto(url + "?frames");
    const manifest = await page.evaluate(async () => {
      const href = document.querySelector('link[rel="manifest"]').href;
      const m = await (await fetch(href)).json();
      for (const icon of m.icons) {
        const image = new Image();
        image.src = new URL(icon.src, href).href;
        await image.decode();
        icon.drawn = `${image.naturalWidth}x${image.naturalHeight}`;
      }
      return m;
    });
    assert.equal(manifest.name, "Acreland");
    assert.equal(manifest.display, "fullscreen");
    assert.equal(manifest.orientation, "landscape");
    assert.ok(manifest.start_url);
    assert.ok(manifest.icons.some((i) => i.sizes === "512x512") && manifest.icons.some((i) => i.sizes === "192x192"));
    for (const icon of manifest.icons) assert.equal(icon.drawn, icon.sizes, icon.src);
    await page.close();
  });

  await t.test("the full-screen button sits in the bottom-right corner and works", async () => {
    const page = await newPage();
    await openGame(page);
    const box = await page.evaluate(() => {
      const r = document.getElementById("fullscreen").getBoundingClientRect();
      return { right: innerWidth - r.right, bottom: innerHeight - r.bottom, size: r.width };
    });
    assert.ok(box.right < 20 && box.bottom < 20 && box.size <= 48, JSON.stringify(box));
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement !== null);
    await page.click("#fullscreen");
    await page.waitForFunction(() => document.fullscreenElement === null);
    await page.close();
  });

  await t.test("with the server gone, a second visit plays a level", async () => {
    // A server of its own, so that it can be stopped.
    const server = spawn("python3", [path.join(sourceDir, "platform/web/serve.py"), webDir], { stdio: ["ignore", "pipe", "inherit"] });
    const address = await new Promise((resolve) => server.stdout.once("data", (d) => resolve(String(d).trim())));
    const { context, page } = await isolatedPage();
    try {
      const errors = watch(page);
      await page.goto(address + "?frames&seed=1");
      await page.waitForFunction(() => Module.allAssetsAt !== undefined, { timeout: 60000 });
      await page.waitForFunction(async () => {
        const registration = await navigator.serviceWorker.ready;
        if (!registration.active) return false;
        const names = await caches.keys();
        if (names.length !== 1) return false;
        const cache = await caches.open(names[0]);
        const index = await (await fetch("data/packs.json")).json();
        // The page, the program, the manifest, the icons, the index and every pack.
        return (await cache.keys()).length === 9 + index.packs.length;
      }, { timeout: 60000 });
      assert.deepEqual(errors, []);
    } finally {
      server.kill();
    }
    await new Promise((resolve) => server.once("exit", resolve));
    await openGame(page, "?frames&seed=1");
    await play(page, "wait 6.5\ntap 521 515\nwait 9.5\ntap 188 245\nwait 7");
    assert.equal(await scene(page), "HorseView");
    await context.close();
  });
});
