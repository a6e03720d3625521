#!/usr/bin/env python3
"""Takes the half-size screenshots of docs/screens/ with the real program, headless and scripted.

    python3 tools/screens/shoot.py [--binary build/asan/bearbrawl] [--out docs/screens] [--renderer NAME] [NAME...]

Each shot starts from a save made for it (see SAVES) and plays its input script from the launch
(logo, then a tap on the title), with the clock at 1700000000 and seed 7, so a shot comes out the
same every time. Names pick shots; none takes them all. The game speaks Japanese unless --language
says otherwise. Shots of the news (see NEWS) run against the stand-in backend
(tools/backend/fake_backend.py), started for the shot on a free port of 127.0.0.1.
"""
import argparse
import json
import os
import sqlite3
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
FAKE_BACKEND = os.path.join(HERE, "..", "backend", "fake_backend.py")

CLOCK = 1700000000

# Saves, as keys over a new game's save: (type, value).
OPENING = {
    "mission_mission01_stage_stage01_clear": ("bool", 1),
    "mission_mission01_stage_stage02_clear": ("bool", 1),
}
PROGRESS = {
    **OPENING,
    "mission_mission02_stage_stage01_clear": ("bool", 1),
    "game_status_money": ("int", 1234),
    "saveAppTime": ("int", CLOCK - 95),
}


def cleared(missions):
    """Every stage of the given missions cleared: mission -> stage count."""
    keys = {}
    for mission, stages in missions.items():
        for n in range(1, stages + 1):
            keys[f"mission_{mission}_stage_stage{n:02d}_clear"] = ("bool", 1)
    return keys


SAVES = {
    "progress": PROGRESS,
    # Mission 3 half done.
    "mid": {**PROGRESS, **cleared({"mission02": 5, "mission03": 2})},
    # Every mission cleared.
    "finished": {**PROGRESS, **cleared({"mission02": 5, "mission03": 5, "mission04": 6, "mission05": 7})},
}

# From the launch to home: the logo, the title's start button, then home settles.
TO_HOME = "wait 3.5\ntap 320 568\nwait 2\n"
# Home's navigation buttons.
MENU, BEAR, GACHA, TOPICS = "tap 120 180\n", "tap 265 180\n", "tap 410 180\n", "tap 555 180\n"
# From home into chapter 2's second stage: the menu, the stage, its story tapped through.
TO_BATTLE = TO_HOME + MENU + "wait 1.5\ntap 120 626\nwait 1.5\n" + "tap 550 130\nwait 0.8\n" * 14

# name: (save, script); a script's `shot NAME` lines write NAME.png.
SHOTS = {
    "home": ("progress", TO_HOME + "wait 4.5\nshot home\n"),
    "home_full": ("full_tree", TO_HOME + "wait 3\nshot home_full\n"),
    "home_topics": ("progress", TO_HOME + TOPICS + "wait 1.5\nshot home_topics\n"),
    "menu_story": ("progress", TO_HOME + MENU + "wait 1.5\nshot menu_story\n"),
    "menu_event": ("progress", TO_HOME + MENU + "wait 1.5\ntap 535 50\nwait 1\nshot menu_event\n"),
    "menu_story_fresh": ("opening", TO_HOME + MENU + "wait 1.5\nshot menu_story_fresh\n"),
    "menu_story_mid": ("mid", TO_HOME + MENU + "wait 1.5\nshot menu_story_mid\n"),
    "menu_story_finished": ("finished", TO_HOME + MENU + "wait 1.5\nshot menu_story_finished\n"),
    "bear_help": ("progress", TO_HOME + BEAR + "wait 1\nshot bear_help\n"),
    "bear_status_raise": ("bear", TO_HOME + BEAR + "wait 1\ntap 570 900\nwait 0.1\nshot bear_status_raise\n"),
    # The first ally slot opens the bestiary; its first Ma's card.
    "bear_card": ("bear", TO_HOME + BEAR + "wait 1\ntap 100 196\nwait 0.6\ntap 320 918\nwait 0.5\nshot bear_card\n"),
    # The first stamp slot opens the catalogue.
    "bear_stamp": ("bear", TO_HOME + BEAR + "wait 1\ntap 80 396\nwait 0.6\nshot bear_stamp\n"),
    # Chapter 2's first stage: its story tapped through, the battle, then the pause button.
    "settings": ("progress", TO_BATTLE + "wait 5\ntap 530 1026\nwait 0.5\nshot settings\n"),
    "battle": ("progress", TO_BATTLE + "wait 3\ntap 80 75\nwait 1.2\nshot battle\n"),
    # Both stamps pressed in turn for a few seconds: rows of the log carry their HIT marks.
    "battle_marks": ("progress", TO_BATTLE + "wait 3\n" + "tap 80 75\nwait 0.6\ntap 240 75\nwait 0.6\n" * 5
                     + "shot battle_marks\n"),
    # The header's coin opens the present screen.
    "present": ("progress", TO_HOME + "tap 40 1026\nwait 1\nshot present\n"),
    "gacha_shop": ("gacha", TO_HOME + GACHA + "wait 1.5\nshot gacha_shop\n"),
    "gacha_confirm": ("gacha", TO_HOME + GACHA + "wait 1.5\ntap 150 200\nwait 0.5\nshot gacha_confirm\n"),
    # OK on the question, then the reveal to its end.
    "gacha_result": ("gacha", TO_HOME + GACHA + "wait 1.5\ntap 150 200\nwait 0.5\ntap 440 300\nwait 9\n"
                     "shot gacha_result\n"),
}
# Topics the stand-in backend serves to the news shots: a short one with a page, one long enough
# to wrap beside its GO button, and a long one without a page.
NEWS_TOPICS = [
    ("welcome01", "ベアブロウルへようこそ！[改行]お知らせはここに届くクマ", "https://example.org/news/welcome"),
    ("event02", "イベント「マダニの塔」開催中！十階まで登りきったクマには、とっておきのごほうびが"
                "待っているクマ。がんばるクマ！", "https://example.org/news/event"),
    ("maint03", "メンテナンスのお知らせ：12月28日の午前2時から4時まで、お知らせの受け取りが"
                "お休みになるクマ。ゲームはそのまま遊べるクマ。", ""),
]
NEWS = {"home_topics_news": ("progress", TO_HOME + "wait 1\n" + TOPICS + "wait 1.5\nshot home_topics_news\n")}
SHOTS.update(NEWS)
# Every mission cleared and a day away: the tree at its fullest.
SAVES["full_tree"] = {**SAVES["finished"], "saveAppTime": ("int", CLOCK - 86400)}
# The gacha's introduction seen.
SAVES["gacha"] = {**PROGRESS, "mission_mission_gacha_opening_stage_01_clear": ("bool", 1)}
SAVES["opening"] = {**OPENING, "saveAppTime": ("int", CLOCK - 95)}
# The bear screen's help already seen.
SAVES["bear"] = {**PROGRESS, "show_help_bear": ("bool", 1), "enemy_malion_num": ("int", 3),
                 "enemy_meet_malion_num": ("int", 3), "enemy_summon_malion_num": ("int", 2)}


def make_save(binary, directory, keys):
    config = os.path.join(directory, "none.json")
    subprocess.run([binary, "--headless", "--frames", "2", "--data-dir", directory, "--config", config],
                   capture_output=True, check=True)
    with sqlite3.connect(os.path.join(directory, "preferences.db")) as db:
        for key, (kind, value) in keys.items():
            db.execute("INSERT OR REPLACE INTO prefs (key, type, value) VALUES (?, ?, ?)", (key, kind, value))


def start_backend(work):
    """The stand-in news backend serving NEWS_TOPICS, and the game's settings file that points at it."""
    topics = os.path.join(work, "topics.json")
    stamp = "2023-11-14T22:13:20.000Z"  # the shots' clock
    with open(topics, "w") as f:
        json.dump({"results": [{"objectId": i, "msg": m, "url": u, "version": "1", "createDate": stamp,
                                "updateDate": stamp} for (i, m, u) in NEWS_TOPICS]}, f, ensure_ascii=False)
    # Keys of the stand-in only: it checks the game's signature with them.
    keys = {"BEARBRAWL_APPLICATION_KEY": "screens-application-key", "BEARBRAWL_CLIENT_KEY": "screens-client-key"}
    server = subprocess.Popen([sys.executable, FAKE_BACKEND, "--port", "0", "--topics", topics, "--now", str(CLOCK),
                               "--exit-on-eof", "--quiet"], stdin=subprocess.PIPE, stdout=subprocess.PIPE,
                              text=True, env={**os.environ, **keys})
    banner = server.stdout.readline().strip()
    if not banner.startswith("fake backend listening on "):
        server.kill()
        sys.exit(f"the stand-in backend did not start: {banner!r}")
    config = os.path.join(work, "settings.json")
    with open(config, "w") as f:
        json.dump({"backend": {"host": banner.rsplit(" ", 1)[1], "scheme": "http",
                               "applicationKey": keys["BEARBRAWL_APPLICATION_KEY"],
                               "clientKey": keys["BEARBRAWL_CLIENT_KEY"]}}, f)
    return server, config


def shoot(binary, out, name, save, script, window="320x568", language="ja", renderer=""):
    with tempfile.TemporaryDirectory() as work:
        make_save(binary, work, SAVES[save])
        lines = [f"shot {os.path.join(out, line[5:])}.png" if line.startswith("shot ") else line
                 for line in script.splitlines()]
        path = os.path.join(work, "script.txt")
        with open(path, "w") as f:
            f.write("\n".join(lines) + "\n")
        server, config = start_backend(work) if name in NEWS else (None, os.path.join(work, "none.json"))
        command = [binary, "--headless", "--window", window, "--input-script", path, "--clock", str(CLOCK),
                   "--seed", "7", "--data-dir", work, "--config", config]
        if renderer:
            command += ["--renderer", renderer]
        try:
            done = subprocess.run(command, capture_output=True, text=True, errors="replace",
                                  env={**os.environ, "BEARBRAWL_LANGUAGE": language})
        finally:
            if server:
                server.stdin.close()
                server.wait(timeout=10)
        if done.returncode != 0:
            sys.exit(f"{name}: exit {done.returncode}\n{done.stderr[-2000:]}")


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("--binary", default="build/asan/bearbrawl")
    parser.add_argument("--out", default="docs/screens")
    parser.add_argument("--window", default="320x568", help="picture size (the design size is 640x1136)")
    parser.add_argument("--language", default="ja", help="the game's language (ja, en)")
    parser.add_argument("--renderer", default="", help="render driver (software: SDL's own, no GL)")
    parser.add_argument("names", nargs="*")
    args = parser.parse_args()
    unknown = [n for n in args.names if n not in SHOTS]
    if unknown:
        sys.exit(f"unknown shots: {' '.join(unknown)} (known: {' '.join(SHOTS)})")
    out = os.path.abspath(args.out)
    os.makedirs(out, exist_ok=True)
    for name in args.names or SHOTS:
        shoot(os.path.abspath(args.binary), out, name, *SHOTS[name], window=args.window, language=args.language,
              renderer=args.renderer)
        print(name)


if __name__ == "__main__":
    main()
