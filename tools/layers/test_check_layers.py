#!/usr/bin/env python3
"""The layers check on small planted trees: it passes a sound one and refuses a framework module that
links the game, an unregistered mutable static and the other shapes of static it must see."""

import pathlib
import subprocess
import sys
import tempfile
import textwrap
import unittest

HERE = pathlib.Path(__file__).resolve().parent
sys.path.insert(0, str(HERE))
import statics  # noqa: E402

SOUND_TREE = {
    "src/platform/core/CMakeLists.txt": "canopy_module(platform_core)\n",
    "src/platform/core/Engine.h": "#pragma once\nnamespace canopy { struct Engine {}; }\n",
    "src/util/CMakeLists.txt": "canopy_module(util DEPS canopy_platform_core)\n",
    "src/util/Math.h": '#pragma once\n#include "platform/core/Engine.h"\n',
    "src/game/world/CMakeLists.txt": "canopy_module(game_world DEPS canopy_platform_core)\n",
    "src/game/world/Forest.h": '#pragma once\n#include "platform/core/Engine.h"\n',
    "src/game/flow/CMakeLists.txt": "canopy_module(game_flow DEPS canopy_util canopy_game_world)\n",
    "src/game/flow/Flow.cpp": textwrap.dedent("""\
        #include "game/world/Forest.h"
        #include "util/Math.h"
        namespace canopy {
        namespace {
        int g_runs = 0;
        // process-lifetime: counts runs for the log, never read back
        int g_logged = 0;
        }  // namespace
        const bool kRegistered = ResetRegistry::Add("flow", [] { g_runs = 0; });
        }  // namespace canopy
        """),
}


def run_check(files, *extra):
    with tempfile.TemporaryDirectory() as folder:
        root = pathlib.Path(folder)
        for rel, text in files.items():
            (root / rel).parent.mkdir(parents=True, exist_ok=True)
            (root / rel).write_text(text)
        done = subprocess.run([sys.executable, str(HERE / "check_layers.py"), str(root), *extra],
                              capture_output=True, text=True)
        return done.returncode, done.stdout


class LayerOrder(unittest.TestCase):
    def test_a_sound_tree_passes(self):
        code, out = run_check(SOUND_TREE)
        self.assertEqual(code, 0, out)

    def test_a_framework_module_linking_the_game_fails(self):
        planted = dict(SOUND_TREE)
        planted["src/util/CMakeLists.txt"] = "canopy_module(util DEPS canopy_platform_core canopy_game_world)\n"
        code, out = run_check(planted)
        self.assertEqual(code, 1, out)
        self.assertIn("canopy_util (framework) links canopy_game_world (game), a higher layer", out)
        self.assertNotIn("loop", out)  # refused for its direction alone

    def test_the_plant_option_adds_the_link_to_the_tree_read(self):
        code, out = run_check(SOUND_TREE, "--plant", "canopy_platform_core:canopy_util")
        self.assertEqual(code, 1, out)
        self.assertIn("canopy_platform_core (platform) links canopy_util (framework), a higher layer", out)

    def test_a_link_down_or_within_a_layer_passes(self):
        code, out = run_check(SOUND_TREE, "--plant", "canopy_game_world:canopy_util")
        self.assertEqual(code, 0, out)

    def test_a_source_folder_outside_the_table_fails(self):
        planted = dict(SOUND_TREE)
        planted["src/gadgets/CMakeLists.txt"] = "canopy_module(gadgets DEPS canopy_platform_core)\n"
        code, out = run_check(planted)
        self.assertEqual(code, 1, out)
        self.assertIn("canopy_gadgets: the folder is in no layer of LAYERS", out)


class MutableStatics(unittest.TestCase):
    def test_an_unregistered_static_fails_the_check(self):
        planted = dict(SOUND_TREE)
        planted["src/util/Cache.cpp"] = "namespace canopy {\nstd::map<int, int>& Cache() {\n" \
                                        "    static std::map<int, int> cache;\n    return cache;\n}\n}\n"
        code, out = run_check(planted)
        self.assertEqual(code, 1, out)
        self.assertIn("src/util/Cache.cpp:3: static std::map<int, int> cache", out)

    def test_which_declarations_are_mutable_statics(self):
        source = textwrap.dedent("""\
            #include <map>
            namespace canopy {
            namespace {
            int g_plain = 0;
            std::map<std::string, int, std::less<>> g_table;
            const int kConst = 3;
            constexpr float kConstexpr = 1.5f;
            const char* g_pointerToConst = "text";
            const char* const kConstPointer = "text";
            int& g_reference = Other();
            void Declared(int value, const char* name);
            int Defined(Vector2 at, int corners[4]) { return 0; }
            Generator g_direct(Seed(), 4);
            }  // namespace
            extern int g_elsewhere;
            int Keeper::count = 0;
            struct Keeper {
                static inline int level = 1;
                static inline Ref<GameObject> branch;
                static inline const int kLimit = 2;
                static int count;
                static int Count();
                static Keeper& Shared() {
                    static Keeper shared;
                    return shared;
                }
                int member_ = 0;
            public:
                std::vector<int> list{1, 2};
            };
            template <class T, int N = 3, T* (*Make)() = nullptr>
            struct Holder {
                static inline T* made = nullptr;
                static int declaredHere;
                static T* Made() { return made; }
            };
            Table& Tables() {
                static Table table = [] {
                    Table made;
                    static_assert(sizeof(made) > 0);
                    return made;
                }();
                static const Table kFixed{};
                static std::atomic<int> next{1};
                thread_local int perThread = 0;
                int local = 0;
                static Generator generator(Clock());
                return table;
            }
            }  // namespace canopy
            """)
        found = [name for _, name, _ in statics.scan_text(source)]
        self.assertEqual(found, ["g_plain", "g_table", "g_pointerToConst", "g_direct", "count", "level", "branch",
                                 "shared", "made", "table", "next", "perThread", "generator"])

    def test_a_static_is_accounted_for_by_a_named_reset_or_a_reasoned_mark(self):
        cases = [
            ("int g_a = 0;\nconst bool k = ResetRegistry::Add(\"a\", [] { g_a = 0; });\n", "registered"),
            ("int g_a = 0;\nconst bool k = ResetRegistry::Add(\"a\", [] { g_b = 0; });\n", "unmarked"),
            ("// process-lifetime: ids stay unique across engines\nint g_a = 0;\n", "process-lifetime"),
            ("int g_a = 0;  // process-lifetime: ids stay unique across engines\n", "process-lifetime"),
            ("// process-lifetime:\nint g_a = 0;\n", "unmarked"),
            ("// process-lifetime: a reason two lines up\n\nint g_a = 0;\n", "unmarked"),
        ]
        for source, status in cases:
            with self.subTest(source=source), tempfile.TemporaryDirectory() as folder:
                path = pathlib.Path(folder) / "State.cpp"
                path.write_text(source)
                found = statics.scan_file(path)
                self.assertEqual([s.status for s in found], [status])


if __name__ == "__main__":
    unittest.main()
