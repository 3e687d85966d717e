"""assets/assets.json: materials, meshes, sounds, animation clips and animator state machines."""
from .clips import animations, animators

FRIENDLY = [0.12, 0.42, 1.0, 1]
ENEMY = [1.0, 0.16, 0.12, 1]


def _mat(color, **props):
    m = {"shader": "Standard", "color": [round(c, 3) for c in color]}
    if props:
        m["properties"] = props
    return m


# Hero body materials, in id order; a name holding "Gold" makes a gold (rarer) item.
BODY_MATERIALS = [
    ("HeroBlue", [0.2, 0.55, 1.0, 1]), ("HeroGreen", [0.25, 0.8, 0.35, 1]),
    ("HeroOrange", [1.0, 0.55, 0.15, 1]), ("HeroPurple", [0.6, 0.3, 0.9, 1]),
    ("HeroWhite", [0.92, 0.92, 0.95, 1]), ("HeroBodyGold", [1.0, 0.8, 0.15, 1]),
]


def materials():
    m = {
        "Friendly": _mat(FRIENDLY), "Enemy": _mat(ENEMY),
        "Ground": _mat([0.42, 0.5, 0.38, 1], _MainTex_ST=[6, 8, 0, 0]),
        "Bridge": _mat([0.55, 0.42, 0.28, 1]), "Rail": _mat([0.35, 0.3, 0.25, 1]),
        "Sky": _mat([0.62, 0.8, 0.98, 1]), "Water": _mat([0.2, 0.45, 0.7, 1]), "Line": _mat([1.0, 0.92, 0.2, 0.8], _Progress=0),
        "Skin": _mat([1.0, 0.82, 0.66, 1]), "Metal": _mat([0.3, 0.32, 0.36, 1]),
        "Dark": _mat([0.12, 0.12, 0.14, 1]), "Wheel": _mat([0.08, 0.08, 0.08, 1]),
        "Gold": _mat([1.0, 0.8, 0.1, 1]), "Bullet": _mat([1.0, 1.0, 0.6, 1]),
        "Shell": _mat([0.2, 0.2, 0.2, 1]), "Pad": _mat([0.95, 0.95, 0.95, 0.9]),
        "PadGold": _mat([1.0, 0.8, 0.1, 0.9]), "PadHero": _mat([0.3, 0.9, 1.0, 0.9]),
        "PadInactive": _mat([0.32, 0.32, 0.35, 0.9]),
        "Arrow": _mat([0.2, 1.0, 0.3, 1]), "Wood": _mat([0.5, 0.33, 0.18, 1]),
        "Blocked": _mat([0.25, 0.25, 0.28, 1]), "Boss": _mat([0.45, 0.05, 0.05, 1]),
        "Effect": _mat([1.0, 0.6, 0.1, 0.8]), "Regen": _mat([0.3, 1.0, 0.4, 0.7]),
        "Confetti": _mat([1.0, 0.4, 0.8, 1]), "Stage": _mat([0.85, 0.85, 0.9, 1]),
        "HatWhite": _mat([0.95, 0.95, 0.92, 1]), "HatBlack": _mat([0.1, 0.1, 0.12, 1]),
        "HatGreen": _mat([0.2, 0.7, 0.3, 1]), "HatBlue": _mat([0.15, 0.3, 0.9, 1]),
    }
    for name, color in BODY_MATERIALS:
        m[name] = _mat(color)
    return m


def meshes():
    return {
        "Ground": {"primitive": "box", "size": [22, 1, 44]},
        "FlightArea": {"primitive": "box", "size": [22, 6, 600]},
        "Barracks": {"primitive": "box", "size": [3, 4, 3]},
    }


SOUNDS = {
    "Shot": {"synth": "shot", "volume": 0.5}, "EnemyShot": {"synth": "shot", "volume": 0.3},
    "Explosion": {"synth": "explosion", "volume": 0.8}, "Upgrade": {"synth": "upgrade", "volume": 0.8},
    "Flag": {"synth": "flag", "volume": 0.9}, "Chest": {"synth": "chest", "volume": 0.9},
    "ChestGold": {"synth": "chestGold", "volume": 1}, "Click": {"synth": "click", "volume": 0.6},
}


def assets():
    return {"materials": materials(), "meshes": meshes(), "sounds": SOUNDS,
            "animators": animators(), "animations": animations()}
