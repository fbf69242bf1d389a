"""The program as a user's automation client sees it: started under Xvfb with
`--control 0`, driven over its control server."""
import base64
import json
import os
import re
import stat
import struct
import sys
import tempfile
import unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from control_client import Connection, RunningApp  # noqa: E402

EXE = None


def png_size(data):
    assert data[:8] == b"\x89PNG\r\n\x1a\n", "not a PNG file"
    width, height = struct.unpack(">II", data[16:24])
    return width, height


class Protocol(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.app = RunningApp(EXE, args=["--sample"]).__enter__()

    @classmethod
    def tearDownClass(cls):
        cls.app.__exit__(None, None, None)

    def entity_count(self):
        return self.app.result("drawing.inspect", {"entities": False})["entityCount"]

    def test_1_token_file_is_private_hex(self):
        mode = stat.S_IMODE(os.stat(self.app.token_path).st_mode)
        self.assertEqual(mode, 0o600)
        self.assertRegex(self.app.token, r"^[0-9a-f]{64}$")
        self.assertEqual(os.path.basename(self.app.token_path), f"quorvane-control-{self.app.port}.token")

    def test_2_ping(self):
        reply = self.app.call_raw(self.app.request_line("ping", rid=1))
        self.assertEqual(reply, b'{"id":1,"ok":true,"result":"pong"}')

    def test_3_refusals_close_the_connection(self):
        cases = [
            (b"GET / HTTP/1.1\r\n",
             {"error": "HTTP is not served here: this port takes JSON lines; closing the connection", "ok": False}),
            (self.app.request_line("ping", rid="x" * 4100),
             {"error": "`id` is longer than 4096 bytes; closing the connection", "ok": False}),
        ]
        for line, expected in cases:
            conn = Connection(self.app.port)
            conn.send(line)
            self.assertEqual(json.loads(conn.read_line()), expected)
            self.assertTrue(conn.closed_by_server())
            conn.close()

    def test_4_wrong_or_missing_token_runs_nothing(self):
        before = self.entity_count()
        draw = {"command": "line", "params": {"from": [0, 0], "to": [1, 1]}}
        wrong = "0" * 64 if self.app.token != "0" * 64 else "1" * 64
        for token in (wrong, "", self.app.token[:-1]):
            conn = Connection(self.app.port)
            conn.send(self.app.request_line("engine.execute", draw, token=token, rid=7))
            self.assertEqual(json.loads(conn.read_line()),
                             {"error": "unauthorized: missing or invalid control token", "id": 7, "ok": False,
                              "status": "not-run"})
            self.assertTrue(conn.closed_by_server())
            conn.close()
        conn = Connection(self.app.port)
        conn.send(b'{"method":"engine.execute","id":8,"params":{"command":"line"}}\n')
        self.assertEqual(json.loads(conn.read_line())["error"], "unauthorized: missing or invalid control token")
        conn.close()
        self.assertEqual(self.entity_count(), before)

    def test_5_seventeenth_connection_is_refused(self):
        open_conns = []
        try:
            # The fixture's own connection is one of the sixteen.
            for _ in range(15):
                c = Connection(self.app.port)
                self.assertEqual(self.app.call("ping", conn=c)["result"], "pong")
                open_conns.append(c)
            extra = Connection(self.app.port)
            self.assertEqual(json.loads(extra.read_line()), {"error": "too many control connections", "ok": False})
            extra.close()
        finally:
            for c in open_conns:
                c.close()
        # Once they are gone a new connection is served again.
        for _ in range(50):
            c = Connection(self.app.port)
            c.send(self.app.request_line("ping"))
            line = c.read_line()
            c.close()
            if line is not None and json.loads(line).get("ok"):
                break
        else:
            self.fail("no connection was served after the others closed")

    def test_6_engine_execute_draws_a_line_that_inspection_shows(self):
        r = self.app.result("engine.execute", {"command": "line", "params": {"from": [1, 2], "to": [30, 40]}})
        handle = r["handles"][0]
        entities = self.app.result("drawing.inspect", {"limit": 100000})["entities"]
        line = [e for e in entities if e["handle"] == handle]
        self.assertEqual(len(line), 1)
        self.assertEqual(line[0]["typeName"], "Line")
        self.assertEqual((line[0]["a"]["x"], line[0]["a"]["y"]), (1, 2))
        self.assertEqual((line[0]["b"]["x"], line[0]["b"]["y"]), (30, 40))
        self.assertEqual(self.app.call("command", {"command": "nosuch"})["ok"], False)
        self.assertEqual(self.app.call("engine.execute", {})["error"], "missing `command`")

    def test_7_command_line_input_types_a_command(self):
        before = self.entity_count()
        state = self.app.result("cmdline.input", {"text": "line"})
        self.assertEqual(state["running"], "LINE")
        self.assertEqual(state["prompt"], "Specify first point:")
        self.assertEqual(state["accept"]["point"], True)
        for text in ("10,10", "@5,0", ""):
            state = self.app.result("cmdline.input", {"text": text})
        self.assertIsNone(state["running"])
        self.assertEqual(self.entity_count(), before + 1)
        bad = self.app.result("cmdline.input", {"text": "nosuchcommand"})
        self.assertEqual(bad["error"], 'unknown command `nosuchcommand`')

    def test_8_render_to_png(self):
        path = os.path.join(self.app.root, "renders", "sub", "drawing.png")
        r = self.app.result("ui.render", {"path": path, "width": 800, "height": 500, "background": "white"})
        with open(path, "rb") as f:
            data = f.read()
        self.assertEqual(png_size(data), (800, 500))
        self.assertEqual(base64.b64decode(r["pngBase64"]), data)
        self.assertEqual(r["createdFolder"], os.path.join(self.app.root, "renders"))
        self.assertEqual((r["width"], r["height"], r["bytes"]), (800, 500, len(data)))
        self.assertEqual(self.app.result("ui.render", {"width": 5, "height": 100000})["width"], 16)

    def test_9_screenshot(self):
        shot = self.app.call("ui.screenshot")
        self.assertTrue(shot["ok"], shot)
        path = shot["result"]["path"]
        self.assertEqual(stat.S_IMODE(os.stat(path).st_mode), 0o600)
        self.assertEqual(stat.S_IMODE(os.stat(os.path.dirname(path)).st_mode), 0o700)
        with open(path, "rb") as f:
            self.assertEqual(png_size(f.read()), (shot["result"]["width"], shot["result"]["height"]))
        keep = os.environ.get("QV_KEEP_SCREENSHOT")
        if keep:
            with open(path, "rb") as src, open(keep, "wb") as dst:
                dst.write(src.read())
        # A named target is checked first: a refused format leaves an existing file alone.
        target = os.path.join(self.app.root, "keep.gif")
        with open(target, "w") as f:
            f.write("precious")
        self.assertEqual(self.app.call("ui.screenshot", {"path": target})["error"], "unsupported screenshot format")
        with open(target) as f:
            self.assertEqual(f.read(), "precious")
        named = os.path.join(self.app.root, "named.png")
        self.assertTrue(self.app.call("ui.screenshot", {"path": named})["ok"])
        with open(named, "rb") as f:
            png_size(f.read())

    def test_zz_quit_ends_the_process_and_removes_the_token(self):
        self.assertEqual(self.app.call("app.quit"), {"id": self.app.next_id - 1, "ok": True, "result": None})
        self.assertEqual(self.app.wait_exit(), 0)
        self.assertFalse(os.path.exists(self.app.token_path))
        log = os.path.join(self.app.config_dir, "logs", "quorvane.log")
        with open(log) as f:
            self.assertIn("control server listening on 127.0.0.1:", f.read())


if __name__ == "__main__":
    EXE = os.path.abspath(sys.argv.pop(1))
    unittest.main(verbosity=2)
