#!/usr/bin/env python3
"""The game's folders as layers: which folder includes which, and a check that keeps the order.

Each game folder may include the folders below it. Of the folders on one level, a later one may
include an earlier one (the enemies are built on the characters, the camera frames both). An
include against the order fails the check unless it is one of the crossings listed below with
the reason it has to be.

    python3 tools/layers/folder_layers.py [ROOT]          # the include matrix
    python3 tools/layers/folder_layers.py --check [ROOT]  # exit 1 on an include against the order
"""
import collections
import pathlib
import re
import sys

# Lowest first. The folders of one entry are peers, in the order they may include each other.
LAYERS = [
    ("util",),
    ("core",),
    ("characters", "enemies", "camera", "ads", "ui/animation"),
    ("stage",),
    ("ui",),
    ("automation",),
    ("game",),  # game/*.cpp: the plug-in and the registration of every folder
]

# Includes against the order that the game's rules need, as (file, included header): reason.
CROSSINGS = {
    ("game/core/SCR_mainCampaign.cpp", "game/ui/UIManager.h"):
        "the campaign is played by switching screens",
    ("game/automation/Autoplay.h", "game/BladeboltGame.h"):
        "the bot takes the command line's game options",
    ("game/automation/CampaignPilot.h", "game/BladeboltGame.h"):
        "the pilot takes the command line's game options",
}

# Includes against the order that are still to be undone: the check lets these stand so that no
# new one comes in, and the list only shrinks.
STILL_TO_UNDO = {
    ("game/camera/SCR_camFraming.cpp", "game/stage/SCR_stage.h"),
    ("game/characters/SCR_character.cpp", "game/enemies/SCR_enemyAI.h"),
    ("game/characters/SCR_characterActions.cpp", "game/enemies/SCR_enemyAI.h"),
    ("game/characters/SCR_characterActions.cpp", "game/enemies/SCR_enemySpawner.h"),
    ("game/characters/SCR_characterActions.cpp", "game/stage/SCR_stage.h"),
    ("game/characters/SCR_characterControl.cpp", "game/enemies/SCR_collectable.h"),
    ("game/characters/SCR_characterControl.cpp", "game/stage/SCR_portal.h"),
    ("game/characters/SCR_characterControl.cpp", "game/stage/SCR_stage.h"),
    ("game/characters/SCR_characterFlash.cpp", "game/camera/SCR_particle.h"),
    ("game/characters/SCR_characterHealth.cpp", "game/enemies/SCR_enemyAI.h"),
    ("game/characters/SCR_characterHealth.cpp", "game/stage/SCR_stage.h"),
    ("game/characters/SCR_characterMelee.cpp", "game/enemies/SCR_enemyAI.h"),
    ("game/characters/SCR_characterMelee.cpp", "game/stage/SCR_stage.h"),
    ("game/characters/SCR_characterRanged.cpp", "game/enemies/BulletsPool.h"),
    ("game/characters/SCR_characterRanged.cpp", "game/enemies/SCR_enemyAI.h"),
    ("game/characters/SCR_characterRanged.cpp", "game/enemies/SCR_projectile.h"),
    ("game/enemies/SCR_enemyAI.cpp", "game/stage/SCR_stage.h"),
    ("game/enemies/SCR_enemySpawner.cpp", "game/stage/SCR_stage.h"),
    ("game/enemies/SCR_projectile.cpp", "game/stage/SCR_stage.h"),
}

INCLUDE = re.compile(r'^\s*#\s*include\s+"(game/[^"]+)"', re.M)


def folder_of(path):
    """The layer folder of a path under game/ ("game" for the files at its top)."""
    parts = pathlib.PurePosixPath(path).parts[1:]
    if len(parts) == 1:
        return "game"
    if parts[0] == "ui" and len(parts) > 2 and parts[1] == "animation":
        return "ui/animation"
    return parts[0]


def level_of():
    return {f: i for i, peers in enumerate(LAYERS) for f in peers}


def rank_of():
    return {f: i for i, f in enumerate(f for peers in LAYERS for f in peers)}


def includes(root):
    """(file, header) for every include of one game folder by another."""
    for path in sorted((root / "game").rglob("*")):
        if path.suffix not in (".h", ".cpp"):
            continue
        rel = path.relative_to(root).as_posix()
        for header in INCLUDE.findall(path.read_text(encoding="utf-8")):
            if folder_of(rel) != folder_of(header):
                yield rel, header


def matrix(pairs):
    counts = collections.Counter((folder_of(f), folder_of(h)) for f, h in pairs)
    order = [f for peers in LAYERS for f in peers]
    width = max(len(f) for f in order)
    lines = [" " * width + " " + " ".join(f"{f[:6]:>6}" for f in order)]
    for src in order:
        cells = [f"{counts[(src, dst)] or '.':>6}" for dst in order]
        lines.append(f"{src:>{width}} " + " ".join(cells))
    return "\n".join(lines), counts


def against_order(pairs):
    level, rank = level_of(), rank_of()
    for f, h in pairs:
        src, dst = folder_of(f), folder_of(h)
        if src not in level or dst not in level:
            yield f, h, "a folder that has no layer"
        elif level[dst] > level[src]:
            yield f, h, f"{src} is below {dst}"
        elif rank[dst] > rank[src]:
            yield f, h, f"{src} comes before its peer {dst}"


def main(argv):
    check = "--check" in argv
    args = [a for a in argv if a != "--check"]
    root = pathlib.Path(args[0] if args else pathlib.Path(__file__).resolve().parents[2])
    pairs = list(includes(root))
    text, _ = matrix(pairs)
    print("includes from the row's folder of the column's (rows and columns lowest first)")
    print(text)
    against = list(against_order(pairs))
    faults = [(f, h, why) for f, h, why in against
              if (f, h) not in CROSSINGS and (f, h) not in STILL_TO_UNDO]
    print(f"{len(against)} includes against the order: "
          f"{sum((f, h) in CROSSINGS for f, h, _ in against)} needed crossings, "
          f"{sum((f, h) in STILL_TO_UNDO for f, h, _ in against)} still to undo, "
          f"{len(faults)} new")
    for f, h, why in faults:
        print(f"against the order: {f} includes {h} ({why})")
    gone = sorted(STILL_TO_UNDO.difference(pairs))
    for f, h in gone:
        print(f"undone: {f} no longer includes {h}; take it off STILL_TO_UNDO")
    return 1 if check and (faults or gone) else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
