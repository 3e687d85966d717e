"""Animation clips and the animator state machines that play them.

Curves name pivots of the models in prefabs.py / zones.py. Position curves only move pivots
whose rest position is the origin (so one clip fits every size of a model); rotations are
Euler degrees.
"""


def curve(path, prop, keys, name=None):
    c = {"path": path, "property": prop,
         "keys": [[round(t, 4), [round(v, 4) for v in val]] for t, val in keys]}
    if name:
        c["name"] = name
    return c


def clip(length, curves, loop=True):
    return {"length": length, "loop": loop, "curves": curves}


def swing(path, length, amp, rest=(0, 0, 0), phase=0.0, axis=0):
    """A pivot swinging +-amp degrees about one axis around `rest`, once per `length`;
    phase 0.5 swings the other way first."""
    sign = -1 if phase else 1
    keys = []
    for i, a in enumerate([0, amp, 0, -amp, 0]):
        v = list(rest)
        v[axis] += sign * a
        keys.append((length * i / 4, v))
    return curve(path, "rotation", keys)


def spin(path, length, axis=0, turns=1):
    """A pivot turning full circles about one axis (keys a third of a turn apart)."""
    keys = []
    for i in range(3 * turns + 1):
        v = [0, 0, 0]
        v[axis] = 120 * i
        keys.append((length * i / (3 * turns), v))
    return curve(path, "rotation", keys)


def bob(path, length, height, rest=(0, 0, 0)):
    x, y, z = rest
    return curve(path, "position", [(0, rest), (length / 2, (x, y + height, z)), (length, rest)])


def hold(path, prop, value):
    return curve(path, prop, [(0, value)])


# --- soldiers (and the miniboss, their big brother) ------------------------------------------
S = "Model/Hips/"
ARM_L, ARM_R = (-20, 0, 0), (-70, 0, 0)


def soldier_legs(length, amp):
    return [swing("Model/LegL", length, amp), swing("Model/LegR", length, amp, phase=0.5),
            swing(S + "ArmL", length, amp * 0.6, ARM_L, phase=0.5)]


def recoil(path, length, kick=0.18, axis=2):
    back = [0, 0, 0]
    back[axis] = -kick
    return curve(path, "position", [(0, (0, 0, 0)), (0.05, back), (length * 0.6, (0, 0, 0))])


def soldier_clips():
    run, shot = 0.5, 0.5
    return {
        "SoldierIdle": clip(2.0, [bob("Model", 2.0, 0.03), swing(S + "ArmL", 2.0, 4, ARM_L),
                                  hold("Model/LegL", "rotation", (0, 0, 0)),
                                  hold("Model/LegR", "rotation", (0, 0, 0))]),
        "SoldierRun": clip(run, soldier_legs(run, 35) + [bob("Model", run / 2, 0.08)]),
        "SoldierShoot": clip(shot, [recoil(S + "Gun/Recoil", shot),
                                    swing(S + "ArmR", shot, 6, ARM_R)]),
        "SoldierShootRun": clip(shot, soldier_legs(shot, 35) + [recoil(S + "Gun/Recoil", shot)]),
        "SoldierHit": clip(0.3, [curve("Model/Hips", "rotation", [
            (0, (0, 0, 0)), (0.08, (-18, 0, 0)), (0.3, (0, 0, 0))])], loop=False),
        "SoldierDeath": fall_and_sink("Model", 1.0, -90),
        "HeroDance": hero_dance(),
    }


def fall_and_sink(path, length, angle, sink=1.2, axis=0):
    tilt = [0, 0, 0]
    tilt[axis] = angle
    return clip(length, [
        curve(path, "rotation", [(0, (0, 0, 0)), (0.35 * length, tilt)]),
        curve(path, "position", [(0, (0, 0, 0)), (0.45 * length, (0, 0, 0)),
                                 (length, (0, -sink, 0))])], loop=False)


# --- the hero: limbs beside a skinned body the skin screen swaps ------------------------------
HERO_PARTS = {"Model/Body": (0, 0.9, 0), "Model/Head": (0, 1.9, 0),
              "Model/Backpack": (0, 1.0, -0.4), "Model/Hats": (0, 2.15, 0)}
HERO_ARM_L, HERO_ARM_R = (-20, 0, 0), (-80, 0, 0)


def hero_legs(length, amp):
    return [swing("Limbs/LegL", length, amp), swing("Limbs/LegR", length, amp, phase=0.5),
            swing("Limbs/ArmL", length, amp * 0.6, HERO_ARM_L, phase=0.5)]


def hero_bob(length, height):
    return [bob(p, length, height, rest) for p, rest in HERO_PARTS.items()]


def hero_dance():
    beat = 0.5
    return clip(beat * 2, [
        curve("Limbs/ArmL", "rotation", [(0, (0, 0, -150)), (beat, (0, 0, -110)),
                                         (2 * beat, (0, 0, -150))]),
        curve("Limbs/ArmR", "rotation", [(0, (0, 0, 110)), (beat, (0, 0, 150)),
                                         (2 * beat, (0, 0, 110))]),
        swing("Limbs/LegL", beat * 2, 20, axis=2), swing("Limbs/LegR", beat * 2, 20, axis=2),
    ] + hero_bob(beat, 0.18))


def hero_clips():
    run = 0.45
    return {
        "HeroIdle": clip(2.0, hero_bob(2.0, 0.03) + [swing("Limbs/ArmL", 2.0, 4, HERO_ARM_L)]),
        "HeroRun": clip(run, hero_legs(run, 40) + hero_bob(run / 2, 0.1)),
        "HeroShoot": clip(0.4, [swing("Limbs/ArmR", 0.4, 8, HERO_ARM_R)]),
        "HeroShootRun": clip(run, hero_legs(run, 40) + hero_bob(run / 2, 0.1)),
        "HeroDance": hero_dance(),
    }


def jolt(path, length, tilt):
    """A knock that tips a part by `tilt` (Euler degrees) and lets it settle back."""
    return clip(length, [curve(path, "rotation", [(0, (0, 0, 0)), (0.06, tilt),
                                                  (length, (0, 0, 0))])], loop=False)


# --- vehicles --------------------------------------------------------------------------------
WHEELS = ["Model/Wheel%d" % i for i in range(4)]


def vehicle_clips():
    roll = 0.5
    cleats = lambda side: curve("Model/%s/Cleats" % side, "position",
                                [(0, (0, 0, 0)), (0.4, (0, 0, -0.7))])
    return {
        "CarIdle": clip(1.0, [hold(w, "rotation", (0, 0, 0)) for w in WHEELS] +
                        [bob("Model", 0.5, 0.02)]),
        "CarDrive": clip(roll, [spin(w, roll) for w in WHEELS] + [bob("Model", roll / 2, 0.04)]),
        "CarShoot": clip(0.5, [recoil("Model/Gun", 0.5, 0.2)]),
        "CarDeath": fall_and_sink("Model", 1.0, 35, sink=1.0, axis=2),
        "CarHit": jolt("Model", 0.3, (-7, 0, 4)),
        "TankHit": jolt("Model", 0.3, (-4, 0, 0)),
        "PlaneHit": clip(0.35, [curve("Model", "rotation", [
            (0, (0, 0, 0)), (0.08, (0, 0, 18)), (0.2, (0, 0, -9)), (0.35, (0, 0, 0))])], loop=False),
        "TankIdle": clip(0.4, [cleats("TrackL"), cleats("TrackR"), bob("Model", 0.2, 0.03)]),
        "TankDeath": fall_and_sink("Model", 1.0, 12, sink=1.4),
        "PlaneFly": clip(0.18, [spin("Model/Prop", 0.18, axis=2),
                                curve("Model", "rotation", [(0, (0, 0, 0))])]),
        "PlaneDeath": clip(1.0, [spin("Model/Prop", 0.5, axis=2),
                                 curve("Model", "rotation", [(0, (0, 0, 0)), (0.5, (40, 0, 30))]),
                                 curve("Model", "position", [(0, (0, 0, 0)), (1.0, (0, -3, 0))])],
                           loop=False),
    }


# --- the rest of the world -------------------------------------------------------------------
def world_clips():
    return {
        "TowerIdle": clip(2.0, [curve("Gunner/Recoil", "position", [(0, (0, 0, 0))]),
                                swing("Gunner/Recoil", 2.0, 3, axis=1)]),
        "TowerShoot": clip(0.6, [recoil("Gunner/Recoil", 0.6, 0.35)]),
        "BossIdle": clip(1.6, [swing("ArmL", 1.6, 8, axis=2), swing("ArmR", 1.6, 8, axis=2, phase=0.5)]),
        "BossHit": clip(0.4, [curve("ArmL", "rotation", [(0, (0, 0, 0)), (0.1, (0, 0, -40)), (0.4, (0, 0, 0))]),
                              curve("ArmR", "rotation", [(0, (0, 0, 0)), (0.1, (0, 0, 40)), (0.4, (0, 0, 0))])],
                        loop=False),
        "DiggerIdle": clip(2.0, [swing("Lever", 2.0, 4)]),
        "DiggerDig": clip(0.8, [curve("Lever", "rotation", [(0, (0, 0, 0)), (0.3, (35, 0, 0)),
                                                            (0.8, (0, 0, 0))])], loop=False),
        "IngotSpin": clip(1.2, [spin("Spin", 1.2, axis=1),
                                bob("Spin", 0.6, 0.15)]),
        "PadPulse": clip(1.0, [bob("Arrow/Bob", 1.0, 0.4), spin("Arrow/Bob", 1.0, axis=1),
                               curve("Arrow/Bob", "scale", [(0, (1, 1, 1)), (0.5, (1.25, 1.25, 1.25)),
                                                            (1.0, (1, 1, 1))])]),
        "FlagWave": clip(0.8, [swing("Pole/Cloth/Tail", 0.8, 25, axis=1)]),
    }


def animations():
    out = {}
    from .chest import chest_clips  # the chest's pieces and clips share their rest values
    for group in (soldier_clips(), hero_clips(), vehicle_clips(), world_clips(), chest_clips()):
        out.update(group)
    return out


# --- state machines --------------------------------------------------------------------------
def motion(name, speed=1.0, blend=None, top=3.5):
    m = {"clip": "animation:" + name}
    if speed != 1.0:
        m["speed"] = speed
    if blend:
        m["blend"] = {"parameter": "velocity", "clip": "animation:" + blend, "from": 0, "to": top}
    return m


def machine(states, default, triggers=(), motions=None, fade=0.15, overlays=None):
    t = [{"from": "Any", "to": to, "trigger": trig} for trig, to in triggers]
    out = {"states": states, "default": default, "transitions": t}
    if motions:
        out["motions"] = motions
        out["fade"] = fade
    if overlays:
        out["overlays"] = overlays
    return out


def unit_machine(motions, hit):
    """Every army type: idle/run, shooting, death, and a flinch laid over them when hit (the
    unit's trigger "hit"), so a struck unit answers without leaving what it was doing."""
    overlay = {"Hit": {"trigger": "hit", "clip": "animation:" + hit, "fade": 0.05}}
    return machine(["idle", "Shoot", "Death"], "idle", [("death", "Death")], motions,
                   overlays=overlay)


def animators():
    return {
        "Soldier": unit_machine({"idle": motion("SoldierIdle", blend="SoldierRun"),
                                 "Shoot": motion("SoldierShoot", blend="SoldierShootRun"),
                                 "Death": motion("SoldierDeath")}, "SoldierHit"),
        "Car": unit_machine({"idle": motion("CarIdle", blend="CarDrive", top=5),
                             "Shoot": motion("CarIdle", blend="CarDrive", top=5),
                             "Death": motion("CarDeath")}, "CarHit"),
        "Tank": unit_machine({"idle": motion("TankIdle"), "Shoot": motion("TankIdle"),
                              "Death": motion("TankDeath")}, "TankHit"),
        "Plane": unit_machine({"idle": motion("PlaneFly"), "Shoot": motion("PlaneFly"),
                               "Death": motion("PlaneDeath")}, "PlaneHit"),
        "Hero": machine(["idle", "Shoot", "Dance"], "idle", [("dance", "Dance")],
                        {"idle": motion("HeroIdle", blend="HeroRun", top=4),
                         "Shoot": motion("HeroShoot", blend="HeroShootRun", top=4),
                         "Dance": motion("HeroDance")}),
        "Tower": machine(["idle", "Shoot"], "idle", (),
                         {"idle": motion("TowerIdle"), "Shoot": motion("TowerShoot")}),
        "Boss": machine(["idle", "Hit"], "idle", [("hit", "Hit")],
                        {"idle": motion("BossIdle"), "Hit": motion("BossHit")}, fade=0.05),
        "Digger": machine(["Idle", "Dig"], "Idle", [("dig", "Dig")],
                          {"Idle": motion("DiggerIdle"), "Dig": motion("DiggerDig")}),
        "Chest": machine(["Close", "Open"], "Close", (),
                         {"Close": motion("ChestIdle"), "Open": motion("ChestOpen")}, fade=0.05),
        "Ingot": machine(["Spin"], "Spin", (), {"Spin": motion("IngotSpin")}),
        "Pad": machine(["Pulse"], "Pulse", (), {"Pulse": motion("PadPulse")}),
        "Flag": machine(["Wave"], "Wave", (), {"Wave": motion("FlagWave")}),
    }
