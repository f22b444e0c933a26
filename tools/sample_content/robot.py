"""A skinned robot with the clips Idle, Walk, Jump and Wave. It stands on the origin and faces +Y."""

from math import cos, sin, tau

from . import fbx
from .shapes import Material, Mesh, ball, lathe, subtract

SHELL = Material("Shell", (0.96, 0.94, 0.9), shine=0.35)
PAINT = Material("Paint", (1.0, 0.42, 0.14), shine=0.35)
RUBBER = Material("Rubber", (0.2, 0.22, 0.3), shine=0.15)
VISOR = Material("Visor", (0.05, 0.07, 0.13), shine=0.7)
LAMP = Material("Lamp", (0.45, 1.0, 1.0), glows=True)

SIDES = {"Left": -1, "Right": 1}
KEYS_PER_CLIP = 13

# Each bone's parent, and where it rests. Parents come first.
BONES = {"Hips": (None, (0, 0, 0.66)), "Chest": ("Hips", (0, 0, 0.8)), "Head": ("Chest", (0, 0, 1.16))}
for side, x in SIDES.items():
    BONES[side + "Arm"] = ("Chest", (0.31 * x, 0, 1.06))
    BONES[side + "Forearm"] = (side + "Arm", (0.31 * x, 0, 0.84))
    BONES[side + "Thigh"] = ("Hips", (0.12 * x, 0, 0.6))
    BONES[side + "Shin"] = (side + "Thigh", (0.12 * x, 0, 0.34))


def egg(material, radii, at):
    return ball(1, 10, 6).scaled(*radii).moved(*at).painted(material)


def hose(x, bottom, top):
    return lathe([(0.05, bottom + (top - bottom) * ring / 6) for ring in range(7)], 6).moved(x, 0, 0).painted(RUBBER)


def parts():
    """Yields meshes with their bone, or with the bones above and below the joint at which they bend."""
    torso = [(0.1, 0.66), (0.2, 0.7), (0.245, 0.8), (0.26, 0.92), (0.24, 1.04), (0.17, 1.12), (0.07, 1.15)]
    head = [(0.08, 1.16), (0.22, 1.18), (0.29, 1.25), (0.31, 1.37), (0.29, 1.5), (0.21, 1.58), (0.07, 1.61)]
    yield lathe(torso, 14).scaled(1, 0.8, 1).painted(SHELL), "Chest"
    yield egg(PAINT, (0.18, 0.12, 0.19), (0, -0.2, 0.94)) + egg(LAMP, (0.05, 0.03, 0.05), (0, 0.2, 0.97)), "Chest"
    yield egg(RUBBER, (0.2, 0.15, 0.11), (0, 0, 0.64)), "Hips"
    yield lathe(head, 14).scaled(1, 0.85, 1).painted(SHELL) + egg(VISOR, (0.25, 0.14, 0.14), (0, 0.16, 1.38)), "Head"
    yield lathe([(0.015, 1.6), (0.01, 1.78)], 4).painted(RUBBER) + egg(LAMP, (0.04,) * 3, (0, 0, 1.8)), "Head"
    for side, x in SIDES.items():
        yield egg(LAMP, (0.035, 0.02, 0.055), (0.09 * x, 0.28, 1.39)), "Head"
        yield egg(PAINT, (0.05, 0.1, 0.1), (0.31 * x, 0, 1.38)), "Head"
        yield egg(PAINT, (0.09,) * 3, (0.29 * x, 0, 1.05)), side + "Arm"
        yield hose(0.31 * x, 0.64, 1.04), side + "Arm", side + "Forearm"
        yield egg(SHELL, (0.075, 0.085, 0.1), (0.31 * x, 0, 0.6)), side + "Forearm"
        yield hose(0.12 * x, 0.08, 0.6), side + "Thigh", side + "Shin"
        yield egg(PAINT, (0.1, 0.16, 0.09), (0.12 * x, 0.04, 0.08)), side + "Shin"


def weigh(z, upper, lower=None):
    if not lower:
        return {upper: 1}
    share = min(max(0.5 + (z - BONES[lower][1][2]) / 0.2, 0), 1)
    return {upper: share, lower: 1 - share}


# A pose gives the lift of the hips and the bones' Euler angles at a phase from 0 to tau.

def idle(phase):
    angles = {"Chest": (2 * sin(phase), 0, 0), "Head": (0, 0, 14 * sin(phase))}
    for side, x in SIDES.items():
        angles[side + "Arm"] = (0, -x * (10 + 2 * cos(phase)), 0)
        angles[side + "Forearm"] = (16, 0, 0)
    return 0, angles


def walk(phase):
    angles = {"Chest": (-7, 0, -8 * sin(phase)), "Head": (5, 0, 6 * sin(phase))}
    for side, x in SIDES.items():
        angles[side + "Thigh"] = (10 + 42 * x * sin(phase), 0, 0)
        angles[side + "Shin"] = (-38 - 36 * x * cos(phase), 0, 0)
        angles[side + "Arm"] = (-42 * x * sin(phase), -10 * x, 0)
        angles[side + "Forearm"] = (55, 0, 0)
    return -0.02 - 0.03 * cos(2 * phase), angles


def jump(phase):
    angles = {}
    for side, x in SIDES.items():
        angles[side + "Thigh"] = (15 + 30 * x, 0, 0)
        angles[side + "Shin"] = (-60, 0, 0)
        angles[side + "Arm"] = (0, -x * (100 + 15 * sin(phase)), 0)
    return 0, angles


def wave(phase):
    lift, angles = idle(phase)
    angles["Chest"] = (0, -5 - 2 * sin(phase), 0)
    angles["Head"] = (4, -6, 0)
    angles["RightArm"] = (0, -112 - 8 * sin(phase), 0)
    angles["RightForearm"] = (0, -32 - 28 * sin(phase), 0)
    return lift, angles


def add_clip(file, nodes, name, seconds, pose):
    poses = [pose(tau * key / (KEYS_PER_CLIP - 1)) for key in range(KEYS_PER_CLIP)]
    tracks = {(nodes[bone], "Lcl Rotation"): [angles.get(bone, (0, 0, 0)) for _, angles in poses] for bone in BONES}
    tracks[nodes["Hips"], "Lcl Translation"] = [(0, 0, BONES["Hips"][1][2] + lift) for lift, _ in poses]
    file.clip(name, seconds, tracks)


def build():
    file = fbx.File()
    nodes = {None: fbx.ROOT}
    for bone, (parent, rest) in BONES.items():
        offset = subtract(rest, BONES[parent][1]) if parent else rest
        nodes[bone] = file.node("LimbNode", bone, offset, parent=nodes[parent])

    mesh = Mesh()
    weights = {bone: {} for bone in BONES}
    for part, *bones in parts():
        for index, (_, _, z) in enumerate(part.points, len(mesh.points)):
            for bone, weight in weigh(z, *bones).items():
                weights[bone][index] = weight
        mesh += part
    geometry = file.geometry(mesh, smooth=True)
    file.instance("Robot", geometry)
    file.skin(geometry, [(nodes[bone], rest, weights[bone]) for bone, (_, rest) in BONES.items()])

    for name, seconds, pose in ("Idle", 4, idle), ("Walk", 0.6, walk), ("Jump", 0.4, jump), ("Wave", 0.8, wave):
        add_clip(file, nodes, name, seconds, pose)
    return file
