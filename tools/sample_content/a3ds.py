"""Writes a mesh as a 3DS file: one object, a material group for each material, and a smoothing group for each
triangle. Colours are bytes, as most exporters write them."""

import struct


def chunk(kind, *children):
    body = b"".join(children)
    return struct.pack("<HI", kind, 6 + len(body)) + body


def text(characters):
    return characters.encode("ascii") + b"\0"


def material(mat):
    color = bytes(min(round(255 * value), 255) for value in mat.color)
    return chunk(0xAFFF, chunk(0xA000, text(mat.name)), chunk(0xA020, chunk(0x0011, color)))


def file(name, mesh, smoothing):
    """`smoothing` holds each triangle's mask of smoothing groups."""
    materials = list(dict.fromkeys(mesh.materials))
    points = struct.pack("<H", len(mesh.points)) + b"".join(struct.pack("<3f", *point) for point in mesh.points)
    corners = b"".join(struct.pack("<4H", *triangle, 7) for triangle in mesh.triangles)
    groups = b""
    for mat in materials:
        faces = [index for index, used in enumerate(mesh.materials) if used == mat]
        groups += chunk(0x4130, text(mat.name), struct.pack(f"<{len(faces) + 1}H", len(faces), *faces))
    faces = chunk(0x4120, struct.pack("<H", len(mesh.triangles)), corners, groups,
                  chunk(0x4150, struct.pack(f"<{len(smoothing)}I", *smoothing)))
    version = struct.pack("<I", 3)
    editor = chunk(0x3D3D, chunk(0x3D3E, version), *map(material, materials),
                   chunk(0x4000, text(name), chunk(0x4100, chunk(0x4110, points), faces)))
    return chunk(0x4D4D, chunk(0x0002, version), editor)
