#!/usr/bin/env python3
"""Serves the web build's folder on 127.0.0.1 as a phone should receive it.

Each file goes out in the smallest encoding the browser accepts: NAME.br (brotli) or NAME.gz (gzip)
beside NAME, with Content-Encoding and Vary: Accept-Encoding; the original otherwise. Types are the
ones the page needs (application/wasm for streaming compilation, application/manifest+json), and
every answer says Cache-Control: no-cache, so a browser always asks whether it still has the newest
file while the service worker keeps the copy that plays offline.

    serve.py [--port N] FOLDER         (port 0: any free one; the port is printed)
"""
import argparse
import email.utils
import http.server
import os
import posixpath
import sys
import urllib.parse

TYPES = {
    ".html": "text/html; charset=utf-8",
    ".js": "text/javascript; charset=utf-8",
    ".mjs": "text/javascript; charset=utf-8",
    ".wasm": "application/wasm",
    ".data": "application/octet-stream",
    ".webmanifest": "application/manifest+json",
    ".json": "application/json",
    ".png": "image/png",
    ".svg": "image/svg+xml",
    ".txt": "text/plain; charset=utf-8",
}
ENCODINGS = (("br", ".br"), ("gzip", ".gz"))


def accepted(header):
    """The content codings an Accept-Encoding header allows (q=0 refuses one)."""
    codings = set()
    for part in (header or "").split(","):
        name, _, params = part.strip().partition(";")
        q = 1.0
        params = params.strip()
        if params.startswith("q="):
            try:
                q = float(params[2:])
            except ValueError:
                q = 0.0
        if name and q > 0:
            codings.add(name.strip().lower())
    return codings


class Handler(http.server.SimpleHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, format, *args):  # quiet: the page's own lines are what matter
        pass

    def local_path(self):
        path = urllib.parse.unquote(urllib.parse.urlsplit(self.path).path)
        parts = [p for p in posixpath.normpath(path).split("/") if p not in ("", ".", "..")]
        full = os.path.join(self.directory, *parts)
        if os.path.isdir(full):
            if not path.endswith("/"):
                return full, "redirect"
            full = os.path.join(full, "index.html")
        return full, None

    def send_head(self):
        full, redirect = self.local_path()
        if redirect:
            self.send_response(301)
            parts = urllib.parse.urlsplit(self.path)
            self.send_header("Location", urllib.parse.urlunsplit(parts._replace(path=parts.path + "/")))
            self.send_header("Content-Length", "0")
            self.end_headers()
            return None
        if not os.path.isfile(full) or full.endswith((".br", ".gz")):
            self.send_error(404, "not found")
            return None
        kind = TYPES.get(os.path.splitext(full)[1], "application/octet-stream")
        codings = accepted(self.headers.get("Accept-Encoding"))
        chosen, body_path = None, full
        for coding, suffix in ENCODINGS:
            if coding in codings and os.path.isfile(full + suffix):
                chosen, body_path = coding, full + suffix
                break
        stat = os.stat(full)
        stamp = email.utils.formatdate(stat.st_mtime, usegmt=True)
        tag = '"%x-%x%s"' % (int(stat.st_mtime_ns), stat.st_size, "-" + chosen if chosen else "")
        if self.headers.get("If-None-Match") == tag:
            self.send_response(304)
            self.send_header("ETag", tag)
            self.send_header("Cache-Control", "no-cache")
            self.send_header("Vary", "Accept-Encoding")
            self.end_headers()
            return None
        body = open(body_path, "rb")
        self.send_response(200)
        self.send_header("Content-Type", kind)
        self.send_header("Content-Length", str(os.fstat(body.fileno()).st_size))
        if chosen:
            self.send_header("Content-Encoding", chosen)
        self.send_header("Vary", "Accept-Encoding")
        self.send_header("Last-Modified", stamp)
        self.send_header("ETag", tag)
        self.send_header("Cache-Control", "no-cache")
        self.end_headers()
        return body


def main():
    parser = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    parser.add_argument("--port", type=int, default=8080)
    parser.add_argument("folder")
    args = parser.parse_args()
    if not os.path.isdir(args.folder):
        print(f"serve.py: {args.folder} is not a folder", file=sys.stderr)
        return 2
    folder = os.path.abspath(args.folder)

    class Bound(Handler):
        def __init__(self, *a, **k):
            super().__init__(*a, directory=folder, **k)

    server = http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Bound)
    print(f"serving {args.folder} on http://127.0.0.1:{server.server_address[1]}/ (port {server.server_address[1]})",
          flush=True)
    try:
        server.serve_forever()
    except KeyboardInterrupt:
        pass
    return 0


if __name__ == "__main__":
    sys.exit(main())
