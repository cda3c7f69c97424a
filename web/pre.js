// Runs before the game starts: the data folder SDL gives the game (/libsdl/...) lives in the
// browser's persistent storage (IndexedDB) and is read back before main, so the game finds
// its save exactly where the desktop keeps it.
Module.preRun = Module.preRun || [];
Module.preRun.push(function () {
  FS.mkdir('/libsdl');
  FS.mount(IDBFS, {}, '/libsdl');
  addRunDependency('goldleaf-data');
  FS.syncfs(true, function (err) {
    // A store the browser cannot read starts the game with an empty folder, as a missing data
    // folder does on the desktop; the game's own checks handle what it then finds.
    if (err) console.warn('goldleaf: the saved data could not be read: ' + err);
    Module.goldleafDataReady = !err;
    removeRunDependency('goldleaf-data');
  });
});

// Called after every durable write (a save, a services record). Writes back to IndexedDB;
// writes that come while one is running are gathered into the next.
(function () {
  var running = false, again = false;
  Module.goldleafSyncs = 0;
  Module.goldleafPersist = function () {
    if (running) {
      again = true;
      return;
    }
    running = true;
    FS.syncfs(false, function (err) {
      running = false;
      if (err) console.warn('goldleaf: the data could not be stored: ' + err);
      else Module.goldleafSyncs++;
      if (again) {
        again = false;
        Module.goldleafPersist();
      }
    });
  };
})();
