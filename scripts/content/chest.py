"""The win popup's gold chest: its interface pieces and the clips of its "Close" and "Open" states.

Every piece is an interface element the clips move: by its Transform (the rotation's z angle and
the x/y scale turn and scale it about its pivot), its anchored position, and the colour of its
image. Rest values here are the closed pose; the clips start from them.
"""
from .build import comp, obj, rect, text, icon
from .clips import clip, curve

GOLD = (1.0, 0.75, 0.1, 1)
GOLD_DARK = (0.78, 0.5, 0.06, 1)
WOOD = (0.5, 0.33, 0.18, 1)
RAY = (1.0, 0.93, 0.55)
GLOW = (1.0, 0.88, 0.45)

BOX_AT = (0, -130)        # the box's bottom centre, from the chest's centre
BOX_SIZE = (300, 160)
LID_AT = (10, 0)          # the hinge: the lid's lower right corner, beside the box's top right
LID_SIZE = (320, 70)
LID_OPEN = -105           # degrees: the lid swung up and back over its hinge
PRIZE_IN, PRIZE_OUT = (0, -60), (0, 210)
RAYS_AT = (0, 60)
RAY_COUNT = 8


def _ray(i):
    return obj("Ray%d" % i, rect((0, 0), (46, 640)), comp("Image", color=list(RAY) + [0]),
               rot=(0, 0, 180 * i / RAY_COUNT))


def chest(prize_children):
    """The chest, its rays and glow behind it, and the prize holder inside (hidden while closed,
    popped out by "Open")."""
    lid = obj("Lid", rect(LID_AT, LID_SIZE, anchor=(1, 1), pivot=(1, 0)), children=[
        obj("Top", rect((0, 0), LID_SIZE), comp("Image", color=list(WOOD))),
        obj("Trim", rect((0, -20), (LID_SIZE[0], 14)), comp("Image", color=list(GOLD_DARK)))])
    box = obj("Box", rect(BOX_AT, BOX_SIZE, pivot=(0.5, 0)), children=[
        obj("Front", rect((0, 0), BOX_SIZE), comp("Image", color=list(GOLD))),
        obj("Band", rect((0, 10), (BOX_SIZE[0], 26)), comp("Image", color=list(GOLD_DARK))),
        obj("Lock", rect((0, 58), (54, 64)), comp("Image", color=list(WOOD))),
        lid])
    return obj("Chest", rect((0, 300), (400, 400)),
               comp("Animator", runtimeAnimatorController="animator:Chest"),
               comp("ChestLook", animator=".", prize="./Prize", prizeLabel="./Prize/Label",
                    hats="./Prize/Hats", material="./Prize/MatSample"),
               children=[
                   obj("Rays", rect(RAYS_AT, (10, 10)), children=[_ray(i) for i in range(RAY_COUNT)]),
                   icon("Glow", "glow", pos=RAYS_AT, size=(420, 420), color=list(GLOW) + [0]),
                   obj("Prize", rect(PRIZE_IN, (300, 300)), scale=(0.1, 0.1, 1), active=False,
                       children=prize_children),
                   box])


def _xy(v):
    return (v[0], v[1], 0)


def chest_clips():
    """ "Close": the shut chest bobs gently. "Open" (1.5 s, held at its end): the box squashes and
    jumps, the lid lifts and swings open, rays and a glow grow and fade in behind it, and the
    prize pops out and settles above it."""
    x, y = BOX_AT
    idle = clip(1.6, [curve("Box", "anchoredPosition", [(0, BOX_AT), (0.8, (x, y + 8)),
                                                        (1.6, BOX_AT)])])
    lx, ly = LID_AT
    px, py = PRIZE_OUT
    rays = [curve("Rays/Ray%d" % i, "color", [(0, RAY + (0,)), (0.25, RAY + (0,)),
                                               (0.8, RAY + (0.4,)), (1.5, RAY + (0.32,))])
            for i in range(RAY_COUNT)]
    opening = clip(1.5, [
        curve("Box", "scale", [(0, (1, 1, 1)), (0.12, (1.16, 0.8, 1)), (0.3, (0.92, 1.12, 1)),
                               (0.45, (1.05, 0.95, 1)), (0.6, (1, 1, 1))]),
        curve("Box", "anchoredPosition", [(0, BOX_AT), (0.12, BOX_AT), (0.3, (x, y + 40)),
                                          (0.45, BOX_AT), (0.55, (x, y + 10)), (0.65, BOX_AT)]),
        curve("Box/Lid", "rotation", [(0, (0, 0, 0)), (0.15, (0, 0, 0)),
                                      (0.42, (0, 0, LID_OPEN - 15)), (0.6, (0, 0, LID_OPEN + 8)),
                                      (0.75, (0, 0, LID_OPEN))]),
        curve("Box/Lid", "anchoredPosition", [(0, LID_AT), (0.15, LID_AT), (0.3, (lx, ly + 30)),
                                              (0.55, (lx, ly + 6))]),
        curve("Glow", "color", [(0, GLOW + (0,)), (0.2, GLOW + (0,)), (0.5, GLOW + (0.75,)),
                                (1.5, GLOW + (0.5,))]),
        curve("Glow", "scale", [(0, (0.2, 0.2, 1)), (0.2, (0.2, 0.2, 1)), (0.55, (1.15, 1.15, 1)),
                                (0.8, (1, 1, 1))]),
        curve("Rays", "scale", [(0, (0.2, 0.2, 1)), (0.25, (0.2, 0.2, 1)), (0.8, (1, 1, 1))]),
        curve("Rays", "rotation", [(0, (0, 0, 0)), (0.75, (0, 0, 20)), (1.5, (0, 0, 40))]),
        curve("Prize", "anchoredPosition", [(0, PRIZE_IN), (0.3, PRIZE_IN), (0.6, (px, py + 25)),
                                            (0.75, PRIZE_OUT)]),
        curve("Prize", "scale", [(0, (0.1, 0.1, 1)), (0.3, (0.1, 0.1, 1)), (0.6, (1.25, 1.25, 1)),
                                 (0.75, (1, 1, 1))]),
    ] + rays, loop=False)
    return {"ChestIdle": idle, "ChestOpen": opening}
