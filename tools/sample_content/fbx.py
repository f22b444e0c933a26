"""Writes FBX 7.4 as text, in metres and with Z up."""

from textwrap import fill, indent

ROOT = 0
TICKS_PER_SECOND = 46_186_158_000
LINEAR_KEY = 4
POINT_LIGHT, DIRECTIONAL_LIGHT, SPOT_LIGHT = range(3)


def literal(value):
    if isinstance(value, str):
        return f'"{value}"'
    return f"{round(value, 3) + 0.0:g}" if isinstance(value, float) else str(int(value))


def record(name, *values, children=()):
    line = f"{name}: {', '.join(map(literal, values))}".rstrip()
    return line + " {\n" + indent("\n".join(children), "\t") + "\n}" if children else line


def array(name, values):
    values = list(values)
    lines = fill(" ".join(map(literal, values)), 116).replace(" ", ",").replace("\n", ",\n")
    return f"{name}: *{len(values)} {{\n\ta: {lines}\n}}"


def flatten(tuples):
    return [value for entry in tuples for value in entry]


def properties(values):
    def entry(name, value):
        if isinstance(value, tuple):
            return record("P", name, "Vector3D", "Vector", "A", *value)
        return record("P", name, "Number", "", "A", value)

    return [record("Properties70", children=[entry(*item) for item in values.items()])] if values else []


def layer_element(kind, mapping, reference, values):
    return record("LayerElement" + kind, 0, children=[
        record("MappingInformationType", mapping),
        record("ReferenceInformationType", reference),
        array(kind + "s", values)])


class File:
    def __init__(self):
        self.objects = []
        self.connections = []
        self.material_ids = {}

    def add(self, kind, name, subtype, values=None, children=()):
        identifier = len(self.objects) + 1
        content = [record("Version", 100), *properties(values), *children]
        self.objects.append(record(kind, identifier, f"{kind}::{name}", subtype, children=content))
        return identifier

    def connect(self, source, target, target_property=None):
        link = ("OP", source, target, target_property) if target_property else ("OO", source, target)
        self.connections.append(record("C", *link))

    def model(self, kind, name, at, rotation=(0, 0, 0), scale=(1, 1, 1), parent=ROOT):
        node = self.add("Model", name, kind, {"Lcl Translation": at, "Lcl Rotation": rotation, "Lcl Scaling": scale})
        self.connect(node, parent)
        return node

    def node(self, kind, name, at, rotation=(0, 0, 0), parent=ROOT, **attributes):
        """`kind` is "Null", "LimbNode", "Camera" or "Light"."""
        node = self.model(kind, name, at, rotation, parent=parent)
        self.connect(self.add("NodeAttribute", name, kind, attributes), node)
        return node

    def geometry(self, mesh, smooth=False):
        """Returns what `instance` takes. Without normals, the faces are flat."""
        slots = list(dict.fromkeys(mesh.materials))
        content = [array("Vertices", flatten(mesh.points)),
                   array("PolygonVertexIndex", flatten((a, b, ~c) for a, b, c in mesh.triangles))]
        if smooth:
            content.append(layer_element("Normal", "ByVertice", "Direct", flatten(mesh.smooth_normals())))
        if slots:
            content.append(layer_element("Material", "ByPolygon", "IndexToDirect", map(slots.index, mesh.materials)))
        return self.add("Geometry", "", "Mesh", children=content), slots

    def instance(self, name, geometry, at=(0, 0, 0), turn=0, scale=(1, 1, 1)):
        identifier, slots = geometry
        node = self.model("Mesh", name, at, (0, 0, turn), scale)
        self.connect(identifier, node)
        for material in slots:
            self.connect(self.material(material), node)

    def material(self, material):
        if material not in self.material_ids:
            values = {"DiffuseColor": material.color, "EmissiveFactor": material.glows,
                      "SpecularFactor": material.shine / 2, "ShininessExponent": 10}
            shading = [record("ShadingModel", "phong")]
            self.material_ids[material] = self.add("Material", material.name, "", values, shading)
        return self.material_ids[material]

    def skin(self, geometry, clusters):
        """Each cluster is a bone's node, where that bone rests, and the weights by point."""
        skin = self.add("Deformer", "", "Skin")
        self.connect(skin, geometry[0])
        for bone, (x, y, z), weights in clusters:
            cluster = self.add("Deformer", "", "Cluster", children=[
                array("Indexes", weights.keys()),
                array("Weights", weights.values()),
                array("Transform", (1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -x, -y, -z, 1))])
            self.connect(cluster, skin)
            self.connect(bone, cluster)

    def clip(self, name, seconds, tracks):
        """`tracks` has evenly spaced (x, y, z) keys for each (node, property)."""
        ticks = round(seconds * TICKS_PER_SECOND)
        layer = self.add("AnimationLayer", name, "")
        self.connect(layer, self.add("AnimationStack", name, "", {"LocalStart": 0, "LocalStop": ticks}))
        for (node, node_property), keys in tracks.items():
            curves = self.add("AnimationCurveNode", "", "")
            self.connect(curves, layer)
            self.connect(curves, node, node_property)
            for axis, values in zip("XYZ", zip(*keys)):
                self.connect(self.curve(ticks, values), curves, "d|" + axis)

    def curve(self, ticks, values):
        if len(set(values)) == 1:
            values = values[:1]
        return self.add("AnimationCurve", "", "", children=[
            array("KeyTime", (ticks * key // max(len(values) - 1, 1) for key in range(len(values)))),
            array("KeyValueFloat", values),
            array("KeyAttrFlags", [LINEAR_KEY]),
            array("KeyAttrDataFloat", [0] * 4),
            array("KeyAttrRefCount", [len(values)])])

    def text(self):
        axes = {"UpAxis": 2, "FrontAxis": 1, "FrontAxisSign": -1, "UnitScaleFactor": 100}
        return "\n".join([
            "; FBX 7.4.0 project file",
            "; Written by tools/make-sample-content.py",
            record("FBXHeaderExtension", children=[record("FBXVersion", 7400)]),
            record("GlobalSettings", children=properties(axes)),
            record("Objects", children=self.objects),
            record("Connections", children=self.connections), ""])
