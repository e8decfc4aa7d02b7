// The page's side of the online ranking's requests: fetch() to the page's own origin, answered
// later through a callback of the program, so no frame waits for the network. The player's id
// goes in the Authorization header only; redirects are refused so it never goes elsewhere.
mergeInto(LibraryManager.library, {
  pawsprint_fetch__deps: ["malloc", "free", "$callUserCallback"],
  pawsprint_fetch: function (id, method, path, authorization, body, timeoutMs, answered) {
    var verb = UTF8ToString(method);
    var headers = {};
    var bearer = UTF8ToString(authorization);
    if (bearer) headers["Authorization"] = bearer;
    var init = { method: verb, headers: headers, cache: "no-store", credentials: "same-origin",
      redirect: "error" };
    if (verb === "POST") {
      headers["Content-Type"] = "application/json";
      init.body = UTF8ToString(body);
      // A result sent just before the tab closes still goes; browsers take such a body only up to
      // 64 KiB (a run's proof of some nine minutes and more goes without, and is sent again by the
      // next visit if the tab closed first).
      init.keepalive = init.body.length <= 60000;
    }
    var controller = typeof AbortController === "function" ? new AbortController() : null;
    if (controller) init.signal = controller.signal;
    var timer = setTimeout(function () { if (controller) controller.abort(); }, timeoutMs);
    // Answers are small JSON; anything far larger is cut (and then fails to parse).
    var largest = 1 << 20;
    function finish(status, retryAfter, bytes) {
      clearTimeout(timer);
      callUserCallback(function () {
        var retry = allocateUTF8(retryAfter);
        var length = Math.min(bytes.length, largest);
        var data = _malloc(length + 1);
        HEAPU8.set(bytes.subarray(0, length), data);
        HEAPU8[data + length] = 0;
        {{{ makeDynCall('viiiii', 'answered') }}}(id, status, retry, data, length);
        _free(data);
        _free(retry);
      });
    }
    fetch(UTF8ToString(path), init).then(function (response) {
      return response.arrayBuffer().then(function (buffer) {
        finish(response.status, response.headers.get("Retry-After") || "", new Uint8Array(buffer));
      });
    }).catch(function () {
      finish(0, "", new Uint8Array(0));
    });
  },
});
