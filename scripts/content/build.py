"""Small builders for scene objects in the marchline-scene/1 form."""


def comp(type_, enabled=None, **fields):
    c = {"type": type_, "fields": fields}
    if enabled is not None:
        c["enabled"] = enabled
    return c


def obj(name, *comps, children=(), pos=None, rot=None, scale=None, active=None, tag=None,
        layer=None):
    o = {"name": name}
    if tag is not None:
        o["tag"] = tag
    if layer is not None:
        o["layer"] = layer
    if active is not None:
        o["active"] = active
    if pos is not None:
        o["position"] = [round(float(v), 4) for v in pos]
    if rot is not None:
        o["rotation"] = [round(float(v), 4) for v in rot]
    if scale is not None:
        o["scale"] = [round(float(v), 4) for v in scale]
    o["components"] = list(comps)
    o["children"] = [c for c in children if c is not None]
    return o


def mesh(name, shape, material, pos=None, scale=None, rot=None, children=(), extra=()):
    """A visible part: one primitive (or "mesh:Name") with one material."""
    return obj(name, comp("MeshRenderer", mesh=shape, materials=["material:" + material]),
               *extra, pos=pos, scale=scale, rot=rot, children=children)


def effect(name, pos=None, looping=False, duration=1.0, play=False, destroy=False):
    fields = dict(looping=looping, duration=duration, playOnAwake=play)
    if destroy:
        fields["destroyOnStop"] = True
    return obj(name, comp("ParticleSystem", **fields), pos=pos)


def empty(name, pos=None, active=None, children=()):
    return obj(name, pos=pos, active=active, children=children)


def text(name, value="", pos=(0, 0), size=(300, 70), font=40, color=(1, 1, 1, 1),
         anchor=(0.5, 0.5), align="MiddleCenter", active=None, children=()):
    return obj(name, rect(pos, size, anchor),
               comp("Text", text=value, fontSize=font, alignment=align, color=list(color)),
               active=active, children=children)


def rect(pos=(0, 0), size=(100, 100), anchor=(0.5, 0.5), pivot=(0.5, 0.5)):
    return comp("RectTransform", anchorMin=list(anchor), anchorMax=list(anchor),
                anchoredPosition=list(pos), sizeDelta=list(size), pivot=list(pivot))


def stretch():
    return comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1], anchoredPosition=[0, 0],
                sizeDelta=[0, 0], pivot=[0.5, 0.5])


def panel(name, pos=(0, 0), size=(800, 600), color=(0.08, 0.09, 0.14, 0.92), anchor=(0.5, 0.5),
          active=None, children=(), extra=()):
    return obj(name, rect(pos, size, anchor), comp("Image", color=list(color)), *extra,
               active=active, children=children)


def button(name, label, calls, pos=(0, 0), size=(360, 120), color=(1.0, 0.78, 0.1, 1),
           anchor=(0.5, 0.5), font=44, label_color=(0.1, 0.1, 0.1, 1), active=None,
           children=(), icon=None, icon_size=None):
    """A button; `calls` are (target path, method[, arg]) persistent listeners. An `icon`
    ("video", ...) stands at its left, the label in the room beside it."""
    listeners = []
    for call in calls:
        entry = {"target": call[0], "method": call[1]}
        if len(call) > 2:
            entry["arg"] = call[2]
        listeners.append(entry)
    label_rect = stretch()
    kids = []
    if icon:
        side = icon_size or min(size[1] * 0.6, 64)
        room = side * 1.3
        kids.append(obj("Icon", rect((room * 0.5 + side * 0.15, 0), (side, side), (0, 0.5)),
                        comp("Image", color=list(label_color), sprite="icon:" + icon)))
        label_rect = comp("RectTransform", anchorMin=[0, 0], anchorMax=[1, 1],
                          anchoredPosition=[room * 0.5, 0], sizeDelta=[-room, 0],
                          pivot=[0.5, 0.5])
    kids.insert(0, obj("Label", label_rect, comp("Text", text=label, fontSize=font,
                                                 alignment="MiddleCenter",
                                                 color=list(label_color))))
    kids += list(children)
    return obj(name, rect(pos, size, anchor), comp("Image", color=list(color), sprite="button"),
               comp("Button", onClick=listeners), active=active, children=kids)


def icon(name, sprite, pos=(0, 0), size=(60, 60), color=(1, 1, 1, 1), anchor=(0.5, 0.5),
         active=None, children=()):
    """A picture drawn as a shape ("coin", "gem", "lock", "star", ...)."""
    return obj(name, rect(pos, size, anchor), comp("Image", color=list(color),
                                                   sprite="icon:" + sprite),
               active=active, children=children)


def hp_bar(name="HpBar", height=2.6, width=90, active=None, fill_name="Fill"):
    """A world-space health bar with an `HpBar` that finds its combatant above it."""
    return obj(name,
               comp("Canvas", renderMode="WorldSpace"),
               rect((0, 0), (width, 12)),
               comp("Image", color=[0.05, 0.05, 0.05, 0.85]),
               comp("HpBar", fill="./" + fill_name),
               comp("LookCamera"),
               pos=(0, height, 0), scale=(0.02, 0.02, 0.02), active=active,
               children=[obj(fill_name, stretch(),
                             comp("Image", color=[0.2, 0.95, 0.3, 1], type="Filled",
                                  fillAmount=1.0))])


def find(o, type_):
    """The fields of the first component of `type_` on `o`."""
    return next(c["fields"] for c in o["components"] if c["type"] == type_)


def child(o, name):
    return next(c for c in o["children"] if c["name"] == name)
