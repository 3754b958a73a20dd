#!/usr/bin/env python3
"""The mutation tool's own tests: its operators on small snippets, and whole runs over a tiny CMake
project made in a temporary folder (one function, one test), including a run stopped by SIGINT."""

import json
import os
import pathlib
import signal
import subprocess
import sys
import tempfile
import textwrap
import time
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import mutate  # noqa: E402
import operators  # noqa: E402


def kinds(code):
    return sorted((m.operator, m.original.strip(), m.replacement.strip()) for m in operators.mutants("a.cpp", code))


class Operators(unittest.TestCase):
    def test_each_operator_on_its_site(self):
        cases = [
            ("if (a < b) {\n}\n", [("comparison", "<", "<="), ("negate", "a < b", "!(a < b)")]),
            ("while (n != 0) {\n}\n",
             [("comparison", "!=", "=="), ("integer", "0", "1"), ("negate", "n != 0", "!(n != 0)")]),
            ("x = a && b;\n", [("drop-assignment", "x = a && b;", "{}"), ("logical", "&&", "||")]),
            ("x += a || b;\n", [("drop-assignment", "x += a || b;", "{}"), ("logical", "||", "&&")]),
            ("obj->Run(3);\n", [("drop-call", "obj->Run(3);", "{}"), ("integer", "3", "2"), ("integer", "3", "4")]),
            ("y = 0.5f;\n", [("drop-assignment", "y = 0.5f;", "{}"), ("float", "0.5f", "0.0f"),
                             ("float", "0.5f", "1.0f")]),
            ("return 1.0;\n", [("float", "1.0", "0.0")]),
            ("return v[i];\n", [("index", "i", "i + 1"), ("index", "i", "i - 1")]),
            ("return c ? a : b;\n", [("swap-ternary", "a : b", "b : a")]),
            ("++count;\n", [("drop-assignment", "++count;", "{}")]),
        ]
        for code, expected in cases:
            with self.subTest(code=code):
                self.assertEqual(kinds(code), sorted(expected))

    def test_no_mutant_in_comments_literals_preprocessor_lines_or_static_asserts(self):
        code = textwrap.dedent("""\
            #include <vector>
            #define LIMIT (a < 3)
            // if (a < b) x = 1;
            /* y = 2.5f;
               f(4); */
            const char* s = "a < b && 7";
            const char* r = R"(x == 1 ? 2 : 3)";
            char c = '1';
            static_assert(sizeof(int) >= 4, "ints < 4 bytes");
            """)
        self.assertEqual(kinds(code), [])

    def test_template_brackets_arrows_shifts_declarations_and_lambdas_are_no_sites(self):
        code = textwrap.dedent("""\
            std::vector<int> v;
            p->x;
            out << a;
            Type name(arg);
            auto f = [this] { };
            auto g = [value](int) { };
            """)
        self.assertEqual(kinds(code), [])

    def test_ids_stay_when_other_lines_change_and_differ_for_lines_that_read_alike(self):
        code = "if (a < b) {\n}\nif (a < b) {\n}\n"
        ids = [m.id for m in operators.mutants("a.cpp", code)]
        self.assertEqual(len(ids), len(set(ids)))
        shifted = [m.id for m in operators.mutants("a.cpp", "int k;\n\n" + code)]
        self.assertEqual(ids, shifted)
        self.assertNotEqual(ids, [m.id for m in operators.mutants("b.cpp", code)])

    def test_applying_a_mutant_changes_only_its_place(self):
        code = "int f(int a) {\n    return a > 2 ? a : 2;\n}\n"
        swap = next(m for m in operators.mutants("a.cpp", code) if m.operator == "swap-ternary")
        self.assertEqual(swap.apply(code), "int f(int a) {\n    return a > 2 ? 2 : a;\n}\n")
        self.assertEqual(swap.line, 2)

    def test_the_sample_repeats_for_a_seed_and_moves_little_when_a_mutant_is_added(self):
        code = "".join(f"x{i} = {i} + a[k];\n" for i in range(1, 30))
        every = operators.mutants("a.cpp", code)
        first = mutate.sample(every, 10, 7)
        self.assertEqual(first, mutate.sample(every, 10, 7))
        self.assertNotEqual({m.id for m in first}, {m.id for m in mutate.sample(every, 10, 8)})
        more = operators.mutants("a.cpp", code + "y = 100;\n")
        self.assertGreaterEqual(len({m.id for m in first} & {m.id for m in mutate.sample(more, 10, 7)}), 8)

    def test_equivalents_match_by_id_or_by_the_line_text(self):
        code = "if (a < b) {\n}\nx = 1;\n"
        every = operators.mutants("src/m/a.cpp", code)
        comparison = next(m for m in every if m.operator == "comparison")
        with tempfile.TemporaryDirectory() as d:
            path = pathlib.Path(d) / "eq.txt"
            path.write_text(f"# comment\nsrc/m/a.cpp | {comparison.id} | a equals b never reaches here\n"
                            "src/m/a.cpp | x = 1; | x is read by nobody\n")
            eq = mutate.Equivalents(path)
            reasons = {m.operator: eq.reason(m, operators._line_text(code, m.start)) for m in every}
        self.assertEqual(reasons["comparison"], "a equals b never reaches here")
        self.assertIsNone(reasons["negate"])
        self.assertEqual(reasons["integer"], "x is read by nobody")
        self.assertEqual(reasons["drop-assignment"], "x is read by nobody")


class Table(unittest.TestCase):
    def test_the_table_scores_without_the_mutants_now_known_as_equivalent(self):
        results = [{"id": "a1", "file": "src/m/x.cpp", "status": "killed"},
                   {"id": "b2", "file": "src/m/x.cpp", "status": "survived"},
                   {"id": "c3", "file": "src/m/x.cpp", "status": "survived"},
                   {"id": "d4", "file": "src/m/x.cpp", "status": "did-not-compile"}]
        with tempfile.TemporaryDirectory() as d:
            report = pathlib.Path(d) / "m-seed29.json"
            report.write_text(json.dumps({"module": "m", "results": results}))
            eq = pathlib.Path(d) / "eq.txt"
            eq.write_text("src/m/x.cpp | c3 | reads the same\n")
            out = subprocess.run([sys.executable, str(HERE / "mutate.py"), "--table", str(report),
                                  "--equivalents", str(eq)], capture_output=True, text=True, check=True).stdout
        row = out.splitlines()[1].split()
        self.assertEqual(row, ["m", "4", "1", "1", "1", "1", "50.0", "%"])


CALC = textwrap.dedent("""\
    #include "calc/Calc.h"

    #include <array>

    // Bounds v to [lo, hi]; 7 < 8 here is only a comment.
    int Clamp(int v, int lo, int hi) {
        std::array<int, 2> bounds = {lo, hi};
        if (v < bounds[0]) {
            return bounds[0];
        }
        return v > hi ? hi : v;
    }

    const char* Name() { return "a < b, 3"; }
    static_assert(sizeof(int) >= 2);
    """)

CALC_TEST = textwrap.dedent("""\
    #include <chrono>
    #include <fstream>
    #include <thread>

    #include "calc/Calc.h"

    int main() {
        bool ok = Clamp(5, 0, 10) == 5 && Clamp(-3, 0, 10) == 0 && Clamp(12, 0, 10) == 10;
        if (!ok && std::ifstream(STALL_FLAG)) {  // the interrupted run's test: a failing test that hangs
            std::ofstream(STALL_FLAG ".seen") << "stalled";
            std::this_thread::sleep_for(std::chrono::seconds(60));
        }
        return ok ? 0 : 1;
    }
    """)


def make_fixture(root, stall_flag):
    files = {
        "CMakeLists.txt": textwrap.dedent(f"""\
            cmake_minimum_required(VERSION 3.16)
            project(fixture CXX)
            set(CMAKE_CXX_STANDARD 20)
            enable_testing()
            add_library(calc STATIC src/calc/Calc.cpp)
            target_include_directories(calc PUBLIC src)
            add_executable(calc_test tests/calc/CalcTest.cpp)
            target_link_libraries(calc_test PRIVATE calc)
            target_compile_definitions(calc_test PRIVATE STALL_FLAG="{stall_flag}")
            add_test(NAME calc COMMAND calc_test)
            """),
        "src/calc/Calc.h": "#pragma once\nint Clamp(int v, int lo, int hi);\nconst char* Name();\n",
        "src/calc/Calc.cpp": CALC,
        "tests/calc/CalcTest.cpp": CALC_TEST,
    }
    for name, text in files.items():
        (root / name).parent.mkdir(parents=True, exist_ok=True)
        (root / name).write_text(text)


def snapshot(root):
    return {p.relative_to(root).as_posix(): p.read_bytes() for p in root.rglob("*")
            if p.is_file() and "build" not in p.relative_to(root).parts}


class WholeRuns(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.dir = tempfile.TemporaryDirectory()
        base = pathlib.Path(cls.dir.name)
        cls.root = base / "project"
        cls.stall = base / "stall"
        make_fixture(cls.root, cls.stall)
        cls.equivalents = base / "equivalents.txt"
        at_hi = next(m for m in operators.mutants("src/calc/Calc.cpp", CALC) if m.original == ">")
        cls.equivalents.write_text(f"src/calc/Calc.cpp | {at_hi.id} | v equal to hi gives hi either way\n")

    @classmethod
    def tearDownClass(cls):
        cls.dir.cleanup()

    def run_tool(self, *extra):
        cmd = [sys.executable, str(HERE / "mutate.py"), "calc", "--sample", "0", "--root", str(self.root),
               "--equivalents", str(self.equivalents), "-j", "2", *extra]
        return subprocess.run(cmd, capture_output=True, text=True, timeout=600)

    def test_a_run_scores_the_mutants_and_leaves_no_file_changed(self):
        before = snapshot(self.root)
        r = self.run_tool()
        self.assertEqual(r.returncode, 0, r.stdout + r.stderr)
        self.assertEqual(snapshot(self.root), before)
        mirror = self.root / "build" / "mutate" / "tree" / "src" / "calc" / "Calc.cpp"
        self.assertEqual(mirror.read_text(), CALC)
        report = json.loads((self.root / "build" / "mutate" / "reports" / "calc-seed29.json").read_text())
        status = {(x["line"], x["operator"], x["replacement"]): x["status"] for x in report["results"]}
        self.assertEqual(status[(7, "integer", "1")], "did-not-compile")  # two bounds in an array of one
        self.assertEqual(status[(8, "negate", "!(v < bounds[0])")], "killed")
        self.assertEqual(status[(11, "swap-ternary", "v : hi")], "killed")
        self.assertEqual(status[(8, "comparison", "<=")], "survived")  # v equal to lo gives lo either way
        self.assertEqual(status[(11, "comparison", ">=")], "equivalent")
        self.assertFalse(any(x["line"] in (5, 14, 15) for x in report["results"]))  # comment, string, assert
        c = report["counts"]
        self.assertEqual(report["score"], 100.0 * c["killed"] / (c["killed"] + c["survived"]))
        self.assertIn("survived", r.stdout)
        self.assertIn("src/calc/Calc.cpp:8", r.stdout)
        self.assertIn("-    if (v < bounds[0]) {\n+    if (v <= bounds[0]) {", r.stdout)

    def test_an_interrupted_run_puts_the_mutated_file_back(self):
        self.stall.write_text("")
        try:
            p = subprocess.Popen([sys.executable, str(HERE / "mutate.py"), "calc", "--sample", "0", "--root",
                                  str(self.root), "--equivalents", str(self.equivalents), "-j", "2"],
                                 stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True, start_new_session=True)
            seen = pathlib.Path(str(self.stall) + ".seen")
            deadline = time.monotonic() + 300
            while not seen.exists() and time.monotonic() < deadline and p.poll() is None:
                time.sleep(0.1)
            self.assertTrue(seen.exists(), "no mutant's test started")
            mirror = self.root / "build" / "mutate" / "tree" / "src" / "calc" / "Calc.cpp"
            self.assertNotEqual(mirror.read_text(), CALC)  # a mutant is in place while its test hangs
            os.killpg(p.pid, signal.SIGINT)  # what Ctrl+C in a terminal does
            out, err = p.communicate(timeout=60)
            self.assertEqual(p.returncode, 130, out + err)
            self.assertIn("interrupted", err)
            self.assertEqual(mirror.read_text(), CALC)
            self.assertEqual((self.root / "src" / "calc" / "Calc.cpp").read_text(), CALC)
        finally:
            self.stall.unlink(missing_ok=True)
            pathlib.Path(str(self.stall) + ".seen").unlink(missing_ok=True)


if __name__ == "__main__":
    unittest.main()
