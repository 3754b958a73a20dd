#!/usr/bin/env python3
"""The API reference's comment filter on small headers: which comments become documentation, which
stay code comments, what is escaped, and which types the check reports as undescribed."""

import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import doc_filter  # noqa: E402

HEADER = """#pragma once
// A pool of <kind> objects, reused by `Get<T>()`; 1 \\ 2 is @ no command.
// Second line.
#include <vector>

namespace canopy {

// What a pool is made with.
struct PoolSettings {
    int capacity = 8;  // objects kept at most
    int grow = 2;
};

enum class PoolMode {
    Fixed,   // never grows
    Growing, // grows by `grow`
};

class Pool {
public:
    // Takes one; nullptr when empty.
    int* Get() {
        // a comment inside a body
        int x = 0;  // inside a body too
        return nullptr;
    }
    int count = 0;  // NOLINT(readability-x): kept as the game names it
};

}  // namespace canopy
"""


class FilterTest(unittest.TestCase):
    def setUp(self):
        self.out = doc_filter.filtered(HEADER, "Pool").splitlines()
        self.src = HEADER.splitlines()

    def test_the_leading_block_documents_the_file_and_the_class_named_after_it(self):
        self.assertEqual(self.out[1], r"/// A pool of \<kind\> objects, reused by `Get<T>()`; 1 \\ 2 is \@ no command.")
        self.assertEqual(self.out[2], r"/// Second line. \file")
        tail = self.out[len(self.src):]
        self.assertEqual(tail[0], r"/** \class canopy::Pool")
        self.assertIn(" * Second line.", tail)
        self.assertEqual(tail[-1], " */")
        # No class named after the file: the file alone.
        other = doc_filter.filtered(HEADER, "Other").splitlines()
        self.assertEqual(len(other), len(self.src))

    def test_lines_keep_their_numbers(self):
        for number, (before, after) in enumerate(zip(self.src, self.out), 1):
            self.assertEqual(before.split("//")[0].rstrip(), after.split("//")[0].rstrip(), f"line {number}")

    def test_declaration_and_member_comments_become_documentation(self):
        cases = [
            ("// What a pool is made with.", "/// What a pool is made with."),
            ("    int capacity = 8;  // objects kept at most", "    int capacity = 8;  ///< objects kept at most"),
            ("    Fixed,   // never grows", "    Fixed,   ///< never grows"),
            ("    // Takes one; nullptr when empty.", "    /// Takes one; nullptr when empty."),
        ]
        for before, after in cases:
            with self.subTest(before):
                self.assertIn(after, self.out)

    def test_body_comments_markers_and_closers_stay_code_comments(self):
        for line in ["        // a comment inside a body", "        int x = 0;  // inside a body too",
                     "    int count = 0;  // NOLINT(readability-x): kept as the game names it",
                     "}  // namespace canopy"]:
            with self.subTest(line):
                self.assertIn(line, self.out)


class CheckTest(unittest.TestCase):
    def test_reports_the_types_nothing_describes(self):
        header = """#pragma once
// Shapes.
namespace canopy {
class Circle;  // a declaration only
enum class Kind { Round, Square };
// Described above.
enum class Side { Left, Right };
template <class T>
struct Box {
    T value;
};
// Described, templated.
template <class T>
struct Bag {};
class Shapes {};
}  // namespace canopy
namespace canopy::detail {
enum class Internal { A };
}  // namespace canopy::detail
enum class After { B };
"""
        self.assertEqual(doc_filter.undescribed(header, "Shapes"), [(5, "Kind"), (9, "Box"), (20, "After")])
        # Without the leading comment the class named after the file needs its own.
        bare = header.replace("// Shapes.\n", "")
        self.assertEqual([name for _, name in doc_filter.undescribed(bare, "Shapes")], ["Kind", "Box", "Shapes", "After"])


if __name__ == "__main__":
    unittest.main()
