// The page's frame rate in the system chromium's software WebGL, on the title screen, for
// screens of different sizes and densities, measured in turns within one run; and the canvas's
// backing store each time. The cost should follow the 1024 x 768 design, not the screen.
//
//   node canvas_bench.mjs URL [ROUNDS]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [url, roundsArg] = process.argv.slice(2);
const rounds = Number(roundsArg || 3);
const screens = [
  { name: "1024x768", width: 1024, height: 768, deviceScaleFactor: 1 },
  { name: "1280x800 @2x", width: 1280, height: 800, deviceScaleFactor: 2 },
  { name: "3840x2160", width: 3840, height: 2160, deviceScaleFactor: 1 },
];
const args = ["--headless=new", "--no-first-run", "--disable-background-networking",
              "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args,
  userDataDir: fs.mkdtempSync(path.join(os.tmpdir(), "acre-bench-")),
});

const page = await browser.newPage();
await page.goto(url + "?seed=1");
await page.waitForFunction(() => Module.ready, { timeout: 120000 });
await page.click("#cover");
await page.waitForFunction(() => Module.scenes.some((s) => s.name === "MainScreen"), { timeout: 30000 });

const results = new Map(screens.map((s) => [s.name, []]));
let backing = {};
for (let round = 0; round < rounds; round++) {
  for (const screen of screens) {
    await page.setViewport(screen);
    await new Promise((resolve) => setTimeout(resolve, 1000));  // the canvas follows the size
    const fps = await page.evaluate(async () => {
      const frames = () => Module.ccall("acre_frames", "number", [], []);
      const start = frames();
      const t0 = performance.now();
      await new Promise((resolve) => setTimeout(resolve, 4000));
      return ((frames() - start) * 1000) / (performance.now() - t0);
    });
    backing[screen.name] = await page.evaluate(() => `${Module.canvas.width}x${Module.canvas.height}`);
    results.get(screen.name).push(fps);
  }
}
await browser.close();

const median = (v) => [...v].sort((a, b) => a - b)[Math.floor(v.length / 2)];
const base = median(results.get(screens[0].name));
console.log("screen            backing      fps (median of " + rounds + ")   vs 1024x768");
for (const screen of screens) {
  const fps = median(results.get(screen.name));
  console.log(`${screen.name.padEnd(17)} ${backing[screen.name].padEnd(12)} ${fps.toFixed(1).padStart(8)}` +
              `            ${((fps / base - 1) * 100).toFixed(1).padStart(6)} %`);
}
