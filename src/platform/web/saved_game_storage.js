// Runs before the game's main: the saved game's folder /save lives in the browser's
// persistent storage (IndexedDB through Emscripten's IDBFS). main waits until what was stored
// there has been read back. Module.syncSavedGame copies the folder back; copies asked for
// while one runs become one more copy after it. Hiding or closing the page copies at once.
Module['preRun'] = Module['preRun'] || [];
Module['preRun'].push(function () {
  FS.mkdir('/save');
  FS.mount(IDBFS, {}, '/save');
  addRunDependency('saved-game');
  FS.syncfs(true, function (err) {
    if (err) console.warn('saved game: cannot read the browser storage: ' + err);
    removeRunDependency('saved-game');
  });
  var running = false;
  var again = false;
  function copy() {
    running = true;
    FS.syncfs(false, function (err) {
      if (err) console.warn('saved game: cannot write the browser storage: ' + err);
      if (Module['onSavedGameSynced']) Module['onSavedGameSynced'](err);
      if (again) {
        again = false;
        copy();
      } else {
        running = false;
      }
    });
  }
  Module['syncSavedGame'] = function () {
    if (running) {
      again = true;
    } else {
      copy();
    }
  };
  document.addEventListener('visibilitychange', function () {
    if (document.visibilityState === 'hidden') Module['syncSavedGame']();
  });
  window.addEventListener('pagehide', function () { Module['syncSavedGame'](); });
});
