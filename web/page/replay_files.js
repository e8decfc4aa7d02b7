// A golden replay in the page: index.html?replay=PATH[&save=PATH] fetches the input record (and
// the save file the replay starts from) from this same site before the program starts, and the
// program plays it in the replays' conditions instead of the player's game, at full speed, with a
// save file of its own (the player's saves are not touched). How it ended is kept in
// window.pawsprintReplay: { state, save, dump, saveBytes, frames, complete } or { error }.
(function () {
  var query = new URLSearchParams(location.search);
  var record = query.get("replay");
  if (!record) return;
  var save = query.get("save");
  var folder = "/replay";

  function ended(outcome) {
    window.pawsprintReplay = outcome;
    console.log("pawsprint: replay " + (outcome.error ? "failed: " + outcome.error
      : "ended on state " + outcome.state + ", save " + outcome.save));
  }
  Module.replayEnded = ended;
  Module.failed = function () {
    ended({ error: "the program could not start the replay (see the console)" });
  };

  // Only this site's files: a link cannot make the page fetch from elsewhere.
  function fetchBytes(path) {
    var url = new URL(path, location.href);
    if (url.origin !== location.origin) {
      return Promise.reject(new Error(path + " is not on this site"));
    }
    return fetch(url, { cache: "no-store" }).then(function (response) {
      if (!response.ok) throw new Error(path + ": " + response.status + " " + response.statusText);
      return response.arrayBuffer();
    }).then(function (buffer) {
      return new Uint8Array(buffer);
    });
  }

  Module.arguments = ["--replay", folder + "/input.replay", "--replay-save", folder + "/save.dat"];
  Module.preRun = Module.preRun || [];
  Module.preRun.push(function () {
    addRunDependency("replay-files");
    Promise.all([fetchBytes(record), save ? fetchBytes(save) : null]).then(function (files) {
      FS.mkdir(folder);
      FS.writeFile(folder + "/input.replay", files[0]);
      if (files[1]) FS.writeFile(folder + "/save.dat", files[1]);
      removeRunDependency("replay-files");
    }, function (error) {
      ended({ error: String(error.message || error) });
    });
  });
})();
