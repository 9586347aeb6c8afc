// The web page's memory over the soak's loop: the soak's script (scripts/soak.sh writes it)
// played round by round in the page's frames mode in the system chromium, with the wasm heap's
// size, the part of it malloc has handed out, and the JavaScript heap after every round. Prints
// them after the first rounds and at the end; a report, not a check.
//
//   node heap_soak.mjs URL SCRIPT [SAMPLES_FILE]
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

const [url, scriptFile, samplesFile] = process.argv.slice(2);
// The lines before the first round open the levels; each round starts with its "# round N".
const parts = fs.readFileSync(scriptFile, "utf8").split(/^(?=# round \d+$)/m);
const [opening, ...rounds] = parts;
if (rounds.length === 0) throw new Error(`${scriptFile}: no "# round" lines`);

const args = ["--headless=new", "--no-first-run", "--disable-background-networking",
              "--enable-unsafe-swiftshader", "--autoplay-policy=no-user-gesture-required"];
if (process.getuid && process.getuid() === 0) args.push("--no-sandbox");
const profile = fs.mkdtempSync(path.join(os.tmpdir(), "acre-heap-"));
const browser = await puppeteer.launch({
  executablePath: process.env.CHROMIUM || "/usr/bin/chromium",
  args,
  userDataDir: profile,
});
try {
  const page = await browser.newPage();
  const errors = [];
  page.on("pageerror", (e) => errors.push(e.message));
  page.on("console", (m) => { if (m.type() === "error") errors.push(m.text()); });
  await page.setViewport({ width: 512, height: 384 });
  await page.goto(url + "?frames&seed=1");
  await page.waitForFunction(() => window.Module && Module.ready && Module.allAssetsAt !== undefined,
                             { timeout: 120000 });
  await page.click("#cover");
  await page.waitForFunction(() => Module.started);
  const cdp = await page.createCDPSession();
  const play = async (lines) => {
    const status = await page.evaluate((s) => Module.ccall("acre_play", "number", ["string"], [s]), lines);
    if (status !== 0) throw new Error(`the page refused the soak's script (${status}): ${errors.join("; ")}`);
  };
  const sample = async (round) => {
    await cdp.send("HeapProfiler.collectGarbage");
    const js = await cdp.send("Runtime.getHeapUsage");
    const heap = await page.evaluate(() => [Module.ccall("acre_heap_size", "number", [], []),
                                            Module.ccall("acre_heap_in_use", "number", [], [])]);
    return { round, wasm: heap[0], inUse: heap[1], js: js.usedSize,
             scene: await page.evaluate(() => Module.ccall("acre_scene", "string", [], [])) };
  };

  await play(opening);
  const start = await sample(0);
  const samples = [];
  const began = Date.now();
  for (let i = 0; i < rounds.length; i++) {
    await play(rounds[i]);
    const s = await sample(i + 1);
    // Every round ends where it began, on the map.
    if (s.scene !== start.scene) throw new Error(`round ${i + 1} ended on ${s.scene}, not ${start.scene}`);
    samples.push(s);
  }
  if (errors.length) throw new Error(`the page reported: ${errors.join("; ")}`);
  if (samplesFile) {
    fs.writeFileSync(samplesFile, samples.map((s) => `${s.round} ${s.wasm} ${s.inUse} ${s.js}`).join("\n") + "\n");
  }
  // First rounds: once a tenth of the run is past, as the native soak counts them.
  const first = samples[Math.max(0, Math.floor(rounds.length / 10) - 1)];
  const last = samples[samples.length - 1];
  const mb = (bytes) => (bytes / 1048576).toFixed(1);
  const tell = (s) => `wasm heap ${mb(s.wasm)} MB (${mb(s.inUse)} MB in use), JS heap ${mb(s.js)} MB`;
  console.log(`soak (web): ${rounds.length} rounds in ${((Date.now() - began) / 1000).toFixed(0)} s`);
  console.log(`soak (web): after round ${first.round}: ${tell(first)}`);
  console.log(`soak (web): after round ${last.round}: ${tell(last)}`);
  console.log(`soak (web): growth: wasm heap ${(last.wasm - first.wasm) / 1048576 >= 0 ? "+" : ""}${mb(last.wasm - first.wasm)} MB, ` +
              `in use ${last.inUse >= first.inUse ? "+" : ""}${mb(last.inUse - first.inUse)} MB, ` +
              `JS heap ${last.js >= first.js ? "+" : ""}${mb(last.js - first.js)} MB`);
} finally {
  await browser.close();
  fs.rmSync(profile, { recursive: true, force: true });
}
