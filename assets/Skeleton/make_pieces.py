#!/usr/bin/env python3
"""Writes the small animated pieces of the duel (run from this folder; output is committed).

Same format and layout as the characters (see make_skeletons.py, whose helpers this reuses): each
piece <name> gets <name>/<name>_ske.json and <name>/<name>_tex/ with its SVG parts. Every piece's
armature is named after its data and plays "newAnimation":

  BowFire2, BowFire3, BowFire4   fire on the drawn arrow for head-shot runs of 2, 3 and 4+ (loops)
  Fire2, Fire3, Fire4            the same fire trailing behind a flying arrow (loops); the names
                                 follow the arrow's trail templates "Prefab/Fire/Fire2" ...
  HintUI                         the burst behind the "xN" badge (once, ends invisible)
  Splash                         the splash over a head that was hit (once, ends invisible)
  Gesture                        the hand inviting the player to press and pull (loops)

Fire art points along +x (the arrow's direction): the bow fire wraps the arrow from its nock to its
head, the trails stream back from the arrow's middle toward -x.
"""
from make_skeletons import Character, keys, svg  # noqa: F401  (svg used by Character.part)

LINEAR = None

# Hotter and bigger with the run: outer colour, middle colour, core colour.
FIRE_LOOKS = {
    2: ("#ff6d00", "#ffab00", "#fff59d"),
    3: ("#f4511e", "#ff9100", "#ffff8d"),
    4: ("#d50000", "#ff6d00", "#ffffff"),
}


def flame_path(w, h, lean):
    """A flame lying along +x, its tip at the right end; `lean` bends the tongues (flicker frames)."""
    m = h / 2
    return (f"M2 {m} Q{w * 0.25} {m - h * 0.5 + lean} {w * 0.55} {m - h * 0.38} "
            f"Q{w * 0.8} {m - h * 0.3 - lean} {w - 2} {m} "
            f"Q{w * 0.8} {m + h * 0.3 + lean} {w * 0.55} {m + h * 0.38} "
            f"Q{w * 0.25} {m + h * 0.5 - lean} 2 {m} Z")


def flame_parts(c, prefix, w, h, look, sparks):
    outer, middle, core = look
    for frame, lean in ((1, 3), (2, -3)):
        body = (f'<path d="{flame_path(w, h, lean)}" fill="{outer}" opacity="0.9"/>'
                f'<g transform="translate({w * 0.18} {h * 0.2}) scale(0.75 0.6)">'
                f'<path d="{flame_path(w, h, -lean)}" fill="{middle}"/></g>'
                f'<g transform="translate({w * 0.4} {h * 0.36}) scale(0.5 0.28)">'
                f'<path d="{flame_path(w, h, lean)}" fill="{core}"/></g>')
        for i in range(sparks):
            x = w * (0.2 + 0.6 * ((i * 37 + frame * 13) % 100) / 100)
            y = h * (0.1 if (i + frame) % 2 else 0.9)
            body += f'<circle cx="{x:.1f}" cy="{y:.1f}" r="{1.5 + (i % 2)}" fill="{core}"/>'
        c.part(f"{prefix}_{frame}", int(w), int(h), body)


def fire(name, w, h, look, sparks, x):
    """A looping flame: two flicker frames swapped on a stepped display timeline and a soft pulse."""
    c = Character(name)
    c.bone("root")
    c.bone("huo", "root", x, 0)
    flame_parts(c, "huo", w, h, look, sparks)
    c.slot("huo", "huo", [("huo_1", 0, 0), ("huo_2", 0, 0)])
    c.anim("newAnimation", 0.24, 0, bones={
        "huo": {"scale": keys((0, 1, 1), (0.12, 1.08, 0.9), (0.24, 1, 1))}},
        slots={"huo": {"display": [{"time": 0, "value": 0}, {"time": 0.12, "value": 1}]}})
    c.write()


def bow_fires():
    # Centred on the arrow (about 50 px long from the bone "jian"), growing past both its ends.
    for run, (w, h, sparks) in {2: (62, 24, 0), 3: (80, 32, 3), 4: (100, 44, 6)}.items():
        fire(f"BowFire{run}", w, h, FIRE_LOOKS[run], sparks, 24)


def arrow_fires():
    # Streaming back from the arrow's middle: the flame's tip sits at the arrow's centre.
    for run, (w, h, sparks) in {2: (70, 22, 0), 3: (100, 28, 3), 4: (130, 38, 6)}.items():
        fire(f"Fire{run}", w, h, FIRE_LOOKS[run], sparks, -w / 2)


def hint():
    """Gold rays and a ring that pop out behind the badge's text, turn, and fade away."""
    c = Character("HintUI")
    c.bone("root")
    c.bone("guang", "root")
    c.bone("quan", "root")
    rays = "".join(
        f'<path d="M80 80 L{80 + 78 * cos:.1f} {80 + 78 * sin:.1f} L{80 + 78 * cos2:.1f} {80 + 78 * sin2:.1f} Z" '
        f'fill="#ffd54f" opacity="0.85"/>'
        for cos, sin, cos2, sin2 in _ray_corners(12))
    c.part("guang", 160, 160, rays + '<circle cx="80" cy="80" r="30" fill="#fff8e1"/>')
    c.part("quan", 120, 120, '<circle cx="60" cy="60" r="54" fill="none" stroke="#ff8f00" stroke-width="8"/>'
                             '<circle cx="60" cy="60" r="44" fill="none" stroke="#fff176" stroke-width="3"/>')
    stars = "".join(f'<path d="M{x} {y - 9} L{x + 3} {y - 3} L{x + 9} {y} L{x + 3} {y + 3} L{x} {y + 9} '
                    f'L{x - 3} {y + 3} L{x - 9} {y} L{x - 3} {y - 3} Z" fill="#ffffff"/>'
                    for x, y in ((24, 30), (150, 44), (36, 140), (140, 132)))
    c.part("xing", 180, 180, stars)
    c.slot("guang", "guang", [("guang", 0, 0)])
    c.slot("quan", "quan", [("quan", 0, 0)])
    c.slot("xing", "root", [("xing", 0, 0)])
    clear = [1, 1, 1, 0]
    c.anim("newAnimation", 1.0, 1, bones={
        "root": {"scale": keys((0, 0.2, 0.2), (0.15, 1.2, 1.2), (0.3, 1, 1), (1.0, 1.05, 1.05))},
        "guang": {"rotate": keys((0, 0), (1.0, 60), curve=LINEAR)},
        "quan": {"scale": keys((0, 0.6, 0.6), (0.5, 1.3, 1.3), (1.0, 1.5, 1.5))}},
        slots={"guang": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.7, "color": [1, 1, 1, 1]},
                                   {"time": 1.0, "color": clear}]},
               "quan": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 1.0, "color": clear}]},
               "xing": {"color": [{"time": 0, "color": clear}, {"time": 0.2, "color": [1, 1, 1, 1]},
                                  {"time": 0.8, "color": clear}],
                        "display": [{"time": 0, "value": 0}, {"time": 0.95, "value": -1}]}})
    c.write()


def _ray_corners(n):
    import math
    out = []
    for i in range(n):
        a = 2 * math.pi * i / n
        b = a + math.pi / n
        out.append((math.cos(a), math.sin(a), math.cos(b), math.sin(b)))
    return out


def splash():
    """A red splat with flying drops that bursts out of the head and fades."""
    c = Character("Splash")
    c.bone("root")
    c.bone("xue", "root")
    c.bone("di", "root")
    c.part("xue", 90, 90, '<path d="M45 8 Q52 30 66 14 Q62 36 84 34 Q64 46 82 64 Q58 56 56 82 Q46 62 34 84 '
                          'Q32 60 8 66 Q26 48 6 30 Q30 36 28 10 Q40 28 45 8 Z" fill="#c62828"/>'
                          '<circle cx="45" cy="46" r="16" fill="#e53935"/>'
                          '<circle cx="40" cy="40" r="5" fill="#ff8a80"/>')
    c.part("di", 120, 120, ''.join(f'<circle cx="{x}" cy="{y}" r="{r}" fill="#b71c1c"/>'
                                   for x, y, r in ((14, 24, 6), (104, 18, 5), (112, 84, 7), (20, 100, 5),
                                                   (60, 6, 4), (62, 114, 5))))
    c.slot("di", "di", [("di", 0, 0)])
    c.slot("xue", "xue", [("xue", 0, 0)])
    clear = [1, 1, 1, 0]
    c.anim("newAnimation", 0.45, 1, bones={
        "xue": {"scale": keys((0, 0.3, 0.3), (0.12, 1.15, 1.15), (0.45, 1.2, 1.2))},
        "di": {"scale": keys((0, 0.4, 0.4), (0.45, 1.4, 1.4))}},
        slots={"xue": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.2, "color": [1, 1, 1, 1]},
                                 {"time": 0.45, "color": clear}],
                       "display": [{"time": 0, "value": 0}, {"time": 0.45, "value": -1}]},
               "di": {"color": [{"time": 0, "color": [1, 1, 1, 1]}, {"time": 0.45, "color": clear}],
                      "display": [{"time": 0, "value": 0}, {"time": 0.45, "value": -1}]}})
    c.write()


def gesture():
    """A hand presses, pulls down and to the side like a slingshot, lets go, and starts again."""
    c = Character("Gesture")
    c.bone("root")
    c.bone("quan", "root")
    c.bone("shou", "root")
    ol = 'stroke="#263238" stroke-width="3" stroke-linejoin="round"'
    c.part("shou", 64, 80, f'<path d="M22 6 Q30 0 34 8 L34 36 Q44 30 50 38 Q58 36 60 46 L60 62 Q58 76 42 78 '
                           f'L28 78 Q14 74 10 60 L6 44 Q6 36 14 40 L20 48 L20 10 Z" fill="#ffffff" {ol}/>'
                           '<path d="M34 38 L34 52 M46 40 L46 54" stroke="#90a4ae" stroke-width="2"/>')
    c.part("quan", 70, 70, '<circle cx="35" cy="35" r="28" fill="#ffffff" fill-opacity="0.25" stroke="#ffffff" '
                           'stroke-width="4"/>')
    # The fingertip (top of the hand) sits on the press point at the bone's origin.
    c.slot("quan", "quan", [("quan", 0, 0)])
    c.slot("shou", "shou", [("shou", 6, -36)])
    press, pull = (0, 0), (-70, -80)
    white, clear = [1, 1, 1, 1], [1, 1, 1, 0]
    c.anim("newAnimation", 1.8, 0, bones={
        "shou": {"translate": keys((0, *press), (0.3, *press), (1.0, *pull), (1.3, *pull), (1.31, *press),
                                   (1.8, *press)),
                 "scale": keys((0, 1, 1), (0.2, 0.9, 0.9), (1.3, 0.9, 0.9), (1.4, 1, 1), (1.8, 1, 1))},
        "quan": {"scale": keys((0, 0.4, 0.4), (0.3, 1, 1), (1.3, 1, 1), (1.6, 1.6, 1.6), (1.8, 0.4, 0.4))}},
        slots={"shou": {"color": [{"time": 0, "color": clear}, {"time": 0.15, "color": white},
                                  {"time": 1.3, "color": white}, {"time": 1.31, "color": clear},
                                  {"time": 1.8, "color": clear}]},
               "quan": {"color": [{"time": 0, "color": clear}, {"time": 0.2, "color": white},
                                  {"time": 1.3, "color": white}, {"time": 1.6, "color": clear},
                                  {"time": 1.8, "color": clear}]}})
    c.write()


if __name__ == "__main__":
    bow_fires()
    arrow_fires()
    hint()
    splash()
    gesture()
