#!/usr/bin/env python3
# The title, opening and main menu scenes, built from the art (docs/art.md) and the
# controllers (docs/animation-assets.md). Positions are canvas units, y up.
import json, os
# Writes assets/scenes/Intro.json, Opening.json and Main.json: run it after changing the menu layout.
OUT = os.path.join(os.path.dirname(os.path.abspath(__file__)), '..', '..', 'assets', 'scenes')

def O(name, comps=None, children=None, active=True, **kw):
    o = {"name": name}
    if not active: o["active"] = False
    o.update(kw)
    o["components"] = comps or []
    if children: o["children"] = children
    return o

def R(size=(100,100), pos=(0,0), amin=(0.5,0.5), amax=None, pivot=(0.5,0.5)):
    return {"type":"RectTransform","AnchorMin":list(amin),"AnchorMax":list(amax or amin),"Pivot":list(pivot),
            "SizeDelta":list(size),"AnchoredPosition":list(pos)}
STRETCH = {"type":"RectTransform","AnchorMin":[0,0],"AnchorMax":[1,1],"SizeDelta":[0,0]}
def I(sprite="", color=None, ray=True, aspect=False):
    c = {"type":"Image","Sprite":sprite}
    if color: c["Color"] = color
    if not ray: c["RaycastTarget"] = False
    if aspect: c["PreserveAspect"] = True
    return c
def T(text, size=40, align="MiddleCenter", bold=True, color="#4A2C12FF"):
    return {"type":"Text","Text":text,"FontSize":size,"Alignment":align,"Bold":bold,"Color":color,"RaycastTarget":False}
def B(events, transition="Scale", interactable=True):
    c = {"type":"Button","Transition":transition,"OnClick":events}
    if not interactable: c["Interactable"] = False
    return c
def E(target, op, arg=None, obj=None):
    e = {"target":target,"op":op}
    if arg is not None: e["arg"] = arg
    if obj is not None: e["arg"] = {"object": obj}
    return e

def write(name, doc):
    with open(os.path.join(OUT, name + ".json"), "w") as f:
        json.dump(doc, f, indent=1, ensure_ascii=False)
        f.write("\n")

# ---------------- Intro ----------------
intro = {"comment": "Title scene: credit, loading pause, title waiting for a tap.",
 "objects": [
  O("Intro", [{"type":"Intro_Manager","Credit":"Canvas/Credit","Loading":"Canvas/Loading","Main_Title":"Canvas/Main_Title"}]),
  O("Canvas", [{"type":"Canvas"}], [
    O("Backdrop", [STRETCH, I("", "#FFFFFFFF", ray=False)]),
    O("Credit", [STRETCH, I("art/front/credit", ray=False)]),
    O("Loading", [R((460,120)), I("art/front/loading", ray=False)], active=False),
    O("Main_Title", [STRETCH, {"type":"CanvasGroup"}, I("art/front/title_bg"),
                     B([E("Intro","Click_Main")], transition="None")], [
      O("Logo", [R((1200,360),(0,-40),(0.5,1),pivot=(0.5,1)), I("art/front/title_logo", ray=False)]),
      # The prompt sits on the open grass at the lower right, clear of the girl and the tree.
      O("Tap", [R((600,88),(-40,24),(1,0),pivot=(1,0)), I("art/front/tap_to_start", ray=False),
                {"type":"Animator","Controller":"anim/front/tap_prompt"}]),
      O("Version", [R((400,50),(20,-16),(0,1),pivot=(0,1)), T("v1.0.0", 28, "UpperLeft", False, "#FFFFFFCC")]),
    ], active=False),
  ]),
 ]}
write("Intro", intro)

# ---------------- Opening ----------------
pages = []
for i in range(6):
    kids = []
    if i < 5:
        kids.append(O("Next", [R((120,130),(-50,50),(1,0),pivot=(1,0)), I("art/opening/next"),
                               B([E("Opening","Click_GoAni","Page_%d" % (i+1))])], active=False))
    pages.append(O("Page_%d" % i, [STRETCH, I("art/opening/page_%d" % i)], kids, active=(i == 0)))
opening = {"comment": "Illustrated prologue: six pages paged by their Next buttons; the last page ends it.",
 "objects": [
  O("Opening", [{"type":"Opening_Manager","Opening_Window":"Canvas/Opening_Window",
                 "Opening_Ani":"Canvas/Opening_Window","Skip_Btn":"Canvas/Skip_Btn"}]),
  O("Canvas", [{"type":"Canvas"}], [
    O("Opening_Window", [STRETCH, {"type":"Animator","Controller":"anim/opening"},
                         {"type":"Opening_Window","_Opening":"Opening"}], pages, active=False),
    # Its picture comes to full strength as the opening leaves.
    O("Skip_Btn", [R((240,100),(-30,-30),(1,1),pivot=(1,1)), I("art/ui/buttons/skip", "#FFFFFFCC"),
                   B([E("Opening","Click_Skip")])], active=False),
  ]),
 ]}
write("Opening", opening)

# ---------------- Main ----------------
TAB = "Canvas/Tab"
BOX = TAB + "/Window/Box"
TABSET = BOX + "/Tab_Set"
ST = TABSET + "/Stage_Tab"

# stage, level, next stage, next level, bronze, silver, gold. A level that has a map takes its
# medal times from the map (written by tools/levels/make_maps.py), so the buttons, the clear
# and docs/levels.md read one set of numbers; the rest are placeholders until their maps exist.
MAPS = os.path.join(os.path.dirname(OUT), 'maps')

def map_medals(stage, level):
    path = os.path.join(MAPS, 'Level_%s_%s.json' % (stage, level))
    if not os.path.exists(path):
        return None
    with open(path) as f:
        props = {p['name']: p['value'] for p in json.load(f).get('properties', [])}
    return tuple(int(props['ClearTime_' + k]) for k in ('Bronze', 'Silver', 'Gold'))

LEVELS = {
 "1": [("1","1","2",60,46,38), ("2","1","3",78,62,52), ("3","1","4",80,61,51), ("4","1","Boss",95,75,64),
       ("Boss","2","1",120,90,60)],
 "2": [("1","2","2",70,50,40), ("2","2","3",80,60,45), ("3","2","4",90,65,50), ("4","2","Boss",100,75,55),
       ("Boss","3","1",150,110,80)],
}
for stage, rows_ in LEVELS.items():
    for i, row in enumerate(rows_):
        medals_ = map_medals(stage, row[0])
        if medals_:
            rows_[i] = row[:3] + medals_

def level_button(stage, row, x):
    lv, ns, nl, b, s, g = row
    p = "%s/Level_Set/Stage_%s_Levels/Level_%s" % (ST, stage, lv)
    boss = lv == "Boss"
    face = "art/menu/level_boss_normal" if boss else "art/menu/level_normal"
    comps = [R((200,220),(x,-10)), I(face),
             B([E(p, "Select_Level", obj=p)]),
             {"type":"Animator","Controller":"anim/menu/level_boss" if boss else "anim/menu/level"},
             {"type":"StageLevel","LevelName":lv,"NextStage_Name":ns,"NextLevel_Name":nl,
              "Bronze_ClearTime":b,"Silver_ClearTime":s,"Gold_ClearTime":g,
              "_Stage": ST + "/Stage_Set/Stage_" + stage,
              "GoldLeaf": p + "/GoldLeaf","Level_Text": p + "/Level_Text","Coin_Set": p + "/Coin_Set",
              "Bronze_Coin": p + "/Coin_Set/Bronze_Coin","Silver_Coin": p + "/Coin_Set/Silver_Coin",
              "Gold_Coin": p + "/Coin_Set/Gold_Coin","Lock_Panel": p + "/Lock_Panel"}]
    medals = []
    for k, (nm, spr) in enumerate([("Bronze_Coin","medal_bronze"),("Silver_Coin","medal_silver"),("Gold_Coin","medal_gold")]):
        medals.append(O("Slot_%d" % k, [R((52,52),(-58 + 58*k,0)), I("art/menu/medal_slot", ray=False)]))
    for k, (nm, spr) in enumerate([("Bronze_Coin","medal_bronze"),("Silver_Coin","medal_silver"),("Gold_Coin","medal_gold")]):
        medals.append(O(nm, [R((52,52),(-58 + 58*k,0)), I("art/menu/" + spr, ray=False)], active=False))
    kids = [
      O("Level_Text", [R((140,110),(30,-40),(0,1),pivot=(0,1)), T(lv, 44 if boss else 72)]),
      O("Coin_Set", [R((200,60),(0,-176),(0.5,1))], medals),
      O("Lock_Panel", [STRETCH, I("art/menu/level_lock")]),
      O("GoldLeaf", [R((60,60),(-6,-6),(1,1),pivot=(1,1)), I("art/menu/level_leaf", ray=False)], active=False),
    ]
    return O("Level_" + lv, comps, kids)

# Each stage's page of level buttons in its own light: stage 1's sunny cream, stage 2's dusk
# lavender (the town at evening).
PAGE = {"1": "#FFF3DCFF", "2": "#F0E6F7FF"}

def level_set(stage):
    rows_ = LEVELS[stage]
    xs = [-520, -260, 0, 260, 520]
    kids = [level_button(stage, sp, xs[i]) for i, sp in enumerate(rows_)]
    kids.append(O("Stage_Title", [R((600,80),(0,-150),(0.5,1)), T("STAGE " + stage, 56)]))
    kids.append(O("Back_Btn", [R((120,130),(60,60),(0,0),pivot=(0,0)), I("art/ui/buttons/back"),
                               B([E(ST, "Active_Level", False)])]))
    return O("Stage_%s_Levels" % stage, [{"type":"RectTransform","AnchorMin":[0,0],"AnchorMax":[1,1],"SizeDelta":[-60,-150],
              "AnchoredPosition":[0,-50]}, I("", PAGE.get(stage, "#FFF3DCFF")), {"type":"StageLevelSet","StageName":stage}], kids)

def cover(stage, x, locked):
    p = ST + "/Stage_Set/Stage_" + stage
    return O("Stage_" + stage, [R((450,540),(x,-40)),
              {"type":"MenuStage","StageName":stage,"_Cover": p + "/Cover","_CoverAnim": p + "/Cover",
               "Level_Set": ST + "/Level_Set/Stage_%s_Levels" % stage, "_Lock": p + "/Lock"}], [
      O("Cover", [STRETCH, I("art/menu/stage_cover_" + stage), {"type":"CanvasGroup"},
                  B([E(ST, "Click_StageSet", obj=p + "/Cover")], interactable=not locked),
                  {"type":"Animator","Controller":"anim/menu/stage_cover"}], [
        O("Shine", [STRETCH]),
        O("Stamp", [R((160,160),(-10,-10),(1,1),pivot=(1,1)), I("art/menu/stage_stamp", ray=False),
                    {"type":"StageStamp"},
                    {"type":"MainShopBG_AchieveObject","StageLevel_Name": stage + "_Boss"}]),
      ]),
      O("Lock", [STRETCH, I("art/menu/stage_lock"), B([E(ST, "Click_StageLock", obj=p + "/Lock")], transition="None")],
        active=locked),
    ])

def at(x, y, w, h):  # a rectangle placed from the top-left corner of its parent, in its units
    return R((w,h),(x + w/2.0, -(y + h/2.0)),(0,1))

S = 0.9375  # the info panel is drawn at 900 x 600 from its 960 x 640 art
INFO = ST + "/StageInfo_Window"
IB = INFO + "/StageInfo_Box"
def ib(x, y, w, h): return at(x*S, y*S, w*S, h*S)
rows = []
for k, (medal, key) in enumerate([("gold","Gold"),("silver","Silver"),("bronze","Bronze")]):
    y = 196 + 100*k
    rows.append(O("Slot_" + key, [ib(540, y-40, 80, 80), I("art/menu/medal_slot", ray=False)]))
    rows.append(O("Clear_" + key, [ib(540, y-40, 80, 80), I("art/menu/medal_" + medal, ray=False)], active=False))
    rows.append(O("ClearTime_" + key, [ib(190, y-40, 330, 80), T("00:00", 48, "MiddleLeft")]))
info = O("StageInfo_Window", [STRETCH,
          {"type":"StageInfo","StageInfo_Box": IB,"StageInfo_Leaderboard": INFO + "/StageInfo_Leaderboard",
           "GoldLeaf_BG": IB + "/GoldLeaf_BG","GoldLeaf": IB + "/GoldLeaf","ClearTime_Text": IB + "/ClearTime_Text",
           "ClearTime_Gold": IB + "/ClearTime_Gold","ClearTime_Silver": IB + "/ClearTime_Silver",
           "ClearTime_Bronze": IB + "/ClearTime_Bronze","Clear_Gold": IB + "/Clear_Gold",
           "Clear_Silver": IB + "/Clear_Silver","Clear_Bronze": IB + "/Clear_Bronze"}], [
    O("Dim", [{"type":"RectTransform","AnchorMin":[0,0],"AnchorMax":[1,1],"SizeDelta":[400,400]}, I("art/ui/dim")]),
    O("StageInfo_Leaderboard", [R((260,240),(522,500),(0.5,1)), I("art/menu/levelinfo_leaderboard"),
                                B([E(INFO, "Show_StageLeaderboard")])]),
    O("StageInfo_Box", [R((900,600),(0,500),(0.5,1)), I("art/menu/levelinfo_window")], rows + [
      O("ClearTime_Text", [ib(190, 470, 580, 90), T("??:??:??", 60)]),
      O("GoldLeaf_BG", [ib(650, 230, 140, 140), I("art/items/goldleaf_grey", ray=False, aspect=True)]),
      O("GoldLeaf", [ib(650, 230, 140, 140), I("art/items/goldleaf_idle", ray=False, aspect=True)], active=False),
      O("Close_Btn", [R((120,130),(20,20),(1,1),pivot=(1,1)), I("art/ui/buttons/close"), B([E(INFO, "Close_Window")])]),
      O("Start_Btn", [R((340,130),(0,-20),(0.5,0),pivot=(0.5,0.5)), I("art/ui/buttons/start"), B([E(INFO, "Go_Stage")])]),
    ]),
], active=False)

stage_tab = O("Stage_Tab", [STRETCH, {"type":"StageTab_Manager","_Box": ST + "/_Box","Stage_Set": ST + "/Stage_Set",
               "Level_Set": ST + "/Level_Set","LevelClear_Effect": ST + "/LevelClear_Effect",
               "StageInfo_Window": INFO,"StageChange_Effect": ST + "/StageChange_Effect",
               "Lock_Hint": ST + "/Lock_Hint"}], [
    O("_Box", [STRETCH], active=False),
    O("Stage_Set", [STRETCH], [cover("1", -300, False), cover("2", 300, True)]),
    O("Level_Set", [STRETCH], [level_set("1"), level_set("2")], active=False),
    O("LevelClear_Effect", [R((300,300)), I("art/menu/level_clear_fx", ray=False),
                            {"type":"Animator","Controller":"anim/menu/level_clear"}], [
      O("Sprite", [R((120,120)), I("art/menu/medal_gold", ray=False)])], active=False),
    O("StageChange_Effect", [{"type":"RectTransform","AnchorMin":[0,0],"AnchorMax":[1,1],"SizeDelta":[160,20]},
                             I("art/menu/stage_wipe"), {"type":"Animator","Controller":"anim/menu/stage_wipe"}], active=False),
    # Says what opens a locked stage or level when one is tapped; it takes no taps itself.
    O("Lock_Hint", [R((1000,76),(0,-362)), I("", "#3B2A33E6", ray=False)], [
      O("Text", [STRETCH, T("", 34, color="#FFFFFFFF")])], active=False),
    info,
])

shop_tab = O("Shop_Tab", [STRETCH, {"type":"ShopTab_Manager","_Box": TABSET + "/Shop_Tab/_Box",
              "Gold_Text": TABSET + "/Shop_Tab/_Box/Gold_Text"}], [
    O("_Box", [STRETCH], [
      O("Title", [R((600,80),(0,-175),(0.5,1)), T("SHOP", 52)]),
      O("Picture", [R((520,400),(0,40)), I("art/menu/shop_box", ray=False)]),
      O("Gold_Icon", [R((120,124),(-110,-240)), I("art/menu/icons/medal_gold", ray=False)]),
      O("Gold_Text", [R((240,110),(60,-240)), T("000", 72, "MiddleLeft")]),
    ], active=False)])

ACH = TABSET + "/Achieve_Tab/_Box/"
ach_rows = []
ach_fields = {"type":"AchieveTab_Manager","_Box": TABSET + "/Achieve_Tab/_Box"}
for k, (field, icon, label) in enumerate([("GoldLeaf_Text","goldleaf","Gold leaves"),("GoldCoin_Text","medal_gold","Gold medals"),
        ("SilverCoin_Text","medal_silver","Silver medals"),("BronzeCoin_Text","medal_bronze","Bronze medals"),
        ("Death_Text","death","Falls"),("Jump_Text","jump","Jumps")]):
    col, row = k % 2, k // 2
    x, y = -330 + 660*col, 120 - 170*row
    ach_rows.append(O(field.replace("_Text","_Row"), [R((600,150),(x,y))], [
        O("Icon", [R((120,124),(-220,0)), I("art/menu/icons/" + icon, ray=False)]),
        O("Label", [R((300,60),(10,30)), T(label, 36, "MiddleLeft", False)]),
        O(field, [R((300,70),(10,-30)), T("0", 56, "MiddleLeft")]),
    ]))
    ach_fields[field] = ACH + field.replace("_Text","_Row") + "/" + field
achieve_tab = O("Achieve_Tab", [STRETCH, ach_fields], [
    O("_Box", [STRETCH], [O("Title", [R((600,80),(0,-175),(0.5,1)), T("RECORDS", 52)])] + ach_rows, active=False)])

OPT = TABSET + "/Option_Tab"
def toggle_row(name, icon, label, y, events, extra=None):
    p = OPT + "/" + name + "_Row/" + name + "_TG"
    kids = [O("Icon", [R((120,124),(-400,0)), I("art/menu/icons/" + icon, ray=False)]),
            O("Label", [R((440,80),(-100,0)), T(label, 44, "MiddleLeft")]),
            O(name + "_TG", [R((200,104),(240,0)), I("art/menu/toggle_off"),
                             {"type":"Toggle","IsOn":True,"Graphic": p + "/On","Transition":"Scale","OnValueChanged": events(p)}],
              [O("On", [STRETCH, I("art/menu/toggle_on", ray=False)])])]
    if extra: kids.append(extra)
    return O(name + "_Row", [R((1000,130),(-150,y))], kids)
def opt_button(name, icon, label, x, y, events):
    return O(name, [R((150,180),(x,y)), I("", "#FFFFFF00"), B(events)], [
        O("Icon", [R((120,124),(0,20)), I("art/menu/icons/" + icon, ray=False)]),
        O("Label", [R((280,50),(0,-70)), T(label, 30, bold=False)])])
option_tab = O("Option_Tab", [STRETCH, {"type":"OptionTab_Manager","Sound_TG": OPT + "/Sound_Row/Sound_TG",
               "Quality_TG": OPT + "/Quality_Row/Quality_TG","Google_TG": OPT + "/Google_Row/Google_TG",
               "SoundOff_Mark": OPT + "/Sound_Row/SoundOff_Mark"}], [
    O("Title", [R((600,80),(0,-175),(0.5,1)), T("OPTIONS", 52)]),
    toggle_row("Sound", "sound", "Sound", 150,
               lambda p: [E(OPT, "Change_SoundToggle", **{}) | {"dynamic": True}, E(OPT, "Click_Toggle", obj=p)],
               O("SoundOff_Mark", [R((100,100),(-400,0)), I("art/menu/sound_off_mark", ray=False)], active=False)),
    toggle_row("Quality", "quality", "High quality", 10, lambda p: [E(OPT, "Click_Toggle", obj=p)]),
    toggle_row("Google", "services", "Game services", -130, lambda p: [E(OPT, "Click_Toggle", obj=p)]),
    opt_button("Achieve_Btn", "achievements", "Achievements", 470, 150, [E(OPT, "Click_Achieve")]),
    opt_button("Leaderboard_Btn", "leaderboard", "Leaderboard", 470, -60, [E(OPT, "Click_Leaderboard", "1_1")]),
    opt_button("Opening_Btn", "opening", "Opening", -150, -300, [E(OPT, "Click_Opening")]),
    opt_button("Reset_Btn", "reset", "Data reset", 150, -300, [E(OPT, "Click_Reset")]),
])
option_tab["active"] = True

tab_buttons = []
for k, (tab, art) in enumerate([("Stage","tab_stage"),("Shop","tab_shop"),("Achieve","tab_achieve"),("Option","tab_option")]):
    tab_buttons.append(O(tab + "_TabBtn", [R((260,130),(80 + 280*k, 0),(0,1),pivot=(0,1)), I("art/menu/" + art),
                                           B([E("Main", "Change_Tab", tab)])]))

tab = O("Tab", [STRETCH, {"type":"Tab_Manager","_Main":"Main","_StageTab": ST,"_ShopTab": TABSET + "/Shop_Tab",
        "_AchieveTab": TABSET + "/Achieve_Tab","_OptionTab": OPT,"_Window": TAB + "/Window","_Box": BOX,
        "Tab_Set": TABSET,"Block_Screen": TAB + "/Block_Screen"}], [
    O("Window", [STRETCH], [
      O("Dim", [STRETCH, I("art/ui/dim")]),
      O("Box", [R((1440,880),(0,1000)), I("art/menu/tab_window")], tab_buttons + [
        O("Close_Btn", [R((120,130),(10,10),(1,1),pivot=(1,1)), I("art/ui/buttons/close"),
                        B([E(TAB, "Active_Window", False)])]),
        O("Tab_Set", [STRETCH], [stage_tab, shop_tab, achieve_tab, option_tab]),
      ]),
    ], active=False),
    O("Block_Screen", [STRETCH, I("", "#00000008")], active=False),
], active=False)

def main_btn(name, art, x, y, w, h, events, amin=(0.5,0)):
    return O(name, [R((w,h),(x,y),amin), I(art), B(events)])
main_window = O("Main_Window", [STRETCH], [
    O("Logo", [R((800,240),(0,-30),(0.5,1),pivot=(0.5,1)), I("art/front/title_logo", ray=False, aspect=True)]),
    O("Coin_Panel", [R((370,100),(40,-40),(0,1),pivot=(0,1)), I("art/menu/coin_panel", ray=False)], [
      O("Coin_Text", [R((230,80),(120,0),(0,0.5),pivot=(0,0.5)), T("0", 52, "MiddleLeft")])]),
    O("Login_Btn", [R((120,124),(-180,-40),(1,1),pivot=(1,1)), I("art/menu/icons/services"), B([E("Main","Click_Login")])]),
    O("Achievement_Btn", [R((120,130),(-40,-40),(1,1),pivot=(1,1)), I("art/ui/buttons/achievements"),
                          B([E("Main","Click_Achievement")])]),
    main_btn("Play_Btn", "art/menu/btn_play", -430, 330, 440, 170, [E("Main","Click_Tab","Stage")]),
    main_btn("Stage_Btn", "art/menu/btn_stage", -640, 120, 140, 150, [E("Main","Click_Tab","Stage")]),
    main_btn("Shop_Btn", "art/menu/btn_shop", -500, 120, 140, 150, [E("Main","Click_Tab","Shop")]),
    main_btn("Achieve_Btn", "art/menu/btn_achieve", -360, 120, 140, 150, [E("Main","Click_Tab","Achieve")]),
    main_btn("Option_Btn", "art/menu/btn_option", -220, 120, 140, 150, [E("Main","Click_Tab","Option")]),
] + [
    # Words under the round buttons, so none has to be guessed from its picture.
    O(name + "_Label", [R((160,40),(x,26),(0.5,0)), T(word, 26, color="#FFFFFFFF")])
    for name, x, word in [("Stage_Btn",-640,"STAGES"),("Shop_Btn",-500,"SHOP"),("Achieve_Btn",-360,"RECORDS"),
                          ("Option_Btn",-220,"OPTIONS")]
], active=False)

decorations = O("Decorations", [STRETCH], [
    O("Deco_Companion", [R((150,150),(230,120),(0,0)), I("art/companion/walk_0", ray=False, aspect=True),
                         {"type":"MainShopBG_AchieveObject","StageLevel_Name":"1_1"}]),
    O("Deco_GoldLeaf", [R((110,110),(-250,330),(1,0)), I("art/items/goldleaf_idle", ray=False, aspect=True),
                        {"type":"MainShopBG_AchieveObject","StageLevel_Name":"1_2"}]),
    O("Deco_Cat", [R((220,220),(-200,130),(1,0)), I("art/boss/cat/idle_0", ray=False, aspect=True),
                   {"type":"MainShopBG_AchieveObject","StageLevel_Name":"1_Boss"}]),
    O("Deco_Octo", [R((240,240),(130,420),(0,0)), I("art/boss/tentacle/idle", ray=False, aspect=True),
                    {"type":"MainShopBG_AchieveObject","StageLevel_Name":"2_Boss"}]),
])

main = {"comment": "Main menu: main window, tab window (stages, shop, records, options), level info window.",
 "objects": [
  O("Main", [{"type":"Main_Manager","_Tab": TAB,"Main_Window":"Canvas/Main_Window",
              "Coin_Text":"Canvas/Main_Window/Coin_Panel/Coin_Text"}]),
  O("Canvas", [{"type":"Canvas"}], [
    O("Background", [STRETCH, I("art/menu/main_bg", ray=False)]),
    decorations, main_window, tab]),
 ]}
write("Main", main)
print("ok")
