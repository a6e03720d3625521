"""Stamp pictures: chat-sticker cards, the character in the pose of the skill and a bold caption."""
import math

from svg import (OUT, E, C, R, P, shaded, eye, mouth, path, line, g, f, place, text, star, heart,
                 sparkle, speed_lines, burst, darken, lighten, svg_doc, Rand, seed_of)
import bear as B
import ma

W, H = 370, 320


def card(bg, pattern="rays", seed=0):
    s = [R(8, 8, 354, 304, rx=44).el(fill=bg, stroke=OUT, stroke_width=6)]
    light = lighten(bg, 0.45)
    cid = "cardclip"
    s.append('<clipPath id="%s">%s</clipPath>' % (cid, R(11, 11, 348, 298, rx=41).el()))
    inner = []
    if pattern == "rays":
        for k in range(16):
            a0 = math.radians(k * 22.5)
            a1 = math.radians(k * 22.5 + 11)
            inner.append(P("M185 150 L%s %s L%s %s Z" % (f(185 + math.cos(a0) * 400), f(150 + math.sin(a0) * 400),
                                                        f(185 + math.cos(a1) * 400), f(150 + math.sin(a1) * 400)))
                         .el(fill=light, opacity=0.55))
    elif pattern == "dots":
        for y in range(0, 330, 34):
            for x in range(0, 380, 34):
                inner.append(C(x + (17 if (y // 34) % 2 else 0), y, 6).el(fill=light, opacity=0.7))
    elif pattern == "stripes":
        for k in range(-4, 14):
            inner.append(P("M%s 0 l40 0 l-120 320 l-40 0 Z" % f(k * 60)).el(fill=light, opacity=0.5))
    s.append('<g clip-path="url(#%s)">%s</g>' % (cid, "".join(inner)))
    return "".join(s)


def caption(s, col="#ffffff", size=58, y=292, max_w=330, rot=-3):
    if "\n" in s:
        a, b = s.split("\n")
        sz = min(size * 0.72, 330 / max(len(a), len(b)) * 1.0)
        return (text(a, 185, y - sz * 1.05, sz, col, max_w=max_w, halo="#fff", rot=rot) +
                text(b, 185, y, sz, col, max_w=max_w, halo="#fff", rot=rot))
    return text(s, 185, y, size, col, max_w=max_w, halo="#fff", rot=rot)


def sticker(bg, art, cap, col="#ff5a3c", pattern="rays", size=58, cap_y=292):
    return svg_doc(W, H, [card(bg, pattern), art, caption(cap, col, size, cap_y)])


def bear_at(x=185, y=140, s=0.78, rot=0, flip=False, **pose):
    return place(B.bear(**pose), x, y, s, rot, flip)


# ------------------------------------------------------------------------------------------- props
def shield(x, y, s=1.0, col="#3b8fe8"):
    d = "M%s %s l%s %s l0 %s q0 %s %s %s q%s %s %s %s l0 %s Z" % (
        f(x), f(y - 60 * s), f(52 * s), f(18 * s), f(40 * s), f(46 * s), f(-52 * s), f(70 * s),
        f(-52 * s), f(-24 * s), f(-52 * s), f(-70 * s), f(-40 * s))
    return shaded(P(d), col, dx=6 * s, dy=5 * s) + star(x, y, 20 * s, 9 * s, 5, "#ffd23f", sw=3)


def cup(x, y, s=1.0):
    out = shaded(P("M%s %s l%s 0 l%s %s q%s %s %s 0 Z" % (f(x - 30 * s), f(y - 30 * s), f(60 * s), f(-8 * s),
                                                         f(56 * s), f(-22 * s), f(16 * s), f(-44 * s))),
                 "#ffffff", "#d8dde5", dx=4, dy=3)
    out += path("M%s %s q%s %s %s %s" % (f(x + 28 * s), f(y - 18 * s), f(26 * s), f(4 * s), f(-2 * s), f(30 * s)),
                sw=7 * s)
    out += E(x, y - 30 * s, 30 * s, 8 * s).el(fill="#6b3f22", stroke=OUT, stroke_width=4)
    for k in (-1, 1):
        out += path("M%s %s q-10 -14 0 -28 q10 -14 0 -28" % (f(x + k * 12 * s), f(y - 44 * s)), sw=4,
                    col="#fff", opacity=0.9)
    return out


def salmon(x, y, s=1.0, rot=0):
    body = P("M-120 0 Q-60 -46 60 -30 Q110 -22 130 0 Q110 22 60 30 Q-60 46 -120 0 Z")
    out = shaded(body, "#ff8a6a", "#e0604a", dx=8, dy=6)
    out += P("M-70 10 Q0 30 100 10 Q60 24 -60 24 Z").el(fill="#fff1e0", opacity=0.9)
    out += P("M-120 0 L-160 -34 L-150 0 L-160 34 Z").el(fill="#ff8a6a", stroke=OUT, stroke_width=5,
                                                         stroke_linejoin="round")
    out += P("M-10 -34 L20 -60 L40 -32 Z").el(fill="#e0604a", stroke=OUT, stroke_width=4)
    out += eye(92, -8, 10, (0.4, 0), "normal")
    for k in range(5):
        out += path("M%s -12 q8 12 0 24" % f(-60 + k * 26), sw=3, col="#e0604a")
    out += P("M-160 -10 l-36 -16 l8 26 l-8 26 l36 -16 Z").el(fill="#ffd23f", stroke=OUT, stroke_width=4)
    return g(out, "translate(%s %s) rotate(%s) scale(%s)" % (f(x), f(y), f(rot), f(s)))


def flame(x, y, s=1.0):
    d = "M0 0 Q-40 -30 -20 -80 Q-10 -50 4 -60 Q0 -100 30 -120 Q24 -80 44 -60 Q60 -30 30 0 Z"
    out = shaded(P(d), "#ff7a1c", "#e8483b", dx=6, dy=5)
    out += P("M8 -6 Q-12 -26 0 -50 Q8 -34 16 -40 Q30 -24 20 -6 Z").el(fill="#ffd23f")
    return g(out, "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def shower_head(x, y):
    out = path("M%s %s q0 -60 60 -60 l20 0" % (f(x), f(y + 60)), sw=14)
    out += path("M%s %s q0 -60 60 -60 l20 0" % (f(x), f(y + 60)), sw=7, col="#cfd6de")
    out += shaded(P("M%s %s l60 -10 l10 40 l-70 0 Z" % (f(x + 70), f(y - 10))), "#cfd6de", dx=3, dy=3)
    for k in range(9):
        out += line([(x + 78 + k * 7, y + 34), (x + 60 + k * 12, y + 120 + (k % 3) * 12)], sw=4, col="#59b8e8")
    return out


def slash(x, y, s=1.0, col="#8fd3ff"):
    d = "M-60 -90 Q70 -40 60 90 Q30 -10 -60 -90 Z"
    return g(P(d).el(fill=col, stroke=OUT, stroke_width=5, stroke_linejoin="round") +
             P("M-40 -70 Q50 -30 48 56 Q24 -10 -40 -70 Z").el(fill="#fff", opacity=0.8),
             "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def wave_fx(x, y, s=1.0):
    """A ground shock wave rolling right: a curling crest of energy, foam, flying pebbles, a crack."""
    out = [line([(-126, 64), (126, 64)], sw=5)]
    out.append(path("M-120 64 l30 -6 l14 8 l30 -10", sw=4, col="#8a5a30"))
    crest = P("M-124 64 Q-110 10 -40 4 Q30 0 60 -40 Q80 -70 112 -66 Q84 -50 90 -20 Q100 20 124 64 Z")
    out.append(shaded(crest, "#8fd3ff", "#59b8e8", dx=8, dy=6))
    out.append(P("M60 -40 Q80 -70 112 -66 Q92 -56 94 -36 Q74 -44 60 -40 Z").el(fill="#fff", stroke=OUT,
                                                                             stroke_width=4))
    out.append(path("M-100 44 Q-70 20 -20 22 Q30 20 56 -10", sw=7, col="#fff"))
    out.append(path("M-60 58 Q-20 44 30 44", sw=5, col="#fff", opacity=0.8))
    for (px, py, r) in ((-80, -24, 9), (-30, -34, 7), (20, -60, 8), (118, -10, 7)):
        out.append(P("M%s %s l%s %s l%s %s l%s %s Z" % (f(px - r), f(py), f(r), f(-r), f(r), f(r * 1.2), f(-r * 1.4),
                                                       f(r * 0.4))).el(fill="#c9a36a", stroke=OUT, stroke_width=3))
    return g(out, "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def question_card():
    s = [R(8, 8, 354, 304, rx=44).el(fill="#eef1f5", stroke="#9aa0a8", stroke_width=6, stroke_dasharray="22 14")]
    s.append(text("？", 185, 200, 150, "#c4cad2", outline="#9aa0a8", ow=6))
    s.append(text("NO STAMP", 185, 284, 34, "#9aa0a8", outline=None))
    return svg_doc(W, H, s)


def unowned_card():
    """A stamp not owned yet: a plain grey card with a padlock, no words (it reads in any language)."""
    grey, dark = "#b7ae9e", "#8f8674"
    s = [R(8, 8, 354, 304, rx=44).el(fill="#ebe6dc", stroke=grey, stroke_width=6)]
    s.append(path("M145 150 v-34 a40 40 0 0 1 80 0 v34", sw=16, col=grey))
    s.append(R(120, 146, 130, 104, rx=18).el(fill="#cfc6b5", stroke=dark, stroke_width=6))
    s.append(C(185, 186, 14).el(fill=dark))
    s.append(R(179, 190, 12, 34, rx=5).el(fill=dark))
    return svg_doc(W, H, s)


# ---------------------------------------------------------------------------------------- bear set
def bear_stamps():
    ps = B.paw_pos
    S = {}
    S["02.png"] = ("#ffd9a0", bear_at(170, 138, 0.8, arm_front=92, arm_back=-50, fist_front=True, eyes="angry",
                                      brows="angry", mouth_kind="shout")
                   + burst(330, 122, 34, 18, 10, "#fff36b", sw=4),
                   "こいつめっ！", "#ff5a3c")
    S["stamp_kuma_kee.png"] = ("#c9f0ff", bear_at(185, 128, 0.74, arm_front=128, arm_back=-150, leg_front=-40,
                                                 leg_back=40, eyes="tight", mouth_kind="shout")
                               + line([(100, 262), (270, 262)], sw=5, col="#59b8e8")
                               + speed_lines(80, 220, 80, 260, 3, 40), "けぇええええ", "#3b8fe8")
    tongue = g(P("M0 -16 Q80 -26 140 -6 Q160 10 140 20 Q70 30 0 14 Z").el(fill="#ff6f86", stroke=OUT,
                                                                         stroke_width=5) +
               path("M20 0 Q80 -4 130 4", sw=3, col="#d84a64"), "translate(236 128)")
    S["stamp_kuma_sha.png"] = ("#ffe1ec", bear_at(160, 140, 0.78, eyes="tight", mouth_kind="open") + tongue
                               + speed_lines(300, 100, 350, 100, 3, 40), "シャッ", "#ff5a8a")
    S["stamp_kuma_def.png"] = ("#d6e8ff", bear_at(170, 140, 0.78, arm_front=60, arm_back=-40, eyes="normal",
                                                 brows="angry", mouth_kind="flat")
                               + shield(262, 146, 1.15), "ガード", "#3b8fe8")
    S["stamp_kuma_hiranihirani.png"] = ("#efe6ff", bear_at(180, 156, 0.74, rot=48, arm_front=160, arm_back=150,
                                                          eyes="closed", brows="worried", mouth_kind="wavy",
                                                          sweat=True)
                                        + sparkle(70, 70, 16, "#fff"), "ひらにひらに", "#8a5cd6")
    S["stamp_kuma_magokoro.png"] = ("#ffe1ec", bear_at(170, 140, 0.78, arm_front=70, arm_back=-30, eyes="happy",
                                                      mouth_kind="smile")
                                    + heart(262, 126, 50) + sparkle(310, 60, 14) + sparkle(230, 56, 10),
                                    "まごころ", "#ff5a8a")
    S["stamp_kuma_sonic.png"] = ("#d8f6ff", bear_at(150, 142, 0.76, arm_front=120, arm_back=-60, eyes="angry",
                                                   brows="angry", mouth_kind="grin")
                                 + slash(280, 130, 0.9) + slash(312, 150, 0.6), "真空クマ斬り", "#3b8fe8")
    S["11.png"] = ("#ffe9c2", bear_at(190, 144, 0.78, flip=True, arm_front=-40, arm_back=30, eyes="tight",
                                      mouth_kind="grin", look=(-0.3, 0))
                   + speed_lines(40, 120, 90, 120, 4, 70) + burst(320, 150, 40, 20, 12, "#fff36b", sw=4),
                   "クマ式テツザンコウ", "#ff7a1c")
    wings = (P("M120 150 Q40 90 20 170 Q70 150 120 190 Z").el(fill="#7a8ab8", stroke=OUT, stroke_width=5) +
             P("M250 150 Q330 90 350 170 Q300 150 250 190 Z").el(fill="#7a8ab8", stroke=OUT, stroke_width=5))
    S["v2_11.png"] = ("#c9f0ff", bear_at(185, 146, 0.74, arm_front=100, arm_back=-100, eyes="happy",
                                        mouth_kind="open", back_props=wings, legs=True)
                      + path("M40 250 q40 -20 80 0 t80 0 t80 0 t80 0", sw=5, col="#59b8e8"), "クマンタ", "#3b8fe8")
    S["stamp_kuma_stamp.png"] = ("#fff1b8", burst(185, 226, 92, 50, 14, "#ffd23f", sw=4)
                                 + speed_lines(110, 20, 110, 70, 3, 40, sw=5) + speed_lines(262, 20, 262, 70, 3, 40, sw=5)
                                 + bear_at(185, 112, 0.7, arm_front=128, arm_back=-150, leg_front=70, leg_back=60,
                                           eyes="tight", mouth_kind="shout"),
                                 "スタンプクマさん", "#ff7a1c")
    S["23.png"] = ("#ffe1c8", place(B.ball(), 185, 140, 0.82) + speed_lines(20, 110, 70, 110, 4, 80),
                   "ローリングま", "#ff7a1c")
    S["27.png"] = ("#d8f6ff", bear_at(120, 130, 0.66, arm_front=128, arm_back=-150, eyes="angry", brows="angry",
                                      mouth_kind="shout")
                   + wave_fx(262, 184, 0.86), "ショックウェーブ", "#3b8fe8")
    shades = (R(-56, -6, 50, 20, rx=8).el(fill=OUT) + R(6, -8, 50, 20, rx=8).el(fill=OUT) +
              line([(-6, 0), (6, -2)], sw=4))
    S["stamp_coffee_break.png"] = ("#efe2d0", bear_at(170, 140, 0.78, arm_front=70, arm_back=-20, eyes="closed",
                                                     brows="calm", mouth_kind="smile",
                                                     hand_props="")
                                   + g(shades, "translate(%s %s) scale(0.78)" % (f(170 + (186 - 185) * 0.78),
                                                                                f(140 + (100 - 160) * 0.78)))
                                   + cup(270, 160, 1.0), "エグゼグティブ\ncoffee", "#6b3f22")
    S["stamp_kuma_missile.png"] = ("#ffe9c2", salmon(236, 86, 0.72, -38)
                                   + bear_at(140, 150, 0.74, arm_front=126, arm_back=-40, fist_front=True, eyes="angry",
                                             brows="angry", mouth_kind="grin")
                                   + speed_lines(300, 20, 350, 0, 3, 30), "サーモンミサイル", "#ff5a3c")
    S["stamp_kuma_fire.png"] = ("#ffe0b8", flame(70, 250, 0.9) + flame(300, 250, 0.9)
                                + bear_at(185, 140, 0.74, rot=-8, arm_front=126, arm_back=-130, leg_front=-30,
                                          eyes="happy", mouth_kind="open", sweat=True)
                                + flame(110, 110, 0.5) + flame(270, 96, 0.5), "森のファイアーダンス", "#e8483b")
    S["stamp_kuma_shower.png"] = ("#d8f6ff", bear_at(165, 150, 0.74, arm_front=124, arm_back=-140, eyes="closed",
                                                    mouth_kind="smile")
                                  + shower_head(180, 20) + C(80, 220, 16).el(fill="#fff", stroke=OUT, stroke_width=3)
                                  + C(60, 180, 10).el(fill="#fff", stroke=OUT, stroke_width=3)
                                  + C(300, 230, 12).el(fill="#fff", stroke=OUT, stroke_width=3),
                                  "森のシャワータイム", "#3b8fe8")
    S["stamp_kuma_hp.png"] = ("#ffe1ec", bear_at(170, 140, 0.78, arm_front=126, arm_back=-30, eyes="happy",
                                                mouth_kind="open") + heart(300, 80, 36) + heart(70, 80, 24),
                              "HP UP!", "#ff5a8a")
    S["stamp_kuma_atk.png"] = ("#ffd9a0", bear_at(170, 140, 0.78, arm_front=100, arm_back=-40, fist_front=True,
                                                 eyes="angry", brows="angry", mouth_kind="grin")
                               + burst(286, 66, 34, 18, 10, "#fff36b", sw=4), "ATK UP!", "#ff5a3c")
    aura = "".join(C(185, 150, r).el(fill="none", stroke="#b38cff", stroke_width=6, opacity=0.6)
                   for r in (110, 135))
    S["stamp_kuma_ma.png"] = ("#efe6ff", aura + bear_at(185, 144, 0.76, arm_front=60, arm_back=-60,
                                                        eyes="closed", brows="calm", mouth_kind="smile")
                              + sparkle(70, 70, 16) + sparkle(300, 80, 18) + sparkle(310, 200, 10),
                              "MA UP!", "#8a5cd6")
    S["stamp_win.png"] = ("#fff1b8", bear_at(185, 140, 0.78, arm_front=128, arm_back=-150, eyes="happy",
                                             mouth_kind="open") + star(60, 70, 26, 11) + star(310, 60, 22, 9)
                          + star(320, 200, 16, 7), "WIN!", "#ff7a1c")
    S["stamp_lose.png"] = ("#dfe4ec", bear_at(185, 146, 0.78, arm_front=5, arm_back=-5, eyes="sad",
                                              brows="worried", mouth_kind="frown", tears=True)
                           + path("M60 60 q20 -20 40 0", sw=4, col="#9aa0a8"), "LOSE…", "#6f7b8a")
    return S


def ma_stamps():
    S = {}
    S["stamp_lion_output.png"] = ("#d8f6ff", place(ma.malion(ex="tight", mo="shout"), 170, 150, 0.8)
                                  + path("M280 110 Q340 80 360 150", sw=22, col="#8fd3ff"), "オェー", "#3b8fe8")
    S["stamp_lion_mouiken.png"] = ("#ffe1c8", place(ma.malion(ex="happy", mo="open", spout=False, tipsy=True), 180,
                                                    150, 0.8) + text("♪", 320, 80, 50, "#ff5a8a"),
                                   "もう一軒行こう", "#ff7a1c")
    S["stamp_lion_toberu.png"] = ("#c9f0ff", place(ma.malion(ex="happy", mo="open", spout=False), 185, 120, 0.74, -12)
                                  + speed_lines(120, 250, 120, 290, 3, 100), "とべる！", "#3b8fe8")
    S["stamp_lion_premium.png"] = ("#fff1b8", place(ma.malion(ex="closed", mo="smile", spout=False, cure=True), 185,
                                                    146, 0.8) + sparkle(60, 60, 18) + sparkle(310, 70, 14),
                                   "プレミアム", "#ff9a1c")
    S["stamp_madani_jump.png"] = ("#e6ffd8", place(ma.madani(ex="happy", mo="open", legs_up=True), 185, 120, 0.82, -10)
                                  + speed_lines(130, 250, 130, 286, 3, 110), "ピョィ！", "#3fa33f")
    S["stamp_madani_blood.png"] = ("#ffe1e1", place(ma.madani(ex="angry", mo="shout", engorged=True), 160, 150, 0.8)
                                   + ma.blood_drop(290, 60, 1.2) + ma.blood_drop(330, 120, 0.8)
                                   + ma.blood_drop(260, 150, 0.7), "ブラッド", "#e02a3a")
    S["stamp_madmappo.png"] = ("#ffd0c8", place(ma.mappo(ex="angry", mo="shout", mad=True, baton=True), 185, 150, 0.84)
                               + speed_lines(30, 120, 80, 120, 4, 90), "とりしまり", "#e02a3a")
    muzzle = burst(360, 76, 30, 14, 10, "#ffd23f", sw=4)
    S["stamp_matagi.png"] = ("#e6ead8", place(ma.matagi(ex="angry", aim=True), 170, 150, 0.84) + muzzle,
                             "村田銃", "#4d5b3a")
    S["stamp_magamo_negi.png"] = ("#e6ffd8", place(ma.magamo(ex="angry", leek=False, wings_up=True), 160, 156, 0.8)
                                  + g(ma.negi(), "translate(210 40) rotate(-20) scale(0.62)")
                                  + speed_lines(320, 60, 360, 50, 3, 30), "ネギミサイル", "#3fa33f")
    S["stamp_magicmash_sleep.png"] = ("#f6e1ff", place(ma.mushroom(ex="happy", mo="open", magic=True, spores=True),
                                                       185, 128, 0.76), "トリップ\nしようよ！", "#c2409a")
    sun = C(320, 60, 34).el(fill="#ffd23f", stroke=OUT, stroke_width=5) + "".join(
        line([(320 + math.cos(a) * 44, 60 + math.sin(a) * 44), (320 + math.cos(a) * 58, 60 + math.sin(a) * 58)],
             sw=5, col="#ff9a1c") for a in [k * 0.785 for k in range(8)])
    S["stamp_marimo_cure.png"] = ("#e6ffd8", sun + place(ma.marimo(ex="closed", mo="smile", glow=True), 170, 150, 0.72)
                                  + sparkle(60, 60, 12), "ちょっと\n光合成してくる", "#3fa33f")
    S["stamp_marimo_shu.png"] = ("#d8f6ff", place(ma.marimo(ex="angry", mo="grin"), 220, 140, 0.7)
                                 + speed_lines(20, 110, 90, 110, 5, 110), "シュッ", "#2e7d32")
    S["stamp_marimo_gorogoro.png"] = ("#efe2d0", place(ma.marimo(ex="happy", mo="smile"), 185, 140, 0.72, 40)
                                      + path("M60 250 q20 -10 40 0 t40 0", sw=5, col="#9aa0a8"),
                                      "ゴロゴロしたい", "#2e7d32")
    S["stamp_marimo_gattai.png"] = ("#fff1b8", place(ma.marimo(ex="happy", mo="open"), 185, 146, 0.96)
                                    + sparkle(40, 60, 16) + sparkle(330, 50, 16), "成長したよ！", "#2e7d32")
    S["stamp_madagascar_typhoon.png"] = ("#d8f6ff", place(ma.madagascar(ex="angry", mo="grin"), 140, 170, 0.62)
                                         + g(ma.typhoon(), "translate(170 0) scale(0.72)"), "巨大サイクロン", "#3b8fe8")
    S["stamp_madagascar_typhoon_attack.png"] = ("#e6f7ff", place(ma.madagascar(ex="angry", mo="shout"), 120, 170, 0.56)
                                                + g(ma.typhoon(), "translate(200 50) scale(0.55)")
                                                + speed_lines(200, 250, 250, 250, 3, 30), "サイクロン", "#3b8fe8")
    petals = "".join(ma.lily(x, y, 22) for (x, y) in ((290, 60), (320, 140), (60, 70), (40, 160)))
    S["stamp_mamushigusa_funnel.png"] = ("#2a1a3a", place(ma.girl(ex="glow", mo="smile", after=True), 185, 150, 0.8)
                                         + petals, "お彼岸ファンネル", "#ff4a5a")
    S["stamp_mamushigusa_poison.png"] = ("#e6d0ff", place(ma.girl(ex="closed", mo="smile", after=False), 160, 150, 0.8)
                                         + "".join(C(260 + k * 24, 90 + (k % 2) * 30, 12).el(fill="#9b5cd6", stroke=OUT, stroke_width=3)
                                                   for k in range(4)), "極楽アルカロイド", "#8a3fc6")
    souls = "".join(place(ma.soul(ex="closed", mo=None), x, y, 0.28) for (x, y) in ((60, 80), (320, 90), (300, 200)))
    S["stamp_mamushigusa_sacrifice.png"] = ("#dfe4f5", place(ma.girl(ex="closed", mo="flat", after=True), 185, 150, 0.78)
                                            + souls, "瞑想サクリファイス", "#5a4ad6")
    clock = (C(300, 80, 46).el(fill="#fff", stroke=OUT, stroke_width=6) + line([(300, 80), (300, 50)], sw=6) +
             line([(300, 80), (322, 92)], sw=6))
    S["stamp_mamushigusa_clock.png"] = ("#ffe1e1", place(ma.girl(ex="glow", mo="grin", after=True), 165, 150, 0.78)
                                        + clock, "涅槃クロックアップ", "#e02a3a")
    moon = P("M300 30 A60 60 0 1 0 340 130 A46 46 0 1 1 300 30 Z").el(fill="#ffe45c", stroke=OUT, stroke_width=5)
    S["stamp_marc_moon.png"] = ("#283a7a", moon + place(ma.painter(ex="happy"), 170, 156, 0.8) + star(60, 60, 14, 6),
                                "Moon", "#ffe45c")
    S["stamp_marc_sleep.png"] = ("#3a3a8a", place(ma.painter(sleeping=True), 185, 156, 0.8)
                                 + text("Zzz", 310, 70, 40, "#fff", outline=OUT) + star(60, 60, 14, 6)
                                 + star(330, 160, 10, 4), "Sleep", "#b8c8ff")
    S["stamp_marc_love.png"] = ("#ffe1ec", place(ma.painter(ex="happy", goat=False), 160, 156, 0.74)
                                + heart(290, 90, 40) + heart(60, 70, 24) + heart(320, 180, 18), "Love", "#ff5a8a")
    S["stamp_marcchagall_sheep.png"] = ("#dff0ff", sheep(185, 146, 1.0) + star(60, 60, 14, 6) + star(310, 60, 12, 5),
                                        "Sheep", "#6a8ad6")
    return S


def sheep(x, y, s=1.0):
    out = []
    for (dx, dy, r) in ((-70, 0, 44), (-30, -34, 48), (24, -36, 46), (62, -4, 42), (20, 26, 46), (-34, 28, 44)):
        out.append(shaded(C(dx, dy, r), "#fbfbff", "#d8dcf0", dx=5, dy=4))
    out.append(shaded(E(96, -30, 38, 30), "#4a4a6a", dx=4, dy=3))
    out.append(eye(104, -38, 11, (0.4, 0), "happy"))
    out.append(P("M70 -50 q-20 -20 -4 -34 q14 0 10 20 Z").el(fill="#4a4a6a", stroke=OUT, stroke_width=4))
    for lx in (-50, -10, 30, 60):
        out.append(line([(lx, 60), (lx - 10, 96)], sw=12))
    out.append(P("M-110 -10 q-40 -20 -50 10").el(fill="none", stroke="#fff", stroke_width=6))
    return g(out, "translate(%s %s) scale(%s)" % (f(x), f(y), f(s)))


def recipes():
    out = {}
    for name, (bg, art, cap, col) in list(bear_stamps().items()) + list(ma_stamps().items()):
        out[name] = (lambda bg=bg, art=art, cap=cap, col=col: sticker(bg, art, cap, col))
    out["stamp_notfound2.png"] = question_card
    out["stamp_unowned.png"] = unowned_card
    return out
