#!/usr/bin/env python3
"""A local stand-in for the news backend, for development and tests (standard library only).

It answers GET /2013-09-01/classes/TopicAndroid on 127.0.0.1 with the topics of a JSON file (read
again for every request, so edits show at once). Every request is checked the way the real service
checks it: the application key, a timestamp close to the server's clock and the HMAC-SHA256
signature over the method, host, path and sorted parameters. A request that fails a check gets 401.
A page served from this machine (the browser build) passes the browser's cross-origin preflight.
A correctly signed request gets the answer the mode asks for:

  ok        the topics
  slow      the topics after --delay seconds
  trickle   the topics a few bytes at a time (--trickle-bytes every --trickle-interval seconds)
  fail      500 with an error object
  reset     half of the announced body, then the connection is reset
  garbage   200 with a body that is not JSON
  huge      200 with an endless (64 MiB) body
  bad-utf8  200 with a topic answer holding bytes that are not UTF-8
  nested    200 with a valid answer nested 100000 levels deep

The keys come from the same variables the game reads (BEARBRAWL_APPLICATION_KEY and
BEARBRAWL_CLIENT_KEY), else from the game's settings file given with --settings. They are never
printed.

While it runs it takes commands on standard input, one a line, and answers each with one line:
  mode NAME      switch the mode
  delay SECONDS  the wait of "slow"
  now EPOCH      fix the server's clock (a number), or "now real"
  status         {"mode": ..., "served": n, "rejected": n} as JSON
  quit           stop
"""

import argparse
import base64
import calendar
import hashlib
import hmac
import json
import os
import re
import socket
import struct
import sys
import threading
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import urlsplit

TOPIC_PATH = "/2013-09-01/classes/TopicAndroid"
MODES = ("ok", "slow", "trickle", "fail", "reset", "garbage", "huge", "bad-utf8", "nested")
TIMESTAMP = re.compile(r"^\d{4}-\d{2}-\d{2}T\d{2}:\d{2}:\d{2}\.\d{3}Z$")
HUGE_BYTES = 64 * 1024 * 1024
# A page served from this machine (the browser build) may call across origins with the signed headers.
LOOPBACK_ORIGIN = re.compile(r"^http://(127\.0\.0\.1|localhost|\[::1\])(:\d+)?$")
CORS_HEADERS = ("X-NCMB-Application-Key", "X-NCMB-Timestamp", "X-NCMB-Signature", "Content-Type")
NESTING = 100000


class State:
    """What the command thread changes and the request threads read."""

    def __init__(self, args, application_key, client_key):
        self.lock = threading.Lock()
        self.mode = args.mode
        self.delay = args.delay
        self.now = args.now
        self.max_skew = args.max_skew
        self.trickle_bytes = args.trickle_bytes
        self.trickle_interval = args.trickle_interval
        self.topics_file = args.topics
        self.application_key = application_key
        self.client_key = client_key
        self.quiet = args.quiet
        self.served = 0
        self.rejected = 0

    def clock(self):
        return self.now if self.now is not None else time.time()

    def snapshot(self):
        with self.lock:
            return {"mode": self.mode, "served": self.served, "rejected": self.rejected}

    def count(self, rejected):
        with self.lock:
            if rejected:
                self.rejected += 1
            else:
                self.served += 1


def signature(client_key, text):
    digest = hmac.new(client_key.encode(), text.encode(), hashlib.sha256).digest()
    return base64.b64encode(digest).decode()


def string_to_sign(method, host, path, query, application_key, timestamp):
    """The signed text: the signature parameters and the URL's own query, sorted by name."""
    params = [
        ("SignatureMethod", "HmacSHA256"),
        ("SignatureVersion", "2"),
        ("X-NCMB-Application-Key", application_key),
        ("X-NCMB-Timestamp", timestamp),
    ]
    for pair in filter(None, query.split("&")):
        name, _, value = pair.partition("=")
        params.append((name, value))
    # Byte order of the names; for text that is the order of UTF-8 bytes.
    params.sort(key=lambda p: p[0].encode())
    return "\n".join([method, host, path, "&".join(f"{n}={v}" for n, v in params)])


def check_request(state, method, headers, path, query):
    """None when the request is signed right, else the reason it is refused."""
    application_key = headers.get("X-NCMB-Application-Key")
    timestamp = headers.get("X-NCMB-Timestamp")
    given = headers.get("X-NCMB-Signature")
    host = headers.get("Host")
    for name, value in (("X-NCMB-Application-Key", application_key), ("X-NCMB-Timestamp", timestamp),
                        ("X-NCMB-Signature", given), ("Host", host)):
        if not value:
            return f"missing header {name}"
    if not hmac.compare_digest(application_key.encode(), state.application_key.encode()):
        return "unknown application key"
    if not TIMESTAMP.match(timestamp):
        return "timestamp not in the form YYYY-MM-DDTHH:MM:SS.sssZ"
    try:
        sent = calendar.timegm(time.strptime(timestamp[:19], "%Y-%m-%dT%H:%M:%S"))
    except ValueError:
        return "timestamp is no date"
    if abs(state.clock() - sent) > state.max_skew:
        return "timestamp out of range"
    expected = signature(state.client_key, string_to_sign(method, host, path, query, application_key, timestamp))
    if not hmac.compare_digest(given.encode(), expected.encode()):
        return "signature mismatch"
    return None


def load_topics(path):
    with open(path, "rb") as f:
        data = json.load(f)
    if isinstance(data, list):
        data = {"results": data}
    if not isinstance(data, dict) or not isinstance(data.get("results"), list):
        raise ValueError('needs {"results": [...]} or a list of topics')
    return json.dumps(data, ensure_ascii=False).encode()


class Handler(BaseHTTPRequestHandler):
    server_version = "FakeBackend/1"
    state = None  # set by main()

    def log_message(self, fmt, *args):
        pass  # our own line per request below, without headers

    def finish(self):
        try:
            super().finish()
        except OSError:
            pass  # the "reset" mode closed the connection itself

    def note(self, status, detail):
        if not self.state.quiet:
            sys.stderr.write(f"fake backend: {self.command} {urlsplit(self.path).path} -> {status} {detail}\n")
            sys.stderr.flush()

    def allowed_origin(self):
        """The page's origin when it is served from this machine (the browser build under test)."""
        origin = self.headers.get("Origin", "")
        return origin if LOOPBACK_ORIGIN.match(origin) else None

    def send_head(self, status, length, content_type="application/json"):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        if self.allowed_origin():
            self.send_header("Access-Control-Allow-Origin", self.allowed_origin())
            self.send_header("Vary", "Origin")
        if length is not None:
            self.send_header("Content-Length", str(length))
        self.send_header("Connection", "close")
        self.end_headers()

    def send_whole(self, status, body, content_type="application/json"):
        self.send_head(status, len(body), content_type)
        self.wfile.write(body)

    def send_error_object(self, status, code, text):
        self.send_whole(status, json.dumps({"code": code, "error": text}).encode())

    def do_OPTIONS(self):
        """The browser's cross-origin preflight: the signed headers are allowed to a loopback page."""
        origin = self.allowed_origin()
        if not origin:
            self.note(403, "preflight from an origin that is not on this machine")
            self.send_whole(403, b"")
            return
        self.note(204, "preflight")
        self.send_response(204)
        self.send_header("Access-Control-Allow-Origin", origin)
        self.send_header("Access-Control-Allow-Methods", "GET, POST")
        self.send_header("Access-Control-Allow-Headers", ", ".join(CORS_HEADERS))
        self.send_header("Access-Control-Max-Age", "600")
        self.send_header("Vary", "Origin")
        self.send_header("Content-Length", "0")
        self.send_header("Connection", "close")
        self.end_headers()

    def do_GET(self):
        self.handle_request("GET")

    def do_POST(self):
        self.handle_request("POST")

    def handle_request(self, method):
        state = self.state
        url = urlsplit(self.path)
        if url.path != TOPIC_PATH or method != "GET":
            state.count(rejected=True)
            self.note(404, "no such class")
            self.send_error_object(404, "E404001", "No such object.")
            return
        refusal = check_request(state, method, self.headers, url.path, url.query)
        if refusal:
            state.count(rejected=True)
            self.note(401, refusal)
            self.send_error_object(401, "E401001", "Authentication error by header incorrect.")
            return
        state.count(rejected=False)
        with state.lock:
            mode, delay = state.mode, state.delay
        try:
            self.answer(mode, delay)
        except (BrokenPipeError, ConnectionResetError):
            self.note("-", f"client went away ({mode})")

    def answer(self, mode, delay):
        state = self.state
        if mode == "fail":
            self.note(500, "mode fail")
            self.send_error_object(500, "E500001", "Internal server error.")
            return
        if mode == "garbage":
            self.note(200, "mode garbage")
            self.send_whole(200, b"<html><body>\x00\xff Service temporarily unavailable</body></html>", "text/html")
            return
        if mode == "bad-utf8":
            self.note(200, "mode bad-utf8")
            self.send_whole(200, b'{"results":[{"objectId":"bad","msg":"\xff\xfe\xc3(","url":"","version":"1"}]}')
            return
        if mode == "nested":
            self.note(200, "mode nested")
            self.send_whole(200, b'{"results":[' + b"[" * NESTING + b"]" * NESTING + b"]}")
            return
        if mode == "huge":
            self.note(200, "mode huge")
            self.send_head(200, HUGE_BYTES)
            chunk = b'{"results":[' + b" " * (64 * 1024 - 12)
            for _ in range(HUGE_BYTES // len(chunk)):
                self.wfile.write(chunk)
            return
        try:
            body = load_topics(state.topics_file)
        except (OSError, ValueError) as e:
            self.note(500, f"cannot use the topics file {state.topics_file}: {e}")
            self.send_error_object(500, "E500001", "Internal server error.")
            return
        if mode == "slow":
            time.sleep(delay)
        if mode == "reset":
            self.note(200, "mode reset: half the body, then a reset")
            self.send_head(200, len(body))
            self.wfile.write(body[: len(body) // 2])
            self.wfile.flush()
            # Linger 0: close sends a reset instead of an orderly end.
            self.connection.setsockopt(socket.SOL_SOCKET, socket.SO_LINGER, struct.pack("ii", 1, 0))
            self.connection.close()
            return
        if mode == "trickle":
            self.note(200, f"mode trickle: {state.trickle_bytes} bytes every {state.trickle_interval} s")
            self.send_head(200, len(body))
            for start in range(0, len(body), state.trickle_bytes):
                if start:
                    time.sleep(state.trickle_interval)
                self.wfile.write(body[start : start + state.trickle_bytes])
                self.wfile.flush()
            return
        self.note(200, f"mode {mode}")
        self.send_whole(200, body)


def read_keys(settings_file):
    """The keys from the environment, else from the game's settings file."""
    application_key = os.environ.get("BEARBRAWL_APPLICATION_KEY", "")
    client_key = os.environ.get("BEARBRAWL_CLIENT_KEY", "")
    if settings_file and not (application_key and client_key):
        with open(settings_file, "rb") as f:
            backend = json.load(f).get("backend", {})
        application_key = application_key or backend.get("applicationKey", "")
        client_key = client_key or backend.get("clientKey", "")
    return application_key, client_key


def run_commands(state, server, exit_on_eof):
    """Commands from standard input; the answers go to standard output, one line each."""

    def reply(text):
        sys.stdout.write(text + "\n")
        sys.stdout.flush()

    for line in sys.stdin:
        words = line.split()
        if not words:
            continue
        verb, rest = words[0], words[1:]
        if verb == "quit":
            reply("ok")
            break
        if verb == "status":
            reply(json.dumps(state.snapshot()))
        elif verb == "mode" and len(rest) == 1 and rest[0] in MODES:
            with state.lock:
                state.mode = rest[0]
            reply(f"ok mode {rest[0]}")
        elif verb == "delay" and len(rest) == 1 and re.fullmatch(r"\d+(\.\d+)?", rest[0]):
            with state.lock:
                state.delay = float(rest[0])
            reply(f"ok delay {rest[0]}")
        elif verb == "now" and len(rest) == 1 and (rest[0] == "real" or rest[0].isdigit()):
            with state.lock:
                state.now = None if rest[0] == "real" else int(rest[0])
            reply(f"ok now {rest[0]}")
        else:
            reply(f"error: unknown command {line.strip()!r}; modes: {' '.join(MODES)}")
    else:
        if not exit_on_eof:
            return
    server.shutdown()


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    p = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    p.add_argument("--port", type=int, default=8765, help="port on 127.0.0.1 (0: any free one)")
    p.add_argument("--topics", default=os.path.join(here, "topics.example.json"), help="JSON file of topics")
    p.add_argument("--settings", help="the game's settings file, to read the two keys from")
    p.add_argument("--mode", choices=MODES, default="ok")
    p.add_argument("--delay", type=float, default=5.0, help='seconds the "slow" mode waits')
    p.add_argument("--trickle-bytes", type=int, default=16)
    p.add_argument("--trickle-interval", type=float, default=0.2)
    p.add_argument("--max-skew", type=float, default=900, help="seconds a timestamp may be off")
    p.add_argument("--now", type=int, help="fixed server clock (seconds since 1970), as the game's --clock")
    p.add_argument("--exit-on-eof", action="store_true", help="stop when standard input closes")
    p.add_argument("--quiet", action="store_true", help="no line per request")
    args = p.parse_args()
    if args.trickle_bytes < 1:
        p.error("--trickle-bytes must be at least 1")

    try:
        application_key, client_key = read_keys(args.settings)
    except (OSError, ValueError, AttributeError) as e:
        p.error(f"cannot read the keys from {args.settings}: {e}")
    if not application_key or not client_key:
        p.error("no keys: set BEARBRAWL_APPLICATION_KEY and BEARBRAWL_CLIENT_KEY, or give --settings")

    state = State(args, application_key, client_key)
    Handler.state = state
    server = ThreadingHTTPServer(("127.0.0.1", args.port), Handler)
    server.daemon_threads = True  # a held answer does not keep the server from stopping
    print(f"fake backend listening on 127.0.0.1:{server.server_address[1]}", flush=True)
    threading.Thread(target=run_commands, args=(state, server, args.exit_on_eof), daemon=True).start()
    try:
        server.serve_forever(poll_interval=0.1)
    except KeyboardInterrupt:
        pass
    server.server_close()


if __name__ == "__main__":
    main()
