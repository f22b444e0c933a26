"""Triangle meshes and the few solids that everything is built from. Metres and degrees, with Z up."""

from dataclasses import dataclass, field
from math import cos, dist, radians, sin


@dataclass(frozen=True)
class Material:
    name: str
    color: tuple
    shine: float = 0
    glows: bool = False


@dataclass
class Mesh:
    points: list = field(default_factory=list)
    triangles: list = field(default_factory=list)
    materials: list = field(default_factory=list)  # One for each triangle, or none at all.

    def __add__(self, other):
        shifted = [tuple(len(self.points) + corner for corner in triangle) for triangle in other.triangles]
        return Mesh(self.points + other.points, self.triangles + shifted, self.materials + other.materials)

    def painted(self, material):
        return Mesh(self.points, self.triangles, [material] * len(self.triangles))

    def mottled(self, materials, random):
        return Mesh(self.points, self.triangles, [random.choice(materials) for _ in self.triangles])

    def warped(self, move):
        return Mesh([move(*point) for point in self.points], self.triangles, self.materials)

    def moved(self, dx, dy, dz):
        return self.warped(lambda x, y, z: (x + dx, y + dy, z + dz))

    def scaled(self, sx, sy, sz):
        return self.warped(lambda x, y, z: (x * sx, y * sy, z * sz))

    def turned(self, angle):
        """About Z."""
        c, s = polar(1, angle)
        return self.warped(lambda x, y, z: (x * c - y * s, x * s + y * c, z))

    def roughened(self, amount, random):
        return self.warped(lambda *point: tuple(value + random.uniform(-amount, amount) for value in point))

    def smooth_normals(self):
        sums = [(0, 0, 0)] * len(self.points)
        for triangle in self.triangles:
            a, b, c = (self.points[corner] for corner in triangle)
            u, v = subtract(b, a), subtract(c, a)
            normal = (u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0])
            for corner in triangle:
                sums[corner] = tuple(map(sum, zip(sums[corner], normal)))
        return [tuple(value / dist(total, (0, 0, 0)) for value in total) for total in sums]


def subtract(a, b):
    return tuple(p - q for p, q in zip(a, b))


def polar(radius, angle):
    return radius * cos(radians(angle)), radius * sin(radians(angle))


def loft(rings):
    """A closed solid through counter-clockwise rings of points, from the bottom up."""
    sides = len(rings[0])
    top = (len(rings) - 1) * sides
    triangles = []
    for base in range(0, top, sides):
        for side in range(sides):
            a, b = base + side, base + (side + 1) % sides
            triangles += [(a, b, b + sides), (a, b + sides, a + sides)]
    for side in range(1, sides - 1):
        triangles += [(0, side + 1, side), (top, top + side, top + side + 1)]
    return Mesh([point for ring in rings for point in ring], triangles)


def lathe(profile, sides):
    """Turns (radius, z) pairs, from the bottom up, about Z."""
    return loft([[(*polar(radius, 360 * side / sides), z) for side in range(sides)] for radius, z in profile])


def prism(outline, bottom, top):
    return loft([[(x, y, z) for x, y in outline] for z in (bottom, top)])


def box(width, depth, height):
    """It stands on the origin."""
    x, y = width / 2, depth / 2
    return prism([(-x, -y), (x, -y), (x, y), (-x, y)], 0, height)


def ball(radius, sides, rings):
    return lathe([polar(radius, 180 * (ring + 0.5) / rings - 90) for ring in range(rings)], sides)


def sector(inner, outer, start, end, bottom, top):
    return prism([polar(inner, start), polar(outer, start), polar(outer, end), polar(inner, end)], bottom, top)
