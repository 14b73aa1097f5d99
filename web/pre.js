// Page side of the browser build: where the game finds its files, the saved progress kept in
// IndexedDB, the test hook's arguments and the frame figures.
(function () {
  var query = new URLSearchParams(typeof location === 'undefined' ? '' : location.search);
  // Test hook: ?args=--headless%20--level%203 runs the game with these arguments instead.
  var args = query.get('args');
  if (args) Module.arguments = args.split(' ').filter(function (a) { return a.length > 0; });
  Module.pfHooked = !!args;

  var stats = { start: performance.now(), firstFrame: -1, frames: 0, stepMs: [], syncs: 0, syncErrors: 0 };
  Module.pfStats = stats;
  // Called by the game after each window frame with the frame count and its step's time.
  Module.pfOnFrame = function (frames, ms) {
    if (stats.firstFrame < 0) stats.firstFrame = performance.now() - stats.start;
    stats.frames = frames;
    if (stats.stepMs.length < 100000) stats.stepMs.push(ms);
  };

  var dir = '/data/plankfall';
  var syncing = false, again = false;
  // One write to IndexedDB at a time; writes that arrive meanwhile go in one more pass.
  Module.pfSyncStore = function () {
    if (syncing) { again = true; return; }
    syncing = true;
    FS.syncfs(false, function (err) {
      syncing = false;
      stats.syncs++;
      if (err) { stats.syncErrors++; console.error('store: cannot save the progress: ' + err); }
      if (again) { again = false; Module.pfSyncStore(); }
    });
  };
  Module.pfStoreIdle = function () { return !syncing && !again; };

  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    ENV.PLANKFALL_ASSETS = '/assets/built:/assets/src';
    ENV.XDG_DATA_HOME = '/data';
    FS.mkdir('/data');
    FS.mkdir(dir);
    FS.mount(IDBFS, {}, dir);
    addRunDependency('pf-store');
    FS.syncfs(true, function (err) {
      if (err) console.error('store: cannot read the saved progress: ' + err);
      removeRunDependency('pf-store');
    });
  });
  // A tab going away gets one more pass in case a write is still on its way.
  if (typeof window !== 'undefined')
    window.addEventListener('pagehide', function () { if (Module.pfSyncStore) Module.pfSyncStore(); });
})();
