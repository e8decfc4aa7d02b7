// The save folder: /save lives in IndexedDB (database "/save", store "FILE_DATA": one entry per
// path, { timestamp, mode, contents }, as Emscripten's IDBFS kept it, so older saves still load).
// It is read into memory before the program starts and written back whole whenever the game saves
// (Module.persistSaves, from browser_store.cpp), in one transaction with strict durability where
// the browser offers it, so a tab closed during a write keeps the previous save.
//
// Nothing gets stuck and nothing is overwritten unread:
// - a write that fails (aborted, over the quota, the connection closed or the site's data
//   cleared) is logged, told to the player once, and the whole folder is written again a little
//   later and at the next save, on a connection opened afresh;
// - a store that cannot be read at load (after a few tries) is never written: play goes on
//   without saving, and the player is told; so is a browser without IndexedDB;
// - one tab at a time writes (a Web Lock held for the page's life); a second tab waits a moment
//   for it and then plays without saving, saying so;
// - a tab deletes only entries it loaded or wrote itself.
// The program takes the notices with Module.takeSaveNotice(name) and asks Module.saveProgress()
// whether its last save has landed.
Module.preRun = Module.preRun || [];

(function () {
  var DATABASE = "/save";
  var VERSION = 21;
  var STORE = "FILE_DATA";
  var FOLDER = "/save";
  var LOCK = "pawsprint-save-folder";
  // A reload's new page may start before the old one has let go of the lock.
  var LOCK_WAIT_MS = 2500;
  var READ_ATTEMPTS = 3;
  var READ_RETRY_MS = 300;
  var FIRST_RETRY_MS = 500;
  var LONGEST_RETRY_MS = 30000;

  var database = null;  // the open connection, null once closed or never opened
  var known = {};       // paths this tab loaded or wrote: the only ones it may delete
  var writing = false;
  var again = false;
  var failures = 0;     // writes failed in a row: a retry is due
  // One failure is tried again quietly (a connection the browser just closed); the second is
  // told, and a change waiting for its write stops waiting.
  var TOLD_AFTER_FAILURES = 2;
  var retryTimer = null;
  var retryMs = FIRST_RETRY_MS;
  var notices = [];

  // "saving" (the normal case), "unavailable" (no IndexedDB), "unread" (the store could not be
  // read) or "read-only" (another tab holds the saves).
  Module.saveMode = "saving";
  Module.savesWritten = 0;
  Module.savesFailed = 0;

  function tell(notice) {
    if (notices.indexOf(notice) < 0) notices.push(notice);
  }
  // Notices for the player ("not-written", "not-kept", "not-read", "other-tab", "restored"): how
  // many wait,
  // and whether `name` was one of them (it is taken).
  Module.saveNoticesWaiting = function () {
    return notices.length;
  };
  Module.takeSaveNotice = function (name) {
    var at = notices.indexOf(name);
    if (at < 0) return false;
    notices.splice(at, 1);
    return true;
  };

  function describe(error) {
    if (!error) return "unknown error";
    return (error.name ? error.name + ": " : "") + (error.message || String(error));
  }

  function forgetDatabase(connection) {
    if (database !== connection) return;
    database = null;
    try {
      connection.close();
    } catch (ignored) {}
  }

  function openDatabase() {
    if (database) return Promise.resolve(database);
    return new Promise(function (resolve, reject) {
      var request;
      try {
        request = indexedDB.open(DATABASE, VERSION);
      } catch (error) {
        reject(error);
        return;
      }
      request.onupgradeneeded = function () {
        var connection = request.result;
        var store = connection.objectStoreNames.contains(STORE)
          ? request.transaction.objectStore(STORE) : connection.createObjectStore(STORE);
        if (!store.indexNames.contains("timestamp")) {
          store.createIndex("timestamp", "timestamp", { unique: false });
        }
      };
      request.onsuccess = function () {
        var connection = request.result;
        // Closed by the browser (the site's data cleared): open again and write everything.
        connection.onclose = function () {
          if (database !== connection) return;
          database = null;
          console.warn("saves: the browser closed the save database; it is opened again and " +
            "the whole save written");
          if (Module.saveMode === "saving") scheduleRetry(0);
        };
        connection.onversionchange = function () {
          forgetDatabase(connection);
        };
        database = connection;
        resolve(connection);
      };
      request.onerror = function () {
        reject(request.error);
      };
      request.onblocked = function () {
        reject(new Error("the save database is held open by an older page"));
      };
    });
  }

  function readStore() {
    return openDatabase().then(function (connection) {
      return new Promise(function (resolve, reject) {
        var entries = [];
        var transaction;
        try {
          transaction = connection.transaction([STORE], "readonly");
        } catch (error) {
          forgetDatabase(connection);
          reject(error);
          return;
        }
        var cursor = transaction.objectStore(STORE).openCursor();
        cursor.onsuccess = function () {
          var at = cursor.result;
          if (!at) return;
          entries.push({ path: String(at.key), entry: at.value });
          at.continue();
        };
        transaction.oncomplete = function () {
          resolve(entries);
        };
        transaction.onabort = function () {
          reject(transaction.error || new Error("the read was aborted"));
        };
      });
    });
  }

  function inFolder(path) {
    return path === FOLDER || path.indexOf(FOLDER + "/") === 0;
  }

  function placeEntries(entries) {
    entries.sort(function (a, b) {
      return a.path < b.path ? -1 : a.path > b.path ? 1 : 0;
    });
    entries.forEach(function (item) {
      var path = item.path;
      var entry = item.entry || {};
      if (!inFolder(path) || path.indexOf("/../") >= 0) {
        console.warn("saves: an entry outside the save folder is left alone: " + path);
        return;
      }
      known[path] = true;
      if (path === FOLDER) return;
      if (FS.isDir(entry.mode)) {
        FS.mkdirTree(path, entry.mode);
      } else if (FS.isFile(entry.mode) && entry.contents) {
        FS.writeFile(path, new Uint8Array(entry.contents), { canOwn: true });
        var time = entry.timestamp instanceof Date ? entry.timestamp.getTime() : Date.now();
        FS.utime(path, time, time);
      }
    });
  }

  // Every folder and file under /save as it is in memory now.
  function folderNow() {
    var found = {};
    (function walk(path) {
      var stat = FS.stat(path);
      found[path] = { timestamp: new Date(stat.mtime), mode: stat.mode };
      if (!FS.isDir(stat.mode)) {
        found[path].contents = FS.readFile(path);
        return;
      }
      FS.readdir(path).forEach(function (name) {
        if (name !== "." && name !== "..") walk(path + "/" + name);
      });
    })(FOLDER);
    return found;
  }

  function writeWhole() {
    var files = folderNow();
    return openDatabase().then(function (connection) {
      return new Promise(function (resolve, reject) {
        var transaction;
        try {
          transaction = connection.transaction([STORE], "readwrite", { durability: "strict" });
        } catch (error) {
          // "The database connection is closing": a connection like that is never used again.
          forgetDatabase(connection);
          reject(error);
          return;
        }
        var store = transaction.objectStore(STORE);
        try {
          Object.keys(files).forEach(function (path) {
            store.put(files[path], path);
          });
          Object.keys(known).forEach(function (path) {
            if (!files[path]) store.delete(path);
          });
        } catch (error) {
          try {
            transaction.abort();
          } catch (ignored) {}
          reject(error);
          return;
        }
        transaction.oncomplete = function () {
          var now = {};
          Object.keys(files).forEach(function (path) {
            now[path] = true;
          });
          known = now;
          resolve();
        };
        transaction.onabort = function () {
          reject(transaction.error || new Error("the write was aborted"));
        };
      });
    });
  }

  function scheduleRetry(delay) {
    if (retryTimer !== null) clearTimeout(retryTimer);
    retryTimer = setTimeout(function () {
      retryTimer = null;
      Module.persistSaves();
    }, delay);
  }

  function written() {
    writing = false;
    Module.savesWritten++;
    if (failures > 0) console.info("saves: the save is written again");
    failures = 0;
    retryMs = FIRST_RETRY_MS;
    if (again) {
      again = false;
      Module.persistSaves();
    }
  }

  function notWritten(error) {
    writing = false;
    again = false;
    Module.savesFailed++;
    console.error("saves: cannot write the save to IndexedDB (" + describe(error) +
      "); it stays in memory and is written again in " + (retryMs / 1000) + " s " +
      "or at the next save");
    failures++;
    if (failures === TOLD_AFTER_FAILURES) tell("not-written");
    // The next try starts on a fresh connection: a failed one may be closing.
    if (database) forgetDatabase(database);
    scheduleRetry(retryMs);
    retryMs = Math.min(retryMs * 2, LONGEST_RETRY_MS);
  }

  Module.persistSaves = function () {
    if (Module.saveMode !== "saving") return;
    if (writing) {
      again = true;
      return;
    }
    writing = true;
    if (retryTimer !== null) {
      clearTimeout(retryTimer);
      retryTimer = null;
    }
    var started;
    try {
      started = writeWhole();
    } catch (error) {
      started = Promise.reject(error);
    }
    started.then(written, notWritten);
  };

  // Whether a save has not landed yet (under way, waiting, or failed and due again).
  Module.savesPending = function () {
    return writing || again || failures > 0;
  };
  // 0: the last save is stored (or this tab does not save, which the player was told);
  // 1: it is on its way; 2: it failed and is due again.
  Module.saveProgress = function () {
    if (Module.saveMode !== "saving") return 0;
    if (writing || again || failures === 1) return 1;
    return failures > 0 ? 2 : 0;
  };

  // ---- Moving the save: a bundle of the folder's files, to the service or a file and back ----

  var BUNDLE_FORMAT = "pawsprint-save";
  var RESTORED = "pawsprint-save-restored";
  // TransferAnswer::Kind of the program (web/page_transfer.cpp).
  var ANSWERS = { code: 0, exported: 1, "no-such-code": 2, unreachable: 3, "bad-file": 4,
    restoring: 5 };

  function answer(kind, text) {
    Module.ccall("pawsprint_transfer_answer", null, ["number", "string"], [ANSWERS[kind], text || ""]);
  }

  function toBase64(bytes) {
    var text = "";
    for (var at = 0; at < bytes.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, bytes.subarray(at, at + 0x8000));
    }
    return btoa(text);
  }

  function fromBase64(text) {
    var binary = atob(text);
    var bytes = new Uint8Array(binary.length);
    for (var at = 0; at < binary.length; at++) bytes[at] = binary.charCodeAt(at);
    return bytes;
  }

  // The files of the save folder (not its set-aside copies) as one text.
  Module.saveBundle = function () {
    var files = {};
    FS.readdir(FOLDER).forEach(function (name) {
      var path = FOLDER + "/" + name;
      if (name === "." || name === ".." || /\.damaged(-\d+)?$/.test(name)) return;
      if (FS.isFile(FS.stat(path).mode)) files[name] = toBase64(FS.readFile(path));
    });
    return JSON.stringify({ format: BUNDLE_FORMAT, version: 1, files: files });
  };

  // The files of a bundle, or null when `text` is none of this game's.
  function bundleFiles(text) {
    var bundle;
    try {
      bundle = JSON.parse(text);
    } catch (error) {
      return null;
    }
    if (!bundle || bundle.format !== BUNDLE_FORMAT || bundle.version !== 1 ||
        typeof bundle.files !== "object" || !bundle.files || !bundle.files["save.dat"]) {
      return null;
    }
    var files = {};
    for (var name in bundle.files) {
      if (!/^[A-Za-z0-9._-]{1,64}$/.test(name) || name[0] === "." ||
          typeof bundle.files[name] !== "string") return null;
      try {
        files[name] = fromBase64(bundle.files[name]);
      } catch (error) {
        return null;
      }
    }
    return files;
  }

  // Writes the bundle's files in place of every stored one, in one transaction, and starts
  // again with them: the game in memory is never saved over them.
  function restoreBundle(files) {
    Module.saveMode = "restoring";
    answer("restoring");
    return openDatabase().then(function (connection) {
      return new Promise(function (resolve, reject) {
        var transaction = connection.transaction([STORE], "readwrite", { durability: "strict" });
        var store = transaction.objectStore(STORE);
        store.clear();
        var now = new Date();
        store.put({ timestamp: now, mode: FS.stat(FOLDER).mode }, FOLDER);
        Object.keys(files).forEach(function (name) {
          store.put({ timestamp: now, mode: 33188, contents: files[name] }, FOLDER + "/" + name);
        });
        transaction.oncomplete = resolve;
        transaction.onabort = function () {
          reject(transaction.error || new Error("the write was aborted"));
        };
      });
    }).then(function () {
      try {
        sessionStorage.setItem(RESTORED, "1");
      } catch (ignored) {}
      location.reload();
    });
  }

  function playerToken() {
    try {
      var match = /^id (\S+)$/m.exec(FS.readFile(FOLDER + "/ranking-player", { encoding: "utf8" }));
      return match ? match[1] : "";
    } catch (error) {
      return "";
    }
  }

  function askService(path, body, authorization) {
    var headers = { "Content-Type": "application/json" };
    if (authorization) headers.Authorization = "Bearer " + authorization;
    return fetch(path, { method: "POST", headers: headers, body: JSON.stringify(body),
      cache: "no-store", credentials: "same-origin", redirect: "error" })
      .then(function (response) {
        return response.json().catch(function () {
          return {};
        }).then(function (body) {
          return { status: response.status, body: body };
        });
      });
  }

  function unreachable(error) {
    console.warn("saves: the transfer service cannot be reached (" + describe(error) + ")");
    answer("unreachable");
  }

  var transfers = {
    issue: function () {
      askService("/v1/vault", { save: Module.saveBundle() }, playerToken()).then(function (reply) {
        if (reply.status === 200 && typeof reply.body.code === "string") {
          answer("code", reply.body.code);
        } else {
          unreachable(new Error("answered " + reply.status + " " + (reply.body.error || "")));
        }
      }, unreachable);
    },
    restore: function (code) {
      askService("/v1/vault/open", { code: code }).then(function (reply) {
        var files = reply.status === 200 && typeof reply.body.save === "string"
          ? bundleFiles(reply.body.save) : null;
        if (files) return restoreBundle(files);
        if (reply.status === 404 || reply.status === 422) {
          answer("no-such-code");
        } else {
          unreachable(new Error("answered " + reply.status + " " + (reply.body.error || "")));
        }
      }, unreachable).catch(function (error) {
        // The old save is still whole in IndexedDB: start again with it.
        console.error("saves: cannot write the restored save (" + describe(error) + ")");
        location.reload();
      });
    },
    export: function () {
      var link = document.createElement("a");
      link.href = URL.createObjectURL(new Blob([Module.saveBundle()], { type: "application/json" }));
      link.download = "pawsprint-save-" + new Date().toISOString().slice(0, 10) + ".json";
      document.body.appendChild(link);
      link.click();
      link.remove();
      setTimeout(function () {
        URL.revokeObjectURL(link.href);
      }, 10000);
      answer("exported");
    },
    import: function () {
      var input = document.createElement("input");
      input.type = "file";
      input.accept = ".json,application/json";
      input.style.display = "none";
      input.addEventListener("change", function () {
        var file = input.files && input.files[0];
        input.remove();
        if (!file) return;
        file.text().then(function (text) {
          var files = bundleFiles(text);
          if (!files) {
            console.warn("saves: the file chosen holds no save of this game");
            answer("bad-file");
            return;
          }
          return restoreBundle(files).catch(function (error) {
            console.error("saves: cannot write the imported save (" + describe(error) + ")");
            location.reload();
          });
        }).catch(function (error) {
          console.error("saves: cannot import the file (" + describe(error) + ")");
          answer("bad-file");
        });
      });
      document.body.appendChild(input);
      input.click();
    },
  };

  // The program's requests (web/page_transfer.cpp); a tab that does not save restores nothing.
  Module.saveTransfer = function (what, code) {
    if ((what === "restore" || what === "import") && Module.saveMode !== "saving") {
      tell(Module.saveMode === "read-only" ? "other-tab" : "not-kept");
      answer("unreachable");
      return;
    }
    transfers[what](code);
  };

  // Resolves true once this tab holds the saves, false when another tab kept them.
  function holdTheSaves() {
    if (!navigator.locks || !navigator.locks.request) return Promise.resolve(true);
    return new Promise(function (resolve) {
      var controller = typeof AbortController === "function" ? new AbortController() : null;
      var timer = setTimeout(function () {
        if (controller) controller.abort();
      }, LOCK_WAIT_MS);
      var options = controller ? { signal: controller.signal } : {};
      navigator.locks.request(LOCK, options, function () {
        clearTimeout(timer);
        resolve(true);
        return new Promise(function () {});  // held while the page lives
      }).catch(function () {
        resolve(false);
      });
    });
  }

  function readWithRetries(attempt) {
    return readStore().catch(function (error) {
      if (database) forgetDatabase(database);
      if (attempt >= READ_ATTEMPTS) throw error;
      console.warn("saves: cannot read the stored saves (" + describe(error) + "); trying again");
      return new Promise(function (resolve) {
        setTimeout(resolve, READ_RETRY_MS);
      }).then(function () {
        return readWithRetries(attempt + 1);
      });
    });
  }

  function loadTheSaves() {
    if (typeof indexedDB === "undefined" || !indexedDB) {
      Module.saveMode = "unavailable";
      console.warn("saves: this browser has no IndexedDB; the game plays without saving");
      tell("not-kept");
      return Promise.resolve();
    }
    return holdTheSaves().then(function (held) {
      if (!held) {
        Module.saveMode = "read-only";
        console.warn("saves: the game is open in another tab, which keeps the saves; this tab " +
          "plays without saving");
        tell("other-tab");
      }
      return readWithRetries(1).then(placeEntries).catch(function (error) {
        Module.saveMode = "unread";
        console.error("saves: cannot read the stored saves (" + describe(error) + "); the game " +
          "plays without saving so that they are not overwritten");
        tell("not-read");
      });
    });
  }

  Module.preRun.push(function () {
    try {
      if (sessionStorage.getItem(RESTORED)) {
        sessionStorage.removeItem(RESTORED);
        tell("restored");
      }
    } catch (ignored) {}
    FS.mkdir(FOLDER);
    addRunDependency("save-folder");
    loadTheSaves().catch(function (error) {
      console.error("saves: " + describe(error));
    }).then(function () {
      removeRunDependency("save-folder");
    });
    // Without this the browser may clear the saves when it runs short of space.
    if (navigator.storage && navigator.storage.persist && Module.saveMode !== "unavailable") {
      navigator.storage.persist().then(function (granted) {
        Module.savesPersistent = granted;
      }, function () {
        Module.savesPersistent = false;
      });
    }
  });
})();
