"""assets/scenes/game.json: managers, camera, hero, the zone chain and the interface."""
from . import balance as B
from . import prefabs as P
from . import zones as Z
from .assets import FRIENDLY, ENEMY
from .build import comp, obj, effect
from .ui import canvas, BONUSES

TYPES = ["Pistol", "Shootgun", "AK", "Snimper", "Bazooka", "Cars", "Tanks", "Airplanes", "Pushka"]


def sounds():
    names = dict(shoot="Shot", shootEnemy="EnemyShot", explosion="Explosion", upgrade="Upgrade",
                 flag="Flag", chest="Chest", chestGold="ChestGold")
    kids = [obj(s, comp("AudioSource", clip="sound:" + s, playOnAwake=False))
            for s in names.values()]
    fields = {k: "./Sounds/" + v for k, v in names.items()}
    return fields, obj("Sounds", children=kids)


def window_controllers():
    g, gold, hero = "/UI/GroupUpgrade", "/UI/GoldUpgrade", "/UI/HeroUpgrade"
    return [
        obj("GroupUpgrade", comp(
            "SpawnerUpgradeUI", window=g, rewardWindow=g + "/Reward",
            costs=[dict(name=t, costs=B.GROUP_COSTS[t]) for t in TYPES],
            cover=g + "/CostObj/Cover", unitsText=g + "/Units", cost=g + "/CostObj/Buy/Cost",
            nextText=g + "/Next", costObj=g + "/CostObj", maxObj=g + "/Max")),
        obj("GoldUpgrade", comp(
            "GoldUpgradeUI", costs=B.GOLD_COSTS, window=gold, cover=gold + "/CostObj/Cover",
            cost=gold + "/CostObj/Buy/Cost", levelText=gold + "/Level",
            nextLevelText=gold + "/Next", costObj=gold + "/CostObj", maxObj=gold + "/Max")),
        obj("HeroUpgrade", comp(
            "PlayerUpgradeUI", window=hero,
            coverHp=hero + "/Health/CostObj/Cover", coverDamage=hero + "/Damage/CostObj/Cover",
            rewardHp=hero + "/Health/Reward", rewardDamage=hero + "/Damage/Reward",
            costs=[dict(row, damage=0) for row in B.HERO_LEVELS],
            hpLevelText=hero + "/Health/Level", damageLevelText=hero + "/Damage/Level",
            costHp=hero + "/Health/CostObj/Buy/Cost", costDamage=hero + "/Damage/CostObj/Buy/Cost",
            costHpObj=hero + "/Health/CostObj", costDamageObj=hero + "/Damage/CostObj",
            maxHpObj=hero + "/Health/Max", maxDamageObj=hero + "/Damage/Max",
            upgradeEffect="./Effect"), children=[effect("Effect")]),
        obj("Bonus", comp("BonusUI", window="/UI/Bonus", upgrades=[
            dict(type=[flag], button="/UI/Bonus/Window/Offers/Offer" + flag) for flag, _, _ in BONUSES])),
        obj("RewardUnit", comp("RewardUnitUI", window="/UI/RewardUnitOffer")),
        obj("Skins", comp("SkinUI", skinZone="/Camera/SkinStage", skinUI="/UI/Skins",
                          selectButton="/UI/Skins/Select", blockButton="/UI/Skins/Blocked")),
    ]


def managers():
    sound_fields, sound_obj = sounds()
    return obj("Managers",
               comp("GameManager", surface="/Nav", enemyColor=ENEMY, friendlyColor=FRIENDLY,
                    friendlyMat="material:Friendly", enemyMat="material:Enemy",
                    poof="prefab:Poof",
                    levels=["/Zones/Level%d" % k for k in range(B.ZONE_COUNT)],
                    maxTime=B.SPAWN_PERIOD, selectLevel=-1, levelCounter="/UI/Level/Value",
                    winConfetti="/Confetti", coolDown=B.FIRST_TICK),
               comp("MoneyUI", moneyText="/UI/Money/Value"),
               comp("GemsUI", gemsText="/UI/Gems/Value"),
               comp("SoundManager", kdShoot=0.08, kdShootEnemy=0.12, **sound_fields),
               comp("AM_Analytics", interUnitId="marchline-interstitial",
                    bannerAdUnitId="marchline-banner", adsSdkKey="marchline-ads-key",
                    adRewardID="marchline-rewarded", AFKTimer=60),
               comp("Utility::RewardController"), comp("Reward::RewardController"),
               comp("FBInitialize"),
               children=[sound_obj] + window_controllers())


def camera():
    model = P.hero_model("Preview", with_changer=False)
    model["components"] = [
        comp("SkinCloner", hats="./Hats", body="./Body"),
        comp("PlayerMaterialCloner", renders=["./Body"]),
        comp("SkinRotate", multiple=0.4),
        comp("BoxCollider", size=[2, 3, 2], center=[0, 1.2, 0])]
    stage = obj("SkinStage", active=False, pos=(0, 1.3, 10), rot=(56, 180, 0), children=[
        model, obj("Floor", comp("MeshRenderer", mesh="cylinder", materials=["material:Stage"]),
                   pos=(0, -0.05, 0), scale=(1.6, 0.05, 1.6))])
    spawn_z = Z.SPAWN_POS[2]
    return obj("Camera", comp("Camera", fieldOfView=60, backgroundColor=[0.62, 0.8, 0.98, 1],
                              farClipPlane=300),
               comp("AudioListener"),
               comp("CameraController", target="/Hero", additionalOffset=[0, 22, -14],
                    rotationMap=[56, 0, 0], smooth=6, skybox="material:Sky"),
               comp("CameraFirstFrame"), comp("OutlineSystem"),
               tag="MainCamera", pos=(0, 22, spawn_z - 14), rot=(56, 0, 0), children=[stage])


def scene():
    hero = P.hero()
    hero["position"] = list(Z.SPAWN_POS)
    length = Z.SPACING * B.ZONE_COUNT
    objects = [
        managers(),
        obj("Nav", comp("NavMeshSurface")),
        camera(),
        hero,
        obj("Regen", comp("ParticleSystem", looping=True, playOnAwake=False),
            comp("HealthRegenParticle")),
        obj("Confetti", comp("ParticleSystem", looping=False, duration=3, playOnAwake=True),
            active=False),
        obj("Backdrop", comp("MeshRenderer", mesh="plane", materials=["material:Water"]),
            pos=(0, -3, length / 2 - Z.SPACING), scale=(24, 1, length / 10 + 12)),
        obj("ArmyLine", comp("ArmyLineRender", mat="material:Line")),
        obj("FlightArea", comp("MeshRenderer", enabled=False, mesh="mesh:FlightArea"),
            comp("BoundAirPlane", bounds="."), pos=(0, 2, length / 2 - Z.SPACING / 2)),
        Z.chain(),
        canvas(),
    ]
    return {"format": "marchline-scene/1", "name": "game", "objects": objects}
