"""A level: a floating island with a paved court and a round temple. The ground is at z = 0.

Nodes named ZBX_ and ZCX_ are invisible boxes and convex hulls to collide with, and those named ZLOC_ are locators.
"""

from itertools import count
from random import Random

from . import fbx
from .shapes import Material, Mesh, ball, box, lathe, polar, sector


def shades(name, *colors):
    return [Material(f"{name}{index}", color) for index, color in enumerate(colors)]


GRASS = Material("Grass", (0.42, 0.68, 0.36))
BLADES = Material("Blades", (0.62, 0.85, 0.4))
MARBLE = Material("Marble", (0.95, 0.89, 0.82))
COPPER = Material("Copper", (0.2, 0.62, 0.6), shine=0.3)
GOLD = Material("Gold", (1.0, 0.75, 0.3), shine=0.6)
IRON = Material("Iron", (0.17, 0.18, 0.24), shine=0.3)
BARK = Material("Bark", (0.42, 0.28, 0.22))
CYPRESS = Material("Cypress", (0.22, 0.56, 0.4))
MORTAR = Material("Mortar", (0.4, 0.38, 0.34))
BULB = Material("Bulb", (1.0, 0.93, 0.7), glows=True)
CRYSTAL = Material("Crystal", (0.55, 1.0, 0.95), glows=True)
CLOUD = Material("Cloud", (1.0, 0.8, 0.68), glows=True)
CLIFF = shades("Cliff", (0.8, 0.62, 0.6), (0.72, 0.56, 0.58))
PAVING = shades("Paving", (0.88, 0.83, 0.74), (0.8, 0.76, 0.7), (0.74, 0.73, 0.7), (0.86, 0.76, 0.62))
LEAVES = shades("Leaves", (0.98, 0.5, 0.2), (0.96, 0.5, 0.58), (0.98, 0.72, 0.25))
PETALS = shades("Petals", (1.0, 0.95, 0.85), (1.0, 0.8, 0.3), (1.0, 0.55, 0.65))

RADIUS = 13
COURT_RADIUS = 6
TEMPLE = (1.5, 8.2)
STEP = 0.2
LAMP = (6.1, -1.2)


class Island:
    def __init__(self):
        self.file = fbx.File()
        self.random = Random(7)
        self.numbers = count(1)
        self.unit_box = self.file.geometry(box(1, 1, 1))

    def place(self, name, geometry, at=(0, 0, 0), turn=0, size=1):
        self.file.instance(f"{name}{next(self.numbers)}", geometry, at, turn, (size,) * 3)

    def add(self, name, mesh, at=(0, 0, 0)):
        self.file.instance(name, self.file.geometry(mesh), at)

    def block(self, at, width, height):
        self.file.instance(f"ZBX_Block{next(self.numbers)}", self.unit_box, at, scale=(width, width, height))

    def ground(self):
        turf = lathe([(RADIUS - 0.2, -0.55), (RADIUS + 0.25, -0.3), (RADIUS, 0)], 18)
        crag = lathe([(0.6, -12), (4, -8.5), (8, -5.5), (11, -2.8), (RADIUS - 0.9, -0.9)], 13)
        crag = crag.roughened(0.6, self.random) + lathe([(RADIUS - 1.6, -1.8), (RADIUS - 0.4, -0.5)], 18)
        land = self.file.geometry(turf.painted(GRASS) + crag.mottled(CLIFF, self.random))
        self.place("Land", land, (0, 0, -0.04))
        self.add("ZCX_Ground", lathe([(RADIUS, -2), (RADIUS, -0.04)], 18))
        for x, y, z, size in (-5.5, 52, 10.5, 0.2), (18.5, 42, 9, 0.2), (-28, 33, -1, 0.14), (-24, -22, 2, 0.25):
            self.place("Islet", land, (x, y, z), 40 * x, size)
            self.place("Tree", self.random.choice(self.trees), (x - 0.5, y, z), 0, 3.4 * size)
            self.place("Cypress", self.cypress, (x + 6 * size, y, z), 0, 2.2 * size)

    def clouds(self):
        cloud = Mesh()
        for x, radius in (-2.6, 0.7), (-1.4, 1.2), (0.2, 1.6), (1.9, 1.0), (3, 0.55):
            cloud += lathe([polar(radius, angle) for angle in range(0, 90, 17)], 8).scaled(1, 1, 0.6).moved(x, 0, 0)
        geometry = self.file.geometry(cloud.painted(CLOUD))
        # None lies toward the sun, where it would shade the island.
        for angle, z, size in ((20, 3, 1.2), (48, -2, 1.5), (76, 8.6, 0.9), (100, 6.6, 1.0), (112, 9.5, 0.8),
                               (160, -3, 1.4), (300, 4, 1.3)):
            self.place("Cloud", geometry, (*polar(50, angle), z), angle + 90, size)

    def court(self):
        paving = lathe([(COURT_RADIUS + 0.05, -0.1), (COURT_RADIUS + 0.05, -0.025)], 36).painted(MORTAR)
        paving += lathe([(0.96, -0.1), (0.96, 0)], 12).painted(COPPER)
        for inner in range(1, COURT_RADIUS):
            stones = 6 + 6 * inner
            arc, gap = 360 / stones, 1.1 / inner
            for stone in range(stones):
                start = (stone + inner / 2) * arc
                slab = sector(inner + 0.02, inner + 0.98, start + gap, start + arc - gap, -0.1, 0)
                paving += slab.painted(self.random.choice(PAVING))
        self.add("Court", paving)

    def temple(self):
        x, y = TEMPLE
        steps = [lathe([(3.7 - 0.45 * step, -0.1), (3.7 - 0.45 * step, STEP * (step + 1))], 18) for step in range(3)]
        for number, step in enumerate(steps):
            self.add(f"ZCX_Step{number}", step, (x, y, -0.04))
        floor = 3 * STEP
        roof = lathe([(2.55, 0), (2.55, 0.35), (2.8, 0.45), (2.8, 0.58)], 18).painted(MARBLE)
        roof += lathe([polar(2.4, angle) for angle in range(0, 90, 17)], 18).scaled(1, 1, 0.62).moved(0, 0, 0.58) \
            .painted(COPPER)
        roof += lathe([(0.25, 2.0), (0.08, 2.2), (0.18, 2.35), (0.01, 2.9)], 6).painted(GOLD)
        altar = lathe([(0.55, 0), (0.35, 0.2), (0.35, 0.6), (0.55, 0.75)], 8).moved(0, 0, floor)
        self.add("Temple", sum(steps, altar).painted(MARBLE) + roof.moved(0, 0, floor + 3), (x, y, 0))
        self.block((x, y, floor), 0.9, 0.75)
        self.add("Crystal", lathe([(0.01, -0.5), (0.27, 0), (0.01, 0.5)], 5).painted(CRYSTAL), (x, y, floor + 1.55))

        column = self.file.geometry(self.column(3))
        for angle in range(-10, 350, 60):
            dx, dy = polar(2.2, angle)
            self.place("Column", column, (x + dx, y + dy, floor), angle)
            self.block((x + dx, y + dy, floor), 0.5, 3)

    def column(self, height):
        shaft = lathe([(0.3, 0.15), (0.23, 0.3), (0.19, height - 0.3), (0.28, height - 0.15)], 10)
        return (box(0.66, 0.66, 0.15) + shaft + box(0.62, 0.62, 0.15).moved(0, 0, height - 0.15)).painted(MARBLE)

    def ruin(self):
        ruin = Mesh()
        for angle, height in (122, 3), (139, 3), (156, 3), (173, 1.3), (35, 1.0), (200, 0.7):
            ruin += self.column(height).moved(7.2, 0, 0).turned(angle)
            self.block((*polar(7.2, angle), 0), 0.55, height)
        for start, end in (119, 138.8), (139.2, 159):
            ruin += sector(6.95, 7.6, start, end, 3, 3.4).painted(MARBLE)
        self.add("Ruin", ruin, (0, 0, -0.04))

    def lamp(self):
        x, y = LAMP
        post = lathe([(0.22, 0), (0.2, 0.4), (0.08, 0.6), (0.05, 4.3)], 8) + box(1.2, 0.06, 0.06).moved(-0.5, 0, 4.15)
        shade = lathe([(0.36, 3.85), (0.1, 4.1), (0.03, 4.15)], 8).moved(-1, 0, 0)
        bulb = ball(0.15, 8, 4).moved(-1, 0, 3.84)
        self.add("Lamp", (post + shade).painted(IRON) + bulb.painted(BULB), (x, y, -0.04))
        self.block((x, y, 0), 0.3, 4)
        self.file.node("Light", "LampLight", (x - 1, y, 3.6), (88, 22, 0), LightType=fbx.SPOT_LIGHT,
                       Color=(0.8, 0.6, 0.3), DecayStart=9, OuterAngle=90, CastShadows=True)

    def grow_trees(self):
        def tree(leaves):
            mesh = lathe([(0.3, -0.1), (0.17, 0.5), (0.12, 2.6)], 6).painted(BARK)
            for x, y, z, radius in (0, 0, 3.3, 1.45), (1.05, 0.2, 2.5, 0.95), (-0.95, -0.3, 2.65, 1.0):
                mesh += ball(radius, 7, 5).roughened(0.14, self.random).moved(x, y, z).painted(leaves)
            return self.file.geometry(mesh)

        self.trees = [tree(leaves) for leaves in LEAVES]
        crown = lathe([(0.35, 0.4), (0.72, 1.3), (0.6, 2.6), (0.3, 3.9), (0.02, 4.9)], 7).roughened(0.07, self.random)
        self.cypress = self.file.geometry(crown.painted(CYPRESS) + lathe([(0.14, -0.1), (0.12, 0.6)], 5).painted(BARK))

    def garden(self):
        orange, pink, yellow = self.trees
        for kind, x, y, size in ((pink, -5.2, 10, 1.25), (orange, 8.8, 6.4, 1.2), (yellow, 11, 1.5, 0.85),
                                 (orange, -9.8, 6.8, 0.9), (pink, 9, -8, 1), (self.cypress, 6, 10.4, 1.15),
                                 (self.cypress, -2.4, 11.8, 0.9), (self.cypress, 7.4, 9.7, 0.8),
                                 (self.cypress, -11.5, 3.2, 0.8)):
            self.place("Tree", kind, (x, y, 0), 50 * x, size)
            self.block((x, y, 0), 0.45, 2)

        rock = self.file.geometry(ball(1, 6, 4).roughened(0.18, self.random).scaled(1, 1, 0.7).painted(PAVING[2]))
        for x, y, size in (-8.6, -1.6, 0.7), (-7.9, -2.5, 0.35), (8.4, 2.6, 0.6), (6.9, -4.4, 0.45), (-3.2, 8, 0.5):
            self.place("Rock", rock, (x, y, 0.1), 70 * x, size)
            self.block((x, y, 0), 1.3 * size, 0.1 + 0.6 * size)

        meadow = Mesh()
        blade = Mesh([(0.05, 0, 0), (-0.03, 0.04, 0), (-0.03, -0.04, 0), (0.12, 0, 0.3)],
                     [(0, 1, 3), (1, 2, 3), (2, 0, 3)]).painted(BLADES)
        for number in range(130):
            tuft = blade + blade.scaled(1, 1, 0.7).turned(140)
            if number % 2:
                tuft += box(0.09, 0.09, 0.06).moved(0.12, 0, 0.27).painted(self.random.choice(PETALS))
            distance = self.random.uniform(COURT_RADIUS + 0.3, RADIUS - 0.6)
            meadow += tuft.moved(distance, 0, -0.04).turned(self.random.uniform(0, 360))
        self.add("Meadow", meadow)

    def stage(self):
        # A light shines along its -Y, and a camera looks along its +X unless it has a target.
        self.file.node("Light", "Sun", (0, 0, 10), (24, 0, 116), LightType=fbx.DIRECTIONAL_LIGHT,
                       Color=(1.15, 0.78, 0.4), CastShadows=True)
        self.file.node("Light", "Skylight", (0, 0, 10), (48, 0, 225), LightType=fbx.DIRECTIONAL_LIGHT,
                       Color=(0.27, 0.3, 0.52))
        camera = self.file.node("Camera", "Overview", (-9, -17.5, 6.5), FieldOfView=40, AspectRatioMode=2,
                                AspectWidth=16, AspectHeight=9, NearPlane=0.5, FarPlane=120)
        self.file.connect(self.file.node("Null", "OverviewTarget", (0.3, 1.5, 1.1)), camera, "LookAtProperty")
        for name, at, turn in (("Start", (0.5, -2.8, 0), 160), ("Keeper", (-0.9, 4.4, 0), 190),
                               ("Crates", (3.8, 0.9, 0), -28), ("Dominoes", (0, 0, 0), 125),
                               ("Ball", (3.9, -2.3, 0), 0)):
            self.file.node("Null", "ZLOC_" + name, at, (0, 0, turn))


def build():
    island = Island()
    island.grow_trees()
    for part in (island.ground, island.clouds, island.court, island.temple, island.ruin, island.lamp, island.garden,
                 island.stage):
        part()
    return island.file
