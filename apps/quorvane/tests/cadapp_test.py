"""The application object as a user meets it: the real program under Xvfb, driven
through its control server. Panels and the workspace file, opening drawings in the
background, the close queue, the lossy-save hold, the frame guard with its crash
report and recovery copies, the stored preferences, and a screenshot after start
compared with a reviewed golden image."""
import json
import os
import shutil
import signal
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.dirname(__file__))
from control_client import RunningApp  # noqa: E402
import png_small  # noqa: E402

EXE = sys.argv.pop(1) if len(sys.argv) > 1 else "build/test/quorvane"
CORPUS = os.path.join(os.path.dirname(__file__), "..", "..", "..", "..", "shared", "corpus", "dxf", "features")
if not os.path.isdir(CORPUS):
    CORPUS = os.path.abspath(os.path.join(os.path.dirname(__file__), "../../../../shared/corpus/dxf/features"))
# A 2018 drawing whose solid keeps its modeller data as text, which such a file cannot carry.
SOLID_2018 = ("0\nSECTION\n2\nHEADER\n9\n$ACADVER\n1\nAC1032\n9\n$HANDSEED\n5\n100\n0\nENDSEC\n"
              "0\nSECTION\n2\nENTITIES\n0\n3DSOLID\n5\n2A\n100\nAcDbEntity\n8\n0\n100\nAcDbModelerGeometry\n"
              "70\n1\n1\n400 26 1 0\n1\nEnd-of-ACIS-data\n0\nENDSEC\n0\nEOF\n")
GOLDEN = os.path.join(os.path.dirname(__file__), "golden", "start.png")


def wait_for(app, test, timeout=60):
    deadline = time.time() + timeout
    while time.time() < deadline:
        state = app.result("ui.inspect")
        if test(state):
            return state
        time.sleep(0.1)
    raise AssertionError("timed out; last state: " + json.dumps(state)[:2000])


def program_pid(wrapper_pid):
    """The program's own process under the xvfb-run wrapper."""
    todo = [wrapper_pid]
    while todo:
        pid = todo.pop()
        try:
            exe = os.readlink("/proc/%d/exe" % pid)
        except OSError:
            exe = ""
        if os.path.basename(exe) == os.path.basename(EXE):
            return pid
        for task in os.listdir("/proc/%d/task" % pid):
            with open("/proc/%d/task/%s/children" % (pid, task)) as f:
                todo.extend(int(c) for c in f.read().split())
    raise AssertionError("the program's process was not found")


def docs(state):
    return [d["title"] for d in state["session"]["documents"]]


def dock(app, params):
    return app.call("engine.execute", {"command": "ui.dock", "params": params})


def placed(docking):
    text = json.dumps(docking["layout"])
    names = ["canvas", "toolSets", "quickCalc", "layers", "properties", "externalReferences", "blockLibrary", "boq", "blocks"]
    return [n for n in names if '"%s"' % n in text]


def edit(app):
    """Draws one line in the active drawing, so that it has unsaved changes."""
    app.result("engine.execute", {"command": "line", "params": {"from": [0, 0], "to": [10, 10]}})


class Workspace(unittest.TestCase):
    def test_panels_dock_operations_and_restore(self):
        root = tempfile.mkdtemp(prefix="qv-cad-")
        try:
            with RunningApp(EXE, args=["--sample"], root=root) as app:
                state = app.result("ui.inspect")
                self.assertEqual(docs(state), ["Sample"])
                docking = state["uiState"]["docking"]
                self.assertEqual(docking["version"], 2)
                self.assertEqual(placed(docking), ["canvas", "toolSets", "layers", "properties"])
                opened = dock(app, {"operation": "open", "panel": "quickCalc"})
                self.assertTrue(opened["ok"], opened)
                self.assertIn("quickCalc", placed(opened["result"]["docking"]))
                moved = dock(app, {"operation": "move", "panel": "properties", "target": "toolSets", "zone": "below"})
                self.assertTrue(moved["ok"], moved)
                left = moved["result"]["docking"]["layout"]["root"]["Split"]["first"]["Dock"]["columns"][0]["groups"]
                self.assertEqual([g["panels"] for g in left], [["toolSets"], ["properties"]])
                hidden = dock(app, {"operation": "close", "panel": "layers"})
                self.assertNotIn("layers", placed(hidden["result"]["docking"]))
                self.assertEqual(hidden["result"]["docking"]["hidden"][0][0], "layers")
                before = app.result("ui.inspect")["uiState"]["docking"]
                refused = dock(app, {"action": {"Close": {"panel": "canvas"}}})
                self.assertEqual(refused["error"], "this panel does not allow the requested docking operation")
                self.assertEqual(app.result("ui.inspect")["uiState"]["docking"], before)
                shown = dock(app, {"operation": "open", "panel": "layers"})
                self.assertIn("layers", placed(shown["result"]["docking"]))
                kept = shown["result"]["docking"]
                time.sleep(1.2)  # the workspace file is written at most twice a second
                app.result("app.quit")
                self.assertEqual(app.wait_exit(), 0)
            with open(os.path.join(root, "config", "workspace.json")) as f:
                stored = json.load(f)
            self.assertEqual(stored["workspace"]["docking"], kept)
            with RunningApp(EXE, args=["--sample"], root=root) as app:
                self.assertEqual(app.result("ui.inspect")["uiState"]["docking"], kept)
                reset = app.call("engine.execute", {"command": "ui.dock.reset"})
                self.assertEqual(placed(reset["result"]["docking"]), ["canvas", "toolSets", "layers", "properties"])
                app.result("app.quit")
                app.wait_exit()
            with open(os.path.join(root, "data", "Quorvane", "state.json")) as f:
                store = json.load(f)
            prefs = json.loads(store["quorvane.prefs"])
            self.assertEqual(sorted(prefs), ["animations", "interfaceLanguage", "quickcalc", "saveFormat", "saveVersion", "theme"])
            self.assertEqual(sorted(json.loads(store["quorvane.autosave"])), ["backup", "saveFilePath", "savetime"])
        finally:
            shutil.rmtree(root, ignore_errors=True)


class Opening(unittest.TestCase):
    def test_command_line_and_picked_files_open_in_the_background(self):
        first = os.path.join(CORPUS, "colors.dxf")
        second = os.path.join(CORPUS, "3dface.dxf")
        with RunningApp(EXE, args=[first]) as app:
            state = wait_for(app, lambda s: docs(s) == ["colors.dxf"])
            self.assertEqual(state["uiState"]["recentFiles"], [first])
            asked = app.call("cmdline.input", {"text": "open"})
            self.assertTrue(asked["ok"], asked)
            self.assertTrue(app.result("ui.inspect")["prompts"]["fileDialog"])
            app.result("engine.execute", {"command": "ui.filedialog.answer", "params": {"path": second}})
            state = wait_for(app, lambda s: docs(s) == ["colors.dxf", "3dface.dxf"])
            self.assertEqual(state["uiState"]["recentFiles"], [second, first])
            missing = os.path.join(CORPUS, "no-such-drawing.dxf")
            app.result("app.open", {"path": missing})
            state = wait_for(app, lambda s: s["prompts"]["opening"] == 0 and s["status"].startswith("open: "))
            self.assertIn(missing, state["status"])
            fifo = os.path.join(app.root, "pipe.dxf")
            os.mkfifo(fifo)
            app.result("app.open", {"path": fifo})
            state = wait_for(app, lambda s: s["prompts"]["opening"] == 0 and fifo in s["status"])
            self.assertEqual(len(docs(state)), 2)


class Closing(unittest.TestCase):
    def test_close_queue_quit_and_lossy_save(self):
        with RunningApp(EXE, args=["--sample"]) as app:
            app.result("engine.execute", {"command": "new"})
            edit(app)
            app.result("engine.execute", {"command": "document.switch", "params": {"index": 0}})
            edit(app)
            app.result("engine.execute", {"command": "ui.quit"})
            state = wait_for(app, lambda s: s["prompts"]["close"] == "Sample")
            app.result("engine.execute", {"command": "ui.close.answer", "params": {"answer": "cancel"}})
            state = wait_for(app, lambda s: s["prompts"]["close"] is None)
            self.assertEqual(docs(state), ["Sample", "Drawing1"])
            self.assertIsNone(app.proc.poll())
            app.call("cmdline.input", {"text": "closeall"})
            wait_for(app, lambda s: s["prompts"]["close"] == "Sample")
            app.result("engine.execute", {"command": "ui.close.answer", "params": {"answer": "dontsave"}})
            wait_for(app, lambda s: s["prompts"]["close"] == "Drawing1")
            target = os.path.join(app.root, "saved.dxf")
            app.result("engine.execute", {"command": "ui.close.answer", "params": {"answer": "save"}})
            wait_for(app, lambda s: s["prompts"]["fileDialog"])
            app.result("engine.execute", {"command": "ui.filedialog.answer", "params": {"path": target}})
            state = wait_for(app, lambda s: docs(s) == [])
            self.assertGreater(os.path.getsize(target), 0)

            lossy = os.path.join(app.root, "solid.dxf")
            with open(lossy, "w") as f:
                f.write(SOLID_2018)
            original = open(lossy, "rb").read()
            app.result("app.open", {"path": lossy})
            wait_for(app, lambda s: docs(s) == ["solid.dxf"])
            app.call("cmdline.input", {"text": "qsave"})
            wait_for(app, lambda s: s["prompts"]["saveLoss"] == lossy)
            app.result("engine.execute", {"command": "ui.saveloss.answer", "params": {"answer": "cancel"}})
            state = app.result("cmdline.state")
            self.assertIn("Save cancelled: %s was not changed." % lossy, state["history"])
            self.assertEqual(open(lossy, "rb").read(), original)
            app.call("cmdline.input", {"text": "qsave"})
            wait_for(app, lambda s: s["prompts"]["saveLoss"] == lossy)
            app.result("engine.execute", {"command": "ui.saveloss.answer", "params": {"answer": "saveas"}})
            wait_for(app, lambda s: s["prompts"]["fileDialog"])
            other = os.path.join(app.root, "kept.dxf")
            app.result("engine.execute", {"command": "ui.filedialog.answer", "params": {"path": other}})
            wait_for(app, lambda s: os.path.exists(other))
            app.call("cmdline.input", {"text": "qsave"})
            wait_for(app, lambda s: s["prompts"]["saveLoss"] == other)
            app.result("engine.execute", {"command": "ui.saveloss.answer", "params": {"answer": "saveanyway"}})
            written = os.path.getmtime(other)
            app.call("cmdline.input", {"text": "qsave"})
            state = app.result("ui.inspect")
            self.assertIsNone(state["prompts"]["saveLoss"])  # an accepted loss is not asked again
            self.assertGreaterEqual(os.path.getmtime(other), written)


class FrameGuard(unittest.TestCase):
    def test_a_fault_is_caught_reported_autosaved_and_recovered(self):
        root = tempfile.mkdtemp(prefix="qv-cad-")
        try:
            with RunningApp(EXE, args=["--sample"], root=root) as app:
                edit(app)
                reply = app.call("engine.execute", {"command": "ui.debug.panic"})
                self.assertFalse(reply["ok"])
                state = wait_for(app, lambda s: s["fault"]["count"] == 1)
                self.assertIn("a fault injected into the frame", state["fault"]["message"])
                self.assertEqual(state["fault"]["emergencySaved"], 1)
                self.assertFalse(state["fault"]["broken"])
                reports = os.listdir(os.path.join(root, "config", "crash-reports"))
                self.assertEqual(len(reports), 1)
                self.assertRegex(reports[0], r"^crash-[0-9a-f]{12,}-\d+\.txt$")
                report = open(os.path.join(root, "config", "crash-reports", reports[0])).read()
                self.assertNotIn(app.token, report)
                self.assertEqual(os.stat(os.path.join(root, "config", "crash-reports", reports[0])).st_mode & 0o777, 0o600)
                copies = [n for n in os.listdir(os.path.join(root, "config", "autosave")) if n.endswith(".sv$")]
                self.assertEqual(len(copies), 1)
                self.assertEqual(app.result("ping"), "pong")  # the program keeps running
                os.kill(program_pid(app.proc.pid), signal.SIGKILL)
                app.proc.wait()
            with RunningApp(EXE, root=root) as app:
                state = app.result("ui.inspect")
                self.assertEqual(state["prompts"]["recovery"], 1)
                app.result("engine.execute", {"command": "ui.recovery.open", "params": {"index": 0}})
                state = app.result("ui.inspect")
                self.assertEqual(state["prompts"]["recovery"], 0)
                self.assertEqual(len(docs(state)), 1)
        finally:
            shutil.rmtree(root, ignore_errors=True)


class Screenshot(unittest.TestCase):
    def test_window_after_start_matches_the_golden_image(self):
        with RunningApp(EXE, args=["--sample"]) as app:
            app.result("ui.resize", {"width": 900, "height": 560})
            wait_for(app, lambda s: s["window"]["width"] == 900)
            time.sleep(0.5)
            shot = os.path.join(app.root, "shot.png")
            reply = app.call("ui.screenshot", {"path": shot})
            self.assertTrue(reply["ok"], reply)
            small = png_small.shrink(png_small.read(shot), 3)
            if os.environ.get("QV_UPDATE_GOLDEN") == "1":
                png_small.write(GOLDEN, small)
            self.assertLess(png_small.differs(small, png_small.read(GOLDEN)), 0.01)


if __name__ == "__main__":
    unittest.main()
