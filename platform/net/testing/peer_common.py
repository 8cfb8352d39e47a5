"""Shared start-up of the test peers: the configuration comes as JSON on stdin (so no
password is on a command line), "READY <port>" goes to stdout, and the peer ends when
stdin closes (the test ended or died)."""
import json
import os
import socket
import sys
import threading


def read_config():
    return json.loads(sys.stdin.readline())


def free_port():
    with socket.socket() as s:
        s.bind(("127.0.0.1", 0))
        return s.getsockname()[1]


def announce(port):
    print("READY %d" % port, flush=True)


def end_with_stdin():
    def wait():
        sys.stdin.read()
        os._exit(0)
    threading.Thread(target=wait, daemon=True).start()
