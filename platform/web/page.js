// The page around the game (acreland.js): fetches the program and the menus' assets with a
// loading bar on the cover, starts the game on the cover's tap (inside the player's gesture, so
// the sound may play), fetches each level's assets in the background (a level that a loading
// screen asks for goes first), tells the game when the page is hidden or shown, shows the end
// of a run and starts a new one on its tap, and keeps the store in the browser's IndexedDB.
//
//   ?frames   time runs only when a test plays script lines (acre_play)
//   ?seed=N   the random seed
"use strict";

(function () {
  const query = new URLSearchParams(location.search);
  const args = [];
  if (query.has("frames")) args.push("--frames");
  if (query.has("seed")) args.push("--seed", query.get("seed"));

  const $ = (id) => document.getElementById(id);
  const cover = $("cover");
  const ASSET_ROOT = "/assets";
  const STORE_DIR = "/persist";

  // --- Fetching, with what has arrived counted for the loading bar ---------------------------

  const progress = { expected: 0, received: 0 };
  function showProgress() {
    const share = progress.expected ? Math.min(1, progress.received / progress.expected) : 0;
    $("bar-fill").style.width = (share * 100).toFixed(1) + "%";
    $("bar").setAttribute("aria-valuenow", Math.round(share * 100));
  }

  // The whole body as bytes; `counted` adds what arrives to the loading bar.
  async function fetchBytes(url, counted) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ": " + response.status);
    if (!counted || !response.body) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const parts = [];
    let length = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      length += value.length;
      progress.received += value.length;
      showProgress();
    }
    const bytes = new Uint8Array(length);
    let at = 0;
    for (const part of parts) {
      bytes.set(part, at);
      at += part.length;
    }
    return bytes;
  }

  // --- The asset packs: the menus' before the start, each level's after ----------------------

  const index = fetch("data/packs.json").then((r) => {
    if (!r.ok) throw new Error("data/packs.json: " + r.status);
    return r.json();
  });
  const packs = { byLevel: {}, ready: {}, loading: {}, failed: {}, queue: [] };

  function writePack(pack, bytes) {
    for (const [name, offset, size] of pack.files) {
      const path = ASSET_ROOT + "/" + name;
      const dir = path.slice(0, path.lastIndexOf("/"));
      FS.mkdirTree(dir);
      FS.writeFile(path, bytes.subarray(offset, offset + size), { canOwn: false });
    }
  }

  // A level's pack: fetched once, written into the file system when it is whole.
  function loadLevel(level) {
    if (packs.ready[level] || packs.loading[level]) return packs.loading[level];
    const pack = packs.byLevel[level];
    if (!pack) return Promise.resolve();
    packs.loading[level] = fetchBytes("data/" + pack.file, false).then(
      (bytes) => {
        writePack(pack, bytes);
        packs.ready[level] = true;
        if (Module.onLevelAssets) Module.onLevelAssets(level);
      },
      (err) => {
        delete packs.loading[level];
        if (!packs.failed[level]) {
          packs.failed[level] = true;
          console.warn("assets: cannot fetch level " + level + " (" + err.message +
                       "); trying again every few seconds");
        }
        return new Promise((resolve) => setTimeout(resolve, 3000)).then(() => loadLevel(level));
      });
    return packs.loading[level];
  }

  // The levels one after the other, in the background, once the game can start.
  async function loadLevelsInTurn() {
    while (packs.queue.length) {
      await loadLevel(packs.queue.shift());
    }
    Module.allAssetsAt = performance.now();
    if (Module.onAllAssets) Module.onAllAssets();
    registerServiceWorker();
  }

  // --- The game ---------------------------------------------------------------------------

  let tapped = false;
  var Module = (window.Module = {
    canvas: $("canvas"),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    ready: false,
    started: false,
    ended: false,
    assetWaits: [],
    scenes: [],

    // The program's own fetch, counted on the loading bar.
    instantiateWasm: function (imports, done) {
      wasmBytes.then((bytes) => WebAssembly.instantiate(bytes, imports)).then(
        (result) => done(result.instance, result.module),
        (err) => console.warn("acreland.wasm: " + err));
      return {};
    },

    preRun: [function () {
      Module.addRunDependency("menus");
      menusBytes.then(
        ({ pack, bytes }) => {
          writePack(pack, bytes);
          Module.removeRunDependency("menus");
        },
        (err) => console.warn("assets: cannot fetch the menus' assets: " + err.message));
      mountStore();
    }],
    onRuntimeInitialized: function () {
      Module.ready = true;
      Module.readyAt = performance.now();
      cover.classList.add("ready");
      if (tapped) start();
      loadLevelsInTurn();
    },

    // Asked by the game every frame of a loading screen bound for a level: puts that level
    // first and tells whether its assets are in.
    levelAssetsReady: function (level) {
      if (!packs.byLevel[level] || packs.ready[level]) return true;
      loadLevel(level);
      return false;
    },
    onAssetWait: function (level) {
      Module.assetWaits.push({ level, at: performance.now() });
      console.debug("assets: the loading screen waits for level " + level);
    },
    onScene: function (name) {
      Module.scenes.push({ name, at: performance.now() });
    },
    onEnded: function () {
      Module.ended = true;
      suspendAudio();
      $("end").classList.remove("hidden");
    },
    showMessage: function (title, message) {
      $("note-title").textContent = title;
      $("note-text").textContent = message;
      $("note").classList.remove("hidden");
      clearTimeout(Module.noteTimer);
      Module.noteTimer = setTimeout(() => $("note").classList.add("hidden"), 2500);
    },
  });

  const wasmBytes = index.then((i) => {
    progress.expected += i.program["acreland.wasm"];
    for (const pack of i.packs) {
      if (pack.name === "menus") progress.expected += pack.size;
    }
    showProgress();
    return fetchBytes("acreland.wasm", true);
  });
  const menusBytes = index.then((i) => {
    for (const pack of i.packs) {
      if (pack.level) {
        packs.byLevel[pack.level] = pack;
        packs.queue.push(pack.level);
      }
    }
    const pack = i.packs.find((p) => p.name === "menus");
    return fetchBytes("data/" + pack.file, true).then((bytes) => ({ pack, bytes }));
  });

  // The tap that starts the game also lets the page play sound.
  function start() {
    if (Module.started) return;
    Module.started = true;
    cover.classList.add("hidden");
    Module.canvas.focus();
    Module.callMain(args);
    if (document.hidden) away.hidden = true;
    runStarted();
  }
  // The sound's context is made inside the player's tap, so that the browser lets it play
  // even when the game starts later (a tap before ready); SDL takes the one it finds.
  function audioForTheTap() {
    if (!window.AudioContext) return;
    Module.SDL2 = Module.SDL2 || {};
    if (!Module.SDL2.audioContext) Module.SDL2.audioContext = new AudioContext();
    Module.SDL2.audioContext.resume();
  }
  cover.addEventListener("click", function () {
    tapped = true;
    audioForTheTap();
    if (Module.ready) {
      start();
    } else {
      cover.classList.add("tapped");
    }
  });

  // The end of a run: its tap starts a new one, with the sound, without reloading the page.
  $("end").addEventListener("click", function () {
    if (!Module.ended) return;
    Module.ended = false;
    $("end").classList.add("hidden");
    Module.scenes = [];
    audioForTheTap();
    Module.ccall("acre_restart", "number", [], []);
    if (document.hidden) away.hidden = true;
    runStarted();
  });

  // --- Sound through an audio worklet ------------------------------------------------------

  // SDL mixes on the page's thread, into a script processor node, which browsers have
  // deprecated. The page gives it a stand-in of the same shape: a worklet plays what SDL mixed
  // and asks for more while it has less than a few buffers left, so the mixing follows the
  // playing (a suspended context asks for nothing, and the music stays where it is).
  const WORKLET = `
    class AcrePlayer extends AudioWorkletProcessor {
      constructor(options) {
        super();
        this.channels = options.outputChannelCount[0];
        this.size = options.processorOptions.size;
        this.ahead = options.processorOptions.ahead;
        this.queue = [];       // buffers of [channel data...]
        this.at = 0;           // frames of queue[0] played
        this.asked = 0;        // buffers asked for, not yet come
        this.port.onmessage = (e) => { this.queue.push(e.data); this.asked--; };
      }
      process(inputs, outputs) {
        const out = outputs[0];
        const frames = out[0].length;
        let done = 0;
        while (done < frames && this.queue.length) {
          const buffer = this.queue[0];
          const n = Math.min(frames - done, this.size - this.at);
          for (let c = 0; c < out.length; c++) {
            out[c].set(buffer[Math.min(c, buffer.length - 1)].subarray(this.at, this.at + n), done);
          }
          done += n;
          this.at += n;
          if (this.at === this.size) { this.queue.shift(); this.at = 0; }
        }
        for (let c = 0; c < out.length; c++) out[c].fill(0, done);
        const want = this.ahead - this.queue.length - this.asked;
        if (want > 0) { this.asked += want; this.port.postMessage(want); }
        return true;
      }
    }
    registerProcessor("acre-player", AcrePlayer);`;
  const workletModules = new WeakMap();
  function workletOutput(context, size, channels) {
    const stand = { onaudioprocess: null, node: null, destination: null };
    if (!workletModules.has(context)) {
      const url = URL.createObjectURL(new Blob([WORKLET], { type: "text/javascript" }));
      workletModules.set(context, context.audioWorklet.addModule(url));
    }
    workletModules.get(context).then(() => {
      if (stand.closed || context.state === "closed") return;
      const node = new AudioWorkletNode(context, "acre-player", {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
        processorOptions: { size, ahead: 4 },
      });
      node.port.onmessage = (e) => {
        for (let i = 0; i < e.data; i++) {
          const data = [];
          for (let c = 0; c < channels; c++) data.push(new Float32Array(size));
          const outputBuffer = { numberOfChannels: channels, getChannelData: (c) => data[c] };
          if (stand.onaudioprocess) stand.onaudioprocess({ outputBuffer });
          node.port.postMessage(data, data.map((d) => d.buffer));
        }
      };
      stand.node = node;
      Module.audioOutput = node;
      if (stand.destination) node.connect(stand.destination);
    }, (err) => console.warn("sound: the audio worklet did not load: " + describe(err)));
    stand.connect = (destination) => {
      stand.destination = destination;
      if (stand.node) stand.node.connect(destination);
    };
    stand.disconnect = () => {
      stand.closed = true;
      stand.onaudioprocess = null;
      if (stand.node) stand.node.disconnect();
    };
    return stand;
  }
  if (window.AudioContext && window.AudioWorkletNode) {
    const scriptProcessor = AudioContext.prototype.createScriptProcessor;
    AudioContext.prototype.createScriptProcessor = function (size, inputs, outputs) {
      if (inputs || !this.audioWorklet) return scriptProcessor.call(this, size, inputs, outputs);
      return workletOutput(this, size, outputs);
    };
  }

  // --- Sound, hidden and shown ------------------------------------------------------------

  function audioContext() {
    return Module.SDL2 && Module.SDL2.audioContext;
  }
  function suspendAudio() {
    const context = audioContext();
    if (context && context.state === "running") context.suspend();
  }
  function resumeAudio() {
    const context = audioContext();
    if (context && context.state !== "closed") context.resume();
  }

  // A hidden page is an app in the background: the game stops and every sound with it, at once
  // from the browser's event (the animation frames stop for a hidden page); shown again, the
  // game and the sound go on where they stopped. A phone held upright is the same while the
  // turn picture covers the game (the query is the style sheet's), until it is on its side.
  const away = { hidden: false, turned: false };
  const upright = window.matchMedia("(orientation: portrait) and (max-aspect-ratio: 3/4)");
  away.turned = upright.matches;
  let inBackground = false;  // what the running game was last told
  function followAway() {
    const running = Module.started && !Module.ended;
    if (away.hidden || away.turned) {
      suspendAudio();
      if (running && !inBackground) {
        inBackground = true;
        Module.ccall("acre_background", null, ["number"], [1]);
      }
    } else if (running) {
      if (inBackground) {
        inBackground = false;
        Module.ccall("acre_background", null, ["number"], [0]);
      }
      resumeAudio();
    }
  }
  // A new run starts in the foreground, and is sent away at once if the page is.
  function runStarted() {
    inBackground = false;
    followAway();
  }
  function hide() {
    away.hidden = true;
    followAway();
  }
  function show() {
    away.hidden = false;
    followAway();
  }
  document.addEventListener("visibilitychange", () => (document.hidden ? hide() : show()));
  window.addEventListener("pagehide", hide);
  window.addEventListener("pageshow", () => { if (!document.hidden) show(); });
  document.addEventListener("freeze", hide);
  document.addEventListener("resume", () => { if (!document.hidden) show(); });
  upright.addEventListener("change", (e) => {
    away.turned = e.matches;
    followAway();
  });

  // --- The canvas's backing store -----------------------------------------------------------

  // The pictures are drawn for the 1024 x 768 design, so pixels far beyond it show nothing more
  // and only cost: SDL sizes the canvas by the screen's density, and the density it reads is
  // held to what keeps the canvas within 1.5 times the design in each direction. (Twice the
  // design costs half the frame rate in a software WebGL; bench/web measures it.)
  const MAX_BACKING = { width: 1536, height: 1152 };
  const density = Object.getOwnPropertyDescriptor(window, "devicePixelRatio") ||
                  Object.getOwnPropertyDescriptor(Window.prototype, "devicePixelRatio");
  if (density && density.get && density.configurable) {
    Object.defineProperty(window, "devicePixelRatio", {
      configurable: true,
      enumerable: density.enumerable,
      get() {
        const ratio = density.get.call(window) || 1;
        const box = Module.canvas.getBoundingClientRect();
        if (!box.width || !box.height) return ratio;
        return Math.min(ratio, MAX_BACKING.width / box.width, MAX_BACKING.height / box.height);
      },
    });
  }

  // --- Keys, the context menu, full screen ------------------------------------------------

  // The back key of a phone is Escape or Backspace; every other key is the browser's.
  function backKey(e, down) {
    if (e.key !== "Escape" && e.key !== "Backspace") return;
    if (e.ctrlKey || e.altKey || e.metaKey) return;
    e.preventDefault();
    if (Module.started && !Module.ended && !e.repeat) {
      Module.ccall("acre_back_key", null, ["number"], [down ? 1 : 0]);
    }
  }
  window.addEventListener("keydown", (e) => backKey(e, true));
  window.addEventListener("keyup", (e) => backKey(e, false));
  document.addEventListener("contextmenu", (e) => e.preventDefault());

  const fullscreen = $("fullscreen");
  if (!document.fullscreenEnabled) fullscreen.classList.add("hidden");
  fullscreen.addEventListener("click", (e) => {
    e.stopPropagation();
    if (document.fullscreenElement) {
      document.exitFullscreen();
    } else {
      document.documentElement.requestFullscreen({ navigationUI: "hide" }).then(() => {
        if (screen.orientation && screen.orientation.lock) {
          screen.orientation.lock("landscape").catch(() => {});
        }
      }, () => {});
    }
  });

  // --- The store in IndexedDB ---------------------------------------------------------------

  let storeState = "memory";  // "memory": nothing is kept; "idb": kept in IndexedDB
  function mountStore() {
    FS.mkdir(STORE_DIR);
    let blocked = null;
    try {
      if (!window.indexedDB) blocked = "the browser offers no IndexedDB";
    } catch (e) {
      blocked = e.message;
    }
    if (blocked) {
      console.warn("store: the browser's storage is blocked (" + blocked +
                   "); what the game stores lasts only this visit");
      return;
    }
    FS.mount(IDBFS, {}, STORE_DIR);
    storeState = "idb";
    Module.addRunDependency("store");
    FS.syncfs(true, function (err) {
      if (err) {
        // Refused (a private window, a browser setting): the folder stays, for this visit only.
        storeState = "memory";
        console.warn("store: the browser's storage cannot be read (" + describe(err) +
                     "); what the game stores lasts only this visit");
      } else {
        watchStoreDatabase();
      }
      Module.removeRunDependency("store");
    });
  }
  function describe(err) {
    return (err && (err.message || err.name)) || String(err);
  }

  // Writes the store folder back into IndexedDB (the game calls it when the store changed). A
  // change while a write is under way is written by one more write after it. When the
  // browser's data was cleared, the database is opened anew and written again, once.
  let reopened = false;
  function storeReopens() {
    delete IDBFS.dbs[STORE_DIR];
    if (reopened) return;
    reopened = Module.storeReopened = true;
    console.warn("store: the browser's storage was cleared or closed; it is opened again " +
                 "and the game's store written anew");
  }
  // The browser closes the database when the site's data is cleared: what was written just
  // before may be gone with it, so the whole store is written again into a new one.
  function watchStoreDatabase() {
    const db = IDBFS.dbs[STORE_DIR];
    if (!db || db.acreWatched) return;
    db.acreWatched = true;
    db.addEventListener("close", () => {
      if (IDBFS.dbs[STORE_DIR] === db) storeReopens();
      Module.syncStore();
    });
  }
  Module.syncStore = function () {
    if (storeState !== "idb") return;
    if (Module.storeSyncing) {
      Module.storeSyncAgain = true;
      return;
    }
    Module.storeSyncing = true;
    const write = function (retry) {
      Module.storeSyncAgain = false;
      FS.syncfs(false, function (err) {
        if (err && retry) {
          storeReopens();
          return write(false);
        }
        if (err) console.warn("store: cannot write to IndexedDB: " + describe(err));
        watchStoreDatabase();
        if (Module.storeSyncAgain) return write(true);
        Module.storeSyncing = false;
        if (Module.onStoreSynced) Module.onStoreSynced();
      });
    };
    write(true);
  };

  // --- Offline ------------------------------------------------------------------------------

  // Once everything has been fetched, the service worker keeps a copy for a visit without the
  // network.
  function registerServiceWorker() {
    if (!("serviceWorker" in navigator) || !window.isSecureContext) return;
    index.then((i) => navigator.serviceWorker.register("sw.js?v=" + i.build)).then(
      (registration) => { Module.serviceWorker = registration; },
      (err) => console.warn("offline: the service worker did not start: " + describe(err)));
  }
})();
