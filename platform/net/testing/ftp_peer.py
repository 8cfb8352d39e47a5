"""FTP peer over pyftpdlib: one user with a folder; TLS required when a certificate is given;
a download can be cut after a number of bytes (the data connection drops); every command line
received can be written to a file; the root's listing can carry extra names (a hostile
server's), which the server never checks."""
import os

from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.handlers import DTPHandler, FTPHandler, TLS_DTPHandler, TLS_FTPHandler
from pyftpdlib.servers import FTPServer

import peer_common


def cutting(base, limit):
    class Cut(base):
        def use_sendfile(self):
            return False

        def send(self, data):
            left = limit - self.tot_bytes_sent
            if left <= 0 or self.receive:
                return base.send(self, data)
            if len(data) >= left:
                sent = base.send(self, data[:left])
                self.tot_bytes_sent = limit
                self.socket.close()
                return sent
            return base.send(self, data)
    return Cut


class EarlyTlsDTPHandler(TLS_DTPHandler):
    """Lets the data connection's TLS handshake start before the transfer command, as
    libcurl starts it (the library would take the early bytes for a disconnection)."""

    def readable(self):
        if self._ssl_accepting:
            return True
        return super().readable()


def recording(base, path):
    class Recorded(base):
        def pre_process_command(self, line, cmd, arg):
            with open(path, "a", encoding="utf-8", errors="replace") as f:
                f.write(line + "\n")
            return base.pre_process_command(self, line, cmd, arg)
    return Recorded


def listing_also(names):
    class Listed(AbstractedFS):
        def format_mlsx(self, basedir, listing, perms, facts, ignore_err=True):
            yield from AbstractedFS.format_mlsx(self, basedir, listing, perms, facts, ignore_err)
            if os.path.realpath(basedir) != os.path.realpath(self.root):
                return
            for name in names:
                yield ("type=file;size=3;modify=20240101000000; %s\r\n" % name).encode("utf8")
    return Listed


def main():
    cfg = peer_common.read_config()
    authorizer = DummyAuthorizer()
    authorizer.add_user(cfg["user"], cfg["password"], cfg["home"], perm="elradfmwMT")
    tls = bool(cfg.get("cert"))
    handler = TLS_FTPHandler if tls else FTPHandler
    dtp = EarlyTlsDTPHandler if tls else DTPHandler
    if tls:
        handler.certfile = cfg["cert"]
        handler.keyfile = cfg["key"]
        # Required, so that a test passing proves the client used it.
        handler.tls_control_required = True
        handler.tls_data_required = True
    if cfg.get("cut_after"):
        dtp = cutting(dtp, int(cfg["cut_after"]))
    handler.dtp_handler = dtp
    if cfg.get("record"):
        handler = recording(handler, cfg["record"])
    if cfg.get("listed"):
        handler.abstracted_fs = listing_also(cfg["listed"])
    handler.authorizer = authorizer
    handler.passive_ports = None
    handler.banner = "Orvolan test FTP"
    handler.auth_failed_timeout = 0.1
    server = FTPServer(("127.0.0.1", 0), handler)
    peer_common.end_with_stdin()
    peer_common.announce(server.address[1])
    server.serve_forever(timeout=0.2)


main()
