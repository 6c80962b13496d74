// The browser game's page: reads the page's parameters into the game's flags, lays out the
// game's files and its stored data (IndexedDB) before it starts, and gives the game what
// it asks of the page (safe-area insets, the first touch, the trace lines).
(function () {
  "use strict";
  const files = @FILES@;
  const params = new URLSearchParams(location.search);
  const status = document.getElementById("status");
  const canvas = document.getElementById("canvas");
  const dataDir = "/data";
  const tracePath = "/trace.jsonl";

  function fail(message) {
    status.textContent = message;
    status.style.display = "block";
  }

  // The game's flags from the page's parameters (the same names as the flags).
  function argumentsOf() {
    const ratio = window.devicePixelRatio || 1;
    const width = Math.max(1, Math.min(8192, Math.round(window.innerWidth * ratio)));
    const height = Math.max(1, Math.min(8192, Math.round(window.innerHeight * ratio)));
    const args = ["--data-dir", dataDir, "--server", location.origin, "--size", width + "x" + height];
    const seed = params.get("seed"), speed = params.get("speed");
    if (seed !== null) args.push("--seed", seed);
    // A seeded page steps like a headless run: 1/60 s a frame, answers in the next frame.
    if (speed !== null) args.push("--speed", speed);
    else if (seed !== null) args.push("--speed", "1");
    if (params.get("autoplay") === "1") args.push("--autoplay");
    for (const name of ["language", "scene"]) {
      if (params.get(name) !== null) args.push("--" + name, params.get(name));
    }
    if (params.get("debug") === "1") args.push("--debug");
    if (params.get("trace") === "1") args.push("--trace", tracePath);
    return args;
  }

  // ?trace=1: every trace line, as written, in window.mergetideTrace.
  const trace = { on: params.get("trace") === "1", read: 0, partial: "" };
  if (trace.on) window.mergetideTrace = [];
  function collectTrace() {
    if (!trace.on) return;
    let stat;
    try { stat = FS.stat(tracePath); } catch (e) { return; }
    if (stat.size <= trace.read) return;
    const stream = FS.open(tracePath, "r");
    const bytes = new Uint8Array(stat.size - trace.read);
    FS.read(stream, bytes, 0, bytes.length, trace.read);
    FS.close(stream);
    trace.read = stat.size;
    const lines = (trace.partial + new TextDecoder().decode(bytes)).split("\n");
    trace.partial = lines.pop();
    for (const line of lines) if (line) window.mergetideTrace.push(line);
  }

  // Stored data goes to IndexedDB a moment after each save (and when the page is hidden).
  let saving = false, saveAgain = false;
  function save() {
    if (saving) { saveAgain = true; return; }
    saving = true;
    FS.syncfs(false, (error) => {
      saving = false;
      if (error) console.warn("mergetide: could not keep the game's data:", error);
      if (saveAgain) { saveAgain = false; save(); }
    });
  }

  function safeInsets() {
    const style = getComputedStyle(document.getElementById("insets"));
    return [style.paddingTop, style.paddingRight, style.paddingBottom, style.paddingLeft].map(parseFloat);
  }

  // Sound may start only inside a touch or a key press: the first one opens the device.
  let touched = false;
  function listenForTouch() {
    const start = () => {
      if (touched) return;
      touched = true;
      for (const name of ["pointerdown", "touchstart", "keydown"]) window.removeEventListener(name, start, true);
      Module._mergetide_page_touched();
    };
    for (const name of ["pointerdown", "touchstart", "keydown"]) window.addEventListener(name, start, true);
  }

  async function fetchInto(url, path) {
    const answer = await fetch(url);
    if (!answer.ok) throw new Error(url + ": " + answer.status);
    const bytes = new Uint8Array(await answer.arrayBuffer());
    const folder = path.substring(0, path.lastIndexOf("/"));
    FS.mkdirTree(folder);
    FS.writeFile(path, bytes);
  }

  window.Module = {
    canvas: canvas,
    noInitialRun: true,
    locateFile: (name) => (name.endsWith(".wasm") ? files.wasm : name),
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    mergetideAfterFrame: () => {
      collectTrace();
      status.style.display = "none";
      // When the first frame was drawn, for the page's benchmark.
      if (window.mergetideFirstFrame === undefined) window.mergetideFirstFrame = performance.now();
    },
    mergetideSafeInsets: safeInsets,
    mergetideListenForTouch: listenForTouch,
    mergetideSave: save,
    preRun: [() => {
      FS.mkdir(dataDir);
      FS.mount(IDBFS, {}, dataDir);
      addRunDependency("stored-data");
      FS.syncfs(true, (error) => {
        if (error) console.warn("mergetide: the stored data could not be read:", error);
        removeRunDependency("stored-data");
      });
      addRunDependency("game-files");
      Promise.all(files.assets.map(([url, path]) => fetchInto(url, path)))
        .then(() => removeRunDependency("game-files"))
        .catch((error) => fail("The game's files could not be loaded (" + error.message + ")."));
    }],
    onRuntimeInitialized: () => {
      try {
        Module.callMain(argumentsOf());
      } catch (error) {
        if (error !== "unwind") fail("The game stopped: " + error);
      }
    },
  };
  document.addEventListener("visibilitychange", () => { if (document.hidden && window.FS) save(); });
  if ("serviceWorker" in navigator && params.get("sw") !== "0") {
    navigator.serviceWorker.register("/play/sw.js", { scope: "/play" }).catch(() => {});
  }
  const script = document.createElement("script");
  script.src = files.js;
  script.onerror = () => fail("The game could not be loaded.");
  document.body.appendChild(script);
})();
