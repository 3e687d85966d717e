"""The chain of zones along +z, joined by bridges."""
import copy

from . import balance as B
from . import prefabs as P
from .build import comp, obj, mesh, effect, empty, find

ZONE_LENGTH = 44.0
ZONE_WIDTH = 22.0
BRIDGE_LENGTH = 10.0
BRIDGE_WIDTH = 8.0
SPACING = ZONE_LENGTH + BRIDGE_LENGTH
BRIDGE_RANGE = 3.5

SLOTS = [(-6.5, 13.0), (6.5, 13.0), (-6.5, 3.0), (6.5, 3.0)]
TOWER_POS = (0, 0, 9.0)
FLAG_POS = (0, 0, 14.5)
SPAWN_POS = (0, 0, -13.0)
HERO_PAD = (-6.0, 0, -9.0)
GOLD_PAD = (6.0, 0, -9.0)
DIGGERS = [(-8.0, 0, -17.0), (8.0, 0, -17.0)]
REWARD_POS = (-6.0, 0, -3.0)


def world_text(name, value, pos, font=60, color=(1, 1, 1, 1), width=320):
    """A label floating in the scene, turned to the camera."""
    return obj(name, comp("Canvas", renderMode="WorldSpace"),
               comp("RectTransform", anchorMin=[0.5, 0.5], anchorMax=[0.5, 0.5],
                    anchoredPosition=[0, 0], sizeDelta=[width, 90], pivot=[0.5, 0.5]),
               comp("Text", text=value, fontSize=font, alignment="MiddleCenter",
                    color=list(color)),
               comp("LookCamera"), pos=pos, scale=(0.02, 0.02, 0.02))


def pad_visual(material, size=2.6):
    return mesh("Plate", "cylinder", material, pos=(0, 0.1, 0), scale=(size, 0.04, size))


def arrow(pos=(0, 3.2, 0), scale=(0.7, 0.9, 0.7)):
    """Shown while the upgrade is affordable; the pad's animator bobs and spins "Bob"."""
    return obj("Arrow", pos=pos, children=[obj("Bob", children=[
        mesh("Cone", "cone", "Arrow", rot=(180, 0, 0), scale=scale)])])


def pulse():
    return comp("Animator", runtimeAnimatorController="animator:Pad")


def upgrade_stuff(pad_pos=(0, 0, -3.5)):
    """The friendly-only part of a group: its pad, arrow and price (the group's sign names it)."""
    pad = obj("Pad", comp("BoxCollider", isTrigger=True, size=[2.6, 3, 2.6], center=[0, 1.5, 0]),
              comp("UpgradeZone"), pulse(), pos=pad_pos,
              children=[pad_visual("Pad"), arrow(), world_text("Cost", "", (0, 2.3, 0))])
    return obj("Stuff", active=False, children=[pad])


def bonus_set():
    return comp("Bonuses::SpawnerBonuses", **B.BONUS_STEP)


def spawner(kind, number, pos, wave):
    stuff = upgrade_stuff()
    return obj("Spawner%s%d" % (kind, number), bonus_set(),
               comp("UnitSpawner", typeArmy=kind, ID=number, levels=B.WAVE_BY_LEVEL[kind],
                    spawnPoint="./Point", unitTemplate="prefab:Unit" + kind,
                    arrow="./Stuff/Pad/Arrow", friendStuff="./Stuff",
                    costText="./Stuff/Pad/Cost", upgradeEffect="./Effect", enemyLevel=wave),
               comp("MeshRenderer", mesh="mesh:Barracks", materials=["material:Enemy"]),
               comp("OutlineObj", enabled=False, color=[1, 0.9, 0.1, 1], outlineWidth=0.12),
               pos=pos,
               children=[obj("Point", pos=(0, 0, -2.5)), effect("Effect", pos=(0, 2, 0)),
                         mesh("Roof", "cone", "Dark", pos=(0, 2.6, 0), scale=(3.6, 1.2, 3.6)),
                         world_text("Sign", kind.upper(), (0, 4.0, 0), font=50, width=360),
                         stuff])


def cannon(pos, level_id):
    c = B.CANNON
    stuff = upgrade_stuff(pad_pos=(0, 0, 0))  # under the cannon, which turns to the front
    return obj("CannonPushka", bonus_set(), comp("Animation", clip="Fire", playAutomatically=False),
               comp("Pooshka", projectilePref="prefab:Shell", animation=".", poof="./Barrel/Poof",
                    smooth=c["smooth"], height=c["height"], randomRangeZ=c["band"],
                    damageProjectile=c["damage"], shootRate=c["rate"],
                    explosionRange=c["blast"], projectileSpeed=c["fall_speed"],
                    TypeArmy="Pushka", Levels=B.WAVE_BY_LEVEL["Pushka"], arrow="./Stuff/Pad/Arrow",
                    costText="./Stuff/Pad/Cost", friendStuff="./Stuff"),
               comp("MeshRenderer", mesh="cylinder", materials=["material:Metal"]),
               comp("OutlineObj", enabled=False, color=[1, 0.9, 0.1, 1], outlineWidth=0.12),
               pos=pos,
               children=[obj("Barrel", pos=(0, 1.4, 0.6), rot=(-35, 0, 0), children=[
                   mesh("Tube", "cylinder", "Dark", rot=(90, 0, 0), scale=(0.6, 1.2, 0.6)),
                   effect("Poof", pos=(0, 0, 1.3))]),
                   mesh("WheelL", "cylinder", "Wood", pos=(-0.8, 0.5, 0), rot=(0, 0, 90),
                        scale=(1.0, 0.15, 1.0)),
                   mesh("WheelR", "cylinder", "Wood", pos=(0.8, 0.5, 0), rot=(0, 0, 90),
                        scale=(1.0, 0.15, 1.0)),
                   world_text("Sign", "CANNON", (0, 3.4, 0), font=50, width=360), stuff])


def tower(name, enemy, hp, damage, cooldown, sense):
    side = "Enemy" if enemy else "Friendly"
    return obj(name,
               comp("Tower", isEnemy=enemy, maxHp=hp, renderers=["./Base", "./Top", "./Gunner/Head"],
                    lookPers="./Gunner", poof="prefab:Poof", Animator="."),
               comp("Animator", runtimeAnimatorController="animator:Tower"),
               comp("CapsuleCollider", isTrigger=True, radius=1.3, height=5, center=[0, 2.5, 0]),
               comp("ShootController", main=".", coolDown=cooldown, shootPoint="./Gunner/Muzzle",
                    bulletPref="prefab:Bullet", speed=25, damage=damage),
               pos=TOWER_POS,
               children=[
                   mesh("Base", "cylinder", side, pos=(0, 1.5, 0), scale=(2.4, 1.5, 2.4)),
                   mesh("Top", "cylinder", side, pos=(0, 3.15, 0), scale=(3.0, 0.15, 3.0)),
                   obj("Gunner", pos=(0, 3.7, 0), children=[
                       mesh("Head", "box", side, scale=(1.0, 0.8, 1.0)),
                       obj("Recoil", children=[
                           mesh("Barrel", "box", "Dark", pos=(0, 0, 0.9), scale=(0.25, 0.25, 1.2))]),
                       obj("Muzzle", pos=(0, 0, 1.6))]),
                   obj("Sensor", comp("SphereCollider", isTrigger=True, radius=sense,
                                      center=[0, 1, 0]), comp("Checker", main="..")),
                   P.hp_bar(height=5.6, width=150)])


def bridge(name, z, hider, hostile=()):
    kids = [mesh("Deck", "box", "Bridge", scale=(BRIDGE_WIDTH, 1, BRIDGE_LENGTH + 0.4)),
            mesh("RailL", "box", "Rail", pos=(-BRIDGE_WIDTH / 2, 0.9, 0), scale=(0.3, 0.8, BRIDGE_LENGTH)),
            mesh("RailR", "box", "Rail", pos=(BRIDGE_WIDTH / 2, 0.9, 0), scale=(0.3, 0.8, BRIDGE_LENGTH))]
    if hider:
        kids.append(obj("Hider", comp("HideBridge")))
    if hostile:
        # Shown only while the zone is hostile: the back bridge is hidden on a friendly zone
        # and after the win, so bosses never walk on a base zone.
        kids.append(obj("Hostile", pos=(0, 0.5, -z), children=list(hostile)))
    return obj(name, comp("BoxCollider", size=[BRIDGE_WIDTH, 1, BRIDGE_LENGTH + 0.4]),
               pos=(0, -0.5, z), children=kids)


def flag():
    return obj("Flag", comp("BoxCollider", isTrigger=True, size=[9, 4, 7], center=[0, 2, 0]),
               comp("FlagTrigger", flag="./Pole/Cloth", renderers=["./Pole/Top", "./Base"],
                    boop="./Boop"),
               comp("Animator", runtimeAnimatorController="animator:Flag"),
               pos=FLAG_POS,
               children=[obj("Pole", pos=(0, 2.5, 0), children=[
                   mesh("Stick", "cylinder", "Wood", scale=(0.15, 2.5, 0.15)),
                   mesh("Top", "sphere", "Enemy", pos=(0, 2.55, 0), scale=(0.35, 0.35, 0.35)),
                   mesh("Cloth", "box", "Enemy", pos=(0.75, 1, 0), scale=(1.4, 0.9, 0.06), children=[
                       obj("Tail", pos=(0.5, 0, 0), children=[
                           mesh("Strip", "box", "Pad", pos=(0.25, 0, 0), scale=(0.5, 0.6, 1))])])]),
                   mesh("Base", "cylinder", "Enemy", pos=(0, 0.05, 0), scale=(3.6, 0.05, 3.6)),
                   effect("Boop", pos=(0, 1, 0), looping=True)])


def digger(i, pos):
    return obj("Digger%d" % i,
               comp("Animator", runtimeAnimatorController="animator:Digger"),
               comp("DiggerGold", coolDown=B.DIGGER_PERIOD, arrow="./Stuff/Arrow",
                    costText="./Stuff/Cost", upgradeEffect="./UpEffect", pumpEffect="./Pump",
                    friendStuff="./Stuff"),
               pos=pos,
               children=[mesh("Rig", "cylinder", "Metal", pos=(0, 1.0, 0), scale=(1.2, 1.0, 1.2)),
                         obj("Lever", pos=(0, 2.2, 0.6), children=[
                             mesh("Arm", "box", "Wood", rot=(30, 0, 0), scale=(0.3, 0.3, 2.2))]),
                         mesh("Pile", "sphere", "Gold", pos=(0, 0.3, -1.2), scale=(1.2, 0.5, 1.2)),
                         effect("UpEffect", pos=(0, 2, 0)), effect("Pump", pos=(0, 2.5, 0)),
                         obj("Stuff", pulse(), active=False, children=[
                             arrow((0, 4.2, 0), (0.6, 0.8, 0.6)),
                             world_text("Cost", "", (0, 3.2, 0))])])


def hero_pad():
    return obj("HeroPad", comp("BoxCollider", isTrigger=True, size=[3, 3, 3], center=[0, 1.5, 0]),
               comp("PlayerUpgradeZone", arrow="./Stuff/Arrow", costText="./Stuff/Cost",
                    friendStuff="./Stuff"),
               pos=HERO_PAD,
               children=[obj("Stuff", pulse(), active=False, children=[
                   pad_visual("PadHero", 3), arrow(), world_text("Cost", "", (0, 2.3, 0)),
                   world_text("Name", "HERO", (0, 0.6, -1.8), font=46)])])


def gold_pad():
    return obj("GoldPad", comp("BoxCollider", isTrigger=True, size=[3, 3, 3], center=[0, 1.5, 0]),
               comp("GoldUpgradeZone"),
               comp("HostilePadLook", plates=["./Plate"], inactiveMaterial="material:PadInactive",
                    labels=["./Name"]), pos=GOLD_PAD,
               children=[pad_visual("PadGold", 3), world_text("Name", "GOLD", (0, 0.6, -1.8),
                                                                 font=46)])


def placed(template, name, pos):
    o = copy.deepcopy(template)
    o["name"] = name
    o["position"] = [float(v) for v in pos]
    return o


def zone(k, spec):
    groups, counts = [], {}
    for slot, kind in zip(SLOTS, spec["groups"]):
        pos = (slot[0], 0, slot[1])
        if kind == "Pushka":
            groups.append(cannon(pos, k))
            continue
        number = counts.get(kind, 0)
        counts[kind] = number + 1
        wave = spec["wave"] - B.HEAVY_WAVE_LESS.get(kind, 0)
        groups.append(spawner(kind, number, pos, max(1, wave)))
    hp, damage, cooldown, sense = spec["tower"]
    extras, hostile = [], []
    for i, (x, z) in enumerate(spec.get("minibosses", [])):
        boss = placed(P.miniboss(), "MiniBoss%d" % i, (x, 0, z))
        find(boss, "UnitController")["maxHp"] += B.MINIBOSS_HP_PER_ZONE * max(0, k - 4)
        hostile.append(boss)
    if spec.get("boss"):
        hostile.append(placed(P.boss() if spec["boss"] == "Boss" else P.walk_boss(),
                              spec["boss"], (0, 0, 14)))
    if spec.get("reward"):
        r = P.reward_tank() if spec["reward"] == "RewardTank" else P.reward_plane()
        y = 2.0 if spec["reward"] == "RewardPlane" else 0.0
        extras.append(placed(r, spec["reward"], (REWARD_POS[0], y, REWARD_POS[2])))
        if y:
            # The offer ring stays on the ground under the hovering aeroplane.
            r_obj = extras[-1]
            next(c for c in r_obj["children"] if c["name"] == "Offer")["position"] = [0, -y, 0]
    renderers = ["./Edges/Left", "./Edges/Right", "./Edges/PostL", "./Edges/PostR"]
    renderers += ["./%s" % g["name"] for g in groups if g["name"].startswith("Spawner")]
    half_l, half_w = ZONE_LENGTH / 2, ZONE_WIDTH / 2
    edges = obj("Edges", children=[
        mesh("Left", "box", "Enemy", pos=(-half_w - 0.3, 0.3, 0), scale=(0.6, 0.6, ZONE_LENGTH)),
        mesh("Right", "box", "Enemy", pos=(half_w + 0.3, 0.3, 0), scale=(0.6, 0.6, ZONE_LENGTH)),
        mesh("PostL", "box", "Enemy", pos=(-BRIDGE_WIDTH / 2 - 0.5, 1.0, half_l - 0.5),
             scale=(0.7, 2, 0.7)),
        mesh("PostR", "box", "Enemy", pos=(BRIDGE_WIDTH / 2 + 0.5, 1.0, half_l - 0.5),
             scale=(0.7, 2, 0.7))])
    children = [
        obj("Ground", comp("BoxCollider", size=[ZONE_WIDTH, 1, ZONE_LENGTH]),
            comp("MeshRenderer", mesh="mesh:Ground", materials=["material:Ground"]),
            pos=(0, -0.5, 0)),
        edges,
        bridge("FrontBridge", half_l + BRIDGE_LENGTH / 2, False),
        bridge("BackBridge", -half_l - BRIDGE_LENGTH / 2, True, hostile),
        obj("SpawnPoint", pos=SPAWN_POS), obj("MinPoint", pos=(0, 0, -half_l + 2)),
        obj("Base", comp("BoxCollider", isTrigger=True, size=[12, 4, 9], center=[0, 2, 0]),
            comp("BaseTrigger"), pos=(0, 0, -13.0),
            children=[mesh("Mat", "cylinder", "Regen", pos=(0, 0.06, 0), scale=(5, 0.02, 5))]),
        tower("EnemyTower", True, hp, damage, cooldown, sense),
        tower("FriendlyTower", False, B.FRIENDLY_TOWER["hp"], B.FRIENDLY_TOWER["damage"],
              B.FRIENDLY_TOWER["cooldown"], B.FRIENDLY_TOWER["sense"]),
        flag(), hero_pad(), gold_pad(),
    ] + [digger(i, p) for i, p in enumerate(DIGGERS)] + groups + extras
    return obj("Level%d" % k,
               comp("Level", IsBossLevel=bool(spec.get("boss")), bridgeRange=BRIDGE_RANGE,
                    renderers=renderers, minPoint="./MinPoint", playerSpawnPoint="./SpawnPoint",
                    frontBridge="./FrontBridge", backBridge="./BackBridge",
                    enemyTower="./EnemyTower", friendlyTower="./FriendlyTower"),
               active=False, pos=(0, 0, k * SPACING), children=children)


def chain():
    assert len(B.ZONES) == B.ZONE_COUNT
    return obj("Zones", children=[zone(k, s) for k, s in enumerate(B.ZONES)])
