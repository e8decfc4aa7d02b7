// The save folder: /save lives in IndexedDB. It is read before the program starts, and written
// back whenever the game saves (Module.persistSaves, from browser_store.cpp). IndexedDB writes the
// whole folder in one transaction, so a tab closed during a write keeps the previous save; writes
// asked for while one is under way follow it, so the last save always lands.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir("/save");
  FS.mount(IDBFS, {}, "/save");
  addRunDependency("save-folder");
  FS.syncfs(true, function (error) {
    if (error) err("saves: cannot read the stored saves (" + error + "); the game starts fresh");
    removeRunDependency("save-folder");
  });
  // Without this the browser may clear the saves when it runs short of space.
  if (navigator.storage && navigator.storage.persist) {
    navigator.storage.persist().then(function (granted) {
      Module.savesPersistent = granted;
    }, function () {});
  }
});

(function () {
  var writing = false;
  var again = false;
  Module.savesWritten = 0;
  // Whether a write is under way or waits to follow one: a page closed now loses the last save.
  Module.savesPending = function () {
    return writing || again;
  };
  Module.persistSaves = function () {
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    FS.syncfs(false, function (error) {
      writing = false;
      if (error) {
        err("saves: cannot write the save to IndexedDB (" + error + ")");
      } else {
        Module.savesWritten++;
      }
      if (again) {
        again = false;
        Module.persistSaves();
      }
    });
  };
})();
