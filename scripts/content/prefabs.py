"""Object templates: units of every army type, hero, bosses, rewarded units, bullets, effects.

Paths inside templates are relative ("." is the template's root) so the same object can also be
placed straight into the scene (minibosses, bosses, rewarded units, the hero).
"""
from . import balance as B
from .build import comp, obj, mesh, effect, hp_bar, find, child
from .assets import BODY_MATERIALS

SIDE = "Friendly"  # templates are friendly until Init recolours them


def sensor(radius, main=".."):
    return obj("Sensor", comp("SphereCollider", isTrigger=True, radius=radius, center=[0, 1, 0]),
               comp("Checker", main=main))


# How hard each kind of walker steers round the others (the crowd's velocity sampling; each
# level up samples more: see NavMeshAgent.h). The many soldiers of every army take the medium
# sampling, about two thirds of the crowd's cost at high with 1,000 a side (bench_scale
# avoidance); the fast cars take good, since at speed a coarse choice ends in more pushing; the
# few that stand out (bosses, the reward tank, the hero) keep high.
MASS_AVOIDANCE = "MedQualityObstacleAvoidance"
FAST_AVOIDANCE = "GoodQualityObstacleAvoidance"
FEW_AVOIDANCE = "HighQualityObstacleAvoidance"


def agent(speed, radius=0.4, height=2.0, avoidance=MASS_AVOIDANCE):
    return comp("NavMeshAgent", speed=speed, acceleration=40, angularSpeed=720, radius=radius,
                height=height, stoppingDistance=0, obstacleAvoidanceType=avoidance)


def hitbox(radius=0.45, height=2.0, y=1.0):
    return comp("CapsuleCollider", isTrigger=True, radius=radius, height=height, center=[0, y, 0])


def shooter(stats, muzzle="./Muzzle", bullet="prefab:Bullet"):
    return comp("ShootController", main=".", coolDown=stats["cooldown"], shootPoint=muzzle,
                bulletPref=bullet, speed=stats["bullet"], damage=stats["damage"])


# --- soldier bodies: torso, head, arms and legs on pivots that clips turn ------------------------
# Everything under "Model" is drawn only, so clips may move it; the muzzle, sensor and hit box
# stay on the root where the game reads them. Clip curves name these pivots (assets.py).
def limb(name, pos, material, length, thick, rot=None):
    return obj(name, pos=pos, rot=rot, children=[
        mesh("Mesh", "capsule", material, pos=(0, -length / 2, 0),
             scale=(thick, length / 2, thick))])


def soldier_parts(gun_len, gun_thick, extra=(), scale=1.0, torso_extra=()):
    s = scale
    gun = obj("Gun", pos=(0.3 * s, 0.15 * s, 0.2 * s), children=[
        obj("Recoil", children=[
            mesh("Barrel", "box", "Dark", pos=(0, 0, gun_len / 2),
                 scale=(gun_thick, gun_thick, gun_len))] + list(extra))])
    hips = obj("Hips", pos=(0, 0.95 * s, 0), children=[
        mesh("Torso", "capsule", SIDE, pos=(0, 0.35 * s, 0), scale=(0.62 * s, 0.42 * s, 0.5 * s)),
        mesh("Head", "sphere", "Skin", pos=(0, 0.9 * s, 0), scale=(0.5 * s,) * 3),
        mesh("Helmet", "sphere", SIDE, pos=(0, 1.05 * s, 0), scale=(0.55 * s, 0.3 * s, 0.55 * s)),
        limb("ArmL", (-0.4 * s, 0.62 * s, 0), SIDE, 0.6 * s, 0.18 * s, rot=(-20, 0, 0)),
        limb("ArmR", (0.4 * s, 0.62 * s, 0), SIDE, 0.6 * s, 0.18 * s, rot=(-70, 0, 0)),
        gun] + list(torso_extra))
    model = obj("Model", children=[
        hips,
        limb("LegL", (-0.17 * s, 0.95 * s, 0), "Dark", 0.95 * s, 0.24 * s),
        limb("LegR", (0.17 * s, 0.95 * s, 0), "Dark", 0.95 * s, 0.24 * s)])
    return [model, obj("Muzzle", pos=(0.3 * s, 1.1 * s, 0.3 * s + gun_len))]


def gun_extra(name, shape, material, pos, scale, rot=None):
    """A gun part placed as before in unit space, now relative to the gun's pivot."""
    x, y, z = pos
    return mesh(name, shape, material, pos=(x - 0.3, y - 1.1, z - 0.2), scale=scale, rot=rot)


SOLDIER_GUNS = {  # gun length, thickness, extra parts
    "Pistol": (0.35, 0.12, []),
    "Shootgun": (0.7, 0.2, [gun_extra("Pump", "box", "Wood", (0.3, 1.0, 0.5), (0.22, 0.12, 0.3))]),
    "AK": (0.9, 0.13, [gun_extra("Mag", "box", "Dark", (0.3, 0.9, 0.55), (0.1, 0.3, 0.12))]),
    "Snimper": (1.5, 0.09, [gun_extra("Scope", "cylinder", "Dark", (0.3, 1.25, 0.6),
                                      (0.1, 0.2, 0.1), rot=(90, 0, 0))]),
    "Bazooka": (1.2, 0.3, [gun_extra("Tube", "cylinder", SIDE, (0.3, 1.4, 0.5), (0.32, 0.6, 0.32),
                                     rot=(90, 0, 0))]),
}

def side_parts(parts, prefix="."):
    """Paths of the parts drawn in the side material: `Init` recolours exactly these."""
    paths = []
    for p in parts:
        path = prefix + "/" + p["name"]
        for c in p["components"]:
            if c["type"] == "MeshRenderer" and c["fields"].get("materials") == ["material:" + SIDE]:
                paths.append(path)
        paths += side_parts(p["children"], path)
    return paths


def unit_root(name, stats, move, parts, radius=0.45, height=2.0, extra=(),
              unit_type="UnitController", unit_fields=None, animator="animator:Soldier"):
    fields = dict(isEnemy=False, maxHp=stats["hp"], renderers=side_parts(parts), agent=".",
                  hpBar="./HpBar", Animator=".")
    fields.update(unit_fields or {})
    # Movement first: its start hook runs before the unit's, which sends it to the first
    # march point (an aeroplane's start would otherwise reset that point to where it stands).
    comps = list(move) + [comp(unit_type, **fields),
                          comp("Animator", runtimeAnimatorController=animator)]
    comps += [hitbox(radius, height, height / 2), shooter(stats),
              comp("GoldDropper", dropGoldCount=stats["gold"], ignot="prefab:Ingot")]
    comps += list(extra)
    return obj(name, *comps, children=parts + [sensor(stats["sense"]),
                                               hp_bar(height=height + 0.7, active=False)])


def soldier(kind):
    st = B.UNITS[kind]
    gun_len, thick, extra = SOLDIER_GUNS[kind]
    move = [agent(st["speed"]), comp("AgentMovement", agent=".")]
    return unit_root("Unit" + kind, st, move, soldier_parts(gun_len, thick, extra))


CAR_WHEELS = [(-0.75, 0.8), (0.75, 0.8), (-0.75, -0.8), (0.75, -0.8)]


def car():
    st = B.UNITS["Cars"]
    wheels = [obj("Wheel%d" % i, pos=(x, 0.35, z), children=[
        mesh("Tyre", "cylinder", "Wheel", rot=(0, 0, 90), scale=(0.6, 0.12, 0.6)),
        mesh("Hub", "box", "Metal", pos=(x / abs(x) * 0.07, 0, 0), scale=(0.05, 0.4, 0.12))])
        for i, (x, z) in enumerate(CAR_WHEELS)]
    parts = [obj("Model", children=[
        mesh("Body", "box", SIDE, pos=(0, 0.6, 0), scale=(1.4, 0.6, 2.4)),
        mesh("Cabin", "box", "Dark", pos=(0, 1.1, -0.2), scale=(1.2, 0.45, 1.2)),
        obj("Gun", pos=(0, 1.5, 0.3), children=[
            mesh("Barrel", "box", "Dark", scale=(0.15, 0.15, 0.9))])] + wheels),
        obj("Muzzle", pos=(0, 1.5, 0.9))]
    move = [agent(st["speed"], 0.8, 1.6, FAST_AVOIDANCE), comp("AgentMovement", agent=".")]
    return unit_root("UnitCars", st, move, parts, radius=0.8, height=1.6, animator="animator:Car")


def tank_parts(scale=1.0, side=SIDE):
    s = scale
    def track(name, x):
        # Cleats ride round the track: clips slide "Cleats" back by one spacing, looping.
        cleats = [mesh("Cleat%d" % i, "box", "Metal", pos=(0, 0.36 * s, (i - 3) * 0.7 * s),
                       scale=(0.37 * s, 0.06 * s, 0.12 * s)) for i in range(8)]
        return obj(name, pos=(x * s, 0.35 * s, 0), children=[
            mesh("Belt", "box", "Wheel", scale=(0.35 * s, 0.7 * s, 2.8 * s)),
            obj("Cleats", children=cleats)])
    return [
        obj("Model", children=[
            mesh("Body", "box", side, pos=(0, 0.6 * s, 0), scale=(1.8 * s, 0.7 * s, 2.6 * s)),
            track("TrackL", -1.0), track("TrackR", 1.0)]),
        obj("Turret", pos=(0, 1.15 * s, 0), children=[
                mesh("Dome", "cylinder", side, scale=(1.1 * s, 0.25 * s, 1.1 * s)),
                mesh("Barrel", "cylinder", "Dark", pos=(0, 0.05 * s, 1.0 * s), rot=(90, 0, 0),
                     scale=(0.2 * s, 0.7 * s, 0.2 * s)),
                obj("Muzzle", pos=(0, 0.05 * s, 1.8 * s))]),
    ]


def tank():
    st = B.UNITS["Tanks"]
    parts = tank_parts()
    move = [agent(st["speed"], 1.0, 1.6),
            comp("TankMovement", agent=".", tower="./Turret", smooth=6)]
    root = unit_root("UnitTanks", st, move, parts, radius=1.0, height=1.6, animator="animator:Tank")
    find(root, "ShootController")["shootPoint"] = "./Turret/Muzzle"
    return root


def plane_parts(side=SIDE, scale=1.0):
    s = scale
    return [
        obj("Model", children=[
            mesh("Body", "capsule", side, rot=(90, 0, 0), scale=(0.6 * s, 1.2 * s, 0.6 * s)),
            mesh("Wings", "box", side, scale=(3.2 * s, 0.1 * s, 0.7 * s)),
            mesh("Tail", "box", side, pos=(0, 0.35 * s, -1.0 * s), scale=(0.1 * s, 0.6 * s, 0.5 * s)),
            mesh("Stabiliser", "box", side, pos=(0, 0.1 * s, -1.0 * s),
                 scale=(1.2 * s, 0.08 * s, 0.4 * s)),
            obj("Prop", pos=(0, 0, 1.25 * s), children=[
                mesh("Blade", "box", "Dark", scale=(0.9 * s, 0.1 * s, 0.05 * s)),
                mesh("Spinner", "sphere", "Metal", scale=(0.18 * s,) * 3)])]),
        obj("Muzzle", pos=(0, -0.2 * s, 1.3 * s)),
    ]


def flight(speed):
    """An aeroplane flies by itself, with no navigation agent."""
    return [comp("AirPlaneMovement", speed=speed)]


def airplane():
    st = B.UNITS["Airplanes"]
    move = flight(st["speed"])
    root = unit_root("UnitAirplanes", st, move, plane_parts(), radius=0.8, height=1.0,
                     unit_type="AirPlane", animator="animator:Plane",
                     unit_fields=dict(range=3.0, height=B.AIRPLANE_HEIGHT))
    # The sensor and the hit box sit around the flying body, not on the ground.
    find(child(root, "Sensor"), "SphereCollider")["center"] = [0, 0, 0]
    find(root, "CapsuleCollider")["center"] = [0, 0, 0]
    return root


def miniboss():
    st = dict(B.MINIBOSS, bullet=20)
    parts = soldier_parts(1.0, 0.3, scale=1.6, torso_extra=[
        mesh("Armour", "box", "Boss", pos=(0, 1.2 * 1.6 - 0.95 * 1.6, 0), scale=(1.3, 0.7, 0.9))])
    move = [agent(st["speed"], 0.7, 3.2, FEW_AVOIDANCE), comp("AgentMovement", agent=".")]
    root = unit_root("MiniBoss", st, move, parts, radius=0.7, height=3.2,
                     unit_fields=dict(isEnemy=True, miniBoss=True))
    return root


def boss():
    st = B.BOSS
    parts = [
        mesh("Body", "capsule", "Boss", pos=(0, 2.2, 0), scale=(2.2, 2.0, 2.2)),
        mesh("Head", "sphere", "Enemy", pos=(0, 4.6, 0), scale=(1.3, 1.3, 1.3)),
        limb("ArmL", (-1.5, 3.7, 0), "Enemy", 2.2, 0.7),
        limb("ArmR", (1.5, 3.7, 0), "Enemy", 2.2, 0.7),
        mesh("HornL", "cone", "Dark", pos=(-0.5, 5.3, 0), scale=(0.3, 0.6, 0.3)),
        mesh("HornR", "cone", "Dark", pos=(0.5, 5.3, 0), scale=(0.3, 0.6, 0.3)),
    ]
    return obj("Boss",
               comp("Boss", isEnemy=True, maxHp=st["hp"], hpBar="./HpBar", agent=".",
                    damage=st["damage"], Animator="."),
               comp("Animator", runtimeAnimatorController="animator:Boss"),
               agent(st["speed"], 1.2, 4.5, FEW_AVOIDANCE), comp("AgentMovement", agent="."),
               hitbox(1.2, 4.5, 2.25),
               children=parts + [sensor(st["sense"]), hp_bar(height=6.0, width=160, active=False)])


def walk_boss():
    st = B.WALK_BOSS
    parts = [
        mesh("Body", "box", "Boss", pos=(0, 1.8, 0), scale=(3.0, 2.4, 3.0)),
        mesh("Core", "sphere", "Enemy", pos=(0, 3.4, 0), scale=(1.8, 1.8, 1.8)),
        mesh("Fuse", "cylinder", "Gold", pos=(0, 4.6, 0), scale=(0.2, 0.5, 0.2)),
    ] + [mesh("Leg%d" % i, "cylinder", "Dark", pos=(x, 0.4, z), scale=(0.6, 0.4, 0.6))
         for i, (x, z) in enumerate([(-1.2, 1.2), (1.2, 1.2), (-1.2, -1.2), (1.2, -1.2)])]
    return obj("WalkBoss",
               comp("WalkBoss", isEnemy=True, maxHp=st["hp"], hpBar="./HpBar", agent=".",
                    boom="./Boom"),
               agent(st["speed"], 1.6, 4.0, FEW_AVOIDANCE), comp("AgentMovement", agent="."),
               hitbox(1.6, 4.0, 2.0),
               children=parts + [effect("Boom", duration=1.0),
                                 hp_bar(height=5.6, width=160, active=False)])


def reward_root(name, st, move, parts, radius, height, sensor_y=1.0, muzzle="./Muzzle",
                animator="animator:Tank"):
    sens = sensor(st["sense"])
    sens["components"][0]["fields"]["center"] = [0, sensor_y, 0]
    return obj(name,
               comp("RewardUnit", enabled=False, isEnemy=False, maxHp=st["hp"], agent=".",
                    hpBar="./HpBar", useAutoFire=True, speedHealthUp=st["regen"]),
               comp("Animator", runtimeAnimatorController=animator),
               *move, hitbox(radius, height, sensor_y),
               comp("ShootController", main=".", coolDown=st["cooldown"], shootPoint=muzzle,
                    bulletPref="prefab:Bullet", speed=30, damage=st["damage"]),
               children=parts + [sens, hp_bar(height=height + 1.0, width=140, active=False),
                                 obj("Offer", comp("BoxCollider", isTrigger=True, size=[6, 3, 6],
                                                   center=[0, 1.5, 0]),
                                     comp("RewardTrigger"),
                                     children=[mesh("Ring", "cylinder", "PadGold",
                                                    pos=(0, 0.03, 0), scale=(4, 0.03, 4))])])


def reward_tank():
    st = B.REWARD_TANK
    parts = tank_parts(1.4, "Gold")
    move = [agent(st["speed"], 1.3, 2.0, FEW_AVOIDANCE),
            comp("TankMovement", agent=".", tower="./Turret", smooth=8)]
    return reward_root("RewardTank", st, move, parts, 1.3, 2.2, muzzle="./Turret/Muzzle")


def reward_plane():
    st = B.REWARD_PLANE
    parts = plane_parts("Gold", 1.5)
    move = flight(st["speed"])
    return reward_root("RewardPlane", st, move, parts, 1.0, 1.0, sensor_y=0.0,
                       animator="animator:Plane")


# --- the hero ----------------------------------------------------------------------------------
HATS = [  # name, parts (shape, material, pos, scale), gold
    ("Cap", [("sphere", "HatWhite", (0, 0, 0), (0.62, 0.3, 0.62)),
             ("box", "HatWhite", (0, -0.05, 0.3), (0.5, 0.05, 0.35))], False),
    ("TopHat", [("cylinder", "HatBlack", (0, 0.25, 0), (0.45, 0.3, 0.45)),
                ("cylinder", "HatBlack", (0, 0.0, 0), (0.7, 0.02, 0.7))], False),
    ("Cone", [("cone", "HatGreen", (0, 0.25, 0), (0.5, 0.6, 0.5))], False),
    ("Helmet", [("sphere", "HatBlue", (0, 0, 0), (0.66, 0.45, 0.66))], False),
    ("Crown", [("cylinder", "Gold", (0, 0.1, 0), (0.55, 0.15, 0.55)),
               ("cone", "Gold", (0, 0.35, 0), (0.2, 0.25, 0.2))], True),
    ("Halo", [("cylinder", "Gold", (0, 0.45, 0), (0.7, 0.03, 0.7))], True),
]


def hats(prefix=""):
    kids = []
    for name, parts, gold in HATS:
        sub = [mesh("Part%d" % i, shape, m, pos=p, scale=s)
               for i, (shape, m, p, s) in enumerate(parts)]
        h = obj(name, active=False, children=sub, tag="Gold" if gold else None)
        kids.append(h)
    return obj("Hats", pos=(0, 2.15, 0), children=kids)


def hero_model(name="Model", with_changer=True):
    body = obj("Body", comp("SkinnedMeshRenderer", sharedMesh="capsule",
                            materials=["material:" + BODY_MATERIALS[0][0]]),
               pos=(0, 0.9, 0), scale=(0.75, 0.65, 0.75))
    comps = []
    if with_changer:
        comps = [comp("SkinChanger", hats="./Hats", body="./Body",
                      Mats=["material:" + n for n, _ in BODY_MATERIALS])]
    return obj(name, *comps, children=[
        body, mesh("Head", "sphere", "Skin", pos=(0, 1.9, 0), scale=(0.55, 0.55, 0.55)),
        mesh("Backpack", "box", "Gold", pos=(0, 1.0, -0.4), scale=(0.5, 0.6, 0.25)),
        hats()])


GUN_MODELS = {  # length, thickness, material
    "Pistol": (0.4, 0.14, "Dark"), "Rifle": (0.9, 0.14, "Metal"),
    "Minigun": (1.0, 0.28, "Metal"), "Blaster": (1.1, 0.3, "Gold"),
}


def hero():
    guns, objs = [], []
    for g in B.GUNS:
        length, thick, m = GUN_MODELS[g["name"]]
        objs.append(obj("Gun" + g["name"], active=g["unlock"] == 0, children=[
            obj("Muzzle", pos=(0, 0, length)),
            mesh("Barrel", "box", m, pos=(0, 0, length / 2), scale=(thick, thick, length))],
            pos=(0.35, 1.15, 0.2)))
        guns.append(dict(gun="./Gun" + g["name"], damageUnlock=g["unlock"], damage=g["damage"],
                         coolDown=g["cooldown"], range=g["range"]))
    hero_sensor = obj("Sensor", comp("BoxCollider", isTrigger=True, size=[1, 3, 1],
                                     center=[0, 1, 0.45]),
                      comp("Checker", main=".."), scale=(8, 1, B.GUNS[0]["range"]))
    canvas = obj("Canvas", comp("PlayerCanvas", hpBar="./HpBar"), pos=(0, 4, 0),
                 children=[hp_bar(height=-1.3, width=110)])
    return obj("Hero",
               comp("PlayerController", isEnemy=False, maxHp=B.HERO_LEVELS[0]["hp"],
                    movement=".", speedHealthUp=B.HERO_REGEN_STEP, Animator="."),
               comp("Animator", runtimeAnimatorController="animator:Hero"),
               agent(B.HERO_SPEED, 0.4, 2.0, FEW_AVOIDANCE), comp("AgentMovement", agent="."),
               hitbox(0.45, 2.0, 1.0),
               comp("PlayerShooting", main=".", bulletPref="prefab:Bullet",
                    speed=B.HERO_BULLET_SPEED, checkerBox="./Sensor",
                    shootPoint="./Gun%s/Muzzle" % B.GUNS[0]["name"], animator=".",
                    coolDown=B.GUNS[0]["cooldown"], damage=B.GUNS[0]["damage"],
                    guns=guns, curGun=guns[0]),
               tag="Player", children=[hero_model(), hero_limbs()] + objs + [hero_sensor, canvas])


def hero_limbs():
    """Arms and legs beside the skinned body, which the skin screen swaps: clips swing these."""
    return obj("Limbs", children=[
        limb("LegL", (-0.2, 0.95, 0), "Dark", 0.95, 0.26),
        limb("LegR", (0.2, 0.95, 0), "Dark", 0.95, 0.26),
        limb("ArmL", (-0.5, 1.5, 0), "Skin", 0.6, 0.2, rot=(-20, 0, 0)),
        limb("ArmR", (0.5, 1.5, 0), "Skin", 0.6, 0.2, rot=(-80, 0, 0))])


# --- small templates ---------------------------------------------------------------------------
def bullet():
    grad = lambda c: {"colorKeys": [{"color": c, "time": 0}, {"color": c, "time": 1}],
                      "alphaKeys": [{"alpha": 1, "time": 0}, {"alpha": 0, "time": 1}]}
    return obj("Bullet", comp("MeshRenderer", mesh="sphere", materials=["material:Bullet"]),
               comp("TrailRenderer", time=0.15, startWidth=0.15, endWidth=0.0),
               comp("BulletController", render=".", line=".",
                    friend=grad([0.3, 0.6, 1, 1]), enemy=grad([1, 0.3, 0.2, 1])),
               scale=(0.25, 0.25, 0.25))


def shell():
    return obj("Shell", comp("MeshRenderer", mesh="sphere", materials=["material:Shell"]),
               comp("Projectile", boom="prefab:Boom"), scale=(0.6, 0.6, 0.6))


def ingot():
    # A solid box so it lands on the ground; the hero's own trigger capsule picks it up.
    return obj("Ingot", comp("Rigidbody", mass=0.3, useGravity=True, drag=0.5),
               comp("BoxCollider", isTrigger=False, size=[0.8, 0.4, 0.8]),
               comp("GoldDigger::GoldIngot", body=".", force=B.INGOT_FORCE, cost=B.INGOT_VALUE),
               comp("Animator", runtimeAnimatorController="animator:Ingot"),
               children=[obj("Spin", children=[mesh("Bar", "box", "Gold", scale=(0.5, 0.25, 0.3))])])


def effect_template(name, duration, material, size):
    e = effect(name, duration=duration, play=True, destroy=True)
    e["children"] = [mesh("Flash", "sphere", material, scale=(size,) * 3)]
    return e


def all_prefabs():
    p = {k: soldier(k) for k in SOLDIER_GUNS}
    p["UnitCars"], p["UnitTanks"], p["UnitAirplanes"] = car(), tank(), airplane()
    for k in SOLDIER_GUNS:
        p["Unit" + k] = p.pop(k)
    p.update({"Hero": hero(), "MiniBoss": miniboss(), "Boss": boss(), "WalkBoss": walk_boss(),
              "RewardTank": reward_tank(), "RewardPlane": reward_plane(), "Bullet": bullet(),
              "Shell": shell(), "Ingot": ingot(),
              "Boom": effect_template("Boom", 0.6, "Effect", 2.5),
              "Poof": effect_template("Poof", 0.8, "Dark", 1.8)})
    return p
