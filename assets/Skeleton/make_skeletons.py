#!/usr/bin/env python3
"""Writes the characters' skeleton data and part art (run from this folder; output is committed).

Each character <name> gets <name>/<name>_ske.json (our skeleton format, pixels, y up, rotations in
degrees clockwise) and <name>/<name>_tex/ with one SVG per part plus atlas.json, which the art
pipeline packs into the atlas "Skeleton/<name>/<name>_tex". Parts are drawn centred: a display's
x, y place the part's centre relative to its bone.
"""
import json
import os

HERE = os.path.dirname(os.path.abspath(__file__))


def svg(w, h, body):
    return (f'<svg xmlns="http://www.w3.org/2000/svg" width="{w}" height="{h}" viewBox="0 0 {w} {h}">\n'
            f'{body}\n</svg>\n')


class Character:
    def __init__(self, name):
        self.name = name
        self.bones = []
        self.slots = []
        self.animations = []
        self.parts = {}

    def bone(self, name, parent=None, x=0, y=0, rotation=0, length=0, scale=1.0):
        b = {"name": name}
        if parent:
            b["parent"] = parent
        b.update({"x": x, "y": y})
        if rotation:
            b["rotation"] = rotation
        if length:
            b["length"] = length
        if scale != 1.0:
            b["scaleX"] = scale
            b["scaleY"] = scale
        self.bones.append(b)

    def part(self, name, w, h, body):
        self.parts[name] = svg(w, h, body)

    def slot(self, name, bone, displays, display=0):
        """displays: list of (display name, x, y[, rotation])"""
        ds = []
        for d in displays:
            e = {"name": d[0], "x": d[1], "y": d[2]}
            if len(d) > 3:
                e["rotation"] = d[3]
            ds.append(e)
        self.slots.append({"name": name, "bone": bone, "display": display, "displays": ds})

    def anim(self, name, duration, play_times, bones=None, slots=None, events=None):
        a = {"name": name, "duration": duration, "playTimes": play_times}
        if bones:
            a["bones"] = bones
        if slots:
            a["slots"] = slots
        if events:
            a["events"] = events
        self.animations.append(a)

    def write(self):
        folder = os.path.join(HERE, self.name)
        tex = os.path.join(folder, self.name + "_tex")
        os.makedirs(tex, exist_ok=True)
        for f in os.listdir(tex):
            if f.endswith(".svg"):
                os.remove(os.path.join(tex, f))
        for name, text in self.parts.items():
            with open(os.path.join(tex, name + ".svg"), "w") as f:
                f.write(text)
        with open(os.path.join(tex, "atlas.json"), "w") as f:
            json.dump({"padding": 2}, f)
            f.write("\n")
        data = {"name": self.name, "armatures": [{"name": self.name, "bones": self.bones, "slots": self.slots,
                                                  "animations": self.animations}]}
        with open(os.path.join(folder, self.name + "_ske.json"), "w") as f:
            json.dump(data, f, indent=1)
            f.write("\n")


EASE = [0.42, 0, 0.58, 1]


def keys(*pairs, field="value", curve=EASE):
    """(time, value) pairs, or (time, x, y) for two-valued keys."""
    out = []
    for p in pairs:
        if len(p) == 2:
            k = {"time": p[0], field: p[1]}
        else:
            k = {"time": p[0], "x": p[1], "y": p[2]}
        if curve:
            k["curve"] = curve
        out.append(k)
    return out


def flash(duration, color):
    return [{"time": 0, "color": color}, {"time": duration, "color": [1, 1, 1, 1]}]


# ---------------------------------------------------------------------------------------------
# The hero: a hooded archer in forest green, facing right. "shangshen" sits at the shoulders and
# carries both arms, the bow and the arrow, so its offset rotation turns the whole draw about the
# shoulder while legs, body and head stay put: the aim reads right from -80 to +80 degrees.

SKIN = "#f1c27d"
OUTLINE = 'stroke="#1f2a1f" stroke-width="2.5" stroke-linejoin="round"'


def hero():
    c = Character("hero")
    c.bone("root")
    c.bone("yao", "root", 0, 48)
    c.bone("tui_hou", "yao", -6, 0)
    c.bone("tui_qian", "yao", 7, 0)
    c.bone("tou", "yao", 0, 50, length=30)
    c.bone("shangshen", "yao", 2, 36, length=34)
    c.bone("shou", "shangshen", 14, 0)
    c.bone("gong", "shangshen", 34, 0)
    c.bone("jian", "shangshen", 34, 0, length=20)
    c.bone("jiantou", "jian", 22, 0)

    c.part("tui", 14, 50, f'<rect x="2" y="2" width="10" height="42" rx="4" fill="#5d4037" {OUTLINE}/>'
                          f'<rect x="1.5" y="38" width="12" height="10" rx="3" fill="#3e2723"/>')
    c.part("shenti", 40, 50, f'<path d="M6 48 L4 14 Q20 0 36 14 L34 48 Z" fill="#2e7d32" {OUTLINE}/>'
                             f'<rect x="4" y="30" width="32" height="6" fill="#6d4c41"/>'
                             f'<path d="M10 6 L14 28" stroke="#8d6e63" stroke-width="4"/>')
    c.part("tou", 40, 40, f'<circle cx="20" cy="22" r="14" fill="{SKIN}" {OUTLINE}/>'
                          f'<path d="M4 24 Q4 2 22 2 Q36 4 36 14 L26 12 Q16 12 12 30 Z" fill="#1b5e20" {OUTLINE}/>'
                          f'<circle cx="28" cy="21" r="2.6" fill="#1f2a1f"/>'
                          f'<path d="M26 29 Q30 31 33 28" stroke="#1f2a1f" stroke-width="2" fill="none"/>')
    c.part("bi", 34, 12, f'<rect x="2" y="2" width="30" height="8" rx="4" fill="#388e3c" {OUTLINE}/>')
    c.part("shou", 12, 12, f'<circle cx="6" cy="6" r="4.5" fill="{SKIN}" {OUTLINE}/>')
    c.part("gong", 22, 76, '<path d="M4 3 Q30 38 4 73" stroke="#6d4c41" stroke-width="5" fill="none" stroke-linecap="round"/>'
                           '<line x1="4" y1="3" x2="4" y2="73" stroke="#f5f5f5" stroke-width="1.5"/>')
    c.part("jian", 50, 12, '<line x1="4" y1="6" x2="40" y2="6" stroke="#a1887f" stroke-width="3"/>'
                           '<path d="M38 1 L49 6 L38 11 Z" fill="#90a4ae" stroke="#37474f" stroke-width="1"/>'
                           '<path d="M2 2 L10 6 L2 10 Z" fill="#e53935"/>')

    c.slot("tui_hou", "tui_hou", [("tui", 0, -24)])
    c.slot("bi_hou", "shou", [("bi", -12, 0)])
    c.slot("shenti", "yao", [("shenti", 0, 22)])
    c.slot("tui_qian", "tui_qian", [("tui", 0, -24)])
    c.slot("tou", "tou", [("tou", 2, 14)])
    c.slot("gong", "gong", [("gong", 6, 0)])
    c.slot("jian", "jian", [("jian", -2, 0)])
    c.slot("bi_qian", "shangshen", [("bi", 17, 0)])
    c.slot("shou_qian", "gong", [("shou", 0, 0)])
    c.slot("shou", "shou", [("shou", 0, 0)])

    c.anim("daiji", 1.2, 0, bones={
        "yao": {"translate": keys((0, 0, 0), (0.6, 0, -1.5), (1.2, 0, 0))},
        "tou": {"rotate": keys((0, 0), (0.6, 3), (1.2, 0))},
        "shangshen": {"rotate": keys((0, 0), (0.6, 2), (1.2, 0))}})
    c.anim("lagong", 0.3, 1, bones={
        "shou": {"translate": keys((0, 0, 0), (0.3, -16, 0))},
        "jian": {"translate": keys((0, 0, 0), (0.3, -12, 0))},
        "gong": {"scale": keys((0, 1, 1), (0.3, 0.85, 1))}})
    c.anim("sheji", 0.4, 1, bones={
        "shou": {"translate": keys((0, -16, 0), (0.08, 4, 0), (0.4, 0, 0))},
        "shangshen": {"rotate": keys((0, 0), (0.08, -6), (0.4, 0))},
        "gong": {"scale": keys((0, 0.85, 1), (0.08, 1.05, 1), (0.4, 1, 1))}},
        slots={"jian": {"display": [{"time": 0, "value": -1}, {"time": 0.35, "value": 0}]}},
        events=[{"time": 0.05, "name": "fire"}])
    c.anim("tiao", 0.4, 0, bones={
        "root": {"translate": keys((0, 0, 0), (0.2, 0, 14), (0.4, 0, 0))},
        "tui_qian": {"rotate": keys((0, 0), (0.2, -35), (0.4, 0))},
        "tui_hou": {"rotate": keys((0, 0), (0.2, 30), (0.4, 0))}})
    c.anim("siwang", 0.8, 1, bones={
        "root": {"rotate": keys((0, 0), (0.5, -80), (0.8, -90)),
                 "translate": keys((0, 0, 0), (0.5, -10, 6), (0.8, -12, 8))},
        "tou": {"rotate": keys((0, 0), (0.8, -20))},
        "shangshen": {"rotate": keys((0, 0), (0.8, 40))}},
        slots={"tou": {"color": flash(0.8, [1, 0.5, 0.5, 1])}})
    c.anim("siwang01", 1.0, 0, bones={
        "root": {"rotate": keys((0, -90)), "translate": keys((0, -12, 8))},
        "tou": {"rotate": keys((0, -20))},
        "shangshen": {"rotate": keys((0, 40))}})
    c.write()


# ---------------------------------------------------------------------------------------------
# The enemies face left. Thirteen dressable slots carry three looks each ("<slot>_1".."_3").

VARIANT_SLOTS = ["m_maozi", "m_yanjing", "m_zuiba", "m_huzi", "m_yifu", "m_yaodai", "m_shou_l", "m_shou_r",
                 "m_bi_l", "m_bi_r", "m_tui_l", "m_tui_r", "m_gong"]


def enemy(name, skin, cloth, trim, root_scale, horned):
    c = Character(name)
    dark = "#1f1a24"
    ol = f'stroke="{dark}" stroke-width="2.5" stroke-linejoin="round"'
    c.bone("root", scale=root_scale)
    c.bone("m_yao", "root", 0, 46)
    c.bone("m_tui_l", "m_yao", -7, 0)
    c.bone("m_tui_r", "m_yao", 7, 0)
    c.bone("m_tou", "m_yao", 0, 50, length=32)
    c.bone("m_shangshen", "m_yao", -2, 34, length=34)
    c.bone("m_shou_r", "m_shangshen", -12, 0)
    c.bone("m_gong", "m_shangshen", -34, 0)
    c.bone("m_jian", "m_shangshen", -34, 0, length=20)

    # Fixed parts: body base and head shape (the two effect anchors).
    c.part("m_shangshen", 40, 48, f'<path d="M5 46 L6 12 Q20 -2 34 12 L35 46 Z" fill="{skin}" {ol}/>')
    ears = (f'<path d="M8 18 L-2 6 L10 12 Z" fill="{skin}" {ol}/><path d="M36 18 L46 6 L34 12 Z" fill="{skin}" {ol}/>'
            if not horned else
            f'<path d="M10 10 Q2 -4 8 -6 Q12 2 16 8 Z" fill="#efebe9" {ol}/>'
            f'<path d="M34 10 Q42 -4 36 -6 Q32 2 28 8 Z" fill="#efebe9" {ol}/>')
    c.part("m_tou", 48, 46, f'<g transform="translate(2 4)">{ears}'
                            f'<ellipse cx="22" cy="22" rx="17" ry="16" fill="{skin}" {ol}/></g>')
    c.part("m_jian", 50, 12, '<line x1="10" y1="6" x2="46" y2="6" stroke="#6d4c41" stroke-width="3"/>'
                             '<path d="M12 1 L1 6 L12 11 Z" fill="#78909c" stroke="#263238" stroke-width="1"/>'
                             '<path d="M48 2 L40 6 L48 10 Z" fill="#7b1fa2"/>')

    # Variants, three looks per slot; the enemy faces left, so faces look left. Only the boss (the
    # horned one) wears a crown, in every look, so a monster is never taken for him.
    if horned:
        hats = [f'<path d="M4 24 L8 6 L16 16 L24 2 L32 16 L40 6 L44 24 Z" fill="#ffca28" {ol}/>',
                f'<path d="M4 24 L8 6 L16 16 L24 2 L32 16 L40 6 L44 24 Z" fill="#ffca28" {ol}/>'
                f'<circle cx="24" cy="16" r="3.5" fill="#d50000" {ol}/>',
                f'<path d="M4 24 L6 4 L15 14 L24 0 L33 14 L42 4 L44 24 Z" fill="#ffb300" {ol}/>'
                f'<circle cx="15" cy="18" r="2.5" fill="#1e88e5"/><circle cx="33" cy="18" r="2.5" fill="#1e88e5"/>']
    else:
        hats = [f'<path d="M4 22 Q24 -4 44 22 Z" fill="{trim}" {ol}/>',
                f'<path d="M6 24 L24 0 L42 24 Z" fill="#4a148c" {ol}/><circle cx="24" cy="2" r="3" fill="#ffd54f"/>',
                f'<path d="M4 24 Q6 10 24 8 Q42 10 44 24 Z" fill="{trim}" {ol}/>'
                f'<path d="M30 12 Q38 1 46 2 Q41 8 34 14 Z" fill="#e53935" {ol}/>']
    for i, h in enumerate(hats):
        c.part(f"m_maozi_{i + 1}", 48, 28, h)
    eyes = [f'<circle cx="10" cy="8" r="4" fill="#fff" {ol}/><circle cx="9" cy="8" r="1.8" fill="{dark}"/>'
            f'<circle cx="22" cy="8" r="4" fill="#fff" {ol}/><circle cx="21" cy="8" r="1.8" fill="{dark}"/>',
            f'<path d="M4 6 L15 10 L4 12 Z" fill="#ffeb3b" {ol}/><path d="M18 10 L28 6 L28 12 Z" fill="#ffeb3b" {ol}/>',
            f'<circle cx="15" cy="8" r="6.5" fill="#fff" {ol}/><circle cx="13" cy="8" r="3" fill="#d50000"/>']
    for i, e in enumerate(eyes):
        c.part(f"m_yanjing_{i + 1}", 32, 16, e)
    mouths = [f'<path d="M3 4 Q12 14 21 4 Z" fill="#b71c1c" {ol}/>',
              f'<path d="M2 4 L22 4 L18 10 L6 10 Z" fill="#4e342e" {ol}/><path d="M6 4 L8 9 L10 4 M14 4 L16 9 L18 4" fill="#fff"/>',
              f'<path d="M3 10 Q12 2 21 10" stroke="{dark}" stroke-width="3" fill="none"/>']
    for i, m in enumerate(mouths):
        c.part(f"m_zuiba_{i + 1}", 24, 14, m)
    beards = [f'<path d="M4 2 Q14 10 24 2" stroke="#5d4037" stroke-width="3" fill="none"/>',
              f'<path d="M8 2 L14 18 L20 2 Z" fill="#6d4c41" {ol}/>',
              f'<path d="M2 2 Q14 30 26 2 Z" fill="#eeeeee" {ol}/>']
    for i, b in enumerate(beards):
        c.part(f"m_huzi_{i + 1}", 28, 24, b)
    tunics = [cloth, "#1565c0", "#6a1b9a"]
    for i, col in enumerate(tunics):
        c.part(f"m_yifu_{i + 1}", 40, 40,
               f'<path d="M4 38 L6 8 Q20 0 34 8 L36 38 Z" fill="{col}" {ol}/>'
               + (f'<path d="M20 4 L20 38" stroke="{trim}" stroke-width="3"/>' if i == 1 else '')
               + (f'<path d="M6 20 L34 20" stroke="{trim}" stroke-width="3"/>' if i == 2 else ''))
    belts = [("#4e342e", "#ffd54f"), ("#212121", "#b0bec5"), ("#b71c1c", "#ffeb3b")]
    for i, (col, buckle) in enumerate(belts):
        c.part(f"m_yaodai_{i + 1}", 40, 12, f'<rect x="2" y="2" width="36" height="8" fill="{col}" {ol}/>'
                                             f'<rect x="16" y="1" width="8" height="10" fill="{buckle}" {ol}/>')
    gloves = [skin, "#5d4037", "#37474f"]
    for side in ("l", "r"):
        for i, col in enumerate(gloves):
            c.part(f"m_shou_{side}_{i + 1}", 14, 14, f'<circle cx="7" cy="7" r="5" fill="{col}" {ol}/>')
    sleeves = [cloth, "#1565c0", "#6a1b9a"]
    for side in ("l", "r"):
        for i, col in enumerate(sleeves):
            c.part(f"m_bi_{side}_{i + 1}", 34, 12, f'<rect x="2" y="2" width="30" height="8" rx="4" fill="{col}" {ol}/>')
    trousers = ["#4e342e", "#263238", "#33691e"]
    for side in ("l", "r"):
        for i, col in enumerate(trousers):
            c.part(f"m_tui_{side}_{i + 1}", 14, 48, f'<rect x="2" y="2" width="10" height="40" rx="4" fill="{col}" {ol}/>'
                                                     f'<rect x="1.5" y="36" width="12" height="10" rx="3" fill="{dark}"/>')
    bows = [("#6d4c41", 5), ("#212121", 6), ("#ff8f00", 5)]
    for i, (col, width) in enumerate(bows):
        c.part(f"m_gong_{i + 1}", 22, 76, f'<path d="M18 3 Q-8 38 18 73" stroke="{col}" stroke-width="{width}" fill="none" '
                                          f'stroke-linecap="round"/><line x1="18" y1="3" x2="18" y2="73" stroke="#f5f5f5" stroke-width="1.5"/>'
                                          + ('<circle cx="5" cy="38" r="3" fill="#e53935"/>' if i == 2 else ''))

    def variants(slot, x, y, rot=0):
        return [(f"{slot}_{i}", x, y, rot) if rot else (f"{slot}_{i}", x, y) for i in (1, 2, 3)]

    # Draw order, back to front.
    c.slot("m_tui_r", "m_tui_r", variants("m_tui_r", 0, -23))
    c.slot("m_bi_r", "m_shou_r", variants("m_bi_r", 12, 0))
    c.slot("m_shangshen", "m_yao", [("m_shangshen", 0, 22)])
    c.slot("m_tui_l", "m_tui_l", variants("m_tui_l", 0, -23))
    c.slot("m_yifu", "m_yao", variants("m_yifu", 0, 20))
    c.slot("m_yaodai", "m_yao", variants("m_yaodai", 0, 6))
    c.slot("m_tou", "m_tou", [("m_tou", 0, 14)])
    c.slot("m_huzi", "m_tou", variants("m_huzi", -4, 0))
    c.slot("m_zuiba", "m_tou", variants("m_zuiba", -6, 6))
    c.slot("m_yanjing", "m_tou", variants("m_yanjing", -6, 16))
    c.slot("m_maozi", "m_tou", variants("m_maozi", 0, 30))
    c.slot("m_gong", "m_gong", variants("m_gong", -6, 0))
    c.slot("m_jian", "m_jian", [("m_jian", 4, 0)])
    c.slot("m_bi_l", "m_shangshen", variants("m_bi_l", -17, 0))
    c.slot("m_shou_l", "m_gong", variants("m_shou_l", 0, 0))
    c.slot("m_shou_r", "m_shou_r", variants("m_shou_r", 0, 0))

    red = [1, 0.45, 0.45, 1]
    c.anim("chuchang", 0.4, 1, bones={
        "root": {"scale": keys((0, 1.1, 0.7), (0.2, 0.92, 1.12), (0.4, 1, 1))}})
    c.anim("daiji", 1.0, 0, bones={
        "m_yao": {"translate": keys((0, 0, 0), (0.5, 0, -1.5), (1.0, 0, 0))},
        "m_tou": {"rotate": keys((0, 0), (0.5, -3), (1.0, 0))}})
    c.anim("tiao", 0.4, 0, bones={
        "root": {"translate": keys((0, 0, 0), (0.2, 0, 14), (0.4, 0, 0))},
        "m_tui_l": {"rotate": keys((0, 0), (0.2, 35), (0.4, 0))},
        "m_tui_r": {"rotate": keys((0, 0), (0.2, -30), (0.4, 0))}})
    c.anim("beiji", 0.4, 1, bones={
        "m_yao": {"rotate": keys((0, 0), (0.08, 14), (0.4, 0))},
        "m_tou": {"rotate": keys((0, 0), (0.08, 8), (0.4, 0))}},
        slots={"m_yifu": {"color": flash(0.4, red)}, "m_shangshen": {"color": flash(0.4, red)}})
    c.anim("baotou", 0.4, 1, bones={
        "m_tou": {"rotate": keys((0, 0), (0.08, 28), (0.4, 0)),
                  "translate": keys((0, 0, 0), (0.08, 4, 2), (0.4, 0, 0))}},
        slots={"m_tou": {"color": flash(0.4, red)}})
    c.anim("siwang", 0.8, 1, bones={
        "root": {"rotate": keys((0, 0), (0.5, 80), (0.8, 90)),
                 "translate": keys((0, 0, 0), (0.5, 10, 6), (0.8, 12, 8))},
        "m_tou": {"rotate": keys((0, 0), (0.8, 20))}},
        slots={"m_tou": {"color": flash(0.8, [0.7, 0.7, 0.7, 1])}})
    c.anim("jifei", 0.5, 0, bones={
        "root": {"rotate": keys((0, 0), (0.25, 180), (0.5, 360), curve=None)},
        "m_tui_l": {"rotate": keys((0, 30))}, "m_tui_r": {"rotate": keys((0, -30))}})
    c.anim("sheji", 0.6, 1, bones={
        "m_shou_r": {"translate": keys((0, 0, 0), (0.4, 16, 0), (0.45, -4, 0), (0.6, 0, 0))},
        "m_jian": {"translate": keys((0, 0, 0), (0.4, 12, 0), (0.45, 0, 0))},
        "m_gong": {"scale": keys((0, 1, 1), (0.4, 0.85, 1), (0.45, 1.05, 1), (0.6, 1, 1))}},
        slots={"m_jian": {"display": [{"time": 0, "value": 0}, {"time": 0.45, "value": -1}, {"time": 0.6, "value": 0}]}},
        events=[{"time": 0.45, "name": "fire"}])
    c.write()


if __name__ == "__main__":
    hero()
    enemy("hnpc_m", "#7cb342", "#8d6e63", "#33691e", 1.0, False)
    enemy("hnpc_s", "#9575cd", "#455a64", "#311b92", 0.95, False)
    enemy("boss", "#a1503a", "#3e2723", "#b71c1c", 1.45, True)
