"""A barrel of staves and two lids, 0.9 m high, standing on the origin: the sample of a 3DS model."""

from . import a3ds
from .shapes import Material, lathe

STAVES = Material("Staves", (0.55, 0.36, 0.2))
LIDS = Material("Lids", (0.4, 0.26, 0.15))
SIDES = 16
PROFILE = [(0.36, 0), (0.42, 0.3), (0.42, 0.6), (0.36, 0.9)]

# The staves are smooth all round, and each lid is flat and has an edge.
STAVE_GROUP, BOTTOM_GROUP, TOP_GROUP = 1, 2, 4


def build():
    mesh = lathe(PROFILE, SIDES)
    # A loft gives the sides first, then the lids' triangles, bottom and top in turn.
    staves = (len(PROFILE) - 1) * SIDES * 2
    lids = len(mesh.triangles) - staves
    mesh.materials = [STAVES] * staves + [LIDS] * lids
    smoothing = [STAVE_GROUP] * staves + [BOTTOM_GROUP, TOP_GROUP] * (lids // 2)
    return a3ds.file("Barrel", mesh, smoothing)
