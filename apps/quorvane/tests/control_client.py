"""A small client of the program's control server, and a fixture that starts the
real executable under Xvfb with its own settings and runtime folders.

Reusable by any test that drives the running program:

    with RunningApp(exe) as app:
        app.call("ping")            # -> the reply object
        app.call_raw(b"...\\n")     # -> the raw reply line
"""
import json
import os
import re
import shutil
import socket
import subprocess
import tempfile
import threading
import time

LISTENING = re.compile(r"control server listening on 127\.0\.0\.1:(\d+) \(token in (.+)\)")


class Connection:
    """One control connection: write request lines, read reply lines."""

    def __init__(self, port, timeout=60):
        self.sock = socket.create_connection(("127.0.0.1", port), timeout=timeout)
        self.buffer = b""

    def send(self, data: bytes):
        self.sock.sendall(data)

    def read_line(self):
        """The next reply line, or None when the server closed the connection."""
        while b"\n" not in self.buffer:
            chunk = self.sock.recv(65536)
            if not chunk:
                return None
            self.buffer += chunk
        line, self.buffer = self.buffer.split(b"\n", 1)
        return line

    def closed_by_server(self):
        try:
            return self.sock.recv(1) == b""
        except ConnectionResetError:
            return True

    def close(self):
        self.sock.close()


class RunningApp:
    """Starts `exe --control 0` under xvfb-run and learns its port and token."""

    def __init__(self, exe, args=(), env=None, start_timeout=60, root=None):
        if shutil.which("xvfb-run") is None:
            raise RuntimeError("xvfb-run is missing: install the Debian package xvfb")
        self.exe = exe
        self.args = list(args)
        self.extra_env = env or {}
        self.start_timeout = start_timeout
        self.stderr_lines = []
        self.next_id = 1
        # A root given by the caller is kept, so that a later run finds what this one left.
        self.keep_root = root is not None
        self.root = root

    def __enter__(self):
        if self.root is None:
            self.root = tempfile.mkdtemp(prefix="qv-app-")
        os.makedirs(self.root, exist_ok=True)
        self.config_dir = os.path.join(self.root, "config")
        self.runtime_dir = os.path.join(self.root, "run")
        os.makedirs(self.runtime_dir, mode=0o700, exist_ok=True)
        env = dict(os.environ)
        env.update({"QUORVANE_CONFIG_DIR": self.config_dir, "XDG_RUNTIME_DIR": self.runtime_dir,
                    "TMPDIR": self.root, "LIBGL_ALWAYS_SOFTWARE": "1",
                    "XDG_DATA_HOME": os.path.join(self.root, "data")})
        env.pop("QUORVANE_CONTROL_PORT", None)
        # SDL's D-Bus connection leaks inside libdbus at exit, with stacks the sanitizer
        # cannot follow into the system library; the program's own code has its leak
        # checks in the unit tests.
        env.setdefault("LSAN_OPTIONS", "detect_leaks=0")
        env.update(self.extra_env)
        self.proc = subprocess.Popen(
            ["xvfb-run", "-a", "-s", "-screen 0 1920x1200x24", self.exe, "--control", "0"] + self.args,
            stdin=subprocess.DEVNULL, stdout=subprocess.PIPE, stderr=subprocess.PIPE, env=env)
        found = threading.Event()

        def pump():
            for raw in self.proc.stderr:
                line = raw.decode("utf-8", "replace").rstrip("\n")
                self.stderr_lines.append(line)
                m = LISTENING.search(line)
                if m:
                    self.port = int(m.group(1))
                    self.token_path = m.group(2)
                    found.set()

        threading.Thread(target=pump, daemon=True).start()
        if not found.wait(self.start_timeout):
            self.proc.kill()
            raise RuntimeError("the program did not start its control server:\n" + "\n".join(self.stderr_lines))
        with open(self.token_path) as f:
            self.token = f.read()
        self.conn = Connection(self.port)
        return self

    def __exit__(self, *exc):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        if not self.keep_root:
            shutil.rmtree(self.root, ignore_errors=True)

    def request_line(self, method, params=None, token=None, rid=None):
        req = {"method": method, "token": self.token if token is None else token}
        if params is not None:
            req["params"] = params
        if rid is None:
            rid = self.next_id
            self.next_id += 1
        req["id"] = rid
        return (json.dumps(req) + "\n").encode()

    def call_raw(self, line: bytes, conn=None):
        conn = conn or self.conn
        conn.send(line)
        return conn.read_line()

    def call(self, method, params=None, conn=None):
        reply = self.call_raw(self.request_line(method, params), conn)
        if reply is None:
            raise RuntimeError(f"{method}: the server closed the connection")
        return json.loads(reply)

    def result(self, method, params=None):
        reply = self.call(method, params)
        if not reply.get("ok"):
            raise AssertionError(f"{method} failed: {reply}")
        return reply["result"]

    def wait_exit(self, timeout=30):
        deadline = time.time() + timeout
        while time.time() < deadline:
            if self.proc.poll() is not None:
                return self.proc.returncode
            time.sleep(0.05)
        return None
