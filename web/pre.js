// The page around the game: its options come from the page's address, and the data directory
// (preferences, event logs, log) lives in the browser's IndexedDB. It is read before the game
// starts, and written back after every frame that changed a file in it and when the page is
// hidden or closed.

// ?fps=30&stats&no-audio becomes --fps 30 --stats --no-audio; the data directory is the page's own.
(function () {
  var args = ["--data-dir", "/data/goldshaft"];
  if (typeof location !== "undefined") {
    new URLSearchParams(location.search).forEach(function (value, key) {
      if (!/^[a-z][a-z0-9-]*$/.test(key) || key === "data-dir") return;
      args.push("--" + key);
      if (value !== "") args.push(value);
    });
  }
  Module["arguments"] = args;
})();

Module["preRun"] = [].concat(Module["preRun"] || []);
Module["preRun"].push(function () {
  FS.mkdir("/data");
  FS.mount(IDBFS, {}, "/data");
  addRunDependency("goldshaft-data");
  FS.syncfs(true, function (err) {
    if (err) console.warn("goldshaft: the saved game could not be read: " + err);
    removeRunDependency("goldshaft-data");
  });
});

(function () {
  var saving = false;   // a write to IndexedDB is under way
  var again = false;    // and another was asked for meanwhile
  var savedStamp = 0;   // the newest change already handed to a write

  // The latest modification time of anything under `path`, in milliseconds.
  function newest(path) {
    var latest = 0;
    try {
      var st = FS.stat(path);
      latest = st.mtime.getTime();
      if (FS.isDir(st.mode)) {
        FS.readdir(path).forEach(function (name) {
          if (name !== "." && name !== "..") latest = Math.max(latest, newest(path + "/" + name));
        });
      }
    } catch (e) {}
    return latest;
  }

  function save() {
    if (saving) {
      again = true;
      return;
    }
    saving = true;
    FS.syncfs(false, function (err) {
      saving = false;
      if (err) console.warn("goldshaft: the game could not be saved: " + err);
      if (again) {
        again = false;
        save();
      }
    });
  }

  // Called by the game after each frame.
  Module["goldshaftAfterFrame"] = function () {
    if (!Module["goldshaftDrawn"]) {
      Module["goldshaftDrawn"] = true;
      if (Module["setStatus"]) Module["setStatus"]("");
    }
    var stamp = newest("/data");
    if (stamp > savedStamp) {
      savedStamp = stamp;
      save();
    }
  };
  // Whether everything written so far is in IndexedDB.
  Module["goldshaftSaved"] = function () {
    return !saving && !again && newest("/data") <= savedStamp;
  };

  if (typeof document !== "undefined") {
    document.addEventListener("visibilitychange", function () {
      if (document.visibilityState === "hidden") save();
    });
    window.addEventListener("pagehide", save);
  }
})();
