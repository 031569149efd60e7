#!/usr/bin/env python3
"""Writes the interface of the game: the "UI" object of content/scenes/boot.json (the canvas with
every screen, the screen table and the prompts) and the menu backdrop template it places.

    python3 tools/screens/build_screens.py            # rewrite the files
    python3 tools/screens/build_screens.py --check    # compare them with what it would write

Edit the layout here and run it again; the other objects of boot.json are kept as they are.
Sizes are canvas units at the 1280x720 reference (see UI-STYLE); anchors place everything."""
import json
import os
import sys

TEXT = "#F4F7FC"
MUTED = "#9AA6BF"
PRIMARY = "#2F80FF"
SECONDARY = "#3A4660"
SECONDARY_TEXT = "#DCE3F0"
DANGER = "#E0413A"
AMBER = "#FFB020"
PANEL = "#0E1424E0"
# The rate-the-game panels cover the result panel behind them.
SOLID_PANEL = "#0E1424FF"
DIM = "#05080FB0"
UI = "UI"  # root object of the canvas

# ---- motion ----------------------------------------------------------------------------------
EASE_OUT = [[0, 0, 0, 2], [1, 1, 0, 0]]
POP = [[0, 0, 0, 3.2], [0.7, 1.06, 0, 0], [1, 1, 0, 0]]
BIG_POP = [[0, 0, 0, 4.5], [0.55, 1.5, 0, 0], [1, 1, 0, 0]]
# Fades in, holds, fades out (start 1, target 0: the factor is the transparency).
HOLD = [[0, 1, 0, 0], [0.12, 0, 0, 0], [0.85, 0, 0, 0], [1, 1, 0, 0]]


def fade(start, target, duration, curve=EASE_OUT, **kw):
    c = {"type": "ElementCanvasGroupAplhaChangeAC", "startAlpha": start, "targetAlpha": target,
         "duration": duration, "curve": curve}
    c.update(kw)
    return c


def scale(start, target, duration, curve=EASE_OUT, **kw):
    c = {"type": "ElementScaleAC", "startScale": [start, start, 1], "targetScale": [target, target, 1],
         "duration": duration, "curve": curve}
    c.update(kw)
    return c


def move(dy, duration, curve=EASE_OUT, **kw):
    c = {"type": "ElementMoveAC", "originPosition": [0, dy, 0], "destinyPosition": [0, 0, 0],
         "duration": duration, "curve": curve}
    c.update(kw)
    return c


def number(delay, linger=0.35):
    return [{"type": "CanvasGroup", "alpha": 0},
            fade(0, 1, linger, animationType="PINGPONGONCE", delay=delay, setTargetColorAtStop=False),
            scale(1.6, 1.0, 0.3, delay=delay)]


ANIM = {
    "logo": [{"type": "CanvasGroup", "alpha": 0},
             fade(1, 0, 2.4, HOLD, autoStartOnEnable=False, setStartingColorAtStart=False),
             scale(0.85, 1.0, 0.8)],
    "logoType": "ElementCanvasGroupAplhaChangeAC",
    "screenFade": [{"type": "CanvasGroup"}, fade(0.35, 1, 0.2)],
    "three": number(0.0), "two": number(0.8), "one": number(1.6),
    "fight": [{"type": "CanvasGroup", "alpha": 0},
              fade(0, 1, 0.6, animationType="PINGPONGONCE", delay=2.4, setTargetColorAtStop=False),
              scale(0.6, 1.0, 0.4, BIG_POP, delay=2.4)],
    "lastType": "ElementScaleAC",
    "objective": [{"type": "CanvasGroup", "alpha": 0},
                  fade(1, 0, 2.8, HOLD, setStartingColorAtStart=False),
                  move(70, 0.35)],
    "objectiveType": "ElementCanvasGroupAplhaChangeAC",
    "resultPanel": [{"type": "CanvasGroup"}, scale(0.7, 1.0, 0.35, POP), move(-140, 0.35)],
    "panelSlide": [move(-120, 0.3, POP)],
    "buttonPop": [scale(0.85, 1.0, 0.22, POP)],
    "showType": "ElementScaleAC",
    "moveType": "ElementMoveAC",
}


def rect_stretch(amin, amax, omin=(0, 0), omax=(0, 0)):
    return {"type": "RectTransform", "anchorMin": list(amin), "anchorMax": list(amax),
            "offsetMin": list(omin), "offsetMax": list(omax)}


def rect_at(anchor, size, pos=(0, 0), pivot=None):
    r = {"type": "RectTransform", "anchorMin": list(anchor), "anchorMax": list(anchor),
         "anchoredPosition": list(pos), "sizeDelta": list(size)}
    if pivot:
        r["pivot"] = list(pivot)
    return r


def text(s, size, color=TEXT, bold=False, align="MiddleCenter", outline=0, wrap=True):
    t = {"type": "Text", "text": s, "fontSize": size, "color": color, "alignment": align}
    if bold:
        t["bold"] = True
    if outline:
        t["outline"] = True
        t["outlineColor"] = "#0A0F1C"
        t["outlineDistance"] = [outline, -outline]
    if not wrap:
        t["wrap"] = False
    return t


def obj(name, components, children=None, active=None):
    o = {"name": name, "components": components}
    if children:
        o["children"] = children
    if active is not None:
        o["active"] = active
    return o


def label(s, size=34, color=TEXT, bold=True, align="MiddleCenter", name="Label", pad=12, right=1.0):
    return obj(name, [rect_stretch((0, 0), (right, 1), (pad, 0), (-pad if right == 1.0 else 0, 0)),
                      dict(text(s, size, color, bold, align), raycastTarget=False)])


def target(path, component):
    return {"ref": path, "component": component}


def call(path, component, operation, **arg):
    b = {"target": target(path, component), "operation": operation}
    b.update(arg)
    return b


PRESSED = {"normalColor": [1, 1, 1, 1], "highlightedColor": [0.92, 0.95, 1, 1],
           "pressedColor": [0.66, 0.74, 0.86, 1], "disabledColor": [0.6, 0.6, 0.6, 0.5]}


CLICK = "Sounds/SND_click"


def control(kind, **fields):
    c = {"type": kind, "colors": PRESSED, "clickSound": CLICK}
    c.update(fields)
    return c


def button(name, caption, rect, on_click, primary=True, size=34, extra_children=None, default=False,
           pop=True):
    color = PRIMARY if primary else SECONDARY
    children = [label(caption, size, TEXT if primary else SECONDARY_TEXT)]
    if extra_children:
        children = extra_children + children
    b = control("Button", onClick=on_click)
    if default:
        b["selectOnShow"] = True
    return obj(name, [rect,
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20, "color": color},
                      b] + (ANIM.get("buttonPop", []) if pop else []), children)


def back_action(button_path):
    """Escape or the gamepad's east button presses the screen's way back."""
    return {"type": "CancelAction",
            "onCancel": [{"target": {"ref": button_path, "component": "Button"}, "operation": "Click"}]}


def dim(name="Dim"):
    return obj(name, [rect_stretch((0, 0), (1, 1)), {"type": "Image", "color": DIM}])


def panel(name, rect, color=PANEL):
    return obj(name, [rect, {"type": "Image", "shape": "RoundedRect", "cornerRadius": 24,
                             "color": color, "raycastTarget": False}])


UIM = (UI, "UIManager")


def ui_call(op, **arg):
    return [call(UI, "UIManager", op, **arg)]


# ---- screens -------------------------------------------------------------------------------

def backdrop():
    return {"name": "Backdrop", "template": "Objects/Gui/OBJ_menuBackdrop"}


def backdrop_template():
    return obj("Backdrop", [rect_stretch((0, 0), (1, 1)),
                            {"type": "Image", "color": "#141B2D"}],
               [obj("Glow", [rect_stretch((0, 0.35), (1, 1)),
                             {"type": "Image", "texture": "Textures/TEX_gradient",
                              "color": "#2A3B60", "raycastTarget": False}])])


def intro():
    logo = obj("Logo", [rect_at((0.5, 0.55), (900, 260))] + ANIM.get("logo", []), [
        obj("Title", [rect_stretch((0, 0.4), (1, 1)), text("Bladebolt", 96, TEXT, True, outline=4)]),
        obj("Tagline", [rect_stretch((0, 0), (1, 0.4)),
                        text("A blade and a bolt against the clock", 30, MUTED)]),
    ])
    return obj("Intro", [rect_stretch((0, 0), (1, 1)), {"type": "CanvasGroup"},
                         {"type": "IntroScreen", "logoController": target(UI + "/Intro/Logo", ANIM.get("logoType", "AnimatedElementController"))}],
               [backdrop(), logo])


def column_rect(i, width=380, height=80, gap=22, centre=0.40, count=4):
    # Buttons in a column around `centre` of the height, first at the top.
    span = count * height + (count - 1) * gap
    y = span / 2 - height / 2 - i * (height + gap)
    return rect_at((0.5, centre), (width, height), (0, y))


def main_menu():
    # The controls are laid out by MenuLayout: a column on 16:9 and 4:3, a row near the bottom at
    # phone shapes; a hidden Continue leaves no gap. With a saved campaign Continue is the main
    # action (primary, focused first) and New campaign turns secondary.
    mm = UI + "/MainMenu"
    order = ["Continue", "Play", "Options", "Quit"]
    children = [
        backdrop(),
        obj("Title", [rect_stretch((0.04, 0.70), (0.96, 0.94)), text("Bladebolt", 96, TEXT, True, outline=4)]),
        button("Continue", "Continue", column_rect(0), ui_call("ContinueCampaign")),
        button("Play", "New campaign", column_rect(1), ui_call("SwitchToCharacterSelection"), default=True),
        button("Options", "Options", column_rect(2), ui_call("SwitchToOptions"), primary=False),
        button("Quit", "Quit", column_rect(3), [call(mm, "MainMenu", "Quit")], primary=False),
        obj("TouchHint", [rect_stretch((0.04, 0.025), (0.96, 0.085)),
                          text("Left stick moves, right stick aims and attacks", 22, MUTED)]),
    ]
    return obj("MainMenu", [rect_stretch((0, 0), (1, 1)),
                            {"type": "MainMenu", "pcControls": {"ref": mm + "/Quit"},
                             "mobileControls": {"ref": mm + "/TouchHint"},
                             "continueButton": {"ref": mm + "/Continue"},
                             "quitButton": {"ref": mm + "/Quit"},
                             "newCampaignImage": {"ref": mm + "/Play", "component": "Image"},
                             "newCampaignLabel": {"ref": mm + "/Play/Label", "component": "Text"},
                             "primaryColor": PRIMARY, "primaryTextColor": TEXT,
                             "secondaryColor": SECONDARY, "secondaryTextColor": SECONDARY_TEXT},
                            {"type": "MenuLayout", "controls": [{"ref": mm + "/" + n} for n in order],
                             "columnSize": [380, 80], "rowSize": [310, 80], "gap": 18,
                             "columnCentre": 0.40, "rowBottom": 0.12, "rowLift": 40, "rowAspect": 2.0}]
               + ANIM.get("screenFade", []), children)


def switch(name, caption, rect, operation):
    path = UI + "/Options/" + name
    return obj(name, [rect,
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20, "color": SECONDARY},
                      control("Toggle", graphic={"ref": path + "/On", "component": "Text"},
                              graphicOff={"ref": path + "/Off", "component": "Text"},
                              onValueChanged=[call(UI + "/Options", "Options", operation)],
                              selectOnShow=(name == "Music"))], [
        label(caption, 30, TEXT, True, "MiddleLeft", pad=28, right=0.7),
        obj("On", [rect_stretch((0.7, 0), (1, 1), (0, 0), (-28, 0)),
                   dict(text("ON", 34, AMBER, True, "MiddleRight"), raycastTarget=False)]),
        obj("Off", [rect_stretch((0.7, 0), (1, 1), (0, 0), (-28, 0)),
                    dict(text("OFF", 34, MUTED, True, "MiddleRight"), raycastTarget=False)]),
    ])


def stepper(name, caption, rect, operation):
    """A slider a click steps by one notch; its value shows on the right."""
    return obj(name, [rect,
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20, "color": SECONDARY},
                      control("Button", onClick=[call(UI + "/Options", "Options", operation)])], [
        label(caption, 30, TEXT, True, "MiddleLeft", pad=28, right=0.66),
        obj("Value", [rect_stretch((0.66, 0), (1, 1), (0, 0), (-28, 0)),
                      dict(text("100%", 32, AMBER, True, "MiddleRight"), raycastTarget=False)]),
    ])


def volume(name, caption, rect, lower, raise_):
    """A volume with - and + either side of its value: one notch a tap, stopping at 0 and 100 %."""
    path = UI + "/Options/" + name

    def notch(n, glyph, x, operation):
        return obj(n, [rect_at((1, 0.5), (76, 76), (x, 0), (1, 0.5)),
                       {"type": "Image", "shape": "RoundedRect", "cornerRadius": 18, "color": PRIMARY},
                       control("Button", onClick=[call(UI + "/Options", "Options", operation)])],
                   [label(glyph, 40, TEXT, pad=0)])

    return obj(name, [rect, {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20, "color": SECONDARY,
                             "raycastTarget": False}], [
        obj("Label", [rect_stretch((0, 0), (1, 1), (24, 0), (-262, 0)),
                      dict(text(caption, 28, TEXT, True, "MiddleLeft"), raycastTarget=False)]),
        notch("Minus", "\u2212", -176, lower),
        obj("Value", [rect_at((1, 0.5), (96, 76), (-80, 0), (1, 0.5)),
                      dict(text("100%", 28, AMBER, True, "MiddleCenter", wrap=False), raycastTarget=False)]),
        notch("Plus", "+", -2, raise_),
    ])


OPTIONS_CELL = (480, 80)
OPTIONS_ROWS = 5
OPTIONS_BETWEEN = 40


def options_cell(column, row):
    # Two columns of five rows above the bottom row.
    (width, height), gap, between = OPTIONS_CELL, 10, OPTIONS_BETWEEN
    span = OPTIONS_ROWS * height + (OPTIONS_ROWS - 1) * gap
    y = span / 2 - height / 2 - row * (height + gap)
    x = (width + between) / 2 * (1 if column else -1)
    return rect_at((0.5, 0.51), (width, height), (x, y))


def options_bottom(column):
    # On the bottom margin itself, in the columns of the rows: phone shapes leave little height.
    x = (OPTIONS_CELL[0] + OPTIONS_BETWEEN) / 2 * (1 if column else -1)
    return rect_at((0.5, 0.03), (OPTIONS_CELL[0], 80), (x, 0), (0.5, 0))


def options():
    op = UI + "/Options"

    def ref(name, component):
        return {"ref": op + "/" + name, "component": component}

    return obj("Options", [rect_stretch((0, 0), (1, 1)),
                           {"type": "Options", "musicToggle": ref("Music", "Toggle"),
                            "sfxToggle": ref("Effects", "Toggle"),
                            "shakeToggle": ref("Shake", "Toggle"),
                            "hitStopToggle": ref("HitStop", "Toggle"),
                            "touchControlsToggle": ref("TouchControls", "Toggle"),
                            "recordReplaysToggle": ref("RecordReplays", "Toggle"),
                            "damageNumbersToggle": ref("DamageNumbers", "Toggle"),
                            "musicVolumeText": ref("MusicVolume/Value", "Text"),
                            "effectsVolumeText": ref("EffectsVolume/Value", "Text"),
                            "frameCapText": ref("FrameCap/Value", "Text")},
                           back_action(op + "/Back")] + ANIM.get("screenFade", []), [
        backdrop(),
        obj("Title", [rect_stretch((0.04, 0.865), (0.96, 0.975)), text("Options", 56, TEXT, True)]),
        switch("Music", "Music", options_cell(0, 0), "OnMusicValueChanged"),
        volume("MusicVolume", "Music volume", options_cell(0, 1), "LowerMusicVolume", "RaiseMusicVolume"),
        switch("Effects", "Sound effects", options_cell(0, 2), "OnSFXValueChanged"),
        volume("EffectsVolume", "Effects volume", options_cell(0, 3), "LowerEffectsVolume",
               "RaiseEffectsVolume"),
        switch("Shake", "Screen shake", options_cell(1, 0), "OnShakeValueChanged"),
        switch("HitStop", "Hit pause", options_cell(1, 1), "OnHitStopValueChanged"),
        stepper("FrameCap", "Frame rate limit", options_cell(1, 2), "StepFrameCap"),
        switch("TouchControls", "Touch controls", options_cell(1, 3), "OnTouchControlsValueChanged"),
        switch("DamageNumbers", "Damage numbers", options_cell(0, 4), "OnDamageNumbersValueChanged"),
        # Not in a browser, which keeps no replays: the options screen hides it there.
        switch("RecordReplays", "Record replays", options_cell(1, 4), "OnRecordReplaysValueChanged"),
        button("Back", "Back", options_bottom(1), [call(op, "Options", "Back")], primary=False),
    ])


def hero_card(name, caption, blurb, colour, picture, x, index):
    """The hero's figure in front of a disc of its colour, its name in that colour below."""
    cs = UI + "/CharacterSelection"
    return obj(name, [rect_at((0.5, 0.5), (360, 380), (x, 0)),
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 24, "color": PANEL},
                      control("Button", onClick=[call(cs, "CharacterSelection", "SelectCharacter", intArgument=index)],
                              selectOnShow=(index == 0))], [
        obj("Badge", [rect_at((0.5, 1), (180, 180), (0, -110)),
                      {"type": "Image", "shape": "Circle", "color": colour, "raycastTarget": False}]),
        obj("Figure", [rect_at((0.5, 1), (176, 220), (0, -122)),
                       {"type": "Image", "texture": picture, "preserveAspect": True, "raycastTarget": False}]),
        obj("Name", [rect_stretch((0, 0.21), (1, 0.36)), dict(text(caption, 40, colour, True, outline=2),
                                                              raycastTarget=False)]),
        obj("Blurb", [rect_stretch((0.06, 0.03), (0.94, 0.21)), dict(text(blurb, 22, MUTED), raycastTarget=False)]),
    ])


def character_selection():
    cs = UI + "/CharacterSelection"
    return obj("CharacterSelection", [rect_stretch((0, 0), (1, 1)), {"type": "CharacterSelection"},
                                      back_action(cs + "/Back")] + ANIM.get("screenFade", []), [
        backdrop(),
        obj("Title", [rect_stretch((0.04, 0.80), (0.96, 0.95)), text("Choose your hero", 56, TEXT, True)]),
        hero_card("Melee", "Blade", "Close in, chain strikes, roll through", PRIMARY,
                  "Textures/TEX_cardHeroMelee", -200, 0),
        hero_card("Ranged", "Bolt", "Keep your distance and shoot on the run", AMBER,
                  "Textures/TEX_cardHeroRanged", 200, 1),
        button("Back", "Back", rect_at((0.5, 0.03), (280, 80), (0, 0), (0.5, 0)),
               ui_call("SwitchToMainMenu"), primary=False),
    ])


# When each countdown number shows, and the sound it shows with.
COUNTDOWN_SOUND = {"three": (0.0, "Sounds/SND_beep"), "two": (0.8, "Sounds/SND_beep"),
                   "one": (1.6, "Sounds/SND_beep"), "fight": (2.4, "Sounds/SND_beepGo")}


def sound_on_show(path, anim_key):
    delay, clip = COUNTDOWN_SOUND[anim_key]
    return [{"type": "AudioSource", "clip": clip, "playOnAwake": False},
            {"type": "SoundOnShow", "sound": {"ref": path, "component": "AudioSource"}, "delay": delay}]


def countdown_number(name, s, anim_key):
    """Above the middle: "Fight!" comes as the camera glides out to the play framing, which puts
    the hero a little under the middle of the picture."""
    path = UI + "/Gameplay/Countdown/" + name
    return obj(name, [rect_at((0.5, 0.6), (600, 220))] + ANIM.get(anim_key, []) + sound_on_show(path, anim_key),
               [obj("Text", [rect_stretch((0, 0), (1, 1)), dict(text(s, 160, TEXT, True, outline=6), raycastTarget=False)])])


# What the HUD calls the enemies the objective counts, stage by stage.
OBJECTIVE_CAPTIONS = ["Enemies left", "Enemies left", "Raiders left", "Enemies left", "Raiders left",
                      "Guards left", "Foes left"]

# Enemies that get the boss bar, by the name of their template.
BOSS_NAMES = [{"object": "EnemyBoss", "shown": "Champion"}, {"object": "EnemyWarlord", "shown": "Warlord"}]
EMPTY_BAR = "#1A1F2B"


def boss_bar(gp):
    """At the bottom in the middle, between the touch sticks, while a champion, warlord or
    boss-wave enemy lives: its name on its health. Down there it never covers the boss, which the
    camera frames in the upper part of the picture."""
    path = gp + "/BossBar"
    return obj("BossBar", [rect_at((0.5, 0), (520, 52), (0, 0.03 * 720 + 8), (0.5, 0)),
                           {"type": "BossBar", "panel": {"ref": path + "/Panel"},
                            "nameText": {"ref": path + "/Panel/Name", "component": "Text"},
                            "fill": {"ref": path + "/Panel/Fill", "component": "Image"},
                            "names": BOSS_NAMES, "bossWaveName": "Champion"}], [
        obj("Panel", [rect_stretch((0, 0), (1, 1)),
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 14, "color": EMPTY_BAR,
                       "raycastTarget": False}], [
            obj("Fill", [rect_stretch((0, 0), (1, 1), (4, 4), (-4, -4)),
                         {"type": "Image", "color": DANGER, "imageType": "Filled",
                          "fillMethod": "Horizontal", "fillOrigin": 0, "fillAmount": 1,
                          "raycastTarget": False}]),
            obj("Name", [rect_stretch((0, 0), (1, 1), (18, 0), (-18, 0)),
                         dict(text("", 26, TEXT, True, "MiddleLeft", outline=2), raycastTarget=False)]),
        ], active=False),
    ])


def low_health_glow(gp):
    """Red at the edges, pulsing while the hero is under a quarter of its health."""
    return obj("LowHealth", [rect_stretch((0, 0), (1, 1)),
                             {"type": "Image", "texture": "Textures/TEX_vignette", "color": "#E0413A00",
                              "raycastTarget": False},
                             {"type": "LowHealthVignette", "image": {"ref": gp + "/LowHealth", "component": "Image"},
                              "below": 0.25, "strongest": 0.85, "period": 0.9}])


DAMAGE_LABELS = 12


def damage_numbers(gp):
    """Numbers that pop from the hits (white on enemies, red on the hero), reused in turn."""
    path = gp + "/DamageNumbers"
    labels = [obj("N%d" % i, [rect_at((0.5, 0.5), (160, 50)),
                              dict(text("", 32, TEXT, True, outline=3, wrap=False), raycastTarget=False)],
                  active=False) for i in range(DAMAGE_LABELS)]
    return obj("DamageNumbers", [rect_stretch((0, 0), (1, 1)),
                                 {"type": "DamageNumbers",
                                  "labels": [{"ref": path + "/N%d" % i, "component": "Text"} for i in range(DAMAGE_LABELS)],
                                  "enemyColor": TEXT, "heroColor": DANGER, "life": 0.8, "rise": 70}], labels)


def revived_banner():
    """Pops up with a burst when the hero is back up, holds a moment and fades."""
    return obj("Revived", [rect_at((0.5, 0.64), (760, 200)), {"type": "CanvasGroup", "alpha": 0},
                           fade(1, 0, 1.6, HOLD, setStartingColorAtStart=False),
                           scale(0.6, 1.0, 0.45, BIG_POP)], [
        obj("Burst", [rect_at((0.5, 0.5), (260, 260)),
                      {"type": "Image", "texture": "Textures/TEX_ring", "color": PRIMARY, "raycastTarget": False},
                      {"type": "CanvasGroup"}, fade(1, 0, 0.7), scale(0.3, 3.0, 0.7)]),
        obj("Flash", [rect_at((0.5, 0.5), (420, 420)),
                      {"type": "Image", "texture": "Textures/TEX_softDot", "color": "#8FC0FF", "raycastTarget": False},
                      {"type": "CanvasGroup"}, fade(0.8, 0, 0.5), scale(0.4, 1.4, 0.5)]),
        obj("Text", [rect_stretch((0, 0), (1, 1)),
                     dict(text("Revived!", 96, TEXT, True, outline=4), raycastTarget=False)]),
    ], active=False)


def gameplay():
    gp = UI + "/Gameplay"
    last = ANIM.get("lastType", "AnimatedElementController")
    return obj("Gameplay", [rect_stretch((0, 0), (1, 1)),
                            {"type": "Gameplay",
                             "lastController": target(gp + "/Countdown/Fight", last),
                             "objective": target(gp + "/Objective", ANIM.get("objectiveType", "AnimatedElementController")),
                             "objectiveText": {"ref": gp + "/Objective/Text", "component": "Text"},
                             "pauseObjectiveText": {"ref": UI + "/Pause/Objective", "component": "Text"},
                             "scoreText": {"ref": gp + "/Score/Value", "component": "Text"},
                             "timerText": {"ref": gp + "/Timer/Value", "component": "Text"},
                             "pauseGO": {"ref": UI + "/Pause"},
                             "revivedBanner": {"ref": gp + "/Revived"}}], [
        low_health_glow(gp),
        damage_numbers(gp),
        # The hero's mark leads the score: blue for the blade, amber for the bolt.
        obj("Score", [rect_at((0, 1), (340, 64), (0.04 * 1280, -24), (0, 1)),
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20, "color": "#0E1424A0",
                       "raycastTarget": False}], [
            obj("Hero", [rect_at((0, 0.5), (48, 48), (8, 0), (0, 0.5)),
                         {"type": "Image", "shape": "Circle", "color": PRIMARY, "raycastTarget": False},
                         {"type": "HeroBadge", "image": {"ref": gp + "/Score/Hero", "component": "Image"},
                          "sign": {"ref": gp + "/Score/Hero/Sign", "component": "Text"},
                          "meleeColor": PRIMARY, "rangedColor": AMBER}], [
                obj("Sign", [rect_stretch((0, 0), (1, 1)), dict(text("\u2694", 28, TEXT, True), raycastTarget=False)])]),
            obj("Caption", [rect_stretch((0, 0), (0.5, 1), (66, 0), (0, 0)), text("SCORE", 22, SECONDARY_TEXT, True, "MiddleLeft")]),
            # Five digits fit on one line; more run on rather than wrap.
            obj("Value", [rect_stretch((0.5, 0), (1, 1), (4, 0), (-12, 0)),
                          text("0", 40, AMBER, True, "MiddleLeft", outline=3, wrap=False)]),
        ]),
        # Under 10 s the time turns crimson and the panel pulses with a tick each second.
        obj("Timer", [rect_at((0.5, 1), (170, 64), (0, -24), (0.5, 1)),
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 20, "color": "#0E1424A0",
                       "raycastTarget": False},
                      {"type": "AudioSource", "clip": "Sounds/SND_tick", "playOnAwake": False},
                      {"type": "TimerWarning", "label": {"ref": gp + "/Timer/Value", "component": "Text"},
                       "tick": {"ref": gp + "/Timer", "component": "AudioSource"}, "belowSeconds": 10,
                       "warningColor": DANGER}], [
            obj("Value", [rect_stretch((0, 0), (1, 1)), text("--:--", 40, TEXT, True, outline=3)]),
        ]),
        # With touch controls the touch kit's pause button lies unseen over exactly this rectangle
        # (Objects/Control/OBJ_touchControls): the player sees one pause control.
        obj("Pause", [rect_at((1, 1), (80, 80), (-0.04 * 1280, -20), (1, 1)),
                      {"type": "Image", "shape": "RoundedRect", "cornerRadius": 18, "color": "#0E1424B0"},
                      control("Button", navigable=False, onClick=[call(gp, "Gameplay", "Pause")])], [
            obj("BarLeft", [rect_at((0.5, 0.5), (10, 34), (-9, 0)), {"type": "Image", "color": TEXT, "raycastTarget": False}]),
            obj("BarRight", [rect_at((0.5, 0.5), (10, 34), (9, 0)), {"type": "Image", "color": TEXT, "raycastTarget": False}]),
        ]),
        # What the objective counts, under the score; and the way to an open portal or gate.
        obj("ObjectiveCount", [rect_at((0, 1), (420, 40), (0.04 * 1280 + 8, -96), (0, 1)),
                                dict(text("", 26, TEXT, True, "MiddleLeft", outline=2), raycastTarget=False),
                                {"type": "ObjectiveCounter",
                                 "label": {"ref": gp + "/ObjectiveCount", "component": "Text"},
                                 "captions": OBJECTIVE_CAPTIONS}]),
        obj("WayOut", [rect_stretch((0, 0), (1, 1)),
                       {"type": "EdgeArrow", "arrow": {"ref": gp + "/WayOut/Arrow"}, "inset": 0.07,
                        "topInset": 0.2}], [
            obj("Arrow", [rect_at((0.5, 0.5), (72, 72)),
                          {"type": "Image", "shape": "Arrow", "color": AMBER, "raycastTarget": False}],
                active=False)]),
        boss_bar(gp),
        revived_banner(),
        obj("Objective", [rect_at((0.5, 0.76), (900, 84))] + ANIM.get("objective", []), [
            obj("Back", [rect_stretch((0, 0), (1, 1)), {"type": "Image", "shape": "RoundedRect", "cornerRadius": 24,
                                                       "color": PANEL, "raycastTarget": False}]),
            obj("Text", [rect_stretch((0, 0), (1, 1), (24, 0), (-24, 0)), dict(text("", 30, TEXT), raycastTarget=False)]),
        ]),
        obj("Countdown", [rect_stretch((0, 0), (1, 1))], [
            countdown_number("Three", "3", "three"),
            countdown_number("Two", "2", "two"),
            countdown_number("One", "1", "one"),
            countdown_number("Fight", "Fight!", "fight"),
        ]),
    ])


# The pause panel sits a little below the centre, clear of the timer at phone shapes.
PAUSE_Y = -20


def pause_panel():
    gp = UI + "/Gameplay"

    def at(size, y):
        return rect_at((0.5, 0.5), size, (0, PAUSE_Y + y))

    return obj("Pause", [rect_stretch((0, 0), (1, 1)), {"type": "Image", "color": DIM}], [
        panel("Panel", at((640, 470), 0)),
        obj("Title", [at((600, 80), 170), text("Paused", 56, TEXT, True)]),
        obj("Objective", [at((580, 110), 70), text("", 26, MUTED)]),
        # Game time stands still while paused, so nothing here animates.
        button("Resume", "Resume", at((400, 80), -40), [call(gp, "Gameplay", "Resume")],
               default=True, pop=False),
        button("Exit", "Main menu", at((400, 80), -140), [call(gp, "Gameplay", "Exit")], primary=False,
               pop=False),
    ], active=False)


def count_up(path):
    """The total counts up within the panel's entrance, so it stands when the controls come."""
    return {"type": "CountUp", "label": {"ref": path, "component": "Text"}, "duration": 0.35}


def result_controls(screen, names):
    """The result's controls side by side under the panel, the main action right, a lone one centred."""
    return {"type": "MenuLayout", "controls": [{"ref": screen + "/" + n} for n in names],
            "columnSize": [340, 80], "rowSize": [340, 80], "gap": 40,
            "rowBottom": 0.5, "rowLift": -140, "rowAspect": 0}


def game_over():
    go = UI + "/GameOver"
    return obj("GameOver", [rect_stretch((0, 0), (1, 1)),
                            {"type": "GameOver",
                             "stageCompletedShowAnimator": target(go + "/Panel", ANIM.get("showType", "AnimatedElementController")),
                             "stageCompletedMoveAnimator": target(go + "/Panel", ANIM.get("moveType", "AnimatedElementController")),
                             "continueButton": {"ref": go + "/Continue"},
                             "retryButton": {"ref": go + "/Retry"},
                             "exitButton": {"ref": go + "/MainMenu"},
                             "finalScore": {"ref": go + "/Panel/Score", "component": "Text"}},
                            result_controls(go, ["Continue", "Retry", "MainMenu"])] + ANIM.get("screenFade", []), [
        dim(),
        obj("Panel", [rect_at((0.5, 0.5), (700, 300), (0, 90)),
                      {"type": "OutcomeBanner", "wonBanner": {"ref": go + "/Panel/Won"},
                       "lostBanner": {"ref": go + "/Panel/Lost"},
                       "timeUpBanner": {"ref": go + "/Panel/TimeUp"}}] + ANIM.get("resultPanel", []), [
            obj("Back", [rect_stretch((0, 0), (1, 1)), {"type": "Image", "shape": "RoundedRect", "cornerRadius": 24,
                                                       "color": PANEL, "raycastTarget": False}]),
            obj("Won", [rect_stretch((0, 0.5), (1, 0.95)), text("Stage complete!", 56, AMBER, True)]),
            obj("Lost", [rect_stretch((0, 0.5), (1, 0.95)), text("Defeated", 56, DANGER, True)]),
            obj("TimeUp", [rect_stretch((0, 0.5), (1, 0.95)), text("Time's up", 56, DANGER, True)]),
            obj("Score", [rect_stretch((0, 0.1), (1, 0.45)), text("Level score: 0", 40, TEXT, True),
                          count_up(go + "/Panel/Score")]),
            ]),
        button("Continue", "Continue", rect_at((0.5, 0.5), (340, 80), (190, -140))
               , [call(go, "GameOver", "Continue")], default=True),
        button("Retry", "Retry", rect_at((0.5, 0.5), (340, 80), (190, -140)), [call(go, "GameOver", "Retry")],
               default=True),
        button("MainMenu", "Main menu", rect_at((0.5, 0.5), (340, 80), (-190, -140)),
               [call(go, "GameOver", "Exit")], primary=False),
    ])


def game_finished():
    gf = UI + "/GameFinished"
    return obj("GameFinished", [rect_stretch((0, 0), (1, 1)),
                                {"type": "GameFinished",
                                 "stageCompletedShowAnimator": target(gf + "/Panel", ANIM.get("showType", "AnimatedElementController")),
                                 "stageCompletedMoveAnimator": target(gf + "/Panel", ANIM.get("moveType", "AnimatedElementController")),
                                 "continueButton": {"ref": gf + "/MainMenu"},
                                 "finalScore": {"ref": gf + "/Panel/Score", "component": "Text"}}] + ANIM.get("screenFade", []), [
        dim(),
        obj("Panel", [rect_at((0.5, 0.5), (760, 320), (0, 90))] + ANIM.get("resultPanel", []), [
            obj("Back", [rect_stretch((0, 0), (1, 1)), {"type": "Image", "shape": "RoundedRect", "cornerRadius": 24,
                                                       "color": PANEL, "raycastTarget": False}]),
            obj("Title", [rect_stretch((0, 0.55), (1, 0.95)), text("Campaign complete!", 56, AMBER, True)]),
            obj("Subtitle", [rect_stretch((0, 0.40), (1, 0.56)), text("Every stage is yours", 30, MUTED)]),
            obj("Score", [rect_stretch((0, 0.08), (1, 0.40)), text("Final score: 0", 40, TEXT, True),
                          count_up(gf + "/Panel/Score")]),
        ]),
        button("MainMenu", "Main menu", rect_at((0.5, 0.5), (380, 80), (0, -150)),
               [call(gf, "GameFinished", "Continue")], default=True),
    ])


# What the offer says, by how the hero fell: watching gives back full health and a boost, and the
# time as well when the clock ran out.
OFFER_TITLE = ("Fight on?", "Time's up!")
OFFER_BODY = ("Watch a short video to get back up with full health and a power boost.",
              "Watch a short video to get back up with full health, a power boost and the clock "
              "back to full.")


def video_offer():
    # A moment of its own: the scene darkens and the card rises over 0.6 s of real time; the
    # controls ride on the card and work from the start, so it rises no further than keeps them
    # on the screen.
    offer = UI + "/Offer"
    card = offer + "/VideoOffer"

    def wording(path, words):
        return {"type": "DefeatWording", "label": {"ref": path, "component": "Text"},
                "beaten": words[0], "timeUp": words[1]}

    return obj("Offer", [rect_stretch((0, 0), (1, 1)),
                         {"type": "OfferEntrance", "shade": {"ref": offer + "/Shade", "component": "CanvasGroup"},
                          "card": {"ref": card}, "duration": 0.6, "rise": 180},
                         back_action(card + "/NoThanks")], [
        obj("Shade", [rect_stretch((0, 0), (1, 1)), {"type": "Image", "color": "#05080FD8"},
                      {"type": "CanvasGroup", "alpha": 0}]),
        obj("VideoOffer", [rect_stretch((0, 0), (1, 1))], [
            panel("Panel", rect_at((0.5, 0.5), (720, 420))),
            obj("Title", [rect_at((0.5, 0.5), (680, 80), (0, 140)), text(OFFER_TITLE[0], 56, TEXT, True),
                          wording(card + "/Title", OFFER_TITLE)]),
            obj("Body", [rect_at((0.5, 0.5), (640, 100), (0, 50)), text(OFFER_BODY[0], 28, SECONDARY_TEXT),
                         wording(card + "/Body", OFFER_BODY)]),
            button("Watch", "Watch video", rect_at((0.5, 0.5), (300, 80), (165, -100)),
                   ui_call("AcceptVideoAd"), default=True, pop=False),
            button("NoThanks", "No thanks", rect_at((0.5, 0.5), (300, 80), (-165, -100)), ui_call("RefuseAd"),
                   primary=False, pop=False),
        ]),
    ], active=False)


def star(i):
    rp = UI + "/RateUs"
    return obj("Star%d" % i, [rect_at((0.5, 0.5), (88, 88), ((i - 3) * 104, 10)),
                              {"type": "Image", "shape": "Star", "color": AMBER},
                              control("Button", onClick=[call(rp, "ReviewPopUp", "OnStarClicked", intArgument=i)],
                                      selectOnShow=(i == 5))])


# The three panels of the prompt share one size, so a change of panel never shows what is behind.
REVIEW_PANEL = (740, 500)


def review_prompt():
    rp = UI + "/RateUs"
    review = obj("Review", [rect_stretch((0, 0), (1, 1)), back_action(rp + "/Review/Later")]
                 + ANIM.get("panelSlide", []), [
        panel("Panel", rect_at((0.5, 0.5), REVIEW_PANEL), SOLID_PANEL),
        obj("Title", [rect_at((0.5, 0.5), (660, 70), (0, 160)), text("Enjoying Bladebolt?", 48, TEXT, True)]),
        obj("Body", [rect_at((0.5, 0.5), (640, 50), (0, 95)), text("Tap a star to rate the game", 26, MUTED)]),
    ] + [star(i) for i in range(1, 6)] + [
        button("Never", "Don't ask again", rect_at((0.5, 0.5), (300, 80), (-160, -140)),
               [call(rp, "ReviewPopUp", "NeverAskAgain")], primary=False, size=28),
        button("Later", "Later", rect_at((0.5, 0.5), (300, 80), (160, -140)),
               [call(rp, "ReviewPopUp", "Skip")], primary=False, size=28),
    ])
    good = obj("GoodReview", [rect_stretch((0, 0), (1, 1))] + ANIM.get("panelSlide", []), [
        panel("Panel", rect_at((0.5, 0.5), REVIEW_PANEL), SOLID_PANEL),
        obj("Title", [rect_at((0.5, 0.5), (660, 80), (0, 60)), text("Thank you!", 56, AMBER, True)]),
        obj("Body", [rect_at((0.5, 0.5), (640, 90), (0, -40)),
                     text("Taking you to the store page so you can leave a review.", 26, MUTED)]),
    ], active=False)
    bad = obj("BadReview", [rect_stretch((0, 0), (1, 1))] + ANIM.get("panelSlide", []), [
        panel("Panel", rect_at((0.5, 0.5), REVIEW_PANEL), SOLID_PANEL),
        obj("Title", [rect_at((0.5, 0.5), (660, 80), (0, 60)), text("Help us do better", 56, TEXT, True)]),
        obj("Body", [rect_at((0.5, 0.5), (640, 90), (0, -40)),
                     text("Opening a mail to us: tell us what to fix.", 26, MUTED)]),
    ], active=False)
    return obj("RateUs", [rect_stretch((0, 0), (1, 1)), {"type": "Image", "color": DIM},
                          dict({"type": "ReviewPopUp",
                                "review": {"ref": rp + "/Review"},
                                "badReview": {"ref": rp + "/BadReview"},
                                "goodReview": {"ref": rp + "/GoodReview"},
                                "settings": "Settings/review-settings"})] + ANIM.get("screenFade", []),
               [review, good, bad], active=False)


def entry(screen, gos, song=None, scene=None):
    e = {"relatedScreen": screen, "updateMusic": song is not None, "clipName": song or "",
         "relatedGOs": [{"ref": UI + "/" + g} for g in gos],
         "loadScene": scene is not None, "sceneName": scene or ""}
    return e


def ui_root():
    screens = [
        entry("Intro", ["Intro"], "Sounds/MUS_menu"),
        entry("MainMenu", ["MainMenu"], "Sounds/MUS_menu", "menu"),
        entry("Options", ["Options"]),
        entry("CharacterSelection", ["CharacterSelection"]),
        entry("Gameplay", ["Gameplay"], "Sounds/MUS_stage", "stage1"),
        entry("GameOver", ["GameOver"]),
        entry("GameFinished", ["GameFinished"], "Sounds/MUS_menu", "game complete"),
    ]
    # Every screen object starts hidden; the screen manager shows the first screen.
    children = [intro(), main_menu(), options(), character_selection(), gameplay(),
                pause_panel(), game_over(), game_finished(), video_offer(), review_prompt()]
    for c in children:
        c.setdefault("active", False)
    return obj(UI, [
        {"type": "RectTransform"},
        {"type": "Canvas", "sortOrder": 10, "referenceResolution": [1280, 720]},
        {"type": "AudioSource", "loop": True, "volume": 0.6},
        {"type": "UIManager", "startingScreen": "Intro", "allScreens": screens,
         "audioSource": {"ref": UI, "component": "AudioSource"},
         "videoAdOffer": {"ref": UI + "/Offer"},
         "rateUsPopUp": {"ref": UI + "/RateUs", "component": "ReviewPopUp"}},
    ], children)


# ---- output ----------------------------------------------------------------------------------

def dumps(v, indent=0):
    """Objects open up; small values (components, records, vectors) stay on one line."""
    pad = "  " * indent
    one = json.dumps(v, ensure_ascii=False)
    if len(one) + len(pad) <= 100:
        return one
    if isinstance(v, dict):
        items = [pad + "  " + json.dumps(k) + ": " + dumps(x, indent + 1).lstrip() for k, x in v.items()]
        return "{\n" + ",\n".join(items) + "\n" + pad + "}"
    if isinstance(v, list):
        items = [pad + "  " + dumps(x, indent + 1).lstrip() for x in v]
        return "[\n" + ",\n".join(items) + "\n" + pad + "]"
    return one


def generate(boot_in, boot_out, backdrop_out):
    """Writes the interface into a copy of boot_in at boot_out, and the backdrop template."""
    with open(boot_in) as f:
        scene = json.load(f)
    objects = [o for o in scene["objects"] if o.get("name") not in (UI, "Canvas")]
    # The interface goes right after the game manager and the camera.
    objects.insert(2, ui_root())
    scene["objects"] = objects
    with open(boot_out, "w") as f:
        f.write(dumps(scene) + "\n")
    tmpl = backdrop_template()
    tmpl["components"][0] = rect_stretch((0, 0), (1, 1))
    with open(backdrop_out, "w") as f:
        f.write(dumps(tmpl) + "\n")


def check(boot, backdrop_path):
    """Regenerates into a temporary folder; true when the committed files match it."""
    import difflib
    import tempfile
    with tempfile.TemporaryDirectory() as tmp:
        fresh = (os.path.join(tmp, "boot.json"), os.path.join(tmp, "backdrop.json"))
        generate(boot, *fresh)
        same = True
        for committed, made in zip((boot, backdrop_path), fresh):
            with open(committed) as a, open(made) as b:
                old, new = a.read().splitlines(), b.read().splitlines()
            if old != new:
                same = False
                sys.stdout.writelines(l + "\n" for l in difflib.unified_diff(
                    old, new, committed, "regenerated", lineterm="", n=1))
        return same


if __name__ == "__main__":
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
    args = sys.argv[1:]
    content = os.path.join(root, "content")
    if args and args[0] == "--check":
        # --check [CONTENT]: exit 1 (with the diff) when the committed screens are not the generated.
        content = args[1] if len(args) > 1 else content
    boot = os.path.join(content, "scenes", "boot.json")
    backdrop_path = os.path.join(content, "Resources", "Objects", "Gui", "OBJ_menuBackdrop.json")
    if args and args[0] == "--check":
        if not check(boot, backdrop_path):
            print("boot.json differs from tools/screens/build_screens.py: run it and commit the result")
            sys.exit(1)
    else:
        generate(boot, boot, backdrop_path)
