// The grown-up's gate in the web page, in headless chromium (puppeteer-core), in the page's
// frames mode: the title's More, clicked with the mouse, brings the gate up drawn as the headless
// runner draws it at the same frame; the store page (window.open, noted here) is not asked for
// until the grown-up clicks 7, 1 and the tick for 45 + 26, and then exactly once.
//
//   node web_gate.mjs URL REFERENCE_DIR FRAME_COMPARE WORK_DIR
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import path from "node:path";
import test from "node:test";
import puppeteer from "puppeteer-core";

const [url, referenceDir, frameCompare, workDir] = process.argv.slice(2);
fs.mkdirSync(workDir, { recursive: true });

const args = ["--headless=new", "--no-first-run", "--disable-background-networking",
  "--disable-component-update", "--disable-sync", "--enable-unsafe-swiftshader",
  "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  // The system's chromium (or CHROMIUM).
  executablePath:
    process.env.CHROMIUM || execFileSync("sh", ["-c", "command -v chromium"]).toString().trim(),
  args,
  userDataDir: fs.mkdtempSync(path.join(workDir, "profile-")),
});
test.after(() => browser.close());

test("the web page's gate takes the grown-up's sum and opens the store page once", async () => {
  const page = await browser.newPage();
  await page.setViewport({ width: 1024, height: 768 });
  await page.evaluateOnNewDocument(() => {
    window.opened = [];
    window.open = (address) => { window.opened.push(address); return null; };
  });
  await page.goto(url + "?frames&seed=1");
  await page.waitForFunction(() => window.Module && Module.ready, { timeout: 120000 });
  await page.waitForFunction(() => Module.allAssetsAt !== undefined, { timeout: 120000 });
  await page.click("#cover");
  await page.waitForFunction(() => Module.started && Module.ccall("acre_frames", "number", [], []) >= 0);
  const play = (s) => page.evaluate((line) => Module.ccall("acre_play", "number", ["string"], [line]), s);
  const step = () => page.evaluate(() => Module.ccall("acre_step", "number", ["number"], [1]));
  const opened = () => page.evaluate(() => window.opened);
  // A click as the runner's tap: down, a frame, up, a frame. Page points: y down from the top.
  const click = async (x, y) => {
    await page.mouse.move(x, y);
    await page.mouse.down();
    await step();
    await page.mouse.up();
    await step();
  };

  await play("wait 6.5");
  await click(964, 60);  // More at (964, 708) in design space
  await play("wait 1");
  const shot = path.join(workDir, "gate.png");
  await page.evaluate(() => { document.getElementById("fullscreen").style.visibility = "hidden"; });
  await (await page.$("#canvas")).screenshot({ path: shot });
  try {
    execFileSync(frameCompare, ["same", path.join(referenceDir, "gate.png"), shot], { stdio: "pipe" });
  } catch (e) {
    assert.fail(`the page's gate differs from the headless one\n${e.stdout}${e.stderr}`);
  }
  assert.deepEqual(await opened(), []);

  await click(512, 368);  // 7
  await click(302, 478);  // 1
  assert.deepEqual(await opened(), []);
  await click(512, 578);  // the tick
  await play("wait 1");
  assert.deepEqual(await opened(), ["https://play.google.com/store/apps/developer?id=Meadowkit"]);
});
