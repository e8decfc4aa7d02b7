#!/usr/bin/env python3
"""Serves the built site (build/web/site) on this machine for a browser: every file that has a
gzipped twin goes out compressed to a browser that takes gzip. Loopback only unless --host says
otherwise. Prints the address once it listens.

    web/serve.py [--site DIR] [--host 127.0.0.1] [--port 8080]   (port 0: any free one)
"""
import argparse
import email.utils
import functools
import http.server
import os
import sys

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".css": "text/css; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".json": "application/json",
    ".webmanifest": "application/manifest+json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
}


class SiteHandler(http.server.SimpleHTTPRequestHandler):
    def send_head(self):
        path = self.translate_path(self.path)
        if os.path.isdir(path):
            path = os.path.join(path, "index.html")
        if not os.path.isfile(path):
            self.send_error(404, "not found")
            return None
        compressed = path + ".gz"
        takes_gzip = "gzip" in self.headers.get("Accept-Encoding", "")
        send = compressed if takes_gzip and os.path.isfile(compressed) else path
        try:
            handle = open(send, "rb")
        except OSError:
            self.send_error(404, "not found")
            return None
        stat = os.fstat(handle.fileno())
        if self.unchanged_since_asked(stat.st_mtime):
            handle.close()
            self.send_response(304)
            self.send_header("Vary", "Accept-Encoding")
            self.send_header("Cache-Control", "no-cache")
            self.end_headers()
            return None
        self.send_response(200)
        self.send_header("Content-Type", TYPES.get(os.path.splitext(path)[1], "application/octet-stream"))
        if send is compressed:
            self.send_header("Content-Encoding", "gzip")
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Content-Length", str(stat.st_size))
        self.send_header("Last-Modified", email.utils.formatdate(stat.st_mtime, usegmt=True))
        # The page checks with the server on every load; unchanged files come from the cache.
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return handle

    def unchanged_since_asked(self, modified):
        """Whether the browser's copy (If-Modified-Since) is as new as the file: a second visit
        then costs a header per file rather than the download again."""
        asked = self.headers.get("If-Modified-Since")
        if not asked:
            return False
        try:
            since = email.utils.parsedate_to_datetime(asked).timestamp()
        except (TypeError, ValueError):
            return False
        return int(modified) <= since

    def log_message(self, format, *args):
        if os.environ.get("PAWSPRINT_SERVE_LOG"):
            super().log_message(format, *args)


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    here = os.path.dirname(os.path.abspath(__file__))
    parser.add_argument("--site", default=os.path.join(here, "..", "build", "web", "site"))
    parser.add_argument("--host", default="127.0.0.1",
                        help="address to listen on (default: loopback only)")
    parser.add_argument("--port", type=int, default=8080, help="0 picks a free port")
    options = parser.parse_args()
    site = os.path.abspath(options.site)
    if not os.path.isfile(os.path.join(site, "index.html")):
        sys.exit(f"serve: no site in {site}; build it with scripts/web")
    handler = functools.partial(SiteHandler, directory=site)
    server = http.server.ThreadingHTTPServer((options.host, options.port), handler)
    host, port = server.server_address[:2]
    shown = f"[{host}]" if ":" in host else host
    print(f"PawSprint is served at http://{shown}:{port}/", flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass


if __name__ == "__main__":
    main()
