#!/usr/bin/env python3
"""The demo content tools build in one direction: demo/writers.py imports no other demo
module, demo/draw.py only writers.py, every other module those two and nothing that
imports it back, and no module imports make_demo_data.py (which only runs them) or
imports anything from inside a function, where a circle would hide."""
import ast
import os
import sys
import tempfile
import unittest

TOOLS = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools")
DEMO = os.path.join(TOOLS, "demo")
BASE = {"writers", "draw"}

def parse(path):
    with open(path, encoding="utf-8") as f:
        return ast.parse(f.read(), path)


def imports(path):
    """(names imported, imports found inside a function or class) of one source file."""
    tree = parse(path)
    top, nested = [], []
    for node in ast.walk(tree):
        if isinstance(node, ast.Import):
            names = [a.name for a in node.names]
        elif isinstance(node, ast.ImportFrom):
            if node.level:  # from .x import y
                names = [node.module or a.name for a in node.names]
                names = ["demo." + n for n in names]
            elif node.module == "demo":
                names = ["demo." + a.name for a in node.names]
            else:
                names = [node.module]
        else:
            continue
        (top if node.col_offset == 0 else nested).extend((node.lineno, n) for n in names)
    return top, nested


def demo_graph():
    graph, nested = {}, []
    for name in sorted(os.listdir(DEMO)):
        if not name.endswith(".py") or name == "__init__.py":
            continue
        module = name[:-3]
        top, inner = imports(os.path.join(DEMO, name))
        nested += ["%s:%d %s" % (name, line, what) for line, what in inner]
        graph[module] = {what.split(".")[1] for _, what in top if what.startswith("demo.")}
        graph[module] |= {"make_demo_data" for _, what in top if what == "make_demo_data"}
    return graph, nested


class DemoLayers(unittest.TestCase):
    def setUp(self):
        self.graph, self.nested = demo_graph()

    def test_no_import_inside_a_function(self):
        self.assertEqual(self.nested, [])

    def test_the_base_stands_on_nothing_above_it(self):
        self.assertEqual(self.graph["writers"], set())
        self.assertEqual(self.graph["draw"], {"writers"})

    def test_modules_import_only_the_base(self):
        # What two modules share stands in writers.py or draw.py; a file one module builds
        # on another's is read as this run wrote it (writers.written_text).
        found = {(m, s) for m, sibs in self.graph.items() if m not in BASE for s in sibs - BASE}
        self.assertEqual(sorted(found), [], "imports between demo modules")

    def test_no_circle(self):
        state = {}

        def visit(module, path):
            state[module] = "open"
            for sibling in sorted(self.graph.get(module, ())):
                if state.get(sibling) == "open":
                    self.fail("circle: " + " -> ".join(path + [module, sibling]))
                if sibling not in state:
                    visit(sibling, path + [module])
            state[module] = "done"

        for module in sorted(self.graph):
            if module not in state:
                visit(module, [])

    def test_the_runner_only_runs_them(self):
        top, nested = imports(os.path.join(TOOLS, "make_demo_data.py"))
        self.assertEqual(nested, [])
        tree = parse(os.path.join(TOOLS, "make_demo_data.py"))
        defined = [n.name for n in tree.body if isinstance(n, (ast.FunctionDef, ast.ClassDef))]
        self.assertEqual(defined, ["main"])


class WrittenText(unittest.TestCase):
    """A module builds on another's file as this run wrote it, never on a stale copy."""

    def setUp(self):
        sys.path.insert(0, TOOLS)
        from demo import writers
        self.writers = writers
        self.folder = tempfile.TemporaryDirectory()

    def tearDown(self):
        self.folder.cleanup()
        sys.path.remove(TOOLS)

    def test_a_file_not_written_in_this_run_is_named(self):
        path = os.path.join(self.folder.name, "Never.xml")
        with open(path, "w") as f:
            f.write("<Stale/>")
        with self.assertRaisesRegex(LookupError, "Never.xml"):
            self.writers.written_text(path)

    def test_last_text_or_the_owners_first(self):
        path = os.path.join(self.folder.name, "Shared.xml")
        self.writers.save_text(path, "<A/>\n")
        self.writers.save_text_under(self.folder.name, "Shared.xml", "<A/><B/>\n")
        self.assertEqual(self.writers.written_text(path), "<A/><B/>\n")
        self.assertEqual(self.writers.written_text(path, first=True), "<A/>\n")
        with open(path, "rb") as f:
            self.assertEqual(f.read(), b"<A/><B/>\r\n")

    def test_a_layout_reads_back_as_written(self):
        waypoints, links = [(110, 520), (280, 520)], ["1", "0"]
        spots = [(0, 100, 430, "oven", "oven", "0"), (7, 650, 390, "bubble", "", "1", 700, 390)]
        text = self.writers.layout_xml(waypoints, links, spots, {0: "7"})
        self.assertEqual(self.writers.read_layout(text), (waypoints, links, spots))


if __name__ == "__main__":
    unittest.main()
