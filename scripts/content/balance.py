"""Every number that sets the game's difficulty and economy, in one place.

Zone k of the chain is fought as the hostile zone after zones 0..k-1 are won (zone 0 is the
starting base; the last zone is never played, the chain wraps after the second-to-last).
Tune here, then run scripts/make-content; scripts/balance-report plays seeds 0-9 with the
autopilot and checks the curve (zone times, failures, money left to spend, pads at the maximum).
"""

ZONE_COUNT = 10

# Seconds between spawn ticks; every spawner releases one wave per tick.
SPAWN_PERIOD = 7.0
# Seconds before the first tick after a start (lets the wallets load first).
FIRST_TICK = 2.0

# --- Unit templates: one per army type --------------------------------------------------------
# hp, damage per bullet, seconds between shots, sensing radius (world units), walking speed,
# bullet speed, ingots dropped when a hostile one falls.
UNITS = {
    "Pistol":    dict(hp=10, damage=2,  cooldown=0.8, sense=6.0,  speed=3.5, bullet=18, gold=1),
    "Shootgun":  dict(hp=16, damage=5,  cooldown=1.3, sense=4.5,  speed=3.5, bullet=16, gold=1),
    "AK":        dict(hp=12, damage=2,  cooldown=0.35, sense=7.0, speed=3.5, bullet=22, gold=1),
    "Snimper":   dict(hp=8,  damage=6,  cooldown=2.2, sense=11.0, speed=3.0, bullet=35, gold=2),
    "Bazooka":   dict(hp=14, damage=8,  cooldown=2.6, sense=8.0,  speed=3.0, bullet=12, gold=2),
    "Cars":      dict(hp=35, damage=3,  cooldown=0.5, sense=7.0,  speed=6.0, bullet=22, gold=3),
    "Tanks":     dict(hp=90, damage=14, cooldown=2.2, sense=9.0,  speed=2.5, bullet=14, gold=5),
    "Airplanes": dict(hp=28, damage=4,  cooldown=0.6, sense=8.0,  speed=5.0, bullet=24, gold=3),
}
AIRPLANE_HEIGHT = 3.0

# Friendly units per wave by group level (its length fixes the maximum level; at most 5 levels,
# one bonus of the five per upgrade).
WAVE_BY_LEVEL = {
    "Pistol": [2, 3, 4, 5, 6], "Shootgun": [1, 2, 3, 4, 5], "AK": [2, 3, 4, 5, 6],
    "Snimper": [1, 1, 2, 2, 3], "Bazooka": [1, 2, 2, 3, 3], "Cars": [1, 1, 2, 2, 3],
    "Tanks": [1, 1, 1, 2, 2], "Airplanes": [1, 1, 2, 2, 3], "Pushka": [0, 0, 0, 0, 0],
}
# Money for raising a group from level i to i+1 (the last entry is shown at the maximum).
# The pistol's and the AK's top levels are dear: zone 7's base holds both, and a long zone 7
# otherwise paid for one of them to the top.
GROUP_COSTS = {
    "Pistol": [30, 60, 120, 340, 340], "Shootgun": [40, 80, 150, 300, 300],
    "AK": [40, 80, 170, 520, 520], "Snimper": [55, 110, 200, 400, 400],
    "Bazooka": [55, 110, 200, 400, 400], "Cars": [70, 130, 240, 450, 450],
    "Tanks": [105, 190, 320, 560, 560], "Airplanes": [90, 170, 290, 500, 500],
    "Pushka": [60, 120, 220, 420, 420],
}
# Increments of one bonus choice, per group (health, speed, seconds off the reload, damage).
BONUS_STEP = dict(healthUp=5, speedUp=0.8, fireRateUp=0.1, damageUp=2)

# --- Cannons -----------------------------------------------------------------------------------
CANNON = dict(damage=4, rate=4.5, blast=2.5, fall_speed=4.0, height=14.0, band=2.0, smooth=2.0)

# --- Hero --------------------------------------------------------------------------------------
HERO_SPEED = 6.0
HERO_REGEN_STEP = 0.25  # seconds per health point in a friendly base area
HERO_BULLET_SPEED = 30
# Guns: damage level that unlocks it, damage, seconds between bullets, sensor depth.
GUNS = [
    dict(name="Pistol", unlock=0, damage=4, cooldown=0.30, range=10),
    dict(name="Rifle", unlock=2, damage=6, cooldown=0.22, range=12),
    dict(name="Minigun", unlock=4, damage=7, cooldown=0.12, range=13),
    dict(name="Blaster", unlock=6, damage=14, cooldown=0.15, range=15),
]
# Hero levels: gems to raise health / damage from this row, maximum health at this row.
HERO_LEVELS = [
    dict(costHp=6, costDamage=6, hp=100), dict(costHp=9, costDamage=9, hp=130),
    dict(costHp=12, costDamage=12, hp=165), dict(costHp=20, costDamage=20, hp=205),
    dict(costHp=25, costDamage=25, hp=250), dict(costHp=30, costDamage=30, hp=300),
    dict(costHp=36, costDamage=36, hp=360), dict(costHp=0, costDamage=0, hp=430),
]

# --- Economy -----------------------------------------------------------------------------------
INGOT_VALUE = 2
INGOT_FORCE = 1.2
DIGGER_PERIOD = 2.5
GOLD_COSTS = [45, 90, 150, 225, 330]

# --- Towers ------------------------------------------------------------------------------------
FRIENDLY_TOWER = dict(hp=150, damage=3, cooldown=0.8, sense=10.0)

# --- The chain ---------------------------------------------------------------------------------
# Per zone: enemy tower (hp, damage, cooldown, sense), hostile units per wave per spawner, the
# army groups it holds (a spawner each; "Pushka" is a cannon), minibosses, boss, reward offer.
# Zone 1's third group makes it a little longer and its base (zone 2's army) stronger; zone 2's
# tower senses less far than the rifle reaches, so the hero can outrange it instead of falling
# back to heal in some runs and not in others. Zone 4's shootguns make it ask more than zone 3
# (its tower's health alone hardly changes how long it lasts); zone 7's tower hits softer, so its
# restarts (each costs a third of the money) come fewer.
ZONES = [
    dict(tower=(80, 2, 1.0, 11.2), wave=1, groups=["Pistol", "AK"]),
    dict(tower=(230, 2, 1.0, 11.2), wave=1, groups=["Pistol", "Shootgun", "Pistol"]),
    dict(tower=(270, 2, 1.0, 10.5), wave=1, groups=["Pistol", "AK", "Pushka"]),
    dict(tower=(360, 5, 0.9, 11.5), wave=1, groups=["Shootgun", "AK", "Snimper", "Pushka"],
         reward="RewardTank"),
    dict(tower=(600, 6, 0.8, 12.0), wave=1, groups=["AK", "Bazooka", "Cars", "Shootgun"],
         minibosses=[(-4, 6), (4, 6)]),
    dict(tower=(600, 6, 0.8, 12.0), wave=1, groups=["Snimper", "Bazooka", "Cars", "Pushka"],
         boss="Boss"),
    dict(tower=(600, 8, 0.8, 12.0), wave=1, groups=["AK", "Tanks", "Bazooka", "Pistol"],
         minibosses=[(0, 6)], reward="RewardPlane"),
    dict(tower=(1200, 9, 0.7, 12.5), wave=2, groups=["Cars", "Tanks", "Airplanes", "Pushka"],
         boss="WalkBoss"),
    dict(tower=(2500, 17, 0.6, 13.0), wave=2, groups=["Snimper", "Tanks", "Airplanes", "Pushka"],
         minibosses=[(-5, 4), (0, 8), (5, 4)]),
    dict(tower=(2500, 17, 0.6, 13.0), wave=3, groups=["AK", "Bazooka", "Tanks", "Airplanes"],
         minibosses=[(-4, 6), (4, 6)], boss="Boss"),
]

# Vehicles come fewer to a hostile wave than the zone's "wave" (at least one).
HEAVY_WAVE_LESS = {"Cars": 1, "Tanks": 1, "Airplanes": 1}

MINIBOSS = dict(hp=180, damage=6, cooldown=0.9, sense=7.0, speed=2.5, gold=8)
MINIBOSS_HP_PER_ZONE = 60  # more health for each zone after the first that has minibosses (4)
BOSS = dict(hp=900, damage=10, speed=1.3, sense=4.0)
WALK_BOSS = dict(hp=1500, speed=1.4)
REWARD_TANK = dict(hp=400, damage=20, cooldown=0.8, sense=11.0, speed=5.0, regen=0.1)
REWARD_PLANE = dict(hp=250, damage=8, cooldown=0.25, sense=10.0, speed=8.0, regen=0.1)
