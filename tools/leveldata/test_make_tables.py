#!/usr/bin/env python3
"""The level rows keep the curve's rules: they only climb, each milestone is a step up followed by
a rest that repeats it, every level can be won, and the rule checker catches a row that breaks it."""

import copy
import pathlib
import sys
import unittest

sys.path.insert(0, str(pathlib.Path(__file__).resolve().parent))
import make_tables as mt  # noqa: E402


class GeneratedRows(unittest.TestCase):
    def setUp(self):
        self.levels = [mt.level_row(level) for level in range(1, mt.LEVELS + 1)]

    def test_rows_keep_the_rules_and_can_all_be_won(self):
        self.assertEqual(mt.design_faults(self.levels), [])
        for row in self.levels:
            self.assertEqual(mt.check_level(row), [], row)

    def test_values_only_climb_from_the_first_level_to_the_last(self):
        first, last = self.levels[0], self.levels[-1]
        for key in mt.CURVE_KEYS:
            values = [row[key] for row in self.levels]
            self.assertEqual(values, sorted(values), key)
            self.assertLess(first[key], last[key], key)
        self.assertGreater(mt.spare_speed(first), mt.spare_speed(last))

    def test_each_milestone_is_a_step_up_and_the_level_after_it_a_rest(self):
        d = [mt.difficulty(level) for level in range(1, mt.LEVELS + 1)]
        milestones = range(mt.BOSS_EVERY, mt.LEVELS, mt.BOSS_EVERY)
        self.assertGreater(len(milestones), 10)
        for m in milestones:
            climb = d[m - 2] - d[m - 3]  # the ordinary climb into the level before the milestone
            self.assertGreater(d[m - 1] - d[m - 2], climb, f"milestone {m}")
            rest = {k: v for k, v in self.levels[m].items() if k != "MAIN_KEY"}
            milestone = {k: v for k, v in self.levels[m - 1].items() if k != "MAIN_KEY"}
            self.assertEqual(rest, milestone, f"the rest after level {m}")
        for level in range(2, mt.LEVELS + 1):
            if (level - 1) % mt.BOSS_EVERY != 0:
                self.assertGreater(d[level - 1], d[level - 2] - 1e-12, level)


class RuleChecker(unittest.TestCase):
    def rows(self, *changes):
        levels = [mt.level_row(level) for level in range(1, 13)]
        for level, key, value in changes:
            levels[level - 1] = copy.deepcopy(levels[level - 1])
            levels[level - 1][key] = value
        return levels

    def test_a_fall_back_or_a_rest_that_differs_is_named(self):
        cases = [
            # The old table's level 11 went back to 2 monsters after 3.
            ((11, "monsterNum", 1), "level 11: monsterNum falls back"),
            ((8, "bossBlood", 2), "level 8: bossBlood falls back"),
            ((9, "width", [1.0, 2.0]), "level 9: width falls back"),
            ((7, "height", [0.1, 0.2]), "level 7: height falls back"),
            ((6, "power", 9.9), "the rest after the milestone at level 5 is not the same duel"),
            ((9, "power", 12.0), "level 9: the bow's spare speed grows back"),
        ]
        for change, said in cases:
            with self.subTest(said=said):
                faults = mt.design_faults(self.rows(change))
                self.assertTrue(any(said in f for f in faults), faults)
        self.assertEqual(mt.design_faults(self.rows()), [])


if __name__ == "__main__":
    unittest.main()
