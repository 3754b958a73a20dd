#!/usr/bin/env python3
"""Mutation testing of one module or more: plants one small fault at a time in the module's sources,
builds what changed, runs the module's tests, and counts the faults they catch.

The tree is never changed: the tool works on a mirror of the checkout's files inside its own folder
(build/mutate by default), configured and built like the release preset, and puts every mutated file
back in the mirror before the next one, also when stopped by Ctrl+C or a termination signal. Each
run first brings the mirror up to date with the checkout, which also undoes whatever a killed run
may have left behind.

A mutant is killed when the build of the module's test executables succeeds and one of its tests
fails or times out; when the module's tests pass, the other test executables the change relinked
run as well (the wider suite), and only a mutant that passes those too survives. A mutant whose build
fails did not compile. Known equivalent mutants (equivalents.txt beside this file) are not run and
not scored. The score is killed / (killed + survived).

The sample of mutants is chosen by a seeded hash of each mutant's id, so the same seed picks the same
mutants again, and edits elsewhere in a file change the sample only where mutants came or went.
"""

import argparse
import difflib
import hashlib
import json
import os
import pathlib
import shutil
import signal
import subprocess
import sys
import time

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import operators  # noqa: E402

HERE = pathlib.Path(__file__).resolve().parent
SOURCE_SUFFIXES = (".cpp", ".h")


class Stop(Exception):
    """A termination signal arrived."""


def _on_signal(signum, frame):
    raise Stop(f"stopped by signal {signum}")


def tracked_files(root):
    """The files of the checkout to mirror: git's tracked and new, not ignored; without git, every
    file outside build folders."""
    try:
        top = subprocess.run(["git", "-C", str(root), "rev-parse", "--show-toplevel"], check=True,
                             capture_output=True, text=True).stdout.strip()
        if pathlib.Path(top).resolve() != root.resolve():
            raise FileNotFoundError(top)  # inside another checkout, not one of its own
        out = subprocess.run(["git", "-C", str(root), "ls-files", "-co", "--exclude-standard", "-z"],
                             check=True, capture_output=True).stdout
        names = [n for n in out.decode().split("\0") if n]
        return [n for n in names if (root / n).is_file()]
    except (subprocess.CalledProcessError, FileNotFoundError):
        names = []
        for p in root.rglob("*"):
            rel = p.relative_to(root)
            if p.is_file() and rel.parts[0] not in ("build", ".git"):
                names.append(rel.as_posix())
        return names


def sync_mirror(root, tree):
    """Makes tree/ hold exactly the checkout's files, copying only those whose bytes differ."""
    names = tracked_files(root)
    if not names:
        raise SystemExit(f"mutate: no files to mirror in {root}")
    wanted = set(names)
    manifest = tree.parent / "mirrored.txt"
    previous = set(manifest.read_text().split("\n")) - {""} if manifest.exists() else set()
    for name in previous - wanted:
        (tree / name).unlink(missing_ok=True)
    copied = 0
    for name in names:
        src, dst = root / name, tree / name
        data = src.read_bytes()
        if not dst.exists() or dst.read_bytes() != data:
            dst.parent.mkdir(parents=True, exist_ok=True)
            dst.write_bytes(data)
            shutil.copymode(src, dst)
            copied += 1
    manifest.write_text("\n".join(sorted(wanted)) + "\n")
    return copied


class Equivalents:
    """Lines of `file | mutant id or the line's text | reason`; # starts a comment."""

    def __init__(self, path):
        self.entries = []
        if path and path.exists():
            for raw in path.read_text().split("\n"):
                line = raw.strip()
                if not line or line.startswith("#"):
                    continue
                first = line.find(" | ")
                last = line.rfind(" | ")
                if first < 0 or last == first:
                    raise SystemExit(f"mutate: {path.name}: not `file | id or line | reason`: {raw}")
                self.entries.append((line[:first].strip(), line[first + 3 : last].strip(), line[last + 3 :].strip()))

    def reason(self, mutant, line_text):
        for file, key, why in self.entries:
            if file == mutant.file and (key == mutant.id or key == line_text.strip()):
                return why
        return None


def module_files(tree, module):
    base = tree / "src" / module
    if not base.is_dir():
        raise SystemExit(f"mutate: no module src/{module}")
    files = []
    for p in sorted(base.rglob("*")):
        if p.suffix in SOURCE_SUFFIXES and "web" not in p.relative_to(base).parts[:-1]:
            files.append(p.relative_to(tree).as_posix())
    return files


def sample(all_mutants, n, seed):
    def key(m):
        return hashlib.sha1(f"{seed}:{m.id}".encode()).hexdigest()

    chosen = sorted(all_mutants, key=key)[:n] if n else list(all_mutants)
    return sorted(chosen, key=lambda m: (m.file, m.start, m.id))


class Project:
    def __init__(self, tree, jobs, log):
        self.tree = tree
        self.build = tree / "build" / "release"
        self.jobs = jobs
        self.log = log

    def run(self, cmd, timeout=None):
        self.log.write("$ " + " ".join(cmd) + "\n")
        self.log.flush()
        try:
            r = subprocess.run(cmd, stdout=self.log, stderr=subprocess.STDOUT, timeout=timeout)
            return r.returncode
        except subprocess.TimeoutExpired:
            return -1

    def configure(self):
        if (self.build / "build.ninja").exists():
            return
        if (self.tree / "CMakePresets.json").exists():
            cmd = ["cmake", "--preset", "release", "-S", str(self.tree)]
            r = subprocess.run(cmd, cwd=self.tree, stdout=self.log, stderr=subprocess.STDOUT)
        else:
            cmd = ["cmake", "-S", str(self.tree), "-B", str(self.build), "-G", "Ninja", "-DCMAKE_BUILD_TYPE=Release"]
            r = subprocess.run(cmd, stdout=self.log, stderr=subprocess.STDOUT)
        if r.returncode:
            raise SystemExit("mutate: configuring the mirror failed (see the log)")

    def ninja(self, targets=()):
        return self.run(["ninja", "-C", str(self.build), "-j", str(self.jobs), *targets]) == 0

    def tests(self):
        out = subprocess.run(["ctest", "--test-dir", str(self.build), "--show-only=json-v1"],
                             check=True, capture_output=True).stdout
        result = {}
        for t in json.loads(out)["tests"]:
            cmd = t.get("command") or []
            exe = pathlib.Path(cmd[0]) if cmd else None
            inside = exe is not None and self.build in exe.parents
            result[t["name"]] = exe if inside else None
        return result

    def ctest(self, names, timeout):
        """The names of the tests that failed (empty when all passed)."""
        if not names:
            return []
        pattern = "^(" + "|".join(sorted(names)) + ")$"
        junit = self.tree.parent / "last-ctest.xml"
        junit.unlink(missing_ok=True)
        self.run(["ctest", "--test-dir", str(self.build), "-R", pattern, "--timeout", str(timeout),
                  "-j", str(self.jobs), "--output-junit", str(junit)])
        if not junit.exists():
            return sorted(names)
        import xml.etree.ElementTree as ET

        failed = []
        for case in ET.parse(junit).getroot().iter("testcase"):
            status = case.get("status")
            if status != "run" or case.find("failure") is not None or case.find("error") is not None:
                failed.append(case.get("name"))
        return failed


def module_tests(tests, module):
    prefix = module.replace("/", "_")
    return sorted(n for n in tests if n == prefix or n.startswith(prefix + "_"))


def run_module(args, root, work, module, equivalents, log):
    tree = work / "tree"
    project = Project(tree, args.jobs, log)
    files = module_files(tree, module)
    everything = []
    texts = {}
    for f in files:
        texts[f] = (tree / f).read_text()
        everything.extend(operators.mutants(f, texts[f]))
    chosen = sample(everything, args.sample, args.seed)
    tests = project.tests()
    own = module_tests(tests, module)
    if not own:
        raise SystemExit(f"mutate: no tests named like {module.replace('/', '_')}")
    targets = sorted({tests[n].name for n in own if tests[n] is not None})
    others = {n: exe for n, exe in tests.items() if exe is not None and n not in own and not n.startswith("bench_")}
    every_test_target = sorted({exe.name for exe in others.values()} | set(targets))

    say = print
    say(f"mutate: {module}: {len(everything)} mutants in {len(files)} files, {len(chosen)} sampled "
        f"(seed {args.seed}); tests {', '.join(own)}")
    if not project.ninja(every_test_target if args.suite else targets):
        raise SystemExit("mutate: the unmutated mirror does not build (see the log)")
    start = time.monotonic()
    failed = project.ctest(own, 600)
    baseline = time.monotonic() - start
    if failed:
        raise SystemExit(f"mutate: the module's tests fail without a mutant: {', '.join(failed)}")
    timeout = args.timeout or max(20, int(baseline * 5 + 10))

    previous = {}
    if args.rerun:
        for r in json.loads(pathlib.Path(args.rerun).read_text())["results"]:
            previous[r["id"]] = r

    results = []
    for k, m in enumerate(chosen, 1):
        line_text = operators._line_text(texts[m.file], m.start)
        why = equivalents.reason(m, line_text)
        entry = {"id": m.id, "file": m.file, "line": m.line, "operator": m.operator,
                 "original": m.original, "replacement": m.replacement}
        if why:
            entry.update(status="equivalent", reason=why)
        elif m.id in previous and previous[m.id]["status"] in ("killed", "did-not-compile"):
            entry.update(status=previous[m.id]["status"], carried=True, by=previous[m.id].get("by", []))
        else:
            entry.update(run_mutant(project, tree, m, texts[m.file], targets, own, others, every_test_target,
                                    timeout, args.suite))
        if entry["status"] == "survived":
            entry["diff"] = diff(m, texts[m.file])
        results.append(entry)
        say(f"  [{k}/{len(chosen)}] {entry['status']:<16} {m.describe()}"
            + (f"  (by {', '.join(entry['by'])})" if entry.get("by") else ""), flush=True)
    return summarise(module, args, everything, results)


def run_mutant(project, tree, m, text, targets, own, others, every_test_target, timeout, suite):
    path = tree / m.file
    before = {}
    try:
        path.write_text(m.apply(text))
        if not project.ninja(targets):
            return {"status": "did-not-compile"}
        failed = project.ctest(own, timeout)
        if failed:
            return {"status": "killed", "by": failed}
        if not suite:
            return {"status": "survived"}
        for name, exe in others.items():
            before[name] = exe.stat().st_mtime_ns if exe.exists() else 0
        if not project.ninja(every_test_target):
            return {"status": "did-not-compile", "note": "builds for its module, not for the rest"}
        relinked = [n for n, exe in others.items() if exe.exists() and exe.stat().st_mtime_ns != before[n]]
        failed = project.ctest(relinked, max(timeout, 120))
        if failed:
            return {"status": "killed", "by": failed, "suite": True}
        return {"status": "survived"}
    finally:
        path.write_text(text)


def diff(m, text):
    lines = difflib.unified_diff(text.splitlines(), m.apply(text).splitlines(), f"a/{m.file}", f"b/{m.file}",
                                 n=1, lineterm="")
    return "\n".join(lines)


def summarise(module, args, everything, results):
    count = {s: sum(1 for r in results if r["status"] == s)
             for s in ("killed", "survived", "did-not-compile", "equivalent")}
    scored = count["killed"] + count["survived"]
    score = 100.0 * count["killed"] / scored if scored else None
    return {"module": module, "seed": args.seed, "sample": args.sample, "mutants": len(everything),
            "counts": count, "score": score, "results": results}


def print_report(report):
    c = report["counts"]
    score = "n/a" if report["score"] is None else f"{report['score']:.1f} %"
    print(f"\n{report['module']}: killed {c['killed']}, survived {c['survived']}, did not compile "
          f"{c['did-not-compile']}, known equivalent {c['equivalent']} — score {score} "
          f"(of {report['mutants']} mutants, seed {report['seed']})")
    for r in report["results"]:
        if r["status"] == "survived":
            print(f"\nsurvived {r['id']} {r['file']}:{r['line']} ({r['operator']})\n{r['diff']}")


def print_table(paths, equivalents):
    print(f"{'module':<14} {'mutants':>7} {'killed':>6} {'survived':>8} {'no build':>8} {'equivalent':>10} {'score':>7}")
    for path in paths:
        report = json.loads(path.read_text())
        count = {"killed": 0, "survived": 0, "did-not-compile": 0, "equivalent": 0}
        for r in report["results"]:
            status = r["status"]
            if status != "did-not-compile" and any(
                f == r["file"] and k == r["id"] for f, k, _ in equivalents.entries
            ):
                status = "equivalent"
            count[status] += 1
        scored = count["killed"] + count["survived"]
        score = f"{100.0 * count['killed'] / scored:.1f} %" if scored else "n/a"
        print(f"{report['module']:<14} {len(report['results']):>7} {count['killed']:>6} {count['survived']:>8} "
              f"{count['did-not-compile']:>8} {count['equivalent']:>10} {score:>7}")


def main(argv=None):
    parser = argparse.ArgumentParser(description=__doc__.split("\n\n")[0],
                                     formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("modules", nargs="+", metavar="MODULE", help="a folder of src/, e.g. ui or scene/debug")
    parser.add_argument("--sample", type=int, default=40, help="mutants per module, 0 for all (default 40)")
    parser.add_argument("--seed", type=int, default=29, help="the sample's seed (default 29)")
    parser.add_argument("--jobs", "-j", type=int, default=4, help="build and test jobs (default 4)")
    parser.add_argument("--timeout", type=int, default=0, help="seconds per test run (default: 5x the unmutated run)")
    parser.add_argument("--no-suite", dest="suite", action="store_false",
                        help="do not run the wider suite for a mutant the module's tests miss")
    parser.add_argument("--root", type=pathlib.Path, default=HERE.parent.parent, help="the checkout (default: this one)")
    parser.add_argument("--work", type=pathlib.Path, help="the tool's own folder (default: ROOT/build/mutate)")
    parser.add_argument("--equivalents", type=pathlib.Path, default=HERE / "equivalents.txt")
    parser.add_argument("--rerun", metavar="REPORT", help="a report of the same seed: carry over its killed "
                        "and non-compiling mutants and run only the rest")
    parser.add_argument("--list", action="store_true", help="only list the sampled mutants")
    parser.add_argument("--table", action="store_true",
                        help="MODULE... are saved reports: print their scores as a table, with mutants now "
                        "on the list of known equivalents left out")
    args = parser.parse_args(argv)
    if args.table:
        print_table([pathlib.Path(m) for m in args.modules], Equivalents(args.equivalents))
        return 0
    root = args.root.resolve()
    work = (args.work or root / "build" / "mutate").resolve()
    tree = work / "tree"
    equivalents = Equivalents(args.equivalents)

    signal.signal(signal.SIGTERM, _on_signal)
    signal.signal(signal.SIGHUP, _on_signal)
    work.mkdir(parents=True, exist_ok=True)
    sync_mirror(root, tree)
    if args.list:
        for module in args.modules:
            every = [m for f in module_files(tree, module) for m in operators.mutants(f, (tree / f).read_text())]
            for m in sample(every, args.sample, args.seed):
                print(m.id, m.describe())
        return 0
    log_path = work / "mutate.log"
    reports = []
    with open(log_path, "w") as log:
        project = Project(tree, args.jobs, log)
        project.configure()
        # Test commands resolve to their executables only once those exist, so the first build is whole.
        if not project.ninja():
            raise SystemExit(f"mutate: the unmutated mirror does not build (see {log_path})")
        try:
            for module in args.modules:
                report = run_module(args, root, work, module, equivalents, log)
                out = work / "reports" / f"{module.replace('/', '_')}-seed{args.seed}.json"
                out.parent.mkdir(exist_ok=True)
                out.write_text(json.dumps(report, indent=1))
                reports.append(report)
        except (KeyboardInterrupt, Stop) as stop:
            print(f"\nmutate: interrupted ({stop or 'Ctrl+C'}); the mirror is restored", file=sys.stderr)
            return 130
    for report in reports:
        print_report(report)
    print(f"\nmutate: build and test output in {log_path.relative_to(root) if root in log_path.parents else log_path}")
    return 0


if __name__ == "__main__":
    sys.exit(main())
