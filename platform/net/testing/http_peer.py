"""HTTP peer: JSON, bytes, redirects, slow, truncated and dropped answers, any status, and an
echo of what the client sent."""
import base64
import json
import os
import ssl
import time
from http.server import BaseHTTPRequestHandler, ThreadingHTTPServer
from urllib.parse import parse_qs, unquote, urlsplit

CONFIG = {}

import peer_common


def body_bytes(size):
    return bytes((i * 7 + 3) % 256 for i in range(size))


class Handler(BaseHTTPRequestHandler):
    protocol_version = "HTTP/1.1"

    def log_message(self, *args):
        pass

    def answer(self, status, body, ctype="application/octet-stream", extra=None):
        self.send_response(status)
        self.send_header("Content-Type", ctype)
        self.send_header("Content-Length", str(len(body)))
        for k, v in (extra or {}).items():
            self.send_header(k, v)
        self.end_headers()
        if self.command != "HEAD":
            self.wfile.write(body)

    def route(self):
        url = urlsplit(self.path)
        q = {k: v[0] for k, v in parse_qs(url.query).items()}
        length = int(self.headers.get("Content-Length") or 0)
        sent = self.rfile.read(length) if length else b""
        p = url.path
        if p == "/json":
            return self.answer(200, json.dumps({"data": {"description": "Café con leche"}},
                                               ensure_ascii=False).encode("utf-8"),
                               "application/json; charset=utf-8")
        if p == "/latin":
            return self.answer(200, "Año ñandú".encode("cp1252"), "text/plain; charset=windows-1252")
        if p == "/bytes":
            return self.answer(200, body_bytes(int(q.get("size", "1000"))))
        if p == "/redirect":
            return self.answer(302, b"", extra={"Location": q.get("to", "/json")})
        if p == "/slow":
            time.sleep(int(q.get("ms", "3000")) / 1000.0)
            return self.answer(200, b"tarde", "text/plain")
        if p == "/trickle":
            # Headers at once, then the body byte by byte, slowly.
            total = int(q.get("size", "20"))
            self.send_response(200)
            self.send_header("Content-Length", str(total))
            self.end_headers()
            for b in body_bytes(total):
                self.wfile.write(bytes([b]))
                self.wfile.flush()
                time.sleep(int(q.get("ms", "200")) / 1000.0)
            return
        if p == "/truncated":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(body_bytes(1000))
            self.wfile.flush()
            self.close_connection = True
            return
        if p == "/dropped":
            self.close_connection = True
            return
        if p.startswith("/files/") and CONFIG.get("files"):
            root = os.path.realpath(CONFIG["files"])
            path = os.path.realpath(os.path.join(root, unquote(p[len("/files/"):])))
            if path.startswith(root + os.sep) and os.path.isfile(path):
                with open(path, "rb") as f:
                    return self.answer(200, f.read())
            return self.answer(404, b"no existe", "text/plain")
        if p.startswith("/api/v1/") or p.startswith("/UPC/") or p.startswith("/maestro/"):
            return self.servicio(p)
        if p.startswith("/status/"):
            code = int(p.split("/")[2])
            return self.answer(code, ("estado %d" % code).encode(), "text/plain")
        if p == "/echo":
            info = {"method": self.command, "path": self.path,
                    "headers": {k: v for k, v in self.headers.items()},
                    "body": base64.b64encode(sent).decode()}
            return self.answer(200, json.dumps(info).encode(), "application/json")
        return self.answer(404, b"no existe", "text/plain")

    def servicio(self, p):
        # The product-information services: their answers are files of the served folder
        # (files/<Kind>/<name>); the key travels in the "ApiKey" header, never in the query.
        parts = p.strip("/").split("/")
        kind, name = (parts[-2], unquote(parts[-1])) if len(parts) >= 2 else ("", "")
        if p.startswith("/api/v1/") and CONFIG.get("apikey"):
            if self.headers.get("ApiKey") != CONFIG["apikey"] or "apikey=" in p.lower() \
                    or "apikey=" in urlsplit(self.path).query.lower():
                return self.answer(401, b'{"error":{"message":"API KEY INVALIDA"}}',
                                   "application/json")
        base = os.path.splitext(name)[0]
        if base == "lento":
            time.sleep(int(CONFIG.get("slow_ms", 3000)) / 1000.0)
        if base == "cortado":
            self.send_response(200)
            self.send_header("Content-Length", "100000")
            self.end_headers()
            self.wfile.write(b'{"data":{"description":"cort')
            self.wfile.flush()
            self.close_connection = True
            return
        root = os.path.realpath(CONFIG.get("files") or "/nonexistent")
        path = os.path.realpath(os.path.join(root, kind, name))
        if path.startswith(root + os.sep) and os.path.isfile(path):
            # A file "<name>.status" beside the answer gives its HTTP status (200 without it).
            status = 200
            if os.path.isfile(path + ".status"):
                with open(path + ".status") as f:
                    status = int(f.read().strip())
            with open(path, "rb") as f:
                return self.answer(status, f.read(), "application/json" if kind != "UPC" else
                                   "image/png")
        return self.answer(404, b"no existe", "text/plain")

    do_GET = do_POST = do_PUT = do_DELETE = do_HEAD = route


def main():
    cfg = peer_common.read_config()
    CONFIG.update(cfg)
    server = ThreadingHTTPServer(("127.0.0.1", 0), Handler)
    server.daemon_threads = True
    if cfg.get("cert"):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cfg["cert"], cfg["key"])
        server.socket = ctx.wrap_socket(server.socket, server_side=True)
    peer_common.end_with_stdin()
    peer_common.announce(server.server_address[1])
    server.serve_forever()


main()
