"""SMTP peer over aiosmtpd: plain, STARTTLS or TLS from the start, with a login. Each mail
received is written to the output folder as N.eml and N.json (envelope, headers, parts).
Recipients "rechazado@..." are refused. A "stall" ({"at": "rcpt" or "data", "seconds": s,
"times": n}) keeps silent for s seconds before the answer to RCPT or to the final dot (the
mail already stored), the first n times (0: always). events.log gets one line per
connection opened or closed and per silence begun."""
import asyncio
import base64
import json
import os
import ssl
import threading
import time
from email import policy
from email.parser import BytesParser

from aiosmtpd.controller import Controller
from aiosmtpd.smtp import SMTP, AuthResult, LoginPassword

import peer_common


class Events:
    def __init__(self, folder):
        self.path = os.path.join(folder, "events.log")
        self.lock = threading.Lock()

    def add(self, text):
        with self.lock, open(self.path, "a", encoding="utf-8") as f:
            f.write("%.3f %s\n" % (time.time(), text))


class Store:
    def __init__(self, folder, stall, events):
        self.folder = folder
        self.count = 0
        self.lock = threading.Lock()
        self.stall = stall or {}
        self.stalled = 0
        self.events = events

    async def silence(self, at):
        if self.stall.get("at") != at:
            return
        times = int(self.stall.get("times", 0))
        if times and self.stalled >= times:
            return
        self.stalled += 1
        self.events.add("stall " + at)
        await asyncio.sleep(float(self.stall.get("seconds", 0)))

    async def handle_RCPT(self, server, session, envelope, address, rcpt_options):
        await self.silence("rcpt")
        if address.startswith("rechazado@"):
            return "550 5.1.1 Destinatario desconocido"
        envelope.rcpt_tos.append(address)
        return "250 OK"

    async def handle_DATA(self, server, session, envelope):
        with self.lock:
            self.count += 1
            n = self.count
        raw = envelope.original_content or envelope.content
        msg = BytesParser(policy=policy.default).parsebytes(raw)
        parts = []
        for part in msg.walk():
            if part.is_multipart():
                parts.append({"type": part.get_content_type()})
                continue
            payload = part.get_payload(decode=True) or b""
            parts.append({"type": part.get_content_type(),
                          "content_id": part.get("Content-ID", ""),
                          "disposition": part.get_content_disposition() or "",
                          "filename": part.get_filename() or "",
                          "header_names": list(part.keys()),
                          "data": base64.b64encode(payload).decode()})
        info = {"mail_from": envelope.mail_from, "rcpt_tos": envelope.rcpt_tos,
                "tls": server.transport.get_extra_info("ssl_object") is not None,
                "login": getattr(session, "orv_login", ""),
                "headers": {k: str(v) for k, v in msg.items()}, "parts": parts}
        with open(os.path.join(self.folder, "%d.eml" % n), "wb") as f:
            f.write(raw)
        tmp = os.path.join(self.folder, "%d.json.tmp" % n)
        with open(tmp, "w", encoding="utf-8") as f:
            json.dump(info, f, ensure_ascii=False)
        os.replace(tmp, os.path.join(self.folder, "%d.json" % n))
        await self.silence("data")
        return "250 OK"


def main():
    cfg = peer_common.read_config()
    user = cfg.get("user", "").encode()
    password = cfg.get("password", "").encode()
    events = Events(cfg["outdir"])

    def authenticator(server, session, envelope, mechanism, auth_data):
        ok = isinstance(auth_data, LoginPassword) and auth_data.login == user \
            and auth_data.password == password
        if ok:
            session.orv_login = auth_data.login.decode()
        return AuthResult(success=ok, handled=False)

    class LoggedSMTP(SMTP):
        def connection_made(self, transport):
            events.add("open")
            super().connection_made(transport)

        def connection_lost(self, error):
            events.add("closed")
            super().connection_lost(error)

    class LoggedController(Controller):
        def factory(self):
            return LoggedSMTP(self.handler, **self.SMTP_kwargs)

    ctx = None
    if cfg.get("cert"):
        ctx = ssl.SSLContext(ssl.PROTOCOL_TLS_SERVER)
        ctx.load_cert_chain(cfg["cert"], cfg["key"])
    mode = cfg.get("mode", "plain")
    kwargs = dict(hostname="127.0.0.1", port=peer_common.free_port(),
                  authenticator=authenticator if user else None,
                  auth_required=bool(user), auth_require_tls=mode == "starttls")
    if mode == "starttls":
        kwargs.update(tls_context=ctx, require_starttls=True)
    elif mode == "tls":
        kwargs.update(ssl_context=ctx)
    controller = LoggedController(Store(cfg["outdir"], cfg.get("stall"), events), **kwargs)
    controller.start()
    peer_common.end_with_stdin()
    peer_common.announce(controller.port)
    while True:
        time.sleep(3600)


main()
