"""Recipes for the character sprites, interface pieces, home tree and title pieces."""
import math

from svg import (OUT, E, C, R, P, shaded, eye, mouth, path, line, g, f, place, text, star, heart,
                 sparkle, burst, darken, lighten, svg_doc, lin_grad, rad_grad, Rand, lines_text, blush)
import bear as B
import ma
import ui

CW, CH = 370, 320


def sprite(art):
    return svg_doc(CW, CH, art)


def chara_recipes():
    return {
        "chara_kuma.png": lambda: sprite(B.bear(arm_front=30, arm_back=-30, fist_front=True, eyes="normal",
                                                brows="angry", mouth_kind="grin")),
        "chara_madani_s.png": lambda: sprite(ma.madani(scale=0.78)),
        "chara_madani.png": lambda: sprite(ma.madani(ex="happy", mo="tongue", engorged=True) +
                                           ma.blood_drop(320, 60, 1.1)),
        "chara_madani_maga.png": lambda: sprite(ma.madani(ex="glow", mo="teeth", body="#4b2a6b", plate="#7a3fa0",
                                                          evil=True)),
        "chara_mappo.png": lambda: sprite(ma.mappo()),
        "chara_madmappo.png": lambda: sprite(ma.mappo(ex="angry", mo="shout", mad=True, baton=True)),
        "chara_matagi.png": lambda: sprite(ma.matagi()),
        "chara_magamo.png": lambda: sprite(ma.magamo()),
        "chara_mashroom.png": lambda: sprite(ma.mushroom()),
        "chara_mash.png": lambda: sprite(ma.mushroom(magic=True, mo="grin")),
        "chara_mandrake.png": lambda: sprite(ma.mandrake()),
        "chara_marimo.png": lambda: sprite(ma.marimo()),
        "chara_madahoshigame.png": lambda: sprite(ma.tortoise()),
        "chara_madamitume.png": lambda: sprite(ma.lizard()),
        "chara_madamenfukurou.png": lambda: sprite(ma.owl()),
        "chara_madazaru.png": lambda: sprite(ma.lemur()),
        "chara_madagascar.png": lambda: sprite(ma.madagascar()),
        "chara_mamushigusa.png": lambda: sprite(ma.mamushigusa()),
        "chara_mamushi.png": lambda: sprite(ma.mamushi()),
        "chara_matatabi.png": lambda: sprite(ma.matatabi()),
        "chara_mantikan.png": lambda: sprite(ma.mantikan()),
        "chara_mayoerutamashi.png": lambda: sprite(ma.soul()),
        "chara_manjusage_before.png": lambda: sprite(ma.girl()),
        "chara_manjusage_after.png": lambda: sprite(ma.girl(after=True, mo="grin")),
        "chara_maskingtape.png": lambda: sprite(ma.tape()),
        "chara_mannenhitsu.png": lambda: sprite(ma.pen()),
        "chara_mars.png": lambda: sprite(ma.mars()),
        "chara_malachitegreen.png": lambda: sprite(ma.paint_blob("#1faa6a", seed=4)),
        "chara_marigold.png": lambda: sprite(ma.marigold()),
        "chara_magenta.png": lambda: sprite(ma.magenta()),
        "chara_marcchagall.png": lambda: sprite(ma.painter()),
        "chara_malion.png": lambda: sprite(ma.malion()),
        "bisukuat_normal.png": lambda: svg_doc(400, 500, ma.imp()),
        "gacha_girl.png": lambda: svg_doc(320, 600, g(ma.shop_girl(), "scale(0.8333)")),
        "gacha_kuma.png": lambda: svg_doc(400, 400, ma.capsule_bear(face=False)),
        "gacha_face.png": lambda: svg_doc(200, 160, ma.capsule_face()),
    }


def effect_recipes():
    return {
        "kuma_sha.png": lambda: svg_doc(420, 100, [
            P("M0 34 Q200 10 380 30 Q420 50 380 70 Q200 92 0 66 Z").el(fill="#ff6f86", stroke=OUT, stroke_width=6),
            path("M20 50 Q200 44 380 50", sw=4, col="#d84a64"),
            E(300, 40, 40, 8).el(fill="#fff", opacity=0.4)]),
        "ef_wave.png": lambda: svg_doc(260, 160, __import__("stamps").wave_fx(130, 80, 1.0)),
        "ef_salmon.png": lambda: svg_doc(280, 140, __import__("stamps").salmon(150, 70, 0.85)),
        "ef_sonic.png": lambda: svg_doc(200, 200, __import__("stamps").slash(100, 100, 1.0)),
        "ef_typhoon.png": lambda: svg_doc(260, 260, ma.typhoon()),
        "ef_negi.png": lambda: svg_doc(240, 80, g(ma.negi(), "translate(8 0) scale(0.95)")),
    }


def ui_recipes():
    bt = ui.button
    r = {
        "btn_battle.png": ui.summon_button,
        "btn_back.png": lambda: bt(200, 80, ui.BTN["blue"], "もどる"),
        "btn_close.png": lambda: bt(200, 80, ui.BTN["grey"], "とじる"),
        "btn_ok.png": lambda: bt(200, 80, ui.BTN["green"], "OK"),
        "btn_no.png": lambda: bt(200, 80, ui.BTN["red"], "NO"),
        "btn_red.png": lambda: bt(190, 80, ui.BTN["red"]),
        "btn_menu_red.png": lambda: bt(200, 90, ui.BTN["red"]),
        "btn_menu_levelup.png": lambda: bt(200, 100, ui.BTN["orange"], "UP!", 48),
        "btn_result_home.png": lambda: bt(190, 90, ui.BTN["blue"], "ホーム"),
        "btn_result_retry.png": lambda: bt(190, 90, ui.BTN["orange"], "リトライ"),
        "btn_result_share.png": lambda: bt(190, 90, ui.BTN["green"], "シェア"),
        "btn_story_next.png": lambda: bt(150, 80, ui.BTN["orange"], "つぎへ▶", 32),
        "btn_commingsoon.png": lambda: bt(460, 160, ui.BTN["purple"], "つづきは近日公開！", 44),
        "ui_btn_go.png": lambda: bt(120, 70, ui.BTN["green"], "GO▶", 32),
        "banner_credit_font.png": lambda: bt(240, 80, ui.BTN["purple"], "配布サイトへ▶", 28),
        "banner_credit_sound.png": lambda: bt(240, 80, ui.BTN["yellow"], "配布サイトへ▶", 28),
        "home_btn_normal.png": lambda: bt(160, 100, ui.BTN["orange"]),
        "btn_pause.png": lambda: ui.round_button(100, ui.BTN["blue"], R(32, 28, 12, 40, rx=4).el(fill="#fff", stroke=OUT, stroke_width=3) +
                                                 R(56, 28, 12, 40, rx=4).el(fill="#fff", stroke=OUT, stroke_width=3)),
        "btn_help.png": lambda: ui.round_button(100, ui.BTN["green"], text("?", 50, 66, 52, "#fff")),
        "home_btn_vs_normal.png": lambda: ui.home_button(ui.BTN["red"], text("VS", 70, 78, 52, "#fff"), "たたかう"),
        "home_btn_kuma_normal.png": lambda: ui.home_button(ui.BTN["brown"], place(B.head(185, 160, eyes="normal"), 70, 62, 0.42), "クマ"),
        "home_btn_maho_normal.png": lambda: ui.home_button(ui.BTN["purple"], star(70, 58, 34, 15, 5, "#ffd23f") +
                                                           sparkle(100, 30, 10), "ガチャ"),
        "home_btn_mail_normal.png": lambda: ui.home_button(ui.BTN["blue"], R(36, 36, 68, 46, rx=6).el(
            fill="#fff", stroke=OUT, stroke_width=4) + path("M38 40 L70 64 L102 40", sw=4), "お知らせ"),
        "mail_new.png": ui.mail_badge,
        "ui_money_doll.png": ui.coin,
        "icon_atk_up.png": lambda: ui.buff_icon("atk", True),
        "icon_atk_down.png": lambda: ui.buff_icon("atk", False),
        "icon_def_up.png": lambda: ui.buff_icon("def", True),
        "icon_def_down.png": lambda: ui.buff_icon("def", False),
        "line_header.png": ui.header,
        "frame_msg.png": ui.bubble,
        "ui_checkbox_off.png": lambda: ui.checkbox(False),
        "ui_checkbox_on.png": lambda: ui.checkbox(True),
        "stage_icon_easy.png": lambda: ui.stage_tile("#4cbf5a"),
        "stage_icon_normal.png": lambda: ui.stage_tile("#3b8fe8"),
        "stage_icon_boss.png": lambda: ui.stage_tile("#e8483b", boss=True),
        "stage_icon_clip.png": lambda: svg_doc(160, 160, C(80, 80, 78).el(fill="#fff")),
        "marning.png": ui.warning_banner,
        "hp_bg.png": ui.hp_frame,
        "ui_summon_power_bg.png": ui.summon_trough,
        "frame_stamp.png": ui.frame_stamp,
        "stamp_button_back.png": ui.stamp_button_back,
        "stamp_disable.png": ui.disable_mark,
        "stamp_result_hit.png": ui.hit_mark,
        "stamp_result_cancel.png": ui.cancel_mark,
        "home_tree_doll.png": ui.money_tree_doll,
        "ui_confirm_dialog.png": lambda: svg_doc(560, 420, ui.panel(560, 420)),
        "ui_topic_dialog.png": lambda: svg_doc(600, 640, ui.panel(600, 640)),
        "ui_help_status.png": help_card,
        "ui_nakama_info_base.png": nakama_card,
        "event_madani_f.png": event_card,
        "banner_blog.jpg": lambda: ui.banner("ブルノの開発日記", "最新情報はこちらクマ！", "#ff9a3c",
                                             place(B.head(185, 160, eyes="happy", mouth_kind="open"), 70, 56, 0.5)),
        "banner_onegai.jpg": lambda: ui.banner("ブルノからのお願い", "スタンプやグッズもあるクマ！", "#3b8fe8",
                                               place(B.head(185, 160, eyes="normal", brows="worried"), 70, 56, 0.5)),
        "store_pre.png": lambda: ui.store_card("プレゼント", "ブルノからの贈り物", "#ff8fb1",
                                               box_art()),
        "store_stamp.png": lambda: ui.store_card("チャットスタンプ", "ブルノのスタンプ発売中", "#4cbf5a",
                                                 place(B.bear(eyes="happy", mouth_kind="open", arm_front=150), 120, 112, 0.5)),
        "store_goods.png": lambda: ui.store_card("グッズ", "ぬいぐるみ・マグカップ", "#3b8fe8",
                                                 __import__("stamps").cup(120, 140, 1.4)),
        "store_wait.png": lambda: ui.store_card("準備中…", "おたのしみにクマ", "#9aa0a8",
                                                text("？", 120, 150, 110, "#fff")),
    }
    return r


def box_art():
    s = [shaded(R(70, 90, 100, 80, rx=6), "#ff5a8a", dx=6, dy=5)]
    s.append(R(110, 90, 20, 80).el(fill="#ffd23f", stroke=OUT, stroke_width=3))
    s.append(shaded(R(60, 70, 120, 28, rx=6), "#ff7aa0", dx=4, dy=3))
    s.append(path("M120 70 q-30 -40 -40 -10 q20 10 40 10 q30 -40 40 -10 q-20 10 -40 10", sw=5, fill="#ffd23f"))
    return "".join(s)


def help_card():
    w, h = 560, 800
    s = ui.panel(w, h)
    s.append(text("クマータスの使いかた", 280, 90, 40, "#fff", max_w=480))
    rows = [("HP・ATK・DEF・MA", "マネーを使ってステータスを上げるクマ", "#e8483b"),
            ("コマンドスタンプ", "スロットをタッチしてスタンプを装備", "#3b8fe8"),
            ("なかマ", "倒したマを仲間にして召喚するクマ", "#4cbf5a")]
    for k, (t, d, col) in enumerate(rows):
        y = 170 + k * 190
        s.append(R(50, y, 460, 160, rx=24).el(fill="#fff", stroke=OUT, stroke_width=4))
        s.append(R(50, y, 460, 50, rx=24).el(fill=col, stroke=OUT, stroke_width=4))
        s.append(text(t, 280, y + 37, 30, "#fff", max_w=420))
        s.append(text(d, 280, y + 110, 24, OUT, outline=None, max_w=420))
    s.append(place(B.bear(eyes="happy", mouth_kind="open", arm_front=140), 280, 0, 0)[0:0])
    s.append(place(B.head(185, 160, eyes="happy", mouth_kind="open"), 460, 730, 0.5))
    return svg_doc(w, h, s)


def nakama_card():
    # Centred on the screen, so a world point (x, y) of the card's texts is (x - 20, 1048 - y) here:
    # the name at 930, the picture at 700, the detail at 450, the skill from 350 down and the
    # summon level and kill count at 150 share the lowest box.
    w, h = 600, 960
    s = [R(6, 6, w - 12, h - 12, rx=40).el(fill="#fffdf7", stroke=OUT, stroke_width=6)]
    s.append(R(40, 84, w - 80, 68, rx=34).el(fill="#ffd23f", stroke=OUT, stroke_width=5))
    s.append(R(30, 170, w - 60, 348, rx=30).el(fill="#e6f4ff", stroke=OUT, stroke_width=4))
    for k in range(5):
        s.append(C(100 + k * 100, 490, 8).el(fill="#fff", opacity=0.8))
    s.append(R(30, 526, w - 60, 144, rx=24).el(fill="#fff6e0", stroke=OUT, stroke_width=4))
    s.append(R(20, 676, w - 40, 272, rx=24).el(fill="#fff6e0", stroke=OUT, stroke_width=4))
    s.append(R(380, 856, 176, 88, rx=20).el(fill="#fff", stroke=OUT, stroke_width=3))
    s.append(R(44, 868, 200, 64, rx=20).el(fill="#fff", stroke=OUT, stroke_width=3))
    return svg_doc(w, h, s)


def event_card():
    w, h = 600, 260
    gid, gd = lin_grad([(0, "#3a1a4a"), (1, "#8a2a3a")])
    s = [gd, R(0, 0, w, h, rx=24).el(fill="url(#%s)" % gid, stroke=OUT, stroke_width=6)]
    # the tower
    for k in range(5):
        y = 230 - k * 44
        s.append(R(400 + k * 6, y - 44, 150 - k * 12, 44).el(fill="#6a4a5a", stroke=OUT, stroke_width=4))
        s.append(R(460, y - 30, 16, 20).el(fill="#ffd23f"))
    s.append(P("M424 14 L475 -20 L526 14 Z").el(fill="#e8483b", stroke=OUT, stroke_width=4))
    for (x, y, sc) in ((360, 200, 0.28), (560, 120, 0.22), (380, 90, 0.2)):
        s.append(place(ma.madani(ex="angry", mo="grin"), x, y, sc))
    s.append(text("マダニの塔", 190, 120, 64, "#fff", max_w=340))
    s.append(text("10連戦チャレンジ！", 190, 190, 32, "#ffd23f", max_w=340))
    return svg_doc(w, h, s)


# -------------------------------------------------------------------------------------- money tree
def tree_trunk():
    s = [shaded(P("M200 1000 Q220 800 210 640 Q200 560 150 500 L180 490 Q230 540 250 600 "
                  "Q270 520 330 470 L350 490 Q290 560 290 660 Q290 820 320 1000 Z"), "#8a5a30", "#6b4420",
                dx=14, dy=8)]
    for (x0, y0, x1, y1) in ((160, 500, 80, 420), (340, 480, 430, 400), (260, 600, 260, 420)):
        s.append(line([(x0, y0), (x1, y1)], sw=30))
        s.append(line([(x0, y0), (x1, y1)], sw=20, col="#8a5a30"))
    for k in range(6):
        s.append(path("M%s %s q10 30 0 60" % (f(236 + (k % 2) * 30), f(700 + k * 44)), sw=4, col="#6b4420"))
    return svg_doc(500, 1000, s)


def tree_leaves(front):
    rnd = Rand(3 if front else 5)
    s = []
    # Every clump keeps inside the canvas: one that ran past the left edge was cut off straight there.
    clumps = ((62, 360, 48), (310, 300, 56), (440, 430, 70), (340, 560, 46), (58, 560, 40)) if front else \
        ((250, 420, 200), (142, 480, 124), (390, 470, 140), (250, 290, 150))
    for (x, y, r) in clumps:
        col = "#4cbf5a" if front else "#3f9f4f"
        s.append(shaded(C(x, y, r), col, darken(col, 0.75), dx=r * 0.15, dy=r * 0.12))
        for k in range(int(r / 12)):
            a, rr = rnd.uni(0, 6.28), rnd.uni(0, r * 0.8)
            s.append(path("M%s %s q8 -6 16 0" % (f(x + math.cos(a) * rr), f(y + math.sin(a) * rr)), sw=3,
                          col=lighten(col, 0.3)))
    return svg_doc(500, 1000, s)


def title_recipes():
    return {
        "title_black.png": lambda: svg_doc(640, 1136, [], bg="#000000"),
        "title_ma_white.png": lambda: logo("#ffffff"),
        "title_ma_red.png": lambda: logo("#e8183b"),
        "title_bg.png": title_bg,
        "title_kouka.png": rays,
        "title_ma.png": title_ma,
        "title_kuma.png": lambda: svg_doc(360, 360, place(B.bear(arm_front=120, arm_back=-140, fist_front=True,
                                                                 eyes="angry", brows="angry", mouth_kind="shout"),
                                                          180, 180, 0.95)),
        "title_tx_kuma.png": lambda: svg_doc(400, 160, text("クマ", 200, 128, 120, "#fff", ow=10, halo="#e8483b", hw=18,
                                                              rot=-6)),
        "title_tx_vs.png": lambda: svg_doc(240, 160, text("VS", 120, 125, 120, "#ffd23f", halo="#e8183b", rot=-8)),
        "title_ma_btn2.png": lambda: ui.button(260, 120, "#e8183b", "TAP START", 40)[:-6] +
        sparkle(234, 26, 13, "#fff36b", sw=3) + "</svg>",
    }


def logo(col):
    s = [text("マ", 210, 230, 240, col, outline=None)]
    s.append(text("Ma studio", 210, 290, 40, col, outline=None, weight=700))
    return svg_doc(420, 300, s)


def rays():
    s = []
    for k in range(18):
        a0 = math.radians(k * 20)
        a1 = math.radians(k * 20 + 10)
        s.append(P("M450 450 L%s %s L%s %s Z" % (f(450 + math.cos(a0) * 450), f(450 + math.sin(a0) * 450),
                                                f(450 + math.cos(a1) * 450), f(450 + math.sin(a1) * 450)))
                 .el(fill="#fff36b", opacity=0.5))
    return svg_doc(900, 900, s)


def title_bg():
    gid, gd = rad_grad([(0, "#ffb36a"), (1, "#e8483b")], 0.4, 0.45, 0.8)
    s = [gd, R(0, 0, 640, 1136).el(fill="url(#%s)" % gid)]
    for k in range(24):
        a0 = math.radians(k * 15)
        s.append(P("M320 500 L%s %s L%s %s Z" % (f(320 + math.cos(a0) * 1400), f(500 + math.sin(a0) * 1400),
                                                f(320 + math.cos(a0 + 0.13) * 1400), f(500 + math.sin(a0 + 0.13) * 1400)))
                 .el(fill="#fff", opacity=0.12))
    s.append(text("ベアブロウル", 320, 170, 92, "#fff", halo="#2d1b14", max_w=600))
    s.append(text("BEAR BRAWL", 320, 230, 40, "#ffd23f", max_w=400))
    s.append(R(0, 1000, 640, 136).el(fill="#2d1b14", opacity=0.5))
    return svg_doc(640, 1136, s)


def title_ma():
    s = [C(240, 240, 200).el(fill="#fff", stroke=OUT, stroke_width=8)]
    s.append(C(240, 240, 180).el(fill="#e8183b"))
    s.append(text("マ", 240, 330, 260, "#fff"))
    for (x, y, fn) in ((70, 90, lambda: ma.madani(ex="angry", mo="grin")), (410, 100, lambda: ma.marimo(ex="angry", mo="grin")),
                       (70, 400, lambda: ma.magamo(ex="angry")), (410, 390, lambda: ma.mushroom(magic=True))):
        s.append(place(fn(), x, y, 0.32))
    return svg_doc(480, 480, s)


def home_recipes():
    return {
        "home_tree_eda.png": tree_trunk,
        "home_tree_leaf01.png": lambda: tree_leaves(False),
        "home_tree_leaf02.png": lambda: tree_leaves(True),
    }


def recipes():
    r = {}
    for part in (chara_recipes(), effect_recipes(), ui_recipes(), title_recipes(), home_recipes()):
        r.update(part)
    return r
