"""The interface canvas (/UI): counters, joystick and every window, on a 1080 x 1920 screen."""
from .build import comp, obj, text, panel, button, stretch, rect, mesh, icon
from . import prefabs as P
from .assets import BODY_MATERIALS
from . import chest as C

TOP = (0.5, 1.0)
BOTTOM = (0.5, 0.0)
YELLOW = (1.0, 0.78, 0.1, 1)
GREEN = (0.25, 0.85, 0.35, 1)
GREY = (0.35, 0.35, 0.4, 0.95)
GREY_SOLID = (0.35, 0.35, 0.4, 1)
COVER = (0.24, 0.24, 0.28, 0.97)
# Meshes the interface classes need (previews, the chest's prize) sit in the canvas at their
# own size: the scene's renderer skips overlay canvases, the interface draws them as previews.


def cover(name, size=(360, 120), pos=(0, 0)):
    """A shade over a buy button while the price is not affordable (catches the press)."""
    return obj(name, rect(pos, size), comp("Image", color=list(COVER)),
               children=[text("Label", "NOT ENOUGH", size=size, font=34)])


def counters():
    return [
        panel("Money", pos=(-330, -90), size=(320, 100), anchor=TOP, color=(0.05, 0.06, 0.09, 1),
              children=[icon("Icon", "coin", pos=(-110, 0), size=(64, 64)),
                        text("Value", "0", pos=(30, 0), size=(220, 80), font=52)]),
        panel("Gems", pos=(330, -90), size=(320, 100), anchor=TOP, color=(0.05, 0.06, 0.09, 1),
              children=[icon("Icon", "gem", pos=(-110, 0), size=(64, 64)),
                        text("Value", "0", pos=(30, 0), size=(220, 80), font=52)]),
        panel("Level", pos=(0, -90), size=(300, 100), anchor=TOP, color=(0.05, 0.06, 0.09, 1),
              children=[text("Value", "Level 1", size=(280, 80), font=52)]),
        zone_progress(),
    ]


def zone_progress():
    """The small line under the level counter that fills as the zone's tower falls."""
    return obj("Progress", rect((0, -162), (280, 16), TOP), comp("Image", color=[0, 0, 0, 0.55]),
               comp("ZoneProgress", fill="./Fill"),
               children=[obj("Fill", stretch(), comp("Image", color=list(YELLOW), type="Filled",
                                                     fillAmount=0))])


def drag_hint():
    """The first-run hint: a hand sweeping over the joystick's place until the first drag."""
    content = obj("Content", rect((0, 520), (600, 300), BOTTOM), children=[
        icon("Hand", "hand", pos=(0, 40), size=(130, 130), color=(1, 1, 1, 0.95)),
        text("Label", "DRAG TO MOVE", pos=(0, -100), size=(600, 80), font=50)])
    return obj("Hint", stretch(), comp("DragHint", hand="./Content/Hand", content="./Content"),
               children=[content])


def tower_arrow():
    """An arrow at the screen's edge towards the enemy tower while it is off screen."""
    return obj("TowerArrow", stretch(), comp("TowerArrow", arrow="./Arrow"), children=[
        obj("Arrow", rect((0, 0), (110, 110), (0, 0)),
            comp("Image", color=[1.0, 0.3, 0.25, 0.95], sprite="icon:arrow"), active=False)])


def in_game():
    return obj("InGame", stretch(), children=[
        button("SkinsButton", "SKINS", [("/Managers/Skins", "ShowUI")], pos=(-400, -230),
               size=(220, 100), anchor=TOP, font=38),
        button("NoAdsButton", "NO ADS", [("/UI/NoAds", "ShowNoAds")], pos=(400, -230),
               size=(220, 100), anchor=TOP, font=36, color=GREY, label_color=(1, 1, 1, 1)),
    ])


def joystick():
    """The floating stick: its JoyStick moves the base (a ring) to the press point through its
    Transform and the knob after the finger; at rest both stand far above the screen."""
    return obj("Joystick", rect((0, 0), (260, 260), (0, 0)),
               comp("Image", color=[1, 1, 1, 0.55], sprite="icon:ring"),
               comp("JoyStick", handle="./Handle"), pos=(0, 99999, 0),
               children=[obj("Handle", rect((0, 0), (120, 120)),
                             comp("Image", color=[1, 1, 1, 0.85], sprite="icon:knob"),
                             comp("Handle"))])


def backdrop(name, children, color=(0, 0, 0, 0.6), active=None, extra=()):
    """A modal window's full-screen shade: what lies under it is hidden and presses on it are
    caught (its Button has no listeners)."""
    return obj(name, stretch(), comp("Image", color=list(color)), comp("Button"), *extra,
               active=active, children=children)


def fail_window():
    return panel("Fail", size=(1080, 1920), color=(0.05, 0, 0, 0.7), active=False,
                 extra=[comp("Button")], children=[
        text("Title", "YOU FELL", pos=(0, 400), size=(900, 160), font=110, color=(1, 0.3, 0.25, 1)),
        button("Revive", "REVIVE", [("/UI", "ReviveForReward")], pos=(0, 0),
               size=(600, 160), color=GREEN, icon="video"),
        button("Restart", "RESTART", [("/UI", "RestartUI")], pos=(0, -220), size=(600, 140),
               color=GREY, label_color=(1, 1, 1, 1)),
        text("Penalty", "restart costs a third of your money", pos=(0, -340), size=(900, 70),
             font=36, color=(0.9, 0.8, 0.8, 1)),
    ])


# The win bar's multiplier bands, as the popup reads them from the marker (0 .. 100).
BANDS = [(0, 15, 2), (15, 32, 3), (32, 45, 4), (45, 55, 5), (55, 69, 4), (69, 85, 3), (85, 100, 2)]


def bands(width=840):
    kids = []
    for i, (lo, hi, k) in enumerate(BANDS):
        centre = ((lo + hi) / 2 - 50) / 100 * width
        shade = 0.25 + 0.1 * (k - 2)
        kids.append(obj("Band%d" % i, rect((centre, 0), ((hi - lo) / 100 * width - 4, 60)),
                        comp("Image", color=[shade, shade * 0.8, 0.1, 1]),
                        children=[text("Label", "x%d" % k, size=(80, 60), font=34)]))
    return kids


def win_popup():
    # The prize pops out of the chest: the won hat (a copy put under Hats) or colour, and a line.
    prize = [obj("Hats", rect((0, 40), (160, 160))),
             obj("MatSample", rect((0, 40), (160, 160)),
                 comp("MeshRenderer", mesh="sphere",
                      materials=["material:" + BODY_MATERIALS[0][0]]), active=False),
             text("Label", "NEW LOOK!", pos=(0, -80), size=(300, 70), font=44,
                  color=(1, 0.95, 0.7, 1))]
    chest = C.chest(prize)
    return obj("WinPopup", stretch(), comp("Image", color=[0, 0, 0.05, 0.75]), comp("Button"),
               comp("WinPopup", _slider="./Bar", _rewardedAdButton="./Rewarded",
                    _closeButton="./Continue", _rewardedAdButtonText="./Rewarded/Label",
                    _gemsCount="./Gems", goldChesAnim="./Chest", hatsGold="./Chest/Prize/Hats",
                    goldMat="./Chest/Prize/MatSample"),
               children=[
                   text("Title", "ZONE TAKEN!", pos=(0, 740), size=(900, 160), font=110,
                        color=YELLOW),
                   chest,
                   text("Gems", "+15", pos=(0, 80), size=(600, 120), font=90,
                        color=(0.4, 0.9, 1, 1)),
                   obj("Bands", rect((0, -100), (840, 70)), children=bands()),
                   obj("Bar", rect((0, -100), (840, 70)), comp("Image", color=[0, 0, 0, 0]),
                       comp("Slider", minValue=0, maxValue=100, value=0, interactable=False)),
                   button("Rewarded", "GET X2", [], pos=(0, -260), size=(600, 150), color=GREEN,
                          icon="video"),
                   button("Continue", "CONTINUE", [], pos=(0, -460), size=(480, 120), color=GREY,
                          label_color=(1, 1, 1, 1)),
               ])


def group_window():
    return panel("GroupUpgrade", pos=(0, -520), size=(900, 520), active=False, children=[
        text("Title", "UPGRADE GROUP", pos=(0, 200), size=(800, 90), font=56, color=YELLOW),
        text("UnitsLabel", "LEVEL", pos=(-200, 100), size=(300, 70), font=40),
        text("Units", "1", pos=(-200, 30), size=(200, 80), font=64),
        text("Arrow", ">", pos=(0, 30), size=(100, 80), font=64),
        text("Next", "2", pos=(200, 30), size=(200, 80), font=64),
        obj("CostObj", rect((0, -110), (420, 130)), children=[
            button("Buy", "BUY", [("/Managers/GroupUpgrade", "Upgrade", True)], pos=(0, 0), size=(420, 130),
                   children=[text("Cost", "0", pos=(0, -90), size=(300, 60), font=40,
                                  color=YELLOW)]),
            cover("Cover", size=(420, 130))]),
        obj("Max", rect((0, -110), (420, 130)), comp("Image", color=[0.2, 0.6, 0.3, 1]),
            active=False, children=[text("Label", "MAX", size=(420, 130), font=60)]),
        obj("Reward", rect((330, -110), (200, 130)), active=False, children=[
            button("Watch", "FREE", [("/Managers/GroupUpgrade", "UpgradeRewardUI")],
                   size=(200, 130), color=GREEN, font=36, icon="video", icon_size=56)]),
    ])


def gold_window():
    return panel("GoldUpgrade", pos=(0, -520), size=(900, 480), active=False, children=[
        text("Title", "GOLD LEVEL", pos=(0, 180), size=(800, 90), font=56, color=YELLOW),
        text("Level", "1", pos=(-200, 50), size=(200, 80), font=64),
        text("Arrow", ">", pos=(0, 50), size=(100, 80), font=64),
        text("Next", "2", pos=(200, 50), size=(200, 80), font=64),
        obj("CostObj", rect((0, -110), (420, 130)), children=[
            button("Buy", "BUY", [("/Managers/GoldUpgrade", "Upgrade")], size=(420, 130),
                   children=[text("Cost", "0", pos=(0, -90), size=(300, 60), font=40,
                                  color=YELLOW)]),
            cover("Cover", size=(420, 130))]),
        obj("Max", rect((0, -110), (420, 130)), comp("Image", color=[0.2, 0.6, 0.3, 1]),
            active=False, children=[text("Label", "MAX", size=(420, 130), font=60)]),
    ])


def hero_track(name, x, method, reward_method):
    return obj(name, rect((x, -40), (400, 400)), children=[
        text("Title", name.upper(), pos=(0, 150), size=(380, 80), font=48, color=YELLOW),
        text("Level", "LEVEL 1", pos=(0, 70), size=(380, 70), font=40),
        obj("CostObj", rect((0, -60), (340, 120)), children=[
            button("Buy", "BUY", [("/Managers/HeroUpgrade", method, True)], size=(340, 120),
                   children=[text("Cost", "0", pos=(0, -85), size=(300, 60), font=40,
                                  color=(0.4, 0.9, 1, 1))]),
            cover("Cover", size=(340, 120))]),
        obj("Max", rect((0, -60), (340, 120)), comp("Image", color=[0.2, 0.6, 0.3, 1]),
            active=False, children=[text("Label", "MAX", size=(340, 120), font=56)]),
        button("Reward", "FREE", [("/Managers/HeroUpgrade", reward_method)], pos=(0, -200),
               size=(340, 90), color=GREEN, font=36, active=False, icon="video", icon_size=56),
    ])


def hero_window():
    return panel("HeroUpgrade", pos=(0, -480), size=(1000, 620), active=False, children=[
        text("Title", "HERO", pos=(0, 250), size=(800, 90), font=60, color=YELLOW),
        hero_track("Health", -240, "UpgradeHp", "UpgradeHpReward"),
        hero_track("Damage", 240, "UpgradeDamage", "UpgradeDamageReward"),
    ])


BONUSES = [("SpeedUp", "SPEED", "SpeedUpUI"), ("HealthUp", "HEALTH", "HealthUpUI"),
           ("DoubleBullet", "DOUBLE SHOT", "DoubleUpUI"), ("DamageUp", "DAMAGE", "DamgeUpUI"),
           ("FireRateUp", "FIRE RATE", "FireRateUpUI")]


def bonus_window():
    """The bonus chooser: a modal whose two shown offers stand side by side in a row (the
    other three stay off)."""
    offers = [button("Offer" + flag, label, [("/Managers/Bonus", method)], size=(400, 160),
                     active=False, font=40) for flag, label, method in BONUSES]
    row = obj("Offers", rect((0, -60), (880, 160)),
              comp("HorizontalLayoutGroup", padding={"left": 30, "right": 30, "top": 0,
                                                     "bottom": 0}, spacing=20),
              children=offers)
    window = panel("Window", size=(940, 400), children=[
        text("Title", "CHOOSE A BONUS", pos=(0, 110), size=(900, 100), font=64, color=YELLOW),
        row])
    return backdrop("Bonus", [window], active=False)


def reward_unit_window():
    return panel("RewardUnitOffer", pos=(0, -300), size=(900, 520), active=False, children=[
        text("Title", "TAKE THE WHEEL!", pos=(0, 180), size=(820, 100), font=64, color=YELLOW),
        text("Info", "drive this war machine for the rest of the zone", pos=(0, 80),
             size=(820, 70), font=34),
        button("Use", "USE", [("/Managers/RewardUnit", "UseUI")], pos=(0, -60), size=(560, 140),
               color=GREEN, icon="video"),
        button("Close", "NO THANKS", [("/Managers/RewardUnit", "Hide")], pos=(0, -200), size=(360, 90),
               color=GREY, label_color=(1, 1, 1, 1), font=36),
    ])


def settings_window():
    """The sound switch: a speaker, covered by a crossed-out one while the sound is off."""
    speaker = icon("Icon", "sound", size=(70, 70))
    crossed = obj("Cross", rect((0, 0), (80, 80)), comp("Image", color=list(GREY_SOLID)),
                  active=False, children=[icon("Off", "soundOff", size=(70, 70))])
    return obj("Settings", rect((-400, -350), (220, 100), TOP), comp("SettingsUI",
                                                                   crossSound="./Sound/Cross"),
               children=[button("Sound", "", [("/UI/Settings", "ToggleSound")],
                                size=(220, 100), color=GREY, label_color=(1, 1, 1, 1), font=36,
                                children=[speaker, crossed])])


def rate_us_window():
    return obj("RateUs", stretch(), comp("RateUsUI", window="./Window"), children=[
        backdrop("Window", active=False, children=[panel("Panel", size=(860, 560), children=[
            text("Title", "ENJOYING THE MARCH?", pos=(0, 180), size=(800, 100), font=56,
                 color=YELLOW),
            obj("Stars", rect((0, 70), (600, 90)), children=[
                icon("Star%d" % i, "star", pos=(-220 + 110 * i, 0), size=(90, 90),
                     color=YELLOW) for i in range(5)]),
            button("Excellent", "RATE US", [("/UI/RateUs", "Excellent")], pos=(0, -80),
                   size=(460, 130), color=GREEN),
            button("Close", "LATER", [("/UI/RateUs", "Close")], pos=(0, -210), size=(320, 90),
                   color=GREY, label_color=(1, 1, 1, 1), font=36)])])])


def no_ads_window():
    return obj("NoAds", stretch(), comp("NoAdsUI", noAdsButton="/UI/InGame/NoAdsButton",
                                        noAdsWindow="./Window"), children=[
        backdrop("Window", active=False, children=[panel("Panel", size=(860, 520), children=[
            text("Title", "NO MORE ADS", pos=(0, 170), size=(800, 100), font=60, color=YELLOW),
            text("Info", "remove the banner and the adverts between zones", pos=(0, 60),
                 size=(820, 70), font=34),
            button("Close", "CLOSE", [("/UI/NoAds", "Close")], pos=(0, -150), size=(360, 100),
                   color=GREY, label_color=(1, 1, 1, 1))])])])


BUTTON_BACK = (0.3, 0.3, 0.36, 1)


def skin_grid(name, title, buttons, unlock_method, step_method, y, grid_comp):
    """A grid of item buttons with its rewarded random unlock and the two step arrows."""
    steps = "/Managers/Skins"
    kids = [text("Title", title, pos=(0, 220), size=(400, 70), font=48)] + buttons + [
        button("Unlock", "RANDOM", [("..", unlock_method)], pos=(300, -200),
               size=(320, 90), color=GREEN, font=36, icon="video", icon_size=56),
        button("Prev", "<", [(steps, step_method, True)], pos=(-420, 220), size=(90, 80), font=50),
        button("Next", ">", [(steps, step_method, False)], pos=(420, 220), size=(90, 80), font=50)]
    return panel(name, pos=(0, y), size=(960, 520), color=(0.1, 0.1, 0.15, 0.9), children=kids,
                 extra=[grid_comp])


def item_button(name, label, preview, hat, i, part):
    """An item button of the skin screen: its preview (rendered into the button), its name
    below, a lock with how it is won while locked, a check while worn."""
    b = button(name, label, [(".", "Click")], pos=(-330 + 220 * (i % 4), 80 - 200 * (i // 4)),
               size=(190, 170), color=BUTTON_BACK, label_color=(1, 1, 1, 1), font=26,
               children=[preview,
                         obj("Lock", rect((0, 0), (190, 170)), active=False, children=[
                             icon("Icon", "lock", pos=(0, 30), size=(50, 50),
                                  color=(1, 1, 1, 0.95)),
                             text("How", "CHEST / VIDEO", pos=(0, -22), size=(180, 30),
                                  font=20, color=(1, 0.85, 0.4, 1))]),
                         icon("Worn", "check", pos=(70, 60), size=(40, 40), color=GREEN,
                              active=False)])
    b["children"][0]["components"][0] = rect((0, -62), (180, 40))
    b["components"].append(part)
    b["components"].append(comp("SkinBadge", hat=hat, id=i, lock="./Lock", worn="./Worn"))
    return b


def skin_screen():
    hats = []
    for i, (name, parts, _) in enumerate(P.HATS):
        shape, material = parts[0][0], parts[0][1]
        inner = parts[-1]
        preview = obj("Preview", comp("MeshRenderer", mesh=shape, materials=["material:" + material]),
                      rect((0, 22), (120, 120)),
                      children=[obj("Inner", comp("MeshRenderer", mesh=inner[0],
                                                  materials=["material:" + inner[1]]))])
        hats.append(item_button("Hat%d" % i, name.upper(), preview, True, i, comp(
            "SkinBut", id=i, image=".", materials=["material:" + material],
            render="./Preview", innerMaterials=["material:" + inner[1]],
            innerRender="./Preview/Inner")))
    mats = []
    for i, (name, _) in enumerate(BODY_MATERIALS):
        # A small figure in the colour: its body takes the material, its head stays skin.
        figure = obj("Swatch", comp("MeshRenderer", mesh="capsule", materials=["material:Blocked"]),
                     rect((0, 22), (120, 120)),
                     children=[obj("Head", comp("MeshRenderer", mesh="sphere",
                                                materials=["material:Skin"]),
                                   pos=(0, 1.25, 0), scale=(0.7, 0.7, 0.7))])
        mats.append(item_button("Mat%d" % i, name[4:].upper(), figure, False, i, comp(
            "MatBut", id=i, image=".", renderer="./Swatch", activeMaterial="material:" + name)))
    hat_grid = skin_grid("HatGrid", "HATS", hats, "UnlockHatByRewarded", "MoveHatUI", -20, comp(
        "HatButtons", buttons=["./Hat%d" % i for i in range(len(P.HATS))],
        hatParrent="/Hero/Model/Hats", blockedMaterial="material:Blocked",
        unlockRandom="./Unlock", backColor=list(BUTTON_BACK), activeColor=list(YELLOW),
        Rotation=[0, 180, 0], _lastBut="./Hat0"))
    mat_grid = skin_grid("MatGrid", "COLOURS", mats, "UnlockMatByRewarded", "MoveBodyUI", -540, comp(
        "MatButtons", buttons=["./Mat%d" % i for i in range(len(BODY_MATERIALS))],
        SkinChanger="/Hero/Model", blockedMaterial="material:Blocked", unlockRandom="./Unlock",
        backColor=list(BUTTON_BACK), activeColor=list(YELLOW), _lastBut="./Mat0"))
    return obj("Skins", stretch(), active=False, children=[
        hat_grid, mat_grid,
        button("Select", "SELECT", [("/Managers/Skins", "SelectUI")], pos=(-200, -870), size=(360, 120),
               color=GREEN),
        obj("Blocked", rect((-200, -870), (360, 120)), comp("Image", color=list(COVER)),
            active=False, children=[text("Label", "LOCKED", size=(360, 120), font=44)]),
        button("Back", "BACK", [("/Managers/Skins", "Back")], pos=(220, -870), size=(300, 120),
               color=GREY, label_color=(1, 1, 1, 1)),
    ])


def canvas():
    kids = counters() + [in_game(), settings_window(), drag_hint(), tower_arrow(), joystick(),
                         obj("Banner", rect((0, 75), (1080, 150), BOTTOM),
                             comp("Image", color=[0, 0, 0, 0.35]),
                             children=[text("Label", "", size=(1080, 150), font=30)]),
                         group_window(), gold_window(), hero_window(), reward_unit_window(),
                         skin_screen(), bonus_window(), fail_window(), win_popup(),
                         rate_us_window(), no_ads_window()]
    return obj("UI", comp("Canvas"), comp("RectTransform"),
               comp("MenuUI", failWindow="./Fail", inGameWindow="./InGame",
                    counters=["./Money", "./Gems", "./Level", "./Settings"]),
               children=kids)
