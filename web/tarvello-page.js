// The page around the game: it loads the program with a progress bar, keeps
// the save folder in IndexedDB, lays the canvas out for the screen, holds
// the one-tab lock, turns the page's life (hidden, shown, closed, back) into
// the game's focus and back key, and offers window.tarvello to automation.
"use strict";

(function () {
  // The bytes of each file as built, for the progress bar (filled in at build time).
  const SIZES = "@SIZES@";
  // The flags the page takes from its address, as the desktop program takes them.
  const FLAGS = ["level", "seed", "ads", "clock", "world"];
  // Above this many device pixels per CSS pixel the extra detail costs more than it shows.
  const PIXEL_RATIO_CAP = 2;
  const SAVE_DIR = "/tarvello/save";
  // The service worker's cache of this build (named at build time).
  const SITE_CACHE = "@CACHE@";

  const cover = document.getElementById("cover");
  const fill = document.getElementById("fill");
  const message = document.getElementById("message");
  const canvas = document.getElementById("canvas");

  let settleReady;
  const ready = new Promise((resolve, reject) => { settleReady = { resolve, reject }; });
  // Rejections nobody waits for are not errors of the page.
  ready.catch(() => {});
  let scriptDone = null;
  let running = false;

  function say(text) {
    message.textContent = text;
    cover.classList.remove("gone");
  }

  function refuse(text) {
    say(text);
    fill.parentElement.style.display = "none";
    settleReady.reject(new Error(text));
  }

  let firstFrameMs = null;

  window.tarvello = {
    ready,
    // For tests and benchmarks: when the first frame was on screen (ms after
    // the navigation began), whether a copy of the save to IndexedDB is under
    // way, and the median work of a recent frame (ms).
    stats() {
      return { firstFrameMs, saving: syncing || syncAgain, frameWorkMs: running ? Module.ccall("tarvello_frame_work_ms", "number", [], []) : null,
               memoryBytes: typeof wasmMemory !== "undefined" ? wasmMemory.buffer.byteLength : null };
    },
    // The state dump as JSON text: the sections of the desktop's --dump-state.
    dump() {
      if (!running) throw new Error("the game is not running");
      return Module.ccall("tarvello_dump", "string", [], []);
    },
    // Runs script steps (an array, as in a script file); settles once they have run.
    runScript(steps) {
      if (!running) return Promise.reject(new Error("the game is not running"));
      return new Promise((resolve, reject) => {
        const refused = Module.ccall("tarvello_run_script", "string", ["string"], [JSON.stringify(steps)]);
        if (refused) { reject(new Error(refused)); return; }
        scriptDone = (error) => (error ? reject(new Error(error)) : resolve());
      });
    },
  };

  // Portrait fills a portrait screen; elsewhere the portrait game stands in the middle.
  function layout() {
    const w = window.innerWidth, h = window.innerHeight;
    let cw = w, ch = h;
    if (w / h > 0.75) { ch = h; cw = Math.round(h * 9 / 16); }
    canvas.style.width = cw + "px";
    canvas.style.height = ch + "px";
  }

  function capPixelRatio() {
    const wanted = Number(new URLSearchParams(location.search).get("dpr"));
    const real = window.devicePixelRatio || 1;
    const ratio = wanted > 0 && wanted <= 4 ? wanted : Math.min(real, PIXEL_RATIO_CAP);
    Object.defineProperty(window, "devicePixelRatio", { get: () => ratio, configurable: true });
  }

  function commandLine() {
    const params = new URLSearchParams(location.search);
    const args = [];
    for (const name of FLAGS) {
      const value = params.get(name);
      if (value !== null && value !== "") args.push("--" + name, value);
    }
    return args;
  }

  // Fetches a file, moving the bar as its bytes arrive.
  async function fetchWithProgress(name, progress) {
    const response = await fetch(name);
    if (!response.ok) throw new Error(name + ": " + response.status);
    if (!response.body) { const b = await response.arrayBuffer(); progress(b.byteLength); return b; }
    const reader = response.body.getReader();
    const parts = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      parts.push(value);
      got += value.byteLength;
      progress(value.byteLength);
    }
    const out = new Uint8Array(got);
    let at = 0;
    for (const p of parts) { out.set(p, at); at += p.byteLength; }
    return out.buffer;
  }

  // Copies the save folder to IndexedDB; one copy at a time, and a request
  // made during one runs once it ends.
  let syncing = false, syncAgain = false;
  function syncSave() {
    if (syncing) { syncAgain = true; return; }
    syncing = true;
    FS.syncfs(false, (error) => {
      syncing = false;
      if (error) console.warn("tarvello: the save could not be kept:", error);
      if (syncAgain) { syncAgain = false; syncSave(); }
    });
  }

  // IndexedDB is asynchronous, and a page being closed or reloaded may not
  // live to finish a copy. So leaving the page also writes the store's files
  // to localStorage, at once; the next start takes that copy over the one in
  // IndexedDB (it is the newer) and drops it.
  const SNAPSHOT = "tarvello-save-on-leave";
  const SNAPSHOT_FILES = ["prefs.sqlite", "notifications.json"];

  function writeSnapshot() {
    const files = {};
    for (const name of SNAPSHOT_FILES) {
      try {
        const bytes = FS.readFile(SAVE_DIR + "/" + name);
        let text = "";
        for (let i = 0; i < bytes.length; i += 0x8000) text += String.fromCharCode.apply(null, bytes.subarray(i, i + 0x8000));
        files[name] = btoa(text);
      } catch (e) { /* not written yet */ }
    }
    try { localStorage.setItem(SNAPSHOT, JSON.stringify(files)); } catch (e) { /* full or refused: IndexedDB only */ }
  }

  function takeSnapshot() {
    let files = null;
    try { files = JSON.parse(localStorage.getItem(SNAPSHOT) || "null"); } catch (e) { files = null; }
    if (!files) return false;
    for (const [name, text] of Object.entries(files)) {
      if (!SNAPSHOT_FILES.includes(name)) continue;
      const raw = atob(text);
      const bytes = new Uint8Array(raw.length);
      for (let i = 0; i < raw.length; ++i) bytes[i] = raw.charCodeAt(i);
      FS.writeFile(SAVE_DIR + "/" + name, bytes);
    }
    localStorage.removeItem(SNAPSHOT);
    return true;
  }

  function setVisible(visible) {
    if (!running) return;
    Module.ccall("tarvello_set_visible", null, ["number"], [visible ? 1 : 0]);
    const audio = Module.SDL2 && Module.SDL2.audioContext;
    if (audio) (visible ? audio.resume() : audio.suspend()).catch(() => {});
    if (!visible) {
      writeSnapshot();
      syncSave();
    }
  }

  function backKey() {
    const init = { key: "Escape", code: "Escape", keyCode: 27, which: 27, bubbles: true };
    window.dispatchEvent(new KeyboardEvent("keydown", init));
    setTimeout(() => window.dispatchEvent(new KeyboardEvent("keyup", init)), 100);
  }

  // The big files just loaded go into the offline cache as they are, so the
  // service worker need not fetch them a second time.
  async function keepForOffline(files) {
    if (!("caches" in window)) return;
    const cache = await caches.open(SITE_CACHE);
    await Promise.all(Object.entries(files).map(([name, [body, type]]) =>
      cache.match(name).then((hit) => hit || cache.put(name, new Response(body, { headers: { "Content-Type": type } })))));
  }

  function hookPageLife() {
    document.addEventListener("visibilitychange", () => setVisible(document.visibilityState === "visible"));
    window.addEventListener("pagehide", () => setVisible(false));
    window.addEventListener("pageshow", (e) => { if (e.persisted) setVisible(true); });
    // The browser's back gesture is the game's back key; the page stays.
    history.pushState({ tarvello: true }, "");
    window.addEventListener("popstate", () => { history.pushState({ tarvello: true }, ""); backKey(); });
  }

  async function start() {
    capPixelRatio();
    layout();
    window.addEventListener("resize", layout);
    const total = SIZES["tarvello.wasm"] + SIZES["tarvello.data"] + SIZES["tarvello.js"];
    let loaded = 0;
    const progress = (n) => { loaded += n; fill.style.width = Math.min(100, (100 * loaded) / total) + "%"; };
    // A return visit has the site in the offline cache: the program is
    // compiled as it streams from there, which lets the browser keep the
    // compiled code for the next start. A first visit loads it with the bar.
    const cached = !!(navigator.serviceWorker && navigator.serviceWorker.controller);
    let wasm = null, data;
    try {
      [wasm, data] = await Promise.all([cached ? null : fetchWithProgress("tarvello.wasm", progress),
                                        fetchWithProgress("tarvello.data", progress)]);
    } catch (error) {
      refuse("The game's files could not be loaded (" + error.message + "). Check the connection and reload.");
      return;
    }
    const streamed = (imports, done) => {
      WebAssembly.instantiateStreaming(fetch("tarvello.wasm"), imports)
        .then((r) => done(r.instance, r.module))
        .catch((error) => refuse("The game's files could not be loaded (" + error.message + "). Reload."));
      return {};
    };
    window.Module = {
      canvas,
      arguments: commandLine(),
      ...(cached ? { instantiateWasm: streamed } : { wasmBinary: wasm }),
      getPreloadedPackage: () => data,
      print: (t) => console.log(t),
      printErr: (t) => console.warn(t),
      preRun: [() => {
        FS.mkdirTree(SAVE_DIR);
        FS.mount(IDBFS, {}, SAVE_DIR);
        addRunDependency("tarvello-save");
        FS.syncfs(true, (error) => {
          if (error) console.warn("tarvello: the kept save could not be read:", error);
          if (takeSnapshot()) syncSave();
          removeRunDependency("tarvello-save");
        });
      }],
      onRuntimeInitialized: () => { running = true; },
      onStoreCommitted: syncSave,
      onFirstFrame: () => {
        firstFrameMs = performance.now();
        cover.classList.add("gone");
        // The site is kept for offline visits once the game itself has loaded.
        const files = { "tarvello.data": [data, "application/octet-stream"] };
        if (wasm) files["tarvello.wasm"] = [wasm, "application/wasm"];
        keepForOffline(files).catch(() => {}).then(() => {
          wasm = data = null;
          if ("serviceWorker" in navigator) navigator.serviceWorker.register("sw.js").catch(() => {});
        });
        hookPageLife();
        settleReady.resolve();
      },
      onScriptDone: (error) => { const done = scriptDone; scriptDone = null; if (done) done(error); },
      onQuit: () => {
        running = false;
        refuse("Tarvello was closed. Reload the page to play again.");
        // Back past the page's own history entry, as an app closes.
        history.go(-2);
      },
      onStartFailed: (why) => {
        running = false;
        refuse(hasWebGl2() ? "Tarvello could not start: " + why + "." : noWebGl2);
      },
      onAbort: (what) => { running = false; refuse("Tarvello stopped: " + what); },
    };
    const script = document.createElement("script");
    script.src = "tarvello.js";
    script.onload = () => progress(SIZES["tarvello.js"]);
    script.onerror = () => refuse("The game's files could not be loaded. Check the connection and reload.");
    document.body.appendChild(script);
  }

  const noWebGl2 = "Tarvello needs WebGL 2, which this browser does not offer or has switched off. " +
                   "A current Chrome, Firefox or Safari plays it.";
  // Making a context only to test it costs as much as the game's own (half a
  // second on a software GL): the cheap test here, the real one if the game cannot start.
  function hasWebGl2() {
    try { return !!document.createElement("canvas").getContext("webgl2"); } catch (e) { return false; }
  }
  if (typeof WebGL2RenderingContext === "undefined") {
    refuse(noWebGl2);
    return;
  }
  // One tab plays at a time: two would write the same save over each other.
  const openElsewhere = "Tarvello is already open in another tab. Close this one, or that one and reload.";
  if (navigator.locks) {
    navigator.locks.request("tarvello-game", { ifAvailable: true }, (lock) => {
      if (!lock) { refuse(openElsewhere); return; }
      start();
      return new Promise(() => {}); // held while the page lives
    });
  } else {
    // Without Web Locks: ask whether another tab answers.
    const channel = new BroadcastChannel("tarvello-game");
    let answered = false;
    channel.onmessage = (e) => {
      if (e.data === "here") answered = true;
      else if (e.data === "anyone" && running) channel.postMessage("here");
    };
    channel.postMessage("anyone");
    setTimeout(() => (answered ? refuse(openElsewhere) : start()), 300);
  }
})();
